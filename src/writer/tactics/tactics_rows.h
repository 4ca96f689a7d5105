// How the Tactics report writer reads its rows: the facility (with the forecast or the distance
// interval after it) that a T row names, the What If request of a T17 row, and opening and
// closing a facility for an O or C row. The check and the run read the rows through these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavri {

struct Session;
class Ui;
class WorkerPool;

inline constexpr int kFirstTacReport = 1;
inline constexpr int kLastTacReport = 24;

// What a T row names after its report number. facility: the index, or -1 when the key is missing,
// no number or no facility's (also when the field after it is not a number). forecast (reports 8,
// 13, 18, 24): 1 to the number of strategies, else -1. interval (report 7): above 0, else -1.
struct TacRowFields {
  int facility = -1;
  int16_t forecast = -1;
  float interval = -1;
};
// row: trimmed. reportNumber 0 reads the key from column 3, 1 to 9 from column 4, 10 and up from
// column 5.
TacRowFields TacRowFacil(const Session& s, std::string_view row, int reportNumber);

// A T17 request: the row without its flag, with "," appended. Shows the message of the first
// fault; error -1 then, facility and count as far as they were read (-1 before).
struct WhatIfParse {
  int16_t facility = -1;
  int16_t count = -1;
  int16_t error = 0;
};
WhatIfParse TacParseWhatIf(Session& s, Ui& ui, std::string_view text);

// An O or C row's step for one facility (1-based): the sister bars follow, and while the
// distances stay current the market is re-shared. True, changing nothing, when the facility was
// in that state already.
bool TacCloseFacil(Session& s, WorkerPool& pool, int facility);
bool TacOpenFacil(Session& s, WorkerPool& pool, int facility);

// The facility whose map key is the text (a plain number, as a row writes it), or 0.
int FacilityOfKeyText(const Session& s, std::string_view text);

// The flag of a T2 or T17 row: its last character when that is "Y" or "N".
bool HasYesNoFlag(std::string_view trimmedRow);

}  // namespace tavri
