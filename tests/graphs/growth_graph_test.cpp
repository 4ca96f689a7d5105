/*
 * Checks the growth chart from its questions to its three points. The command runs the preamble,
 * asks for a facility key and a forecast number, and only then loads the window and fills chart 3.
 * Most tests script the answers in the order the prompts come and then read the window state; the
 * point calculation is also called directly, without prompts or window. The last test compares
 * those points with the rows printed by the Tactics growth tables, so a change to either
 * calculation shows up here.
 */
#include "graphs/growth_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../writer/balance_fixture.h"
#include "../writer/writer_fixture.h"
#include "base/number_format.h"
#include "graph_fixture.h"
#include "writer/tactics/tactics_growth_tables.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;

// Fills strategy n, counted from 1. Years 4 to 10 get the factor 9, far from the tested ones, so a
// read past the third year would stand out in the results. The forecast count is only raised, so
// strategies may be set in any order.
void SetStrategy(Model& m, int n, const char* name, int16_t method, std::array<float, 3> ends, int16_t years = 3) {
  ForecastStrategy& st = m.Forecasts[static_cast<size_t>(n)];
  st.Name.set(name);
  st.Years = years;
  st.CalcMethod = method;
  for (size_t y = 1; y <= 10; ++y) st.EndFactors[y] = y <= 3 ? ends[y - 1] : 9.0f;
  m.ForecastCount = static_cast<int16_t>(std::max<int>(m.ForecastCount, n));
}

// The graph fixture in Tactics mode with two strategies: 1 projects the market (Calc Meth 2),
// 2 scales the current sales by 1, 1.04 and 1.08 and has a single year. Facility 2 sells
// 16,000 / 80 % = 20,000 now; facilities 3 and 4 carry the keys 12.12 and 12.14.
struct GrowthGraphFixture : GraphFixture {
  GrowthGraphFixture() : GraphFixture("Tactics") {
    SetStrategy(s.model, 1, "Projected", 2, {1, 1.1f, 1.2f});
    SetStrategy(s.model, 2, "Steady", 1, {1, 1.04f, 1.08f}, 1);
    s.model.Facilities[3].MapKey = 1212;
    s.model.Facilities[4].MapKey = 1214;
  }
  // Adds a preamble that counts its calls and can be made to stop the command, then runs the
  // growth graph. Answers must be scripted before this call, because the prompts are asked inside
  // it.
  GraphContext Run() {
    GraphContext c = Ctx();
    c.prepareReport = [this] {
      ++preambles;
      return preamblePasses;
    };
    GraphGrowth(c);
    return c;
  }
  int preambles = 0;
  bool preamblePasses = true;
};

std::vector<std::string> Labels(const ChartArea& g) {
  std::vector<std::string> out;
  for (int i = 1; i <= g.numPoints; ++i) out.push_back(g.Label(i));
  return out;
}

