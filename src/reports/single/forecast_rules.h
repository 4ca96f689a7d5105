// The forecast rules the growth reports share: choosing a forecast strategy by number, and turning
// a trade-area volume into a facility's sales by its draw.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavri {

struct Model;
struct FacilityRec;
class Ui;

// "For which forecast?" and, per strategy, a carriage return, its number, " - " and its name as
// stored (all 18 characters).
std::string ForecastPrompt(const Model& m);

// Asks for a strategy by number until the answer is one (Retry) or the user gives up: an empty
// answer, Cancel, or Cancel on " is not a valid forecast number". The prompt is built as it is
// shown, so it lists the strategies as they stand after the report's preamble. A numeric answer
// is rounded half to even; it must lie from 1 to the forecast count.
std::optional<int16_t> AskForecastNumber(const Model& m, Ui& ui);
// The same question, keeping the answer as typed beside the strategy it names.
struct ForecastAnswer {
  std::string typed;
  int16_t number = 0;
};
std::optional<ForecastAnswer> AskForecast(const Model& m, Ui& ui);

// The facility's sales for a trade-area volume: the volume itself with no draw; for a store of
// class 2 the volume plus the part of the observed volume from beyond the trade area; otherwise
// the volume grossed up by the draw.
double CalcSalesWithDraw(const FacilityRec& facility, double volume);
double CalcSalesWithDraw(const Model& m, int facility, double volume);

}  // namespace tavri
