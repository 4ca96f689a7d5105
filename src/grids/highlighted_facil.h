// Calculate > Close Highlighted Facil and Open Highlighted Facil (Tactics): the rows the user
// highlighted in the facility grid are marked closed or open there, and the results made stale.
// Close stores the grid at once; Open leaves the store to the next command's commit.
#pragma once

namespace tavri {

struct Session;
class Sheet;
class Ui;
class GridTabs;

inline constexpr const char* kCloseNeedsFacility = "click on a facility before requesting to close facility";
inline constexpr const char* kOpenNeedsFacility = "click on a facility before requesting to open facility";
inline constexpr const char* kNothingClosed = "No rows were selected - no facilities were closed";
inline constexpr const char* kNothingOpened = "No rows were selected - no facilities were opened";

// facilityGridFocused: the control with the focus is spfacil1. The blocks are spfacil1's
// multiple selection.
void CloseHighlightedFacil(Session& s, Ui& ui, Sheet& spfacil1, Sheet& spSister, GridTabs& tabs,
                           bool facilityGridFocused);
void OpenHighlightedFacil(Session& s, Ui& ui, Sheet& spfacil1, const Sheet& spSister, bool facilityGridFocused);

}  // namespace tavri