TEST(GrowthGraph, DrawsTheThreeYearEndsInTheGrowthChart) {
  GrowthGraphFixture fx;
  // Another chart and the entry row are switched on beforehand, so finding them hidden later shows
  // that the command did it.
  fx.window.state.Graph(1).visible = true;
  fx.window.state.entryRowVisible = true;
  // The first answer is the facility key and the second the forecast number.
  fx.ui.Input("2").Input("2");
  fx.Run();
  ASSERT_EQ(fx.ui.prompts.size(), 2u);
  EXPECT_EQ(fx.ui.prompts[0].prompt, "For which facility?  (please put in the facility map key)");
  EXPECT_EQ(fx.ui.prompts[0].title, "Growth Pattern - Total & Sales");
  EXPECT_EQ(fx.ui.prompts[0].defaultText, "");
  // The 31 characters are the question with 19, a carriage return, and the first 11 of the
  // strategy list, which cut "Projected" short.
  EXPECT_EQ(fx.ui.prompts[1].prompt.substr(0, 31), "For which forecast?\r1 - Project");
  EXPECT_EQ(fx.ui.prompts[1].title, "");
  EXPECT_TRUE(fx.ui.boxes.empty());

  const GraphWindowState& st = fx.window.state;
  const ChartArea& g = st.Graph(3);
  EXPECT_EQ(fx.s.run.ReportCode, "G10");
  EXPECT_TRUE(g.visible);
  for (int n : {1, 2, 4}) EXPECT_FALSE(st.Graph(n).visible) << n;
  EXPECT_FALSE(st.entryRowVisible);
  EXPECT_EQ(st.label1, "");
  EXPECT_EQ(g.type, ChartType::Line);
  EXPECT_EQ(g.style, 5);
  // The strategy's number names the method, not its Calc Meth; a one-year strategy gives three points.
  EXPECT_EQ(g.title, "Three Year Growth Chart - Facility 2    (method 2)");
  EXPECT_EQ(g.leftTitle, "Sales($)");
  EXPECT_EQ(g.bottomTitle, "Year");
  EXPECT_EQ(g.textSize[0], 200);
  EXPECT_EQ(g.textSize[1], -150);
  EXPECT_EQ(g.textSize[2], 125);
  EXPECT_EQ(g.numSeries, 1);
  EXPECT_EQ(g.numPoints, 3);
  EXPECT_EQ(g.Legend(1), "");
  EXPECT_EQ(g.place, (TwipRect{20, 1000, 23960, 12600}));
  for (auto [setting, value] : {std::pair{54, 1}, {116, 3}, {98, 13}, {122, 1}, {115, 0}}) {
    EXPECT_EQ(g.Extra(setting), value) << setting;
  }
  // Market year 2011; 1.04 over 1 is 4.00 %, 1.08 over 1.04 is 3.85 %.
  EXPECT_EQ(Labels(g), (Texts{"2011", "2012    Growth=4.00%", "2013    Growth=3.85%"}));
  EXPECT_EQ(g.Value(1, 1), 20000.0f);
  // The product is formed in double and rounded once to single. Multiplying in single could differ
  // in the last bit and fail this exact comparison.
  EXPECT_EQ(g.Value(1, 2), static_cast<float>(20000.0 * 1.04f));
  EXPECT_EQ(g.Value(1, 3), static_cast<float>(20000.0 * 1.08f));
  EXPECT_EQ(g.draws, 1);
  EXPECT_EQ(fx.window.shows, 1);
  EXPECT_EQ(fx.preambles, 1);

  // Another method than 1 sets 116 to 4.
  GrowthGraphFixture projected;
  projected.ui.Input("2").Input("1");
  projected.Run();
  EXPECT_EQ(projected.window.state.Graph(3).Extra(116), 4);
  EXPECT_EQ(projected.window.state.Graph(3).title, "Three Year Growth Chart - Facility 2    (method 1)");
}

