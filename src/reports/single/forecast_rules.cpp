/*
 * Lists the forecast strategies in a prompt, reads a choice and checks it, and passes volumes on
 * to SalesWithDraw. AskForecast loops over ForecastPrompt and the input box until it has a number
 * in range or the user gives up; AskForecastNumber runs the same loop and drops the typed text.
 */
#include "reports/single/forecast_rules.h"

#include <algorithm>

#include "base/numeric_text.h"
#include "base/ui.h"
#include "grids/grid_cells.h"
#include "model/model.h"
#include "reports/projected_volume.h"

namespace tavri {

std::string ForecastPrompt(const Model& m) {
  std::string prompt = "For which forecast?";
  // Strategies are indexed from 1. A stored count below 0 lists none, and one above kMaxForecasts
  // is cut to it.
  const int count = std::clamp<int>(m.ForecastCount, 0, static_cast<int>(kMaxForecasts));
  for (int i = 1; i <= count; ++i) {
    prompt += "\r" + std::to_string(i) + " - " + grid_cells::CellTextOf(m.Forecasts[static_cast<size_t>(i)].Name);
  }
  return prompt;
}

std::optional<int16_t> AskForecastNumber(const Model& m, Ui& ui) {
  const std::optional<ForecastAnswer> answer = AskForecast(m, ui);
  if (!answer) return std::nullopt;
  return answer->number;
}

std::optional<ForecastAnswer> AskForecast(const Model& m, Ui& ui) {
  for (;;) {
    const std::optional<std::string> answer = ui.InputBox(ForecastPrompt(m));
    if (!answer || answer->empty()) return std::nullopt;
    if (IsNumber(*answer)) {
      // With three strategies, "3.4" becomes 3 and is accepted, while "3.6" becomes 4 and is
      // refused.
      const NumResult<int16_t> number = ParseWhole16(*answer);
      if (number.ok() && number.value >= 1 && number.value <= m.ForecastCount)
        return ForecastAnswer{*answer, number.value};
    }
    if (ui.MsgBox(*answer + " is not a valid forecast number", MsgButtons::RetryCancel) != Answer::Retry) {
      return std::nullopt;
    }
  }
}

double CalcSalesWithDraw(const FacilityRec& facility, double volume) { return SalesWithDraw(facility, volume); }

double CalcSalesWithDraw(const Model& m, int facility, double volume) {
  return CalcSalesWithDraw(m.Facilities[static_cast<size_t>(facility)], volume);
}

}  // namespace tavri
