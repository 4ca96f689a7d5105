/*
 * Carries the facility, radius and weight limits between the dialog's texts and ThemeFacilState.
 * Leaving a box checks that box alone, while ThemeFacilOK reads the texts again, so OK does not
 * depend on a box having been left first. Refusals show a message and tell the caller to stay, OK
 * also naming the control that needs the focus.
 */
#include "graphs/theme_facil.h"

#include <cmath>

#include "base/entry_rule.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "model/model.h"

namespace tavri {
namespace {

enum class Typed { NotNumber, OutOfRange, Number };

// A typed number that must fit the single-precision field it goes into.
Typed ReadSingle(std::string_view text, float& value) {
  // Tested before parsing, so a failed parse means a number that does not fit a float. The
  // caller's value changes only when the result is Number.
  if (!IsNumber(text)) return Typed::NotNumber;
  const NumResult<float> r = ParseFloat32(text);
  if (!r.ok()) return Typed::OutOfRange;
  value = r.value;
  return Typed::Number;
}

std::string RangeTooHigh() { return std::string(kThemeRangeTooHigh) + std::to_string(kThemeRangeLimit); }

}  // namespace

ThemeFacilLoad LoadThemeFacil(const Model& m, const ThemeFacilState& st) {
  ThemeFacilLoad out;
  const int count = m.Header.FacilityCount;
  // One place more than the facilities, for the prompt at item 0, which makes an item's index
  // equal to its facility number.
  out.items.reserve(static_cast<size_t>(count) + 1);
  out.items.emplace_back(kThemeChooseFacility);
  for (int f = 1; f <= count; ++f) {
    const FacilityRec& r = m.Facilities[static_cast<size_t>(f)];
    out.items.push_back(FormatPicture(static_cast<double>(r.MapKey) / 100, "#.##") + "  " + CutAtNul(r.Name.str()));
  }
  // The remembered facility may come from a larger model: number 12 in a model of 8 falls back to
  // the prompt.
  if (st.ThemeFacIndex >= 1 && st.ThemeFacIndex <= count) out.selected = st.ThemeFacIndex;
  if (st.ThemeRadius > 0) out.radius = GeneralNumber(st.ThemeRadius);
  for (int k = 1; k <= 3; ++k) {
    const float limit = st.ThemeLimits[static_cast<size_t>(k)];
    if (limit > 0) out.limits[static_cast<size_t>(k - 1)] = GeneralNumber(limit);
  }
  return out;
}

void ThemeRadiusChange(ThemeFacilState& st, std::string_view text) {
  float value = 0;
  if (ReadSingle(text, value) == Typed::Number && value > 0) st.ThemeRadius = value;
}

bool ThemeRadiusLeave(Ui& ui, ThemeFacilState& st, std::string_view text) {
  float value = 0;
  switch (ReadSingle(text, value)) {
    case Typed::Number:
      if (value > 0) {
        st.ThemeRadius = value;
        return false;
      }
      // A radius typed as 0 or less replaces the one before, so OK cannot take an older radius.
      st.ThemeRadius = 0;
      ui.MsgBox(std::string(kThemeRadiusNotPositive));
      return true;
    case Typed::NotNumber:
    case Typed::OutOfRange: ui.MsgBox(std::string(kThemeRadiusNotNumber)); return true;
  }
  return true;
}

bool ThemeLimitLeave(Ui& ui, ThemeFacilState& st, int k, std::string_view text) {
  if (k < 1 || k > 3) return false;
  const std::optional<double> value = IsNumber(text) ? ParseNumber(text) : std::nullopt;
  // The bound lies just under the largest float, so the conversion further down cannot overflow,
  // even for a large negative number.
  if (!value || std::fabs(*value) > 3.4e38) {
    ui.MsgBox(std::string(kThemeRangeNotNumber));
    return true;
  }
  // Rounding comes before the limit test and takes halves to the even number: 98.5 becomes 98,
  // while 299.5 becomes 300 and is refused.
  const double whole = RoundHalfEven(*value);
  if (whole >= kThemeRangeLimit) {
    ui.MsgBox(RangeTooHigh());
    return true;
  }
  st.ThemeLimits[static_cast<size_t>(k)] = static_cast<float>(whole);
  return false;
}

ThemeBox ThemeFacilOK(Ui& ui, ThemeFacilState& st, ThemeFacilTexts& texts) {
  if (texts.selected < 1) {
    ui.MsgBox(std::string(kThemeNoFacility));
    return ThemeBox::Facility;
  }
  st.ThemeFacIndex = texts.selected;

  // The box is read whenever it holds something: a radius typed after the last valid one must not
  // be passed over. An empty box keeps the last valid radius.
  float radius = 0;
  const Typed typed = ReadSingle(texts.radius, radius);
  const bool blank = texts.radius.find_first_not_of(' ') == std::string::npos;
  if (typed == Typed::Number && radius > 0) {
    st.ThemeRadius = radius;
  } else if (!(blank && st.ThemeRadius > 0)) {
    ui.MsgBox(std::string(typed == Typed::Number ? kThemeRadiusNotPositive : kThemeRadiusNotNumber));
    st.ThemeRadius = 0;
    texts.radius.clear();
    return ThemeBox::Radius;
  }

  constexpr ThemeBox kLimitBox[3] = {ThemeBox::Limit1, ThemeBox::Limit2, ThemeBox::Limit3};
  // The limits are read into a copy, so a third box that is not numeric leaves all the stored
  // limits as they were.
  Array1<float, 4> limits = st.ThemeLimits;
  for (int k = 1; k <= 3; ++k) {
    const std::string& text = texts.limits[static_cast<size_t>(k - 1)];
    float value = 0;
    switch (ReadSingle(text, value)) {
      case Typed::NotNumber:
        ui.MsgBox("All ranges must be numeric - " + EntryNamed(text) + " is not numeric");
        return kLimitBox[k - 1];
      case Typed::OutOfRange: ui.MsgBox(RangeTooHigh()); return kLimitBox[k - 1];
      case Typed::Number: limits[static_cast<size_t>(k)] = value; break;
    }
  }
  for (int k = 1; k <= 3; ++k) st.ThemeLimits[static_cast<size_t>(k)] = limits[static_cast<size_t>(k)];
  for (int k = 1; k <= 2; ++k) {
    // The limits must fall strictly, so 149, 99, 99 is refused as well. The focus goes to the
    // lower box of the pair, here the third, whose index in the zero-based arrays is k.
    if (!(st.ThemeLimits[static_cast<size_t>(k)] > st.ThemeLimits[static_cast<size_t>(k + 1)])) {
      ui.MsgBox(texts.limits[static_cast<size_t>(k)] + " is greater than " + texts.limits[static_cast<size_t>(k - 1)] +
                "  Each number must be less than the one above it.");
      return kLimitBox[k];
    }
  }
  return ThemeBox::None;
}

}  // namespace tavri
