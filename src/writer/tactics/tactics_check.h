// The Tactics FI check: every row of the Tactics window's grid tested before a run, each faulty
// row reported in its own message box, the open and close rows played on a copy of the
// facilities' state, and, when every row passed, a warning for each facility the run will leave
// in another state.
#pragma once

namespace tavri {

struct Session;
class Sheet;
class Ui;

// False when a row was refused or a warning cancelled. The model's facility state is not
// changed; DesignationText, the SelectionList, StudyFacility and ReplaceFacility stay as its last
// parse left them, and the grid's current cell at column 1 of the last row.
bool TacCheckFI(Session& s, Ui& ui, Sheet& spFI);

}  // namespace tavri
