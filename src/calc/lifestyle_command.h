// The Lifestyle menu: which facilities the lifestyle-multiplier editor (frmLifeStyle) edits.
#pragma once

#include <functional>
#include <string>

namespace tavri {

struct Session;
class Ui;

inline constexpr const char* kLifestyleTitle = "Select faciilty or facilities for lifestyle multipliers. ";
inline constexpr const char* kLifestylePrompt =
    "Please designate a facility, a facility group (ex. FG1) or a group of facilities (ex. "
    "2,6-9,My Chain Name,20,22-45)\n\nIf you choose more than one facility, only the multipliers from the first "
    "facility will be on the startup grid but the multipliers on the grid will be applied to all the facilities "
    "chosen.";

inline constexpr const char* kNoFacilityChosen = "No facility was chosen.";

struct LifestyleChoice {
  bool show = false;    // show frmLifeStyle modally for the SelectionList, then maximise it
  std::string heading;  // lblLifeHead: the answer without blanks around it
};

// The designation step of the Lifestyle command; the SelectionList holds the facilities when
// show is set. checkLast commits the last edit and may be empty.
LifestyleChoice Lifestyle(Session& s, Ui& ui, const std::function<void()>& checkLast);

}  // namespace tavri
