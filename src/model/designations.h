// The designation parsers: a FacilityDesignation or SectorDesignation, either a group's stored
// definition or the ad-hoc DesignationText, turned into the SelectionList.
//
// Both rely on Facilities and Sectors being in ascending map-key order, as the grid stores leave
// them: a key or range scan stops at the first key above what it seeks. A GroupRef ("FG3") is
// the caller's to recognise; it passes the group's number.
#pragma once

#include <cstdint>

namespace tavri {

struct Session;
class Ui;

// Group 1..75 parses that group's definition (a definition never set is blanked first); group 0
// parses s.selection.DesignationText. Fills the facility (sector) list and the shared count.
// Every failure shows its one message; the result is the error flag, true when the designation
// failed, and the list is then not to be used. Duplicates only warn.
[[nodiscard]] bool ParseFacGrp(Session& s, Ui& ui, int16_t groupNumber);
[[nodiscard]] bool ParseSecGrp(Session& s, Ui& ui, int16_t groupNumber);

}  // namespace tavri
