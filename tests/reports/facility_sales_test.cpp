/*
 * Runs the facility sales list, which asks for no designation and takes every facility, and checks
 * its figures against the session's calculated volumes. Facility f stands on row f + 6 and the
 * averages on row n + 8, with an empty row between.
 */
#include "reports/facility_sales.h"

#include <gtest/gtest.h>

#include "report_fixture.h"

namespace tavri {
namespace {

class FacilitySales : public ::testing::Test, public ReportFixture {
 protected:
  Sheet& R() { return grids.spReport; }
  void Run() {
    ReportContext ctx = Context();
    MnuRptListFacSales(ctx);
  }
};

TEST_F(FacilitySales, ListsEveryFacilityWithTheTradeAreaDifference) {
  Run();
  EXPECT_EQ(s.run.ReportCode, "F4");
  EXPECT_EQ(s.run.ReDoType, 6);
  EXPECT_TRUE(window.reDoVisible);
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_TRUE(ui.prompts.empty());
  ASSERT_EQ(R().RowCount(), 11);
  ASSERT_EQ(R().ColCount(), 9);
  EXPECT_EQ(R().DisplayText(4, 1), "FACILITY SALES");
  EXPECT_EQ(R().DisplayText(6, 4), "Trade Area");
  EXPECT_EQ(R().DisplayText(6, 5), "Diff  ");
  EXPECT_EQ(R().DisplayText(7, 4), "Sales");
  EXPECT_EQ(R().DisplayText(9, 5), "Image");
  EXPECT_DOUBLE_EQ(R().ColWidth(7), 9);

  for (int f = 1; f <= 3; ++f) EXPECT_EQ(R().DisplayText(1, f + 6), std::to_string(f));
  // Facility 1: calculated 12,259.69 against 80 % of 15,000.
  const double diff1 = static_cast<double>(s.calc.FacilityVolume[1]) - 0.8 * 15000.0;
  EXPECT_NEAR(*R().Number(6, 7), diff1, 1e-6);
  // Ties the figure to fixed numbers; the check above would follow a wrong calculated volume
  // without notice.
  EXPECT_NEAR(*R().Number(6, 7), 12259.69 - 12000.0, 0.01);
  // Facility 3 is closed: no calculated volume, listed all the same.
  EXPECT_DOUBLE_EQ(*R().Number(6, 9), -2500.0);
  EXPECT_TRUE(R().IsEmpty(1, 10));
  EXPECT_EQ(R().DisplayText(2, 11), "Average");
  // Total volume over total area, not the mean of the stores' own figures.
  EXPECT_DOUBLE_EQ(*R().Number(5, 11), 40000.0 / 4500.0);
  EXPECT_TRUE(R().IsEmpty(8, 11));  // no average draw
  EXPECT_EQ(R().DisplayText(5, 7), "15.00");
}

// The draw is the share of observed sales that is subtracted: nothing at 0, the full 20,000 at
// 100.
TEST_F(FacilitySales, DrawZeroAndHundred) {
  s.model.Facilities[1].DrawPct = 0;
  s.model.Facilities[2].DrawPct = 100;
  Run();
  EXPECT_DOUBLE_EQ(*R().Number(6, 7), static_cast<double>(s.calc.FacilityVolume[1]));
  EXPECT_DOUBLE_EQ(*R().Number(6, 8), static_cast<double>(s.calc.FacilityVolume[2]) - 20000.0);
}

TEST_F(FacilitySales, AFailedPreambleWritesNothing) {
  // Without observed volumes the preamble stops with one box, before the sheet or the report code
  // is touched.
  for (int f = 1; f <= 3; ++f) s.model.Facilities[static_cast<size_t>(f)].ObservedVolume = 0;
  ui.Answer(Answer::OK);
  R().SetColCount(1);
  R().SetRowCount(1);
  R().SetText(1, 1, "previous");
  Run();
  EXPECT_EQ(R().DisplayText(1, 1), "previous");
  EXPECT_TRUE(s.run.ReportCode.empty());
}

}  // namespace
}  // namespace tavri
