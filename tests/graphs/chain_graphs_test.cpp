/*
 * Runs the chain chart commands on a fixture that records the window, dialog and message boxes,
 * and checks the chart state they leave behind. A command first passes its gate and the checks on
 * facilities, potential or weights, then sets its report code, prepares the areas, asks for the
 * chains, and last fills, draws and shows the chart. A stop must leave the later steps undone, so
 * the tests also look at the report code and at the counts of dialogs, draws and shows.
 */
#include <gtest/gtest.h>

#include "graph_fixture.h"
#include "graphs/chain_graphs.h"

namespace tavri {
namespace {

std::vector<std::string> Labels(const ChartArea& g) {
  std::vector<std::string> out;
  for (int i = 1; i <= g.numPoints; ++i) out.push_back(g.Label(i));
  return out;
}

std::vector<float> Values(const ChartArea& g, int series) {
  std::vector<float> out;
  for (int i = 1; i <= g.numPoints; ++i) out.push_back(g.Value(series, i));
  return out;
}

// A label is the share, two blanks and the chain name, and a whole number keeps its decimal point,
// so 10 reads "10."; the chain without a name leaves only its share. Float stands last although
// its 10 equals the top share.
TEST(ChainGraphs, MarketShareBarsInBalanceMode) {
  GraphFixture fx;
  GraphContext c = fx.Ctx();
  GraphChainMSbar(c);
  const GraphWindowState& st = fx.window.state;
  const ChartArea& g = st.Graph(1);
  EXPECT_EQ(fx.s.run.ReportCode, "G3");
  EXPECT_TRUE(g.visible);
  EXPECT_FALSE(st.Graph(2).visible);
  EXPECT_FALSE(st.Graph(3).visible);
  EXPECT_FALSE(st.Graph(4).visible);
  EXPECT_EQ(g.type, ChartType::Bar);
  EXPECT_EQ(g.style, 1);
  EXPECT_EQ(g.title, "Market Shares by Chain   6/2009");
  EXPECT_EQ(g.numSeries, 1);
  EXPECT_EQ(g.textSize, (std::array<int16_t, 4>{200, 150, -110, 100}));
  EXPECT_EQ(Labels(g), (std::vector<std::string>{"10.  Gamma Grocers", "8.  ", "6.  Beta", "4.  alpha", "2.  Alpha",
                                                 "10.  Float"}));
  EXPECT_EQ(Values(g, 1), (std::vector<float>{10, 8, 6, 4, 2, 10}));
  EXPECT_EQ(g.Extra(154), 1);
  EXPECT_EQ(g.Extra(54), 1);
  EXPECT_EQ(g.rotation, 0);
  EXPECT_EQ(g.place, (TwipRect{20, 40, 23960, 13920}));
  EXPECT_EQ(st.label1, "");
  EXPECT_EQ(g.draws, 1);
  EXPECT_EQ(fx.window.shows, 1);
  EXPECT_EQ(fx.gates, 1);
  EXPECT_TRUE(fx.ui.boxes.empty());
}

// Series 1 is the market date and series 2 the field date, the reverse of the title. Labels follow
// the series: "10. - 40." is 10 % on 7/2011 and 40 % on 6/2009.
TEST(ChainGraphs, MarketShareBarsInTacticsModeCompareTheTwoDates) {
  GraphFixture fx("Tactics", 2);
  for (int sec = 1; sec <= 4; ++sec) {
    fx.s.model.Sectors[static_cast<size_t>(sec)].BasePce = 100;
    fx.s.model.Sectors[static_cast<size_t>(sec)].BaseFloatPct = 10;
  }
  GraphContext c = fx.Ctx();
  GraphChainMSbar(c);
  const ChartArea& g = fx.window.state.Graph(1);
  EXPECT_EQ(g.title, "Market Shares by Chain   6/2009 & 7/2011");
  EXPECT_EQ(g.numSeries, 2);
  EXPECT_EQ(g.Legend(1), "7/2011");
  EXPECT_EQ(g.Legend(2), "6/2009");
  EXPECT_EQ(g.seriesColour, (std::vector<int16_t>{12, 9}));
  EXPECT_EQ(g.Extra(59), 5);
  EXPECT_EQ(g.Extra(60), 10);
  EXPECT_EQ(g.textSize[3], 140);
  EXPECT_EQ(Values(g, 2), (std::vector<float>{40, 32, 24, 16, 8, 10}));
  EXPECT_EQ(Values(g, 1), (std::vector<float>{10, 8, 6, 4, 2, 10}));
  EXPECT_EQ(Labels(g).front(), "10. - 40.  Gamma Grocers");
  EXPECT_EQ(Labels(g).back(), "10. - 10.  Noise");
}

// Area 1 starts visible with four points, as an earlier chart could leave it. The areas are
// prepared before the dialog, so an empty choice still clears area 1 and turns to area 4, but
// nothing is drawn or shown.
TEST(ChainGraphs, SingleMarketSharePieHidesAndClearsTheOtherAreasBeforeTheChoice) {
  GraphFixture fx;
  fx.window.state.Graph(1).SetNumPoints(4);
  fx.window.state.Graph(1).visible = true;
  fx.chosen = {};
  GraphContext c = fx.Ctx();
  GraphChainMSpie(c);
  const GraphWindowState& st = fx.window.state;
  EXPECT_EQ(fx.s.run.ReportCode, "G1");
  EXPECT_FALSE(st.Graph(1).visible);
  EXPECT_EQ(st.Graph(1).numPoints, 0);
  EXPECT_TRUE(st.Graph(4).visible);
  EXPECT_EQ(st.Graph(4).draws, 0);
  EXPECT_EQ(fx.window.shows, 0);
  EXPECT_TRUE(fx.ui.boxes.empty());

  // The choice changes after the context was made, so the callback has to read it when the dialog
  // is asked for. The stop of the first run must not block this one.
  fx.chosen = {"*"};
  GraphChainMSpie(c);
  const ChartArea& g = st.Graph(4);
  EXPECT_EQ(g.type, ChartType::Pie);
  EXPECT_EQ(g.title, "Market Shares by Chain   6/2009");
  EXPECT_TRUE(g.slicesReportClicks);
  EXPECT_EQ(g.Extra(48), 1);
  EXPECT_EQ(g.textSize[0], 150);
  EXPECT_EQ(g.textSize[2], -95);
  EXPECT_EQ(g.place, (TwipRect{10, 1000, 23980, 11990}));
  EXPECT_EQ(Labels(g).back(), "10.  Float");
  EXPECT_EQ(st.label1, " Click on any pie slice to explode it.");
  EXPECT_EQ(st.label1Place, (TwipRect{100, 500, 23980, 400}));
}

// Half of the 23,980 that the pie takes in Balance mode.
TEST(ChainGraphs, SingleMarketSharePieKeepsTheLeftHalfInTacticsMode) {
  GraphFixture fx("Tactics");
  GraphContext c = fx.Ctx();
  GraphChainMSpie(c);
  EXPECT_EQ(fx.window.state.Graph(4).place.width, 11990);
}

TEST(ChainGraphs, VolumePiesStandSideBySideInTacticsMode) {
  GraphFixture fx("Tactics");
  // Set before the command, which must leave the style of area 2 alone.
  fx.window.state.Graph(2).style = 2;
  GraphContext c = fx.Ctx();
  GraphFVPie(c);
  const GraphWindowState& st = fx.window.state;
  EXPECT_EQ(fx.s.run.ReportCode, "G2");
  const ChartArea& main = st.Graph(1);
  const ChartArea& second = st.Graph(2);
  EXPECT_TRUE(main.visible);
  EXPECT_TRUE(second.visible);
  EXPECT_EQ(main.title, "Observed Volume by Chain   6/2009");
  EXPECT_EQ(second.title, "% Facility Volume by Chain   7/2011");
  EXPECT_EQ(second.place.left, main.place.left + main.place.width);
  EXPECT_EQ(second.style, 2);
  EXPECT_EQ(second.Extra(54), 0);
  EXPECT_EQ(main.Extra(54), 1);
  // 50,000 / 150,000 = 33.3 % in both pies, because the fixture's projected volumes equal the
  // observed ones.
  EXPECT_EQ(Labels(second).front(), "33.3  Gamma Grocers");
  EXPECT_EQ(Labels(main).front(), "33.3  Gamma Grocers");

  GraphFixture bal;
  GraphContext cb = bal.Ctx();
  GraphFVPie(cb);
  EXPECT_FALSE(bal.window.state.Graph(2).visible);
  EXPECT_EQ(bal.window.state.Graph(1).place.width, 23980);
}

// A new fixture for each row keeps one command's chart and report code out of the next. The
// vocabulary changes Image to Flavor, and the area unit changes the words of the volume title but
// not the figure, which stays 10.00.
TEST(ChainGraphs, OneSeriesBarChartsTitlesAndPictures) {
  struct Case {
    void (*command)(GraphContext&);
    const char* code;
    int16_t vocabulary;
    int16_t areaUnit;
    const char* title;
    const char* firstLabel;
  };
  const Case cases[] = {
      {GraphImageBar, "G4", 1, kAreaSquareFeet, "Average Image by Chain   ", "100  Alpha"},
      {GraphImageBar, "G4", 2, kAreaSquareFeet, "Average Flavor by Chain   ", "100  Alpha"},
      {GraphVolPer, "G5", 1, kAreaSquareFeet, "Average Dollars Per Square Foot by Chain", "10.00  Alpha"},
      {GraphVolPer, "G5", 1, kAreaSquareMetres, "Average Volume Per Square Meter by Chain", "10.00  Alpha"},
  };
  for (const Case& k : cases) {
    GraphFixture fx("Balance", k.vocabulary);
    fx.s.model.Header.AreaUnit = k.areaUnit;
    GraphContext c = fx.Ctx();
    k.command(c);
    const ChartArea& g = fx.window.state.Graph(1);
    EXPECT_EQ(fx.s.run.ReportCode, k.code);
    EXPECT_EQ(g.title, k.title);
    // The five chains tie in these rows, so Alpha, from facility 1, must stay in front.
    EXPECT_EQ(g.Label(1), k.firstLabel) << k.title;
    EXPECT_EQ(g.Extra(20), 9);
    EXPECT_EQ(g.numSeries, 1);
    EXPECT_TRUE(g.visible);
  }
}

// Four weights of 20 and one of 19 make 99, so the command stops before the dialog and the earlier
// code F1 must survive. With the last weight at 20 the same context goes through.
TEST(ChainGraphs, PerformanceRatingsNeedWeightsOfOneHundredBeforeTheDialog) {
  GraphFixture fx;
  fx.s.run.ReportCode = "F1";
  for (int k = 1; k <= 5; ++k) fx.s.model.Header.IpaWeights[static_cast<size_t>(k)] = 20;
  fx.s.model.Header.IpaWeights[5] = 19;
  GraphContext c = fx.Ctx();
  GraphFacilRatBar(c);
  EXPECT_EQ(fx.ui.Texts(),
            (std::vector<std::string>{"Performance Alignment Weights (Project Info Tab)must total to 100"}));
  EXPECT_EQ(fx.chainDialogs, 0);
  EXPECT_EQ(fx.s.run.ReportCode, "F1");

  fx.s.model.Header.IpaWeights[5] = 20;
  GraphFacilRatBar(c);
  const ChartArea& g = fx.window.state.Graph(1);
  EXPECT_EQ(fx.s.run.ReportCode, "G6");
  EXPECT_EQ(g.title, "Average Performance Rating by Chain   ");
  // Every facility alike in all but size and volume: each scores near the average of 100.
  EXPECT_EQ(g.numPoints, 5);
  EXPECT_TRUE(g.visible);
}

// A failing gate adds no message here, having no facilities gives the bar or the pie wording, and
// a potential of 0.5 counts as none. The report code must still be empty, so these checks come
// before it is set.
TEST(ChainGraphs, GatesAndTheirMessages) {
  struct Case {
    void (*command)(GraphContext&);
    bool gate;
    int facilities;
    double potential;
    std::vector<std::string> messages;
  };
  const std::string bar = "There must be facilities and sectors for this graph.";
  const std::string pie = "There must be facilities and sectors to display this graph";
  const std::string potential = "This report is not possible without market potential.";
  const Case cases[] = {
      {GraphChainMSbar, false, 5, 400000, {}},   {GraphFVPie, false, 5, 400000, {}},
      {GraphChainMSbar, true, 0, 400000, {bar}}, {GraphImageBar, true, 0, 400000, {bar}},
      {GraphChainMSpie, true, 0, 400000, {pie}}, {GraphFVPie, true, 0, 400000, {pie}},
      {GraphVolPer, true, 5, 0.5, {potential}},  {GraphChainMSpie, true, 5, 0.5, {potential}},
  };
  for (const Case& k : cases) {
    GraphFixture fx;
    fx.gatePasses = k.gate;
    // Only the count is lowered and the records stay, so the commands have to go by the count.
    fx.s.model.Header.FacilityCount = static_cast<int16_t>(k.facilities);
    fx.s.calc.MarketTotals.Potential = k.potential;
    GraphContext c = fx.Ctx();
    k.command(c);
    EXPECT_EQ(fx.ui.Texts(), k.messages);
    EXPECT_EQ(fx.chainDialogs, 0);
    EXPECT_EQ(fx.window.shows, 0);
    EXPECT_EQ(fx.s.run.ReportCode, "");
  }
}

// The field month counts from 0 and the market month from 1: 5 prints as 6, while 7 prints as 7.
// Treating them alike would put one of the dates a month out.
TEST(ChainGraphs, DatesInTitles) {
  GraphFixture fx;
  fx.s.model.Header.FieldMonth = 5;
  fx.s.model.Header.FieldYear = 2009;
  fx.s.run.MarketDate = {7, 2010};
  EXPECT_EQ(FieldDateText(fx.s), "6/2009");
  EXPECT_EQ(MarketDateText(fx.s), "7/2010");
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

// The window state outlives a command. The curve leaves axis titles and an entry row, and its
// entry a legend, so a bar chart that did not reset them would show Pulling Power beside its bars.
TEST(ChainGraphs, AChainChartAfterTheDecayCurveDropsItsEntryRowTitlesAndLegends) {
  GraphFixture fx;
  GraphContext c = fx.Ctx();
  GraphCurve(c);
  FacilEntry(c, "1");
  GraphImageBar(c);
  const GraphWindowState& st = fx.window.state;
  EXPECT_FALSE(st.entryRowVisible);
  EXPECT_EQ(st.Graph(1).leftTitle, "");
  EXPECT_EQ(st.Graph(1).bottomTitle, "");
  EXPECT_EQ(st.Graph(1).Legend(1), "");
  EXPECT_EQ(st.Graph(1).type, ChartType::Bar);

  // The curve is set up again to bring the entry row back, so the pie command is seen to hide it
  // too.
  GraphCurve(c);
  GraphFVPie(c);
  EXPECT_FALSE(st.entryRowVisible);
}

}  // namespace
}  // namespace tavri
