// Hi-Lite of the Edit Grid menu: marks or unmarks the facilities or sectors of the selected rows.
#pragma once

#include "grids/focused_grid.h"

namespace tavri {

struct Session;
class Ui;

// Each row of each selected block, in selection order, toggles the hi-lite flag of the record
// with the row's key (found by key, so a sorted grid is fine): the name cell yellow or white, the
// flag column "1" or "0". The records change at once; GridChanged stays as it was. A row whose
// key is empty, no number or no record's is passed over. No grid: nothing.
void EGHiLite(Session& s, const FocusedGrid& grid, Ui& ui);

}  // namespace tavri
