// The lifestyle profile of the market share display (frmLSProfile's rules): three lower limits
// that split a facility's lifestyle weights into three coloured groups, and green below them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/sheet_types.h"

namespace tavri {

class Ui;

struct LifestyleProfile {
  bool on = false;
  std::array<int16_t, 3> limits{};  // lower limits of groups 1, 2 and 3
};

inline constexpr const char* kProfileCaption = "LIfestyle Profile";
inline constexpr const char* kProfileIntro =
    "Sectors will be colored according tor their lifestyle weights for the current facility";
inline constexpr std::array<const char*, 3> kProfileGroupLabels{
    "Group 1 -                    The highest weight - Lifestyle weights >=",
    "Group 2 -                    The weights are < group 1 weights and >=",
    "Group 3 -                    The weights are < group 2 weights and >=",
};
inline constexpr const char* kProfileNote = "Note:  Sectors with lower weights will be green.";
inline constexpr const char* kProfileApplyCaption = "Apply weights";
inline constexpr std::array<Rgb, 3> kProfileColours{Rgb{255, 0, 0}, Rgb{0, 255, 255}, Rgb{0, 0, 255}};
inline constexpr Rgb kProfileBelowColour{0, 128, 0};

// A change of limit box k (0 to 2): a number becomes the limit, rounded half to even. What is no
// number shows the group's message and sets the limit to 0: the box then shows "0" and takes the
// focus. A number above the greatest weight (or below 16 bits) shows the range and leaves the
// limit as it was: the box goes back to the text of that limit and keeps the focus.
enum class LimitEntry { Taken, NotNumeric, OutOfRange };
LimitEntry SetProfileLimit(LifestyleProfile& profile, int k, std::string_view text, Ui& ui);
// Apply: the first rule the limits break is shown (false); otherwise the profile is switched on.
bool ApplyLifestyleProfile(LifestyleProfile& profile, Ui& ui);
// Cancel and the close box: the profile and the thematic colouring off; the display then selects
// its "Regular" colouring.
void CancelLifestyleProfile(LifestyleProfile& profile, bool& thematicMode);

// The group a weight falls in: 1 to 3, or 0 below group 3's limit (drawn green).
int LifestyleWeightGroup(const LifestyleProfile& profile, int weight);
// The fill colour of that group.
Rgb LifestyleWeightColour(const LifestyleProfile& profile, int weight);

}  // namespace tavri
