/*
 * Checks the report that lists one facility's share, volume and distance for each sector. One test
 * runs the whole command and compares the sheet with the engine's matrices; the other replaces
 * calculated values and calls the builder directly to see which sectors the cutoff lets through.
 */
#include "reports/single/market_share_volume.h"

#include <gtest/gtest.h>

#include "base/number_format.h"
#include "reports/prepare_report.h"
#include "../report_fixture.h"

namespace tavri {
namespace {

class MarketShareVolume : public ::testing::Test, public ReportFixture {
 protected:
  Sheet& R() { return grids.spReport; }

  // The calculated hand market, as the preamble leaves it.
  void Calculate() {
    ReportContext ctx = Context();
    ASSERT_TRUE(PrepareReport(ctx));
  }

  std::vector<std::string> ListedKeys() {
    std::vector<std::string> keys;
    // Sector rows start at 7 and end before the last row, so a list of four gives 11 rows, and an
    // empty one 7.
    for (int r = 7; r < R().RowCount(); ++r) keys.push_back(R().DisplayText(1, r));
    return keys;
  }
};

TEST_F(MarketShareVolume, CommandListsTheEngineSharesWithVolumeAndStoredDistance) {
  s.model.Header.MapScale = 2;  // the stored distance is shown as it stands
  s.run.Vocabulary.DrawWord = "Draw ";
  ui.Input("1");
  ReportContext ctx = Context();
  MnuRptMSVolDist(ctx);
  EXPECT_EQ(s.run.ReportCode, "1F1b");
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_FALSE(window.reDoVisible);

  EXPECT_EQ(R().ColCount(), 4);
  EXPECT_EQ(R().FrozenRows(), 5);
  EXPECT_EQ(R().DisplayText(2, 1), "Market Share, Volume and Distance");
  EXPECT_TRUE(R().Style(2, 1).font.bold);
  EXPECT_EQ(R().DisplayText(1, 3), "Facility Map Key = 1");
  EXPECT_EQ(R().DisplayText(3, 3), "Jan  2007");
  EXPECT_EQ(R().DisplayText(4, 3), "Draw = 80");
  EXPECT_EQ(R().Style(4, 3).hAlign, HAlign::Right);

  // Cutoff 0: all four sectors, the one beyond the pull cut-off with nothing.
  ASSERT_EQ(R().RowCount(), 11);
  for (int j = 1; j <= 4; ++j) {
    SCOPED_TRACE(j);
    const int r = j + 6;
    EXPECT_EQ(R().DisplayText(1, r), std::to_string(j));
    // The share is worked out again for the report and may differ slightly, while sales and
    // distance must be the engine's own values.
    EXPECT_NEAR(*R().Number(2, r), s.calc.ShareMatrix(1, static_cast<size_t>(j)), 1e-4);
    EXPECT_EQ(*R().Number(3, r), s.calc.SalesMatrix(1, static_cast<size_t>(j)));
    EXPECT_EQ(*R().Number(4, r), s.calc.DistanceMatrix(1, static_cast<size_t>(j)));
  }
  EXPECT_EQ(R().DisplayText(2, 7), FormatPicture(*R().Number(2, 7), "0.00"));
  EXPECT_EQ(R().DisplayText(3, 7), FormatPicture(*R().Number(3, 7), "#,##0"));
  EXPECT_EQ(R().DisplayText(4, 10), "150.00");
}

// Sales over spending gives the share: 150 / 10,000 is 1.5%, and a share equal to the cutoff is
// listed, while 1.49 is not. Cutoff 0 also lists sector 4, which has nothing, but -1 leaves it
// out. At 60 even the highest share, 50, is too low.
TEST_F(MarketShareVolume, CutoffDecidesTheRows) {
  Calculate();
  // Spending 10,000 in sectors 1 to 3 gives shares 1.5, 1.49 and 50; sector 4 spends nothing.
  s.model.Sectors[1].Pce = 10;
  s.model.Sectors[2].Pce = 5;
  s.model.Sectors[3].Pce = 20;
  s.model.Sectors[4].CurrentPop = 0;
  // Written over the calculated matrix, so this must come after Calculate.
  s.calc.SalesMatrix(1, 1) = 150;
  s.calc.SalesMatrix(1, 2) = 149;
  s.calc.SalesMatrix(1, 3) = 5000;
  struct Case {
    float cutoff;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {1.5f, {"1", "3"}},
      {0, {"1", "2", "3", "4"}},
      {-1, {"1", "2", "3"}},
      {60, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cutoff);
    s.sys.SysSettings.MarketShareCutoff = c.cutoff;
    RptMSVolDist(s, R(), window, 1, ui);
    EXPECT_EQ(ListedKeys(), c.keys);
    EXPECT_EQ(R().RowCount(), 7 + static_cast<int>(c.keys.size()));
  }
}

}  // namespace
}  // namespace tavri
