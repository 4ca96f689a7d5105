/*
 * Checks how sectors are grouped into census tracts, the projected volume rule, and two reports
 * that list those tracts for one facility, a sales forecast and a store volume report. The fixture
 * gives four sectors their tracts, and each test then alters the model to set up its case. Menu
 * commands take the facility key from a queued input and work out the totals themselves; tests
 * that call a report function directly run Calculate first. Results are read back from the report
 * sheet and set against hand-worked figures, the sales matrix or sums of other rows.
 */
#include "reports/single/census_tract_reports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "reports/census_tracts.h"
#include "reports/prepare_report.h"
#include "reports/projected_volume.h"
#include "../report_fixture.h"

namespace tavri {
namespace {

// The hand market with tracts: S1 101.5 and S2 101.50 (one tract), S3 101.51, S4 7.
class CensusTractReports : public ::testing::Test, public ReportFixture {
 protected:
  CensusTractReports() {
    s.run.Vocabulary.DrawWord = "Draw ";
    SetTracts({101.5f, 101.50f, 101.51f, 7});
  }
  // Values go to sectors 1, 2, 3 and so on in list order; a shorter list leaves the later sectors'
  // tracts as they were.
  void SetTracts(std::initializer_list<float> tracts) {
    size_t j = 1;
    for (const float t : tracts) s.model.Sectors[j++].CensusTract = t;
  }
  // A failed ASSERT here leaves this helper, not the calling test, which still runs on to its own
  // checks.
  void Calculate() {
    ReportContext ctx = Context();
    ASSERT_TRUE(PrepareReport(ctx));
  }
  Sheet& R() { return grids.spReport; }
  // A cell without a number reads as NaN, which equals nothing, so a missing figure fails a
  // comparison instead of passing as 0.
  double N(int c, int r) { return R().Number(c, r).value_or(std::nan("")); }
};

// Tracts group by float equality: 101.5 in sectors 1 and 3 makes one tract, 101.51 another, and 0
// and -0.0 fall together. NaN differs even from itself, so each NaN sector stands as a tract of
// its own after the numbers, in sector order.
TEST(CensusTracts, GroupsExactValuesInAscendingOrderWithNaNsLast) {
  Session s = MakeHandMarket();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::array<float, 4> tracts;
    std::vector<float> numbers;             // NaN compares by position below
    std::vector<std::vector<int>> sectors;  // per tract
  };
  const Case cases[] = {
      {{101.5f, 7, 101.50f, 101.51f}, {7, 101.5f, 101.51f}, {{2}, {1, 3}, {4}}},
      {{0, -0.0f, 3, 0}, {0, 3}, {{1, 2, 4}, {3}}},
      {{nan, 5, nan, 5}, {5, nan, nan}, {{2, 4}, {1}, {3}}},
      {{2, 2, 2, 2}, {2}, {{1, 2, 3, 4}}},
  };
  for (const Case& c : cases) {
    for (size_t j = 1; j <= 4; ++j) s.model.Sectors[j].CensusTract = c.tracts[j - 1];
    const CensusTracts t = GroupCensusTracts(s.model);
    // Must stop the test on a mismatch, since the loop below indexes the expected lists by the
    // actual count.
    ASSERT_EQ(t.Count(), c.numbers.size());
    for (size_t k = 0; k < t.Count(); ++k) {
      SCOPED_TRACE(k);
      if (std::isnan(c.numbers[k])) {
        EXPECT_TRUE(std::isnan(t.numbers[k]));
      } else {
        EXPECT_EQ(t.numbers[k], c.numbers[k]);
      }
      const std::span<const int> got = t.SectorsOf(k);
      EXPECT_EQ(std::vector<int>(got.begin(), got.end()), c.sectors[k]);
    }
  }
}

TEST(ProjectedVolumeRule, DrawAndVolumeOfAtLeastOneProject) {
  FacilityRec f;
  f.ObservedVolume = 10000;
  struct Case {
    int16_t storeClass;
    float draw;
    double volume, expected;
  };
  // Class 1 grosses the volume up by the draw: 50,000 x 100 / 80 = 62,500. Class 2 adds the part
  // of the observed volume from beyond the draw: 50,000 + 10,000 x 20% = 52,000. At a volume of
  // 8,000 and a draw of 80 both ways come to 10,000. A draw or a volume below 1 projects to 0.
  const Case cases[] = {
      {2, 80, 50000, 52000}, {1, 80, 50000, 62500}, {0, 80, 8000, 10000}, {2, 80, 8000, 10000},
      {1, 64, 8000, 12500},  {1, 0, 50000, 0},      {1, 0.9f, 500, 0},    {2, 80, 0.5, 0},
  };
  for (const Case& c : cases) {
    f.StoreClass = c.storeClass;
    f.DrawPct = c.draw;
    EXPECT_DOUBLE_EQ(ProjectedVolume(f, c.volume), c.expected) << c.storeClass << " " << c.draw << " " << c.volume;
  }
}

TEST_F(CensusTractReports, ForecastCommandListsTractsInOrderWithTotalsAndProjection) {
  // With this kind the forecast takes code T14 and the market date; the gates test, which leaves
  // the kind alone, gets 1F13.
  s.run.ModelKind = "Tactics";
  s.run.MarketDate = {3, 2009};
  ReportContext ctx = Context();
  ui.Input("1");
  MnuRptSalesByCensusTract(ctx);
  EXPECT_EQ(s.run.ReportCode, "T14");
  EXPECT_TRUE(ui.Texts().empty());

  ASSERT_EQ(R().RowCount(), 3 + 14);
  EXPECT_EQ(R().ColCount(), 11);
  EXPECT_EQ(R().FrozenRows(), 7);
  EXPECT_EQ(R().SheetFont().size, 9);
  EXPECT_EQ(R().DisplayText(5, 1), "Sales Forecast by Census Tract  ");
  EXPECT_EQ(R().DisplayText(1, 3), "Facility Map Key = 1");
  EXPECT_EQ(R().DisplayText(5, 3), "Mar  2009");
  EXPECT_EQ(R().DisplayText(9, 3), "Draw = 80");
  EXPECT_EQ(R().DisplayText(4, 6), "2009");
  EXPECT_EQ(R().DisplayText(9, 6), "Supermarket");
  EXPECT_EQ(R().DisplayText(8, 7), "P.C.E.");
  EXPECT_TRUE(R().Style(2, 5).font.bold);
  EXPECT_EQ(R().Style(11, 7).borderBottom, BorderLine::Thin);

  // Tract 7 (S4), 101.5 (S1 and S2, centre (1, 0)), 101.51 (S3).
  EXPECT_EQ(R().DisplayText(1, 9), "7.00");
  EXPECT_EQ(R().DisplayText(2, 9), "150.00 mi. E ");
  EXPECT_EQ(R().DisplayText(10, 9), "0.0%");
  EXPECT_EQ(R().DisplayText(1, 10), "101.50");
  // Measured to the plain mean of the two sector positions, not weighted by their populations of
  // 1,000 and 2,000.
  EXPECT_EQ(R().DisplayText(2, 10), "1.00 mi. E ");
  // 100 less the float weighted by potential: 100 - 10 x 10,000 / 20,000 = 95.0.
  EXPECT_EQ(R().DisplayText(3, 10), "95.0");  // float 10 on half the potential
  EXPECT_EQ(N(4, 10), 3000);
  EXPECT_EQ(N(9, 10), 20000);
  EXPECT_NEAR(N(11, 10), s.calc.SalesMatrix(1, 1) + s.calc.SalesMatrix(1, 2), 0.01);
  // Potential per head: 20,000 / 3,000 = 6.67.
  EXPECT_EQ(R().DisplayText(8, 10), "$6.67");
  EXPECT_EQ(R().DisplayText(1, 11), "101.51");
  EXPECT_EQ(R().DisplayText(3, 11), "80.0");

  // Totals are the sums of the rows; the projection grosses the dollars up by the draw.
  EXPECT_EQ(R().DisplayText(1, 13), "Totals/Avgs");
  EXPECT_EQ(N(4, 13), N(4, 9) + N(4, 10) + N(4, 11));
  EXPECT_EQ(N(9, 13), N(9, 9) + N(9, 10) + N(9, 11));
  const double toSite = N(11, 9) + N(11, 10) + N(11, 11);
  EXPECT_DOUBLE_EQ(N(11, 13), toSite);
  EXPECT_NEAR(toSite, kHandVolume[0], 0.02);
  EXPECT_EQ(R().DisplayText(1, 15), "Projected Dollars from Beyond TA");
  EXPECT_EQ(R().DisplayText(10, 15), "20.0%");
  EXPECT_DOUBLE_EQ(N(11, 17), toSite * 100 / 80);
  EXPECT_DOUBLE_EQ(N(11, 15), toSite * 100 / 80 - toSite);
  EXPECT_EQ(R().DisplayText(1, 17), "Projected Total Sales (2009)");
}

TEST_F(CensusTractReports, ForecastOfOneTractEqualsItsTotalsRow) {
  SetTracts({4, 4, 4, 4});
  s.model.Facilities[1].DrawPct = 0;  // the whole of it from beyond: 100.0%, and no projection
  s.model.Header.RatingsKind = 2;
  // The words must change along with the ratings kind; this also replaces the fixture's draw word,
  // hence "% Expl = 0" in the heading.
  s.run.Vocabulary = MakeVocabularyWords(2);
  // The product of income and population, 2,700,000,000, is past the largest signed 32-bit
  // integer, so it has to be formed in a wider type. The divisor checked below is the whole
  // population: 30,000 + 2,000 + 500 + 800 = 33,300.
  s.model.SectorDemos[1].MedianIncome = 90000;
  s.model.Sectors[1].CurrentPop = 30000;
  s.model.Sectors[1].BasePop = 30000;
  Calculate();
  const Notices notices = RptSalesByCensusTract(s, R(), window, 1, ui);
  EXPECT_TRUE(notices.empty());
  ASSERT_EQ(R().RowCount(), 15);
  for (const int c : {4, 9, 11}) EXPECT_EQ(N(c, 9), N(c, 11)) << c;
  EXPECT_EQ(R().DisplayText(10, 9), R().DisplayText(10, 11));
  EXPECT_EQ(N(8, 9), N(8, 11));
  // 30,000 people at 90,000 each weigh 2,700,000,000 exactly; the other sectors weigh nothing.
  EXPECT_EQ(N(7, 9), 2.7e9 / 33300);
  EXPECT_EQ(R().DisplayText(9, 6), "Potential");
  EXPECT_EQ(R().DisplayText(8, 7), "P.C.W.");
  EXPECT_EQ(R().DisplayText(9, 3), "% Expl = 0");
  EXPECT_EQ(R().DisplayText(10, 13), "100.0%");
  // The amount from beyond is the projected total less the sales to the site, so a total of 0
  // turns it into minus the totals row.
  EXPECT_EQ(N(11, 15), 0);
  EXPECT_EQ(N(11, 13), -N(11, 11));
}

TEST_F(CensusTractReports, ForecastDistanceTexts) {
  // Four separate tracts leave sector 2 alone on row 10, so the tract's centre is that sector's
  // own position.
  SetTracts({1, 2, 3, 4});
  struct Case {
    float x, y;
    int16_t unit;
    const char* text;
  };
  // The first distance is 2.349999, so 2.35 shows rounding, not truncation. Distances below 1 have
  // no leading zero, and a sector right on the facility reads SW.
  const Case cases[] = {
      {1.6617f, 1.6617f, kDistanceMiles, "2.35 mi. NE "},
      {0, -0.48f, kDistanceKilometres, ".48 km. S "},
      {0, 0, kDistanceMiles, ".00 mi. SW "},
      {-3, 0.5f, kDistanceMiles, "3.04 mi. W "},
  };
  Calculate();
  for (const Case& c : cases) {
    s.model.Sectors[2].X = c.x;
    s.model.Sectors[2].Y = c.y;
    s.model.Header.DistanceUnit = c.unit;
    RptSalesByCensusTract(s, R(), window, 1, ui);
    EXPECT_EQ(R().DisplayText(2, 10), c.text);
  }
}

TEST_F(CensusTractReports, ForecastGatesAndCodes) {
  ReportContext ctx = Context();
  // Cancelling the prompt leaves the sheet empty, but the report code has been set by then.
  ui.Input(std::nullopt);
  MnuRptSalesByCensusTract(ctx);
  EXPECT_EQ(s.run.ReportCode, "1F13");
  EXPECT_EQ(R().RowCount(), 0);

  // Failed totals stop it silently, before the prompt.
  s.run.ReportCode = "X";
  for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].ObservedVolume = 0;
  // Makes the command work out the totals again; the run above left them calculated with the old
  // volumes. The one OK queued below is for the totals' message, and no input is queued because no
  // prompt may follow.
  s.calc.MarketCalculated = false;
  ui.Answer(Answer::OK);
  MnuRptSalesByCensusTract(ctx);
  EXPECT_EQ(s.run.ReportCode, "X");
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_F(CensusTractReports, StoreVolumeCommandListsTractsWithMeanDistances) {
  s.run.ModelKind = "Tactics";  // the field date all the same
  s.run.MarketDate = {3, 2009};
  // Doubles the distance from facility 1 to S2 from 2 to 4. Unlike the forecast, which measures to
  // the tract's centre, this report averages the sectors' distances.
  s.model.Header.MapScale = 2;
  ReportContext ctx = Context();
  ui.Input("1");
  MnuRptStoreVolByCensusTract(ctx);
  EXPECT_EQ(s.run.ReportCode, "1F12");
  ASSERT_EQ(R().RowCount(), 3 + 10);
  EXPECT_EQ(R().ColCount(), 7);
  EXPECT_EQ(R().ColWidth(5), 10);
  EXPECT_EQ(R().DisplayText(4, 1), "STORE VOLUME REPORT BY CENSUS TRACT");
  EXPECT_EQ(R().DisplayText(4, 3), "Jan  2007");
  EXPECT_EQ(R().DisplayText(6, 3), "Draw = 80");
  EXPECT_EQ(R().DisplayText(6, 6), "Float");
  EXPECT_EQ(R().DisplayText(7, 6), "Miles");

  EXPECT_EQ(R().DisplayText(1, 8), "7.00");
  EXPECT_EQ(R().DisplayText(1, 9), "101.50");
  EXPECT_EQ(R().DisplayText(1, 10), "101.51");
  // S1 and S2: distances 0 and 4 (map scale 2), averaged without weights.
  EXPECT_EQ(*R().Number(7, 9), 2);
  EXPECT_NEAR(*R().Number(3, 9), s.calc.SalesMatrix(1, 1) + s.calc.SalesMatrix(1, 2), 0.01);
  EXPECT_NEAR(*R().Number(2, 9), 100 * *R().Number(3, 9) / 20000, 1e-9);
  // Float weighted by potential: S1's 10 on 10,000 of the tract's 20,000 gives 5.
  EXPECT_NEAR(*R().Number(6, 9), 10000.0 * 10 / 20000, 1e-9);
  EXPECT_EQ(R().DisplayText(1, 12), "Total");
  for (const int c : {3, 4, 5})
    EXPECT_EQ(*R().Number(c, 12), *R().Number(c, 8) + *R().Number(c, 9) + *R().Number(c, 10));
  EXPECT_TRUE(R().IsEmpty(2, 12));
}

TEST_F(CensusTractReports, StoreVolumeOfAClosedFacilityAndAnEmptyTract) {
  // Row 8 holds S1 to S3 together and row 9 holds S4 alone, whose zero populations leave its tract
  // without potential.
  SetTracts({1, 1, 1, 2});
  s.model.Sectors[4].CurrentPop = 0;
  s.model.Sectors[4].BasePop = 0;
  s.model.Header.DistanceUnit = kDistanceKilometres;
  Calculate();
  RptStoreVolByCensusTract(s, R(), window, 3, ui);
  EXPECT_EQ(R().DisplayText(7, 6), "Kilometers");
  // Potential without sales is a share of 0, shown as a figure; the cell stays empty where there
  // is no potential to divide by.
  EXPECT_EQ(R().DisplayText(2, 8), "0.00");
  EXPECT_EQ(*R().Number(3, 8), 0);
  // No potential: no share and no float, the rest written.
  EXPECT_TRUE(R().IsEmpty(2, 9));
  EXPECT_TRUE(R().IsEmpty(6, 9));
  EXPECT_EQ(*R().Number(5, 9), 0);
  EXPECT_NEAR(*R().Number(7, 9), std::hypot(148.0, 3.0), 1e-4);
}

TEST_F(CensusTractReports, LatitudesOutOfRangeGiveOneNoticeAndNoDistance) {
  SetTracts({1, 2, 3, 4});
  Calculate();
  // Set after Calculate, so the bad latitudes meet the reports and not the calculation. Two
  // sectors are out of range, yet each report returns a single notice and still lists all four
  // tracts.
  s.model.Header.Coordinates = kCoordinatesLatLong;
  s.model.Sectors[2].Y = 200;
  s.model.Sectors[3].Y = 190;
  const Notices forecast = RptSalesByCensusTract(s, R(), window, 1, ui);
  ASSERT_EQ(forecast.size(), 1u);
  EXPECT_EQ(forecast[0].text, " latitudes must be less than 90 - check input");
  // Compares the figure and unit, leaving the direction unchecked.
  EXPECT_EQ(R().DisplayText(2, 10).substr(0, 8), ".00 mi. ");
  EXPECT_EQ(RptStoreVolByCensusTract(s, R(), window, 1, ui).size(), 1u);
  EXPECT_EQ(R().RowCount(), 4 + 10);
}

}  // namespace
}  // namespace tavri
