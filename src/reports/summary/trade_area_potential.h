// Primary Trade Area Potential ("G2"): a narrative of the trade area's population, spending, space
// and leakage, the price-impact competitors, and a table of the market totals.
#pragma once

#include <string>
#include <string_view>

namespace tavri {

struct Session;
struct ReportContext;
class Sheet;

enum class TradeAreaRefusal { None, NoSizeOrVolume, NoPotential };

inline constexpr std::string_view kNoSizeOrVolume =
    "The model must have facilities with size and observed volume for this report";
inline constexpr std::string_view kNoPotentialOrPopulation =
    "The potential and the field date population must be greater than 0 for this report";

// The two paragraphs as the sheet shows them (seven blanks before each) and the refusal; a
// refused report has neither.
struct TradeAreaText {
  TradeAreaRefusal refusal = TradeAreaRefusal::None;
  std::string paragraph1;
  std::string paragraph2;
};
TradeAreaText TradeAreaParagraphs(const Session& s);

// The sheet: on a refusal only the title is written. Sizes come from ReportSizes, so the model is
// read only.
TradeAreaRefusal RptTradeAreaPotential(const Session& s, Sheet& sheet);

// The command behind mnuRptSum_2.
void MnuRptTradeAreaPotential(ReportContext& ctx);

}  // namespace tavri
