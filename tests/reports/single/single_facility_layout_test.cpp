// The single-facility reports' sheets against their layouts, on the hand market, and the proof
// that running them leaves the model and the calculation as the preamble left them.
#include <gtest/gtest.h>

#include "calc/market_calc.h"
#include "reports/prepare_report.h"
#include "reports/single/census_tract_reports.h"
#include "reports/single/distance_to_competitors.h"
#include "reports/single/growth_pattern.h"
#include "reports/single/market_share_by_distance.h"
#include "reports/single/market_share_volume.h"
#include "reports/single/quarters.h"
#include "reports/single/store_volume_by_sector.h"
#include "reports/single/what_if_report.h"
#include "support/session_snapshot.h"
#include "support/sheet_dump.h"
#include "../report_fixture.h"

namespace tavri {
namespace {

// Each test takes a snapshot after PrepareReport and compares it once all its reports have run, so
// changes made by the preamble are not held against the reports. The scripted answers are used up
// in order, and a report that asks one question more or fewer shifts every answer after it; the
// closing AllAnswersUsed check catches leftovers.
class SingleFacilityLayouts : public ::testing::Test, public ReportFixture {
 protected:
  SingleFacilityLayouts() {
    // Map keys are held in hundredths, so 1250 is the facility that the scripts below name as
    // "12.5". The fractional key also keeps the key distinct from the facility's index, 1.
    s.model.Facilities[1].MapKey = 1250;
    s.run.Vocabulary.DrawWord = "Draw ";
  }
  Sheet& R() { return grids.spReport; }
};

TEST_F(SingleFacilityLayouts, MarketShareReports) {
  ReportContext ctx = Context();
  ASSERT_TRUE(PrepareReport(ctx));
  const SessionSnapshot before = SessionSnapshot::Take(s);

  ui.Input("12.5");
  MnuRptMSVolDist(ctx);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/market_share_volume.txt"));

  // The facility answer is not carried over from the report before; each report asks for it again.
  ui.Input("12.5").Input("50");
  MnuRptMktShrByDist(ctx);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/market_share_by_distance.txt"));

  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_F(SingleFacilityLayouts, ForecastReports) {
  s.run.ModelKind = "Tactics";
  s.model.Header.MonthsToMarket = 26;
  s.model.Header.InflationPct = 2.5f;
  s.run.MarketDate = {3, 2009};
  ForecastStrategy& f = s.model.Forecasts[1];
  f.Name.set("Steady growth");
  f.Years = 2;
  f.CalcMethod = 3;
  // Gives 0.95, 1.00, 1.05 and 1.10. With every quarter different, a factor applied to the wrong
  // quarter changes the figures.
  for (size_t q = 1; q <= 4; ++q) f.QuarterFactors[q] = 0.9f + 0.05f * static_cast<float>(q);
  // All ten years are filled although the strategy runs for two. The average and end factors
  // differ in every year (1.05 and 1.1 in the first, 1.10 and 1.2 in the second), so one cannot
  // stand in for the other unnoticed.
  for (size_t y = 1; y <= 10; ++y) {
    f.AvgFactors[y] = 1.0f + 0.05f * static_cast<float>(y);
    f.EndFactors[y] = 1.0f + 0.1f * static_cast<float>(y);
  }
  s.model.ForecastCount = 1;
  // The model kind, header and forecast have just been changed, so the market is calculated again
  // before the preamble runs and the snapshot is taken.
  CalcMarket(s.model, s.calc, s.run, ui, pool);
  ReportContext ctx = Context();
  ASSERT_TRUE(PrepareReport(ctx));
  const SessionSnapshot before = SessionSnapshot::Take(s);

  ui.Input("12.5").Input("1");
  MnuRptGrowthPattern(ctx);
  EXPECT_EQ(s.run.ReportCode, "1F3");
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/growth_pattern.txt"));

  ui.Input("12.5").Input("1");
  MnuRptGrowthTotalSales(ctx);
  EXPECT_EQ(s.run.ReportCode, "1F4");
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/growth_total_sales.txt"));

  ui.Input("12.5").Input("1");
  MnuRptQuarters(ctx);
  EXPECT_EQ(s.run.ReportCode, "1F7");
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/quarters.txt"));

  // One comparison covers all three reports. It has to hold although ReportCode has moved on to
  // 1F7, since setting that code is part of running a report.
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
  EXPECT_TRUE(ui.AllAnswersUsed());
}

// The tract, sector, competitor and what-if reports on the hand market in Tactics mode: S1 and S2
// in one tract, a market-share cutoff, sector demographics and a few competitor texts.
TEST_F(SingleFacilityLayouts, TractSectorCompetitorAndWhatIfReports) {
  s.run.ModelKind = "Tactics";
  s.run.MarketDate = {3, 2009};
  // Sectors 1 and 2 share tract 101.5, so four sectors make three tracts. Tract 12.25 comes after
  // a larger number, which makes sector order differ from numeric order.
  const float tracts[] = {101.5f, 101.5f, 12.25f, 300};
  for (size_t j = 1; j <= 4; ++j) {
    s.model.Sectors[j].CensusTract = tracts[j - 1];
    SectorDemo& d = s.model.SectorDemos[j];
    // Percentages are stored in tenths: sector 1 gets 650, which is 65.0 percent.
    d.WhitePct = static_cast<int16_t>(600 + 50 * j);
    d.BlackPct = static_cast<int16_t>(200 - 20 * j);
    d.MedianIncome = static_cast<int32_t>(30000 + 5000 * j);
    d.HouseholdSize = static_cast<int16_t>(230 + 10 * j);
  }
  s.model.Facilities[2].Checkouts = 8;
  s.model.Facilities[2].SalesArea = 18000;
  s.model.Facilities[2].AdjacentRetail1.set("Pharmacy");
  s.model.FacilityTexts[2].LocationType.set("STRIP");
  CalcMarket(s.model, s.calc, s.run, ui, pool);
  ReportContext ctx = Context();
  ASSERT_TRUE(PrepareReport(ctx));
  const SessionSnapshot before = SessionSnapshot::Take(s);

  ui.Input("12.5");
  MnuRptSalesByCensusTract(ctx);
  EXPECT_EQ(s.run.ReportCode, "T14");
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/sales_by_census_tract.txt"));

  ui.Input("12.5");
  MnuRptStoreVolByCensusTract(ctx);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/store_volume_by_census_tract.txt"));

  // The cutoff is raised for this one report and put back to 0 below, before the remaining reports
  // and the final comparison.
  s.sys.SysSettings.MarketShareCutoff = 10;
  // Answers in the order asked: the facility, the two extra columns, all sectors, then Yes to the
  // comma format.
  ui.Input("12.5").Input("1,2").Input("*").Answer(Answer::Yes);
  MnuRptStVolBySec(ctx);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/store_volume_by_sector.txt"));
  s.sys.SysSettings.MarketShareCutoff = 0;

  ui.Input("12.5");
  MnuRptDistComp(ctx);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/distance_to_competitors.txt"));

  // The what-if report takes its facility from the session by index, not from a prompt by map key,
  // so this is 1 and not 12.5.
  s.reports.WhatIfFacility = 1;
  // The values are size, draw, image, curve and radius, then an optional footnote. The second
  // tactic has none, so the sheet holds a row with a note and one without.
  AddTactic(1000, 80, 100, 10, 0, "as it stands");
  AddTactic(1500, 70, 120, 9, 1.5);
  AnswerWhatIf(true);
  MnuRptTWhatIf(ctx);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/what_if.txt"));

  // The sector designation leaves its SelectionList, as every designation does.
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapAll & ~kSnapSelection));
  EXPECT_TRUE(ui.AllAnswersUsed());
}

}  // namespace
}  // namespace tavri
