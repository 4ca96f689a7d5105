/*
 * Checks the three lifestyle charts: population and potential by segment, and one facility's trade
 * area split into bands by weight. A test places sectors in segments with Put, calls Totals so
 * that the market sums agree with them, and then runs a command, which writes chart 1 of the
 * recording window. The commands first test the gate, the counts and the totals; the facility
 * chart also asks its chooser, whose answer and calls are kept in the fixture. Labels and Values
 * read the chart back point by point, so the expected lists fix the order of the slices as well.
 */
#include <gtest/gtest.h>

#include "graph_fixture.h"
#include "graphs/lifestyle_graphs.h"
#include "support/writer_market.h"

namespace tavri {
namespace {

// A market of `sectors` sectors under lifestyle scheme 1 (15 x 8 segments named by their codes),
// every sector in segment A1 until a test moves it; the market totals are set by hand.
struct LifestyleFixture {
  Session s;
  ScriptedUi ui;
  TestGraphWindow window;
  bool gatePasses = true;
  int dialogs = 0;
  bool dialogOk = true;

  explicit LifestyleFixture(int sectors = 4) {
    WriterMarketSpec spec;
    spec.sectors = sectors;
    BuildWriterMarket(s, spec);
    // The scheme has to be in the header before the dimensions are set from it, and the dimensions
    // before sectors are placed in segments.
    s.model.Header.LifestyleScheme = 1;
    SetLifestyleDims(s.model.Lifestyle, s.model.Header);
    for (int k = 1; k <= sectors; ++k) Put(k, 1, 1, 0);
    s.calc.MarketTotals.Potential = 1000;
  }
  // Sector k in segment (i, j) with the population given.
  void Put(int k, int i, int j, int pop) {
    s.model.Sectors[static_cast<size_t>(k)].CurrentPop = static_cast<int16_t>(pop);
    s.model.Lifestyle.SectorSegmentIndex[static_cast<size_t>(k)] = {static_cast<int16_t>(i), static_cast<int16_t>(j)};
  }
  // Call this after the last Put. The charts check and divide by these sums, so totals from before
  // a change would give wrong shares or stop the chart. Potential is population times Pce, added
  // up in double.
  void Totals() {
    int32_t pop = 0;
    double potential = 0;
    for (int k = 1; k <= s.model.Header.SectorCount; ++k) {
      const SectorRec& r = s.model.Sectors[static_cast<size_t>(k)];
      pop += r.CurrentPop;
      potential += static_cast<double>(r.CurrentPop) * r.Pce;
    }
    s.calc.MarketTotals.Population = pop;
    s.calc.MarketTotals.Potential = potential;
  }
  GraphContext Ctx() {
    return GraphContext{s, ui, [this]() -> GraphWindow& { return window; }, [this] { return gatePasses; }, {}, {}};
  }
  // Stands in for the theme dialog: counts the call and answers as the test wishes, leaving the
  // theme settings in the session as they are.
  ThemeFacilChooser Chooser() {
    return [this] {
      ++dialogs;
      return dialogOk;
    };
  }
  const ChartArea& G() const { return window.state.Graph(1); }
};

std::vector<std::string> Labels(const ChartArea& g) {
  std::vector<std::string> out;
  for (int i = 1; i <= g.numPoints; ++i) out.push_back(g.Label(i));
  return out;
}

std::vector<float> Values(const ChartArea& g) {
  std::vector<float> out;
  for (int i = 1; i <= g.numPoints; ++i) out.push_back(g.Value(1, i));
  return out;
}

TEST(LifestyleGraphs, CommonStartStopsWithItsMessages) {
  enum Graph { Pop, Pot, Fac };
  struct Case {
    const char* name;
    Graph graph;
    int facilities;
    int sectors;
    int32_t population;
    double potential;
    bool gate;
    const char* message;  // nullptr: none
  };
  // The last two cases mark the edge: a potential of 0.99 is refused and 1 is enough, even with a
  // population of 0. The population charts are stopped by that 0.
  const Case cases[] = {
      {"gate stops", Pop, 5, 4, 100, 1000, false, nullptr},
      {"no facilities", Pop, 0, 4, 100, 1000, true, kNoFacilitiesForPie},
      {"no sectors", Pot, 5, 0, 100, 1000, true, kNoFacilitiesForPie},
      {"no population G12", Pop, 5, 4, 0, 1000, true, kNoPopulation},
      {"no population G13", Fac, 5, 4, 0, 1000, true, kNoPopulation},
      {"potential below 1", Pot, 5, 4, 100, 0.99, true, kNoPotential},
      {"G11 needs no population", Pot, 5, 4, 0, 1, true, nullptr},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    LifestyleFixture fx;
    fx.ui.AnswerAllWith(Answer::OK);
    // The counts are overwritten after the market is built, so the records stay and only the
    // counts say there are none.
    fx.s.model.Header.FacilityCount = static_cast<int16_t>(t.facilities);
    fx.s.model.Header.SectorCount = static_cast<int16_t>(t.sectors);
    fx.s.calc.MarketTotals.Population = t.population;
    fx.s.calc.MarketTotals.Potential = t.potential;
    fx.gatePasses = t.gate;
    // An earlier code is put in first, so a stopped command can be told from one that has claimed
    // the report.
    fx.s.run.ReportCode = "G1";
    fx.dialogOk = false;
    GraphContext c = fx.Ctx();
    if (t.graph == Pop) GraphLifestylePop(c);
    if (t.graph == Pot) GraphLifestylePot(c);
    if (t.graph == Fac) GraphFacLifestylePop(c, fx.Chooser());
    if (t.message) {
      EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{t.message});
      EXPECT_EQ(fx.s.run.ReportCode, "G1");
    } else {
      EXPECT_TRUE(fx.ui.TakeTexts().empty());
      EXPECT_EQ(fx.s.run.ReportCode, t.gate ? "G11" : "G1");
    }
    // The facility chart's case fails the population check, so the dialog must not have been
    // asked.
    EXPECT_EQ(fx.dialogs, 0);
  }
}

TEST(LifestyleGraphs, PopulationPieLabelsAndPoolsSmallSegments) {
  LifestyleFixture fx;
  fx.s.model.Lifestyle.SegmentNames(1, 2) = "Urban Elite";
  fx.Put(1, 1, 2, 3412);   // 12.5 %
  fx.Put(2, 2, 1, 21);     // 0.077 %: Other
  fx.Put(3, 3, 3, 23863);  // the rest
  fx.Put(4, 1, 1, 0);
  fx.Totals();
  ASSERT_EQ(fx.s.calc.MarketTotals.Population, 27296);
  fx.window.state.Graph(3).visible = fx.window.state.Graph(4).visible = fx.window.state.Graph(2).visible = true;
  GraphContext c = fx.Ctx();
  GraphLifestylePop(c);
  const ChartArea& g = fx.G();
  EXPECT_EQ(fx.s.run.ReportCode, "G12");
  // Slices come in segment order, and "Other" is last although its segment B1 lies between A2 and
  // C3. An unnamed segment shows its code: segment (3, 3) is C3. Sector 4 has no people, so A1
  // gets no slice.
  EXPECT_EQ(Labels(g),
            (std::vector<std::string>{"Urban Elite - 12.5% - 3,412", "C3 - 87.4% - 23,863", "Other - 0.1% - 21"}));
  EXPECT_EQ(Values(g), (std::vector<float>{3412, 23863, 21}));
  EXPECT_EQ(g.title, "Population by Lifestyle Segment   ");
  EXPECT_EQ(g.type, ChartType::Pie);
  EXPECT_EQ(g.style, 0);
  EXPECT_EQ(g.textSize[0], 150);
  EXPECT_EQ(g.textSize[2], -95);
  EXPECT_TRUE(g.slicesReportClicks);
  EXPECT_EQ(g.Extra(54), 1);
  EXPECT_EQ(g.Extra(154), 1);
  EXPECT_EQ(g.Extra(20), 0);
  EXPECT_EQ(g.place, (TwipRect{10, 1000, 23980, 11990}));
  EXPECT_TRUE(g.visible);
  EXPECT_EQ(g.draws, 1);
  for (int n : {2, 3, 4}) EXPECT_FALSE(fx.window.state.Graph(n).visible);
  EXPECT_EQ(fx.window.state.label1, kPieHint);
  EXPECT_EQ(fx.window.state.label1Place, (TwipRect{100, 500, 23980, 400}));
  EXPECT_EQ(fx.window.shows, 1);
}

TEST(LifestyleGraphs, OtherTakesSegmentsOfOnePercentOrLess) {
  // Exactly 1.0 % goes to Other; 1.05 % is a slice of its own.
  LifestyleFixture fx;
  // The total is 2,000, so 21 people are 1.05 % and 20 are exactly 1 %. The choice is made on the
  // unrounded share, not on the 1.1 % in the label.
  fx.Put(1, 1, 1, 21);
  fx.Put(2, 1, 2, 20);
  fx.Put(3, 2, 1, 1959);
  fx.Totals();
  GraphContext c = fx.Ctx();
  GraphLifestylePop(c);
  EXPECT_EQ(Labels(fx.G()), (std::vector<std::string>{"A1 - 1.1% - 21", "B1 - 98.0% - 1,959", "Other - 1.0% - 20"}));

  // Every segment at 1 %: a single slice "Other".
  LifestyleFixture all(100);
  // Fills the segments row by row, eight to a row: sector 8 goes to (1, 8), sector 9 to (2, 1) and
  // sector 100 to (13, 4). Each has 7 of 700 people.
  for (int k = 1; k <= 100; ++k) all.Put(k, 1 + (k - 1) / 8, 1 + (k - 1) % 8, 7);
  all.Totals();
  GraphContext ca = all.Ctx();
  GraphLifestylePop(ca);
  EXPECT_EQ(Labels(all.G()), (std::vector<std::string>{"Other - 100.0% - 700"}));

  // No population in any segment (stale totals): a pie without points.
  LifestyleFixture none;
  // The total of 50 gets the command past its population check although the sectors hold nobody.
  none.s.calc.MarketTotals.Population = 50;
  GraphContext cn = none.Ctx();
  GraphLifestylePop(cn);
  // An empty remainder adds no "Other" slice.
  EXPECT_EQ(none.G().numPoints, 0);
  EXPECT_EQ(none.G().draws, 1);
}

TEST(LifestyleGraphs, PotentialPieShowsShares) {
  LifestyleFixture fx;
  fx.s.model.Lifestyle.SegmentNames(1, 2) = "Urban Elite";
  fx.Put(1, 1, 2, 100);  // 100 x 10 of 8000: 12.5 %
  fx.Put(2, 2, 1, 5);    // 5 x 10: 0.625 %
  fx.Put(3, 3, 3, 695);
  fx.Totals();
  ASSERT_EQ(fx.s.calc.MarketTotals.Potential, 8000);
  GraphContext c = fx.Ctx();
  GraphLifestylePot(c);
  EXPECT_EQ(fx.s.run.ReportCode, "G11");
  EXPECT_EQ(Labels(fx.G()), (std::vector<std::string>{"Urban Elite - 12.5%", "C3 - 86.9%", "Other - 0.6%"}));
  // This pie plots percentages where the population pie plots head counts. These shares are exact
  // in binary, so they can be compared without a tolerance; 86.875 becomes 86.9 in the label.
  EXPECT_EQ(Values(fx.G()), (std::vector<float>{12.5f, 86.875f, 0.625f}));
  EXPECT_EQ(fx.G().title, "Potential by Lifestyle Segment   ");
}

// Facility 1 with sectors in seven segments, weights 150, 149, 100, 99, 60, 59 and 1.
struct BandFixture : LifestyleFixture {
  // The base puts all eight sectors in A1, and the loop then gives the first seven a segment each.
  BandFixture() : LifestyleFixture(8) {
    // The weights sit on both sides of the limits 149, 99 and 59, so a comparison that took in the
    // limit itself would move a slice to another band.
    const int weights[7] = {1, 59, 60, 99, 100, 149, 150};
    for (int k = 1; k <= 7; ++k) {
      Put(k, 1, k, 10 * k);
      s.model.LifestyleWeights(1, static_cast<size_t>(k), 1) = static_cast<int16_t>(weights[k - 1]);
      // Times the map scale of 2 set below, this is 2.0 miles, exactly the radius.
      s.calc.DistanceMatrix(1, static_cast<size_t>(k)) = 1.0f;
    }
    Put(8, 2, 1, 500);
    s.calc.DistanceMatrix(1, 8) = 1.01f;  // just beyond the radius
    // The market holds 780 people with sector 8, but the slices are shares of the 280 within the
    // radius: 70 people are 25 %.
    Totals();
    s.model.Header.MapScale = 2;
    s.model.Header.DistanceUnit = kDistanceMiles;
    // Keys are stored times 100, so this one shows as 1234 in the title.
    s.model.Facilities[1].MapKey = 123400;
    s.theme.ThemeFacIndex = 1;
    s.theme.ThemeRadius = 2;
    // A weight must be greater than a limit to reach its band: 150 is Best, 149 and 100 are Above
    // Avg, 99 and 60 are Below Avg, 59 and 1 are Poor.
    s.theme.ThemeLimits[1] = 149;
    s.theme.ThemeLimits[2] = 99;
    s.theme.ThemeLimits[3] = 59;
  }
};

TEST(LifestyleGraphs, SingleFacilityBandsByTheLimits) {
  BandFixture fx;
  fx.ui.AnswerAllWith(Answer::OK);
  GraphContext c = fx.Ctx();
  GraphFacLifestylePop(c, fx.Chooser());
  const ChartArea& g = fx.G();
  EXPECT_EQ(fx.dialogs, 1);
  EXPECT_EQ(fx.s.run.ReportCode, "G13");
  EXPECT_EQ(g.title, "Facility 1234 -  Population by Lifestyle Segment  - 2.0 mile  radius");
  // Trade area 280 (sector 8 is 2.02 away); a sector exactly at the radius counts.
  EXPECT_EQ(Labels(g), (std::vector<std::string>{
                           "Best - A7 -  Wt - 150  -  Pop - 70 - 25.0%",
                           "Above Avg - A5 -  Wt - 100  -  Pop - 50 - 17.9%",
                           "Above Avg - A6 -  Wt - 149  -  Pop - 60 - 21.4%",
                           "Below Avg - A3 -  Wt - 60  -  Pop - 30 - 10.7%",
                           "Below Avg - A4 -  Wt - 99  -  Pop - 40 - 14.3%",
                           "Poor - A1 -  Wt - 1  -  Pop - 10 - 3.6%",
                           "Poor - A2 -  Wt - 59  -  Pop - 20 - 7.1%",
                       }));
  // One colour for each band, given slice by slice in the order of the labels: 4 for Best, 12 for
  // Above Avg, 9 for Below Avg and 1 for Poor.
  EXPECT_EQ(g.pointColour, (std::vector<int16_t>{4, 12, 12, 9, 9, 1, 1}));
  EXPECT_FLOAT_EQ(g.Value(1, 1), 25.0f);
  EXPECT_EQ(g.Extra(59), 7);
  EXPECT_EQ(g.Extra(60), 100);
  EXPECT_EQ(g.Extra(79), 0);
  EXPECT_EQ(g.Extra(20), 5);
  EXPECT_EQ(g.draws, 1);
  EXPECT_TRUE(fx.ui.TakeTexts().empty());

  // The next G12 on the same area shows the chart's own colours again.
  GraphLifestylePop(c);
  // The point colours belong to the chart area, which both commands share, so the second one has
  // to set them back to -1.
  for (int16_t colour : fx.G().pointColour) EXPECT_EQ(colour, -1);
}

TEST(LifestyleGraphs, SingleFacilityTitlesAndEmptyTradeArea) {
  BandFixture fx;
  // The key divided by 100 loses its trailing zero in the title: 12.5, not 12.50.
  fx.s.model.Facilities[1].MapKey = 1250;
  fx.s.model.Header.DistanceUnit = kDistanceKilometres;
  // The nearest sectors are 2 away after scaling, so the trade area is empty. The title shows this
  // radius without a leading zero, but the whole number in the test before as 2.0.
  fx.s.theme.ThemeRadius = 0.5f;
  GraphContext c = fx.Ctx();
  GraphFacLifestylePop(c, fx.Chooser());
  EXPECT_EQ(fx.G().title, "Facility 12.5 -  Population by Lifestyle Segment  - .5 km.  radius");
  EXPECT_EQ(fx.G().numPoints, 0);  // nothing within half a kilometre
  EXPECT_EQ(fx.G().draws, 1);
}

TEST(LifestyleGraphs, CancelledDialogDrawsNothing) {
  BandFixture fx;
  fx.dialogOk = false;
  // A marker text that would be overwritten if the command touched the chart.
  fx.window.state.Graph(1).title = "before";
  GraphContext c = fx.Ctx();
  GraphFacLifestylePop(c, fx.Chooser());
  // The report code is set before the dialog is asked, so it stays G13 even when nothing is drawn.
  EXPECT_EQ(fx.s.run.ReportCode, "G13");
  EXPECT_EQ(fx.G().title, "before");
  EXPECT_EQ(fx.G().draws, 0);
  EXPECT_EQ(fx.window.shows, 0);
}

TEST(LifestyleGraphs, SegmentIndexesOutsideTheSchemeCountAsTheDefault) {
  LifestyleFixture fx;
  fx.Put(1, 1, 2, 300);
  fx.Put(2, 1, 2, 300);
  fx.Totals();
  // Row 40 is beyond the 15 rows of the scheme and column 0 is below the first. The change comes
  // after Totals, so the total remains 600 and each slice is half of it.
  fx.s.model.Lifestyle.SectorSegmentIndex[2] = {40, 0};  // never checked
  const LifestylePie pie = PopulationBySegment(fx.s);
  const SegmentPair d = fx.s.model.Lifestyle.DefaultSegmentIndex;
  // The default segment is read from the model, so the test holds for whichever one it names.
  const std::string code = MakeLifestyleCode(fx.s.model.Lifestyle, d.first, d.second);
  // Had the bad sector been dropped, there would be one slice; the assertion also protects the two
  // index reads below.
  ASSERT_EQ(pie.slices.size(), 2u);
  EXPECT_EQ(pie.slices[0].label, "A2 - 50.0% - 300");
  EXPECT_EQ(pie.slices[1].label, code + " - 50.0% - 300");
}

}  // namespace
}  // namespace tavri
