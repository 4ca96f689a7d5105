// What If ("1F5"): one facility's volume, volume per area and market share as the model stands
// (the base) and under each of up to 99 tactics, a tactic being other values of its size, draw,
// image, curve and radius. Neither the model nor the calculation changes: each tactic is worked
// out on a scratch copy of the facility against the market as it stands.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

struct ReportContext;
struct Session;
class Sheet;
class ReportWindow;

inline constexpr std::string_view kTacticNeedsNumbers = " needs a number in every column from Size to Radius.";

struct Tactic {
  float size = 0;
  float draw = 0;
  float image = 0;
  float curve = 0;
  float radius = 0;
  std::string footnote;  // without blanks around it
};

// The dialog's rows read as tactics, or the number of the first row with an empty cell or a value
// beyond single precision in Size to Radius.
struct TacticsReading {
  std::vector<Tactic> tactics;
  int badRow = 0;
};
TacticsReading ReadTactics(const Sheet& grid);

struct WhatIfFigures {
  double volume = 0;     // the projected total sales
  double perArea = 0;    // over the size when that is above 1
  double share = 0;      // the calculated volume over the market potential, in percent
  float calculated = 0;  // the calculated volume itself
};

// The facility as the model stands, and under a tactic.
WhatIfFigures WhatIfBase(const Session& s, int facility);
WhatIfFigures WhatIfUnder(const Session& s, int facility, const Tactic& tactic);

// The menu command (mnuRptTWhatIf).
void MnuRptTWhatIf(ReportContext& ctx);
// The sheet for the facility index and its tactics.
void RptWhatIf(const Session& s, Sheet& sheet, ReportWindow& window, int facility, std::span<const Tactic> tactics);

}  // namespace tavri