TEST(GrowthGraph, GrowthTextAfterAZeroYearRepeatsTheTextBefore) {
  struct Case {
    std::array<float, 3> ends;
    Texts labels;
  };
  // Growth is this year over the year before, less one: from 1 to 0 is -100 %, from 2 to 1 is -50
  // %. After a year of 0 there is nothing to divide by, so the earlier text stays; in the second
  // case that text is still empty, and 1.1 over 1 then gives 10 %.
  const Case cases[] = {
      {{1, 0, 1.08f}, {"2011", "2012    Growth=-100.00%", "2013    Growth=-100.00%"}},
      {{0, 1, 1.1f}, {"2011", "2012", "2013    Growth=10.00%"}},
      {{0, 0, 0}, {"2011", "2012", "2013"}},
      {{2, 1, 1}, {"2011", "2012    Growth=-50.00%", "2013    Growth=0.00%"}},
  };
  for (const Case& k : cases) {
    GrowthGraphFixture fx;
    // Replaces the fixture's strategy 2 and leaves strategy 1 as it was.
    SetStrategy(fx.s.model, 2, "Case", 1, k.ends);
    const GrowthPoints p = GrowthGraphPoints(fx.s, 2, 2);
    EXPECT_EQ(std::vector<std::string>(p.labels.begin(), p.labels.end()), k.labels) << k.ends[0] << k.ends[1];
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(p.values[i], 20000.0 * k.ends[i]);
  }
  // A volume that is no number plots 0 and gives no growth.
  GrowthGraphFixture nan;
  // The scaling would carry the NaN into all three years; the points have to come out as 0
  // instead.
  nan.s.calc.FacilityVolume[2] = std::numeric_limits<float>::quiet_NaN();
  const GrowthPoints p = GrowthGraphPoints(nan.s, 2, 2);
  EXPECT_EQ(p.values, (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(p.labels[2], "2013");
}

TEST(GrowthGraph, RefusedKeysAskAgainUntilAFacilityIsFound) {
  GrowthGraphFixture fx;
  // A typed key is looked up as 100 times its value, so "6" looks for 600, which no facility has.
  // Every refusal needs its own Retry in the script, or the answers would get out of step with the
  // prompts.
  for (const char* bad : {"99999.99", "1e300", "abc", "6", "-30000000"}) fx.ui.Input(bad).Answer(Answer::Retry);
  // 12.125 x 100 is 1212.5 as a single: halves to even give 1212, facility 3.
  fx.ui.Input("12.125").Input("9").Answer(Answer::Retry).Input("1");
  fx.Run();
  EXPECT_EQ(fx.ui.Texts(), (Texts{"99999.99 is not a valid facilty number.", "1e300 is not a valid facilty number.",
                                  " The facility map key must be a number", "6 cannot be found",
                                  "-30000000 cannot be found", "9 is not a valid forecast number"}));
  for (const LoggedBox& b : fx.ui.boxes) EXPECT_EQ(b.buttons, MsgButtons::RetryCancel) << b.text;
  // Five refused keys and the accepted one make six key prompts; the forecast prompts follow them.
  for (size_t k = 0; k < 6; ++k) EXPECT_EQ(fx.ui.prompts[k].title, "Growth Pattern - Total & Sales") << k;
  EXPECT_EQ(fx.preambles, 1);  // Retry asks again; it does not start the command over
  EXPECT_EQ(fx.window.state.Graph(3).title, "Three Year Growth Chart - Facility 12.12    (method 1)");

  // 12.135 is a little above as a single: 1214, facility 4.
  GrowthGraphFixture up;
  up.ui.Input("12.135").Input("2");
  up.Run();
  EXPECT_EQ(up.window.state.Graph(3).title, "Three Year Growth Chart - Facility 12.14    (method 2)");
  // A leftover answer would mean that a prompt or a message the script counted on did not appear.
  EXPECT_TRUE(up.ui.AllAnswersUsed());
}

TEST(GrowthGraph, CancelEmptyAnswersAndAStoppedPreambleLeaveTheWindowAlone) {
  struct Case {
    const char* name;
    std::function<void(GrowthGraphFixture&)> script;
    size_t prompts;
  };
  // The number of prompts tells how far the command got: none when the preamble stops it, one at
  // the key and two at the forecast.
  const Case cases[] = {
      {"key cancelled", [](GrowthGraphFixture& f) { f.ui.Input(std::nullopt); }, 1},
      {"key empty", [](GrowthGraphFixture& f) { f.ui.Input(""); }, 1},
      {"key message cancelled", [](GrowthGraphFixture& f) { f.ui.Input("77").Answer(Answer::Cancel); }, 1},
      {"forecast cancelled", [](GrowthGraphFixture& f) { f.ui.Input("2").Input(std::nullopt); }, 2},
      {"forecast message cancelled", [](GrowthGraphFixture& f) { f.ui.Input("2").Input("0").Answer(Answer::Cancel); },
       2},
      {"preamble stops", [](GrowthGraphFixture& f) { f.preamblePasses = false; }, 0},
  };
  for (const Case& k : cases) {
    GrowthGraphFixture fx;
    // Set to another report's code, so that finding it unchanged shows the command gave up before
    // claiming the report.
    fx.s.run.ReportCode = "G3";
    k.script(fx);
    fx.Run();
    EXPECT_EQ(fx.ui.prompts.size(), k.prompts) << k.name;
    EXPECT_EQ(fx.windowLoads, 0) << k.name;
    EXPECT_EQ(fx.s.run.ReportCode, "G3") << k.name;
    EXPECT_TRUE(fx.ui.AllAnswersUsed()) << k.name;
  }
}

// The chart's three points are the year-end rows the Tactics growth tables write for the same
// facility and strategy: T10's three forecast columns and T13's year lines, under the factor
// method, a projected share (Calc Meth 2) and a scaled pull (Calc Meth 3). Facility 2 pulls 20 of
// each sector's 100, inflation 50 % a year, the market date 24 months after the field date.
TEST(GrowthGraph, PointsAreTheYearEndRowsOfTheGrowthTables) {
  for (int16_t method : {1, 2, 3}) {
    WriterFixture fx({.modelKind = "Tactics"});
    Session& s = fx.s;
    s.run.MarketDate = {1, 2009};
    s.model.Header.MonthsToMarket = 24;
    s.model.Header.InflationPct = 50;
    SetStrategy(s.model, 1, "Growth", method, {1.15f, 1.3f, 1.55f});
    // A draw of 45 % and a volume of 1234.5 give uneven sales. Under method 1 the first year is
    // 1234.5 / 0.45 x 1.15, about 3,154.8, so a difference in rounding or in the order of steps
    // can show.
    s.model.Facilities[2].DrawPct = 45;
    s.calc.FacilityVolume[2] = 1234.5f;
    for (size_t sec = 1; sec <= 4; ++sec) {
      for (size_t f = 1; f <= 5; ++f) s.calc.PullMatrix(f, sec) = 20;
      // Five facilities pulling 20 each make up this total of 100.
      s.calc.TotalPull[sec] = 100;
    }
    fx.ui.AnswerAllWith(Answer::OK);
    const GrowthPoints p = GrowthGraphPoints(s, 2, 1);
    // Guards against an empty agreement: points that were all 0 could match blank or zero rows.
    EXPECT_GT(p.values[0], 0) << method;
    EXPECT_NE(p.values[1], p.values[2]) << method;

    // With facility 2 alone selected, its row is at a fixed place in T10.
    SelectFacilities(s, {2});
    WriterRun t10 = fx.Run();
    ReptT10(t10, 1);
    const Texts ten = fx.Lines();
    // The line count is asserted before the fixed index is used, so a short report fails cleanly.
    ASSERT_GE(ten.size(), 6u) << method;
    for (size_t y = 0; y < 3; ++y) {
      // T10 puts the years side by side in one line, 11 characters wide and 18 apart: they start
      // at columns 25, 43 and 61. The value goes through single first to match this table.
      EXPECT_EQ(ten[5].substr(25 + 18 * y, 11), FormatField(static_cast<float>(p.values[y]), "##,###,##0", 11, 11))
          << method << " year " << y + 1;
    }
    // T10's output is taken away first, so that the line numbers below count from the start of
    // T13.
    fx.sink.take();
    WriterRun t13 = fx.Run();
    ReptT13(t13, 2, 1);
    const Texts thirteen = fx.Lines();
    ASSERT_GE(thirteen.size(), 13u) << method;
    for (size_t y = 0; y < 3; ++y) {
      // T13 gives each year a line of its own, at indexes 10, 11 and 12, and takes the value in
      // double.
      EXPECT_EQ(thirteen[10 + y].substr(16, 12), FormatField(p.values[y], "###,###,##0", 12, 12))
          << method << " year " << y + 1;
    }
    EXPECT_TRUE(fx.ui.boxes.empty()) << method;
  }
}

}  // namespace
}  // namespace tavri
