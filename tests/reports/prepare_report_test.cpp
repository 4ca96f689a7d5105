/*
 * Checks the steps PrepareReport takes before a report is filled: resetting the block, committing
 * the pending entry, the size column, the totals, the market calculation when results are stale,
 * and the computed columns. Each test changes grid cells, calculation flags or model values first,
 * then reads from what was altered or left alone how far the run got. A failing step returns false
 * and leaves the later ones undone.
 */
#include "reports/prepare_report.h"

#include <gtest/gtest.h>

#include "calc/market_totals.h"
#include "grids/facility_grid.h"
#include "report_fixture.h"
#include "support/model_builder.h"

namespace tavri {
namespace {

class PrepareReportTest : public ::testing::Test, public ReportFixture {
 protected:
  void SetUp() override {
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
  }
  // Only claims that the results are current; nothing is computed, so the computed columns stay
  // empty and a planted volume survives.
  void MarkCurrent() { s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = true; }
};

TEST_F(PrepareReportTest, SizeColumnFollowsTheBasisAndAChangedCellRecalculates) {
  ReportContext ctx = Context();
  ASSERT_TRUE(PrepareReport(ctx));
  Sheet& g = grids.spfacil1;
  // The first call made everything current, so this edit is what calls for a new calculation. The
  // emptied cell shows whether the computed columns are filled again.
  g.SetNumber(kFacSalesAreaCol, 2, 2500);
  g.ClearCell(5, 1);
  ASSERT_TRUE(s.calc.PullCalculated);

  ASSERT_TRUE(PrepareReport(ctx));
  EXPECT_EQ(g.DisplayText(kFacSizeCol, 2), g.DisplayText(kFacSalesAreaCol, 2));
  EXPECT_TRUE(s.calc.PullCalculated);  // cleared by the size step, set by the market calculation
  EXPECT_FALSE(g.IsEmpty(5, 1));       // the computed columns were refilled
  EXPECT_TRUE(s.run.GridEventsOn);

  // Basis 0 copies the total area into the size column, where basis 1 copied the sales area.
  s.model.Header.SizeBasis = 0;
  ASSERT_TRUE(PrepareReport(ctx));
  EXPECT_EQ(g.DisplayText(kFacSizeCol, 2), g.DisplayText(kFacTotalAreaCol, 2));
}

TEST_F(PrepareReportTest, ASizeBasisOtherThanZeroOrOneLeavesTheSizeColumn) {
  ReportContext ctx = Context();
  ASSERT_TRUE(PrepareReport(ctx));
  Sheet& g = grids.spfacil1;
  // Under basis 1 this 777 would reach the size column; basis 2 copies neither area, so the old
  // text must remain.
  g.SetNumber(kFacSalesAreaCol, 1, 777);
  const std::string before = g.DisplayText(kFacSizeCol, 1);
  s.model.Header.SizeBasis = 2;
  ASSERT_TRUE(PrepareReport(ctx));
  EXPECT_EQ(g.DisplayText(kFacSizeCol, 1), before);
  EXPECT_TRUE(s.calc.PullCalculated);
}

TEST_F(PrepareReportTest, WithEveryResultCurrentOnlyTheTotalsRun) {
  MarkCurrent();
  // A planted volume that a market calculation would overwrite.
  s.calc.FacilityVolume[1] = 4321.0f;
  ReportContext ctx = Context();
  ASSERT_TRUE(PrepareReport(ctx));
  EXPECT_EQ(s.calc.FacilityVolume[1], 4321.0f);  // no market calculation
  EXPECT_TRUE(grids.spfacil1.IsEmpty(5, 1));     // no refill of the computed columns
  EXPECT_FALSE(s.calc.TotalsLabels.empty());     // the totals did run
  EXPECT_GT(s.calc.MarketTotals.Potential, 0);
}

TEST_F(PrepareReportTest, ResetsCommaFormatBlockAndPrintOrientation) {
  MarkCurrent();
  s.run.CommaFormat = 7;
  s.block = SelectedBlock{2, 3, 4, 5};
  grids.spReport.Print().orientation = PrintOrientation::Landscape;
  ReportContext ctx = Context();
  ASSERT_TRUE(PrepareReport(ctx));
  EXPECT_EQ(s.run.CommaFormat, 6);
  EXPECT_EQ(s.block.BlockCol2, -1);
  EXPECT_EQ(s.block.BlockRow, -1);
  EXPECT_EQ(grids.spReport.Print().orientation, PrintOrientation::Portrait);
  // The busy state must be released on every way out, so the failing runs check this depth too.
  EXPECT_EQ(ui.BusyDepth(), 0);
}

TEST_F(PrepareReportTest, AFailedCommitStopsBeforeTheTotals) {
  ReportContext ctx = Context();
  s.block = SelectedBlock{2, 3, 4, 5};
  // The commit hook reports failure through AbortFlag, which PrepareReport has to look at after
  // calling it.
  ctx.checkLast = [this] { s.run.AbortFlag = true; };
  EXPECT_FALSE(PrepareReport(ctx));
  EXPECT_TRUE(s.calc.TotalsLabels.empty());
  EXPECT_EQ(s.block.BlockCol, -1);  // the reset stays
  EXPECT_EQ(ui.BusyDepth(), 0);
}

TEST_F(PrepareReportTest, FailedTotalsStopWithTheirMessage) {
  // Without observed volumes the first totals already fail, so the market calculation is never
  // reached and its flag stays false.
  for (int f = 1; f <= 3; ++f) s.model.Facilities[static_cast<size_t>(f)].ObservedVolume = 0;
  ReportContext ctx = Context();
  ui.Answer(Answer::OK);
  EXPECT_FALSE(PrepareReport(ctx));
  EXPECT_TRUE(s.run.TotalsFailed);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "You do not have market volume.  You must have stores with volumes.");
  EXPECT_FALSE(s.calc.MarketCalculated);
}

TEST_F(PrepareReportTest, TotalsThatFailAfterTheRecalculationStopBeforeTheComputedColumns) {
  // A Tactics market whose base population is empty: the first totals still see the current
  // population; the calculation brings it back to the market date (month 0) and the potential goes.
  s.run.ModelKind = "Tactics";
  s.calc.CurPopCalculated = false;
  s.model.Header.MonthsToMarket = 0;
  for (int i = 1; i <= s.model.Header.SectorCount; ++i) s.model.Sectors[static_cast<size_t>(i)].BasePop = 0;
  s.run.CommaFormat = 7;
  ReportContext ctx = Context();
  ui.Answer(Answer::OK);
  EXPECT_FALSE(PrepareReport(ctx));
  // A single box means the totals before the calculation passed silently and only those after it
  // failed.
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, TotalsFailureMessage(TotalsFailure::NoPotential, s.run.Vocabulary));
  EXPECT_TRUE(s.run.TotalsFailed);
  EXPECT_TRUE(s.calc.MarketCalculated);       // the calculation ran
  EXPECT_TRUE(grids.spfacil1.IsEmpty(5, 1));  // the computed columns were not filled
  EXPECT_EQ(s.run.CommaFormat, 7);            // the rest of the preamble did not run
  EXPECT_EQ(ui.BusyDepth(), 0);
}

}  // namespace
}  // namespace tavri
