// The single-facility reports' sheets against their layouts, on the hand market, and the proof
// that running them leaves the model and the calculation as the preamble left them.
#include <gtest/gtest.h>

#include "calc/market_calc.h"
#include "reports/prepare_report.h"
#include "reports/single/growth_pattern.h"
#include "reports/single/market_share_by_distance.h"
#include "reports/single/market_share_volume.h"
#include "reports/single/quarters.h"
#include "support/session_snapshot.h"
#include "support/sheet_dump.h"
#include "../report_fixture.h"

namespace tavri {
namespace {

class SingleFacilityLayouts : public ::testing::Test, public ReportFixture {
 protected:
  SingleFacilityLayouts() {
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
  for (size_t q = 1; q <= 4; ++q) f.QuarterFactors[q] = 0.9f + 0.05f * static_cast<float>(q);
  for (size_t y = 1; y <= 10; ++y) {
    f.AvgFactors[y] = 1.0f + 0.05f * static_cast<float>(y);
    f.EndFactors[y] = 1.0f + 0.1f * static_cast<float>(y);
  }
  s.model.ForecastCount = 1;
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

  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));
  EXPECT_TRUE(ui.AllAnswersUsed());
}

}  // namespace
}  // namespace tavri
