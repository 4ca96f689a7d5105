// How a report writer table reads its facility and sector designations into the SelectionList:
// "*" for every record, "FG"/"SG" with a group number in vocabulary set 2, a group number in set 1,
// and any other set-2 text as an ad-hoc list parsed through DesignationText.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavri {

struct Session;
class Ui;

enum class DesigKind { Facility, Sector };

// Reads one designation into its list and returns the error flag: 0, or -1 when it was refused
// (the message shown). On success `count` is the list's length, taken before another parse
// overwrites the shared count.
int16_t ReadDesignation(Session& s, Ui& ui, DesigKind kind, std::string_view designation, int16_t& count);

// The pair a facility-by-sector table reads: the facility list first, then the sector list, since
// both share one count. Stops at the first refusal.
struct DesigCounts {
  int16_t facilities = 0;  // SelFacCount
  int16_t sectors = 0;     // SelSecCount
};
int16_t ReadTableDesignations(Session& s, Ui& ui, std::string_view secDesig, std::string_view facDesig,
                              DesigCounts& counts);

}  // namespace tavri
