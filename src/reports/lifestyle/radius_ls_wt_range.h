// The rules of FrmRadiusLSWtRange, the dialog that asks for the facilities, a trade-area radius
// and, when its caller shows them, a lower and an upper lifestyle-weight limit. The dialog holds
// only the four box texts; everything it decides is here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/field_bounds.h"

namespace tavri {

struct Model;
struct Session;
class Ui;

inline constexpr std::string_view kRadiusRangeCaption = " ";
inline constexpr std::string_view kRadiusRangeFacilitiesLabel = "Facilities";
inline constexpr std::string_view kRadiusRangeFacilitiesHint =
    "Please designate all facilities (with an asterisk - * ), a facility group (ex. FG1) or a group of facilities "
    "(ex. 1-4,7,9,12-14)\"";
inline constexpr std::string_view kRadiusRangeRadiusLabel = "Trade Area Radius";
inline constexpr std::string_view kRadiusRangeLowLabel = "Lifestyle Weight Lower Limit";
inline constexpr std::string_view kRadiusRangeHighLabel = "Lifestyle Weight Upper Limit";
inline constexpr std::string_view kRadiusRangeProduceCaption = "ProduceReport";

inline constexpr std::string_view kInvalidFactorDesignation = " is not a valid factor designation";
inline constexpr std::string_view kRadiusNotNumber = "The radius must be a nonzero number.";
inline constexpr std::string_view kRadiusNotPositive = "The radius must be a positive number.";
inline constexpr std::string_view kLowWeightNotPositive = "The lifestyle weight lower limit must be a positive number.";
inline constexpr std::string_view kLowWeightTooHigh = "The minimum lifestyle weight must be less than ";
inline constexpr std::string_view kHighWeightNotNumber = "The lifestyle weight upper limit must be a nonzero number.";
inline constexpr std::string_view kHighWeightZero = "The Hi must be greater then zero.";
inline constexpr std::string_view kHighWeightNotAboveLow = "The upper limit must be higher than the lower limit";
inline constexpr std::string_view kHighWeightTooHigh = "The maximum lifestyle weight is ";
// The highest weight a facility can give a segment.
inline constexpr int kMaxLifestyleWeight = static_cast<int>(kLifestyleWeightBounds.max);

// The dialog's four text boxes.
struct RadiusRangeTexts {
  std::string fac;     // txtFac
  std::string radius;  // txtRadius; empty after Cancel
  std::string lo;      // TxtLo
  std::string hi;      // txtHi
};

// The box that keeps the focus after a refused "ProduceReport"; None when the dialog hides.
enum class RadiusRangeBox { None, Fac, Radius, Lo, Hi };

// The first showing: "*" and the model's default radius in its shortest form; empty limits.
RadiusRangeTexts LoadRadiusRange(const Model& m);

// Each check true when it failed; a refused box is emptied (or, for an upper limit above the
// highest weight, set to it and accepted).
bool CheckFacDesignation(Session& s, Ui& ui, const std::string& facText);
bool CheckRadius(Ui& ui, std::string& radius);
bool CheckLowWeight(Ui& ui, std::string& lo);
bool CheckHighWeight(Ui& ui, std::string& hi, const std::string& lo);

// "ProduceReport": the checks in order, the limits only while they are shown.
RadiusRangeBox ProduceRadiusRange(Session& s, Ui& ui, RadiusRangeTexts& texts, bool limitsShown);
// "Cancel" and the close box: the empty radius tells the caller.
void CancelRadiusRange(RadiusRangeTexts& texts);

// What a report reads from the boxes after the dialog closed: nothing when it was cancelled.
struct RadiusRange {
  double radius = 0;
  double lo = 0;
  double hi = 0;
};
std::optional<RadiusRange> ReadRadiusRange(const RadiusRangeTexts& texts, bool limitsShown);

}  // namespace tavri
