/*
 * Keeps three lower limits that sort lifestyle weights into colour groups. The limits are stored
 * one at a time as they are typed, so between edits they may be zero or out of order; applying
 * them tests all three together and only then switches the profile on. The group lookup reads the
 * limits as they stand and does not look at the on flag.
 */
#include "reports/lifestyle/lifestyle_profile.h"

#include <limits>
#include <optional>
#include <string>

#include "base/numeric_text.h"
#include "base/ui.h"
#include "reports/lifestyle/lifestyle_editor.h"

namespace tavri {

LimitEntry SetProfileLimit(LifestyleProfile& profile, int k, std::string_view text, Ui& ui) {
  if (k < 0 || k > 2) return LimitEntry::Taken;
  const std::optional<double> number = IsNumber(text) ? ParseNumber(text) : std::nullopt;
  if (!number) {
    ui.MsgBox("The lower limit for group " + std::to_string(k + 1) + " weight must be numeric");
    profile.limits[static_cast<size_t>(k)] = 0;
    return LimitEntry::NotNumeric;
  }
  // A weight above the greatest is refused as it is typed, with Apply's words, however many digits
  // it has; the limit in force stays.
  const double limit = RoundHalfEven(*number);
  if (limit > kHighestWeight) {
    ui.MsgBox("The greatest lifestyle weight is " + std::to_string(kHighestWeight));
    return LimitEntry::OutOfRange;
  }
  // The range is tested on the double, before the cast, because int16_t could not hold a lower
  // number. Zero and small negative numbers pass here and are left for Apply to refuse.
  if (limit < std::numeric_limits<int16_t>::min()) {
    ui.MsgBox("The lowest lifestyle weight is " + std::to_string(kLowestWeight));
    return LimitEntry::OutOfRange;
  }
  profile.limits[static_cast<size_t>(k)] = static_cast<int16_t>(limit);
  return LimitEntry::Taken;
}

bool ApplyLifestyleProfile(LifestyleProfile& profile, Ui& ui) {
  const int g1 = profile.limits[0], g2 = profile.limits[1], g3 = profile.limits[2];
  if (g1 == 0 || g2 == 0 || g3 == 0) {
    ui.MsgBox("All 3 lower limits must be filled.");
    return false;
  }
  if (g3 > g2 || g2 > g1) {
    ui.MsgBox("Group 1 lower limit must be greater than group 2 and group 2 must be greater than group 3");
    return false;
  }
  // The limits are known to run downwards by now, so testing the first against the greatest weight
  // and the third against the lowest covers all three.
  if (g1 > kHighestWeight) {
    ui.MsgBox("The greatest lifestyle weight is " + std::to_string(kHighestWeight));
    return false;
  }
  if (g3 < kLowestWeight) {
    ui.MsgBox("The lowest lifestyle weight is 1");
    return false;
  }
  profile.on = true;
  return true;
}

void CancelLifestyleProfile(LifestyleProfile& profile, bool& thematicMode) {
  profile.on = false;
  thematicMode = false;
}

int LifestyleWeightGroup(const LifestyleProfile& profile, int weight) {
  // The first limit reached wins, so the order matters: with limits 60, 40 and 20 a weight of 45
  // misses 60, reaches 40 and gives group 2, while 10 gives 0.
  for (int k = 0; k < 3; ++k) {
    if (weight >= profile.limits[static_cast<size_t>(k)]) return k + 1;
  }
  return 0;
}

Rgb LifestyleWeightColour(const LifestyleProfile& profile, int weight) {
  const int group = LifestyleWeightGroup(profile, weight);
  return group == 0 ? kProfileBelowColour : kProfileColours[static_cast<size_t>(group - 1)];
}

}  // namespace tavri
