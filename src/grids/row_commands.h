// The row commands of the Edit Grid menu: Insert Row, Append Row, Add x Rows, Delete Row and Del
// Highlighted Rows on the grid that has the focus, and the sister-pair test that keeps a facility
// in use by a pair from being deleted.
//
// Rows are added through AddGridRows, which holds each grid's maximum and raises its count.
// Deleting lowers the count at once; the model arrays follow at the grid's next store, which
// GridChanged brings about.
#pragma once

#include <cstdint>

namespace tavri {

struct Session;
struct MainGrids;
class Sheet;
class Ui;

// `shownTab` is the tab of tabdata on show: adding rows on the facility, sector, barrier or
// sister-pair tab makes the distances stale.
void EGInsertRow(Session& s, MainGrids& grids, int shownTab, Ui& ui);
void EGAppendRow(Session& s, MainGrids& grids, int shownTab, Ui& ui);
void EGAddXRows(Session& s, MainGrids& grids, int shownTab, Ui& ui);
void EGDeleteRow(Session& s, MainGrids& grids, Ui& ui);
void EGDelHighlightedRows(Session& s, MainGrids& grids, Ui& ui);

// Sets err, after its message, when a row of the sister grid (typed rows included, up to the
// sister-pair count) names the key of facility grid row `row` in either facility column; leaves
// err as it was otherwise. An empty or non-numeric key matches nothing. Makes column 1 of the
// row the facility grid's current cell.
void checkForSis(const Session& s, Sheet& spfacil1, const Sheet& spSister, int16_t row, bool& err, Ui& ui);

}  // namespace tavri
