// Adding rows to a main-window grid within its maximum: the row commands and the group
// expansion of the override store both go through AddGridRows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavri {

struct Session;
class Sheet;
class Ui;

// `gridName` is the grid's control name ("spfacil1", "spCurOvr", ...). `result` is set to 0
// when rows were added, to 1 when the grid's maximum refused them (after its message), and to 1
// without a word when the grid takes no added rows, n is below 1, or no survey is shown for
// spcorr. Insert puts one blank row before the grid's active row (n is taken as 1); otherwise n
// rows are appended. Counts and flags follow at once; the arrays at the grid's next store.
void AddGridRows(Session& s, int16_t& result, int16_t n, Sheet& grid, std::string_view gridName, bool insert, Ui& ui);

// What rows added to grid `gridName` make stale, as AddGridRows clears it: for a door that adds
// rows of its own (an import's block, ApplyRowsAddedEdit).
void MarkGridRowsAdded(Session& s, std::string_view gridName);

// The message AddGridRows shows when the grid's maximum refuses rows; empty for a grid without
// a maximum. For callers that refuse a row count before it reaches AddGridRows.
std::string GridLimitMessage(const Session& s, std::string_view gridName);

// Make room in the per-facility (per-sector) arrays before an import reads a file. rdErr is
// set true, after a message, when the model's maximum and the system file's are both 0.
// Neither touches the mouse pointer: the importer holds a BusyCursor around its work, which
// puts the pointer back when it returns on rdErr (and the message box shows the normal pointer).
void RedimFacil(Session& s, bool& rdErr, Ui& ui);
void RedimSector(Session& s, bool& rdErr, Ui& ui);

}  // namespace tavri
