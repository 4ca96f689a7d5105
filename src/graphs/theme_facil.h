// The rules of frmThemeFacil, the dialog of the single-facility lifestyle graph: a facility from a
// list, a radius and three weight limits. The dialog holds only its controls' texts; what it loads,
// what a keystroke or a box left behind does and what OK checks are here, over ThemeFacilState.
//
// The radius box only stores a positive number while it is typed in, so ".5" and "0.5" can be
// typed; it is checked, with its messages, when it loses the focus and on OK.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "graphs/theme_facil_state.h"

namespace tavri {

struct Model;
class Ui;

inline constexpr std::string_view kThemeChooseFacility = "Choose facility from dropdown list";
inline constexpr std::string_view kThemeExample =
    "The pie wedge for sectors whose lifestyle weight is greater than 99 and less than or equal to 149 will be pink";
inline constexpr std::string_view kThemeLastBand = "<= to the above          amount";
inline constexpr std::string_view kThemeNoFacility = "You must choose a facility from the drop down list box";
inline constexpr std::string_view kThemeRadiusNotNumber = "The radius must be a number";
inline constexpr std::string_view kThemeRadiusNotPositive = "The radius must be a number greater than zero";
inline constexpr std::string_view kThemeRangeNotNumber = "The range must be a number";
inline constexpr std::string_view kThemeRangeTooHigh = "The range must be a number less than ";
inline constexpr int kThemeRangeLimit = 300;

// What the dialog shows when it loads: the facility list (item 0 the prompt, item k facility k),
// the item to select (0: the prompt) and the box texts.
struct ThemeFacilLoad {
  std::vector<std::string> items;
  int selected = 0;
  std::string radius = " ";
  std::array<std::string, 3> limits{" ", " ", " "};
};
ThemeFacilLoad LoadThemeFacil(const Model& m, const ThemeFacilState& st);

// A keystroke in the radius box: a positive number is kept as the radius, anything else waits for
// the box to be left.
void ThemeRadiusChange(ThemeFacilState& st, std::string_view text);
// The radius box left (not for Cancel): true when refused, after its message; the caller empties
// the box and gives it the focus back.
bool ThemeRadiusLeave(Ui& ui, ThemeFacilState& st, std::string_view text);
// Limit box k (1..3) left: the same for a limit, taken to a whole number.
bool ThemeLimitLeave(Ui& ui, ThemeFacilState& st, int k, std::string_view text);

// The control OK leaves the focus on when it refuses; None when the dialog closes.
enum class ThemeBox { None, Facility, Radius, Limit1, Limit2, Limit3 };
struct ThemeFacilTexts {
  int selected = 0;  // the list's selected item, -1 none
  std::string radius;
  std::array<std::string, 3> limits;
};
// OK's checks in order. A refused radius also empties its box (texts.radius).
ThemeBox ThemeFacilOK(Ui& ui, ThemeFacilState& st, ThemeFacilTexts& texts);

}  // namespace tavri
