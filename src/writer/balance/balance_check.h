// The Balance FI check: every row of the Balance window's grid tested before a run, each faulty
// row reported in its own message box, in row order.
#pragma once

#include <string_view>

namespace tavri {

struct Session;
class Sheet;
class Ui;

// False when at least one row was refused. Leaves the grid's current cell at column 1 of the last
// row, and DesignationText and the SelectionList as its last parse left them.
bool BalCheckFI(Session& s, Ui& ui, Sheet& spFI);

// The sector and facility designations of a B4, B15 or B17 row in vocabulary set 2 (the row
// without its first three characters): each parsed, the first fault shown and `ok` cleared.
void BalChkQuillonRow(Session& s, Ui& ui, std::string_view text, int n, bool& ok);
// The Tactics check reads its T4, T20 and T21 rows by the same rules; its missing-part message
// says "T4 requires" where this one says "B4 requires".
void TacChkQuillonRow(Session& s, Ui& ui, std::string_view text, int n, bool& ok);

}  // namespace tavri
