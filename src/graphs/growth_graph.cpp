/*
 * Computes three forecast points for one facility and draws them as a line in chart 3 of the graph
 * window. GraphGrowth runs the prepare hook, asks for the facility and then for the forecast, and
 * returns before touching the window when one of these ends early. GrowthGraphPoints does the
 * arithmetic through a single ForecastRun, whose notices travel back in the result and are shown
 * just before the drawing.
 */
#include "graphs/growth_graph.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/number_format.h"
#include "base/ui.h"
#include "graphs/chain_graphs.h"
#include "graphs/graph_window.h"
#include "reports/single/forecast_figures.h"
#include "reports/single/forecast_rules.h"
#include "reports/single/single_facility_commands.h"
#include "session/session.h"

namespace tavri {

GrowthPoints GrowthGraphPoints(const Session& s, int facility, int forecast) {
  const ForecastStrategy& strategy = s.model.Forecasts[static_cast<size_t>(forecast)];
  ForecastRun run(s, facility, strategy);
  GrowthPoints out;
  // Declared outside the loop because a label reuses the last text when no new growth can be
  // worked out.
  std::string growth;
  for (size_t i = 0; i < out.values.size(); ++i) {
    // With MonthsToMarket at 6 the three points lie 6, 18 and 30 months ahead.
    const int months = s.model.Header.MonthsToMarket + 12 * static_cast<int>(i);
    const double v = run.CalcForecastSales(strategy.EndFactors[i + 1], months);
    out.values[i] = std::isfinite(v) ? v : 0.0;
    if (i > 0 && out.values[i - 1] > 0) {
      // Sales of 200 followed by 250 give 50 / 200 = 0.25, shown as 25.00%.
      growth = "    Growth=" + FormatPicture((out.values[i] - out.values[i - 1]) / out.values[i - 1], "0.00%");
    }
    out.labels[i] = std::to_string(s.run.MarketDate.Year + static_cast<int>(i)) + growth;
  }
  out.notices = std::move(run.notices);
  return out;
}

std::string GrowthGraphTitle(const Session& s, int facility, int forecast) {
  return "Three Year Growth Chart - Facility " + MapKeyText(s.model.Facilities[static_cast<size_t>(facility)].MapKey) +
         "    (method " + std::to_string(forecast) + ")";
}

void GraphGrowth(GraphContext& c) {
  Session& s = c.s;
  // Cleared first, so the test after the prepare step sees only an abort raised during it.
  s.run.AbortFlag = false;
  if (c.prepareReport && !c.prepareReport()) return;
  if (s.run.AbortFlag) return;

  std::optional<int> facility;
  // An outcome that is neither End nor Found asks for the key again.
  for (;;) {
    const FacilityKeyAnswer key = AskFacilityKey(s, c.ui, kGrowthKeyTitle, true);
    if (key.outcome == KeyOutcome::End) return;
    if (key.outcome == KeyOutcome::Found) {
      facility = key.facility;
      break;
    }
  }
  const std::optional<int16_t> forecast = AskForecastNumber(s.model, c.ui);
  if (!forecast) return;

  GraphWindow& w = c.window();
  GraphWindowState& st = w.state;
  s.run.ReportCode = "G10";
  ChartArea& g = st.Graph(3);
  g.Clear();
  for (int n : {1, 2, 4}) st.Graph(n).visible = false;
  st.entryRowVisible = false;
  st.label1.clear();
  w.ShowMaximized();

  g.Set(54, 1);
  constexpr double kTop = 1000;
  // The lower bound of 0 keeps a small window from giving a negative size; a client height of 9000
  // leaves 9000 - 1000 - 400 = 7600.
  g.place = {20, kTop, std::max(w.ClientWidth() - 40, 0.0), std::max(w.ClientHeight() - kTop - 400, 0.0)};
  g.type = ChartType::Line;
  g.style = 0;
  g.textSize[static_cast<size_t>(ChartText::Title)] = 200;
  g.title = GrowthGraphTitle(s, *facility, *forecast);
  g.leftTitle = "Sales($)";
  g.bottomTitle = "Year";
  g.textSize[static_cast<size_t>(ChartText::AxisTitles)] = -150;
  g.textSize[static_cast<size_t>(ChartText::Labels)] = 125;
  g.SetNumSeries(1);
  g.SetNumPoints(3);
  g.Set(116, 3);
  g.Set(98, 13);
  g.visible = true;
  g.Set(122, 1);
  g.Set(115, 0);
  g.thisSeries = g.numSeries;
  g.SetLegend(1, "");
  if (s.model.Forecasts[static_cast<size_t>(*forecast)].CalcMethod != 1) g.Set(116, 4);

  GrowthPoints points = GrowthGraphPoints(s, *facility, *forecast);
  // Chart points count from 1, the result arrays from 0.
  for (int i = 1; i <= 3; ++i) {
    g.SetValue(i, static_cast<float>(points.values[static_cast<size_t>(i - 1)]));
    g.SetLabel(i, points.labels[static_cast<size_t>(i - 1)]);
  }
  ShowNotices(c.ui, points.notices);
  g.style = 5;
  g.visible = true;
  w.Arrange();
  w.Draw(3);
}

}  // namespace tavri
