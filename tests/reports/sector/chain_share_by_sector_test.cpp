#include "reports/sector/chain_share_by_sector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/report_fixture.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

// The hand market with the fixture's chains: "Alpha" F1 and F3 (closed), "Beta" F2. Potential
// 38,000 (the demand of S1 to S4 less S1's float).
class ChainShareBySector : public ::testing::Test, public ReportFixture {
 protected:
  void Run() {
    ReportContext ctx = Context();
    MnuRptChainMKtShrBySec(ctx);
  }
  Sheet& R() { return grids.spReport; }
  // The shown text of a cell.
  std::string At(int c, int r) { return R().DisplayText(c, r); }
  std::vector<std::string> Headings() {
    std::vector<std::string> h;
    for (int c = 3; c < R().ColCount(); c += 2) h.push_back(At(c, 4));
    return h;
  }
};

TEST_F(ChainShareBySector, HandMarketFiguresAndLayout) {
  Run();
  EXPECT_EQ(s.run.ReportCode, "C3");
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_FALSE(window.reDoVisible);
  EXPECT_TRUE(ui.boxes.empty());
  // Two chains: 2 x 2 + 3 columns, four sectors + 9 rows.
  ASSERT_EQ(R().ColCount(), 7);
  ASSERT_EQ(R().RowCount(), 13);
  EXPECT_EQ(R().FrozenRows(), 6);
  EXPECT_EQ(R().FrozenCols(), 1);
  EXPECT_EQ(Headings(), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(At(7, 3), "Sector");
  EXPECT_EQ(At(7, 4), "Totals");
  EXPECT_EQ(At(1, 3), "Jan 2007");
  // S1: 66.30 + 23.70; S2 shared half and half; S4 beyond every cut-off.
  const std::vector<std::vector<std::string>> rows = {
      {"1", "66.30", "23.70", "90.00"},
      {"2", "50.00", "50.00", "100.00"},
      {"3", "6.30", "73.70", "80.00"},
      {"4", "0.00", "0.00", "0.00"},
  };
  for (int sec = 1; sec <= 4; ++sec) {
    const std::vector<std::string> want = rows[static_cast<size_t>(sec - 1)];
    EXPECT_EQ((std::vector<std::string>{At(1, sec + 6), At(3, sec + 6), At(5, sec + 6), At(7, sec + 6)}), want)
        << "sector " << sec;
  }
  // Volumes x 100 / 38,000, and their sum.
  EXPECT_EQ(At(1, 12), "Total");
  EXPECT_EQ(At(3, 12), "32.26");
  EXPECT_EQ(At(5, 12), "38.79");
  EXPECT_EQ(At(7, 12), "71.05");
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(At(c, 13), "") << c;
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/chain_share_by_sector.txt"));
}

TEST_F(ChainShareBySector, ChainsOfOpenFacilitiesStoredTrimmed) {
  s.model.FacilityTexts[1].Chain.set("  Alpha ");
  s.model.FacilityTexts[3].Chain.set(" Gamma ");  // closed: no column, not stored back
  Run();
  EXPECT_EQ(Headings(), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(s.model.FacilityTexts[1].Chain.str().substr(0, 5), "Alpha");
  EXPECT_EQ(s.model.FacilityTexts[3].Chain.str().substr(0, 6), " Gamma");
}

TEST_F(ChainShareBySector, ChainGroupingCases) {
  struct Case {
    const char* name;
    std::vector<const char*> chains;  // F1, F2, F3
    std::vector<std::string> headings;
    std::string f1Column;  // S1's share in the first chain's column
  };
  const Case cases[] = {
      {"letter case parts chains", {"Alpha", "alpha", "Alpha"}, {"Alpha", "alpha"}, "66.30"},
      {"blanks around a name do not", {"Beta", " Beta  ", "Beta"}, {"Beta"}, "90.00"},
      {"a long name is cut to 8", {"Supermarkets Ltd", "Beta", "x"}, {"Supermar", "Beta"}, "66.30"},
      {"a blank chain has an empty heading", {"   ", "Beta", ""}, {"", "Beta"}, "66.30"},
  };
  for (const Case& c : cases) {
    for (size_t f = 1; f <= 3; ++f) s.model.FacilityTexts[f].Chain.set(c.chains[f - 1]);
    Run();
    EXPECT_EQ(Headings(), c.headings) << c.name;
    EXPECT_EQ(At(3, 7), c.f1Column) << c.name;
    EXPECT_EQ(R().ColCount(), 2 * static_cast<int>(c.headings.size()) + 3) << c.name;
  }
}

TEST_F(ChainShareBySector, ReopenedFacilityJoinsItsChain) {
  s.model.ClosedFlag[3] = false;
  s.calc.MarketCalculated = false;
  Run();
  ASSERT_EQ(Headings(), (std::vector<std::string>{"Alpha", "Beta"}));
  // Each sector's total is the sum of the open facilities' shares there.
  for (int sec = 1; sec <= 3; ++sec) {
    double sum = 0;
    for (size_t f = 1; f <= 3; ++f) sum += s.calc.ShareMatrix(f, static_cast<size_t>(sec));
    EXPECT_NEAR(*R().Number(7, sec + 6), sum, 1e-3) << sec;
    EXPECT_NEAR(*R().Number(3, sec + 6),
                s.calc.ShareMatrix(1, static_cast<size_t>(sec)) + s.calc.ShareMatrix(3, static_cast<size_t>(sec)),
                1e-3);
  }
}

TEST_F(ChainShareBySector, DateByMode) {
  s.model.Header.FieldMonth = 2;
  s.model.Header.FieldYear = 2007;
  s.run.MarketDate.Month = 6;
  s.run.MarketDate.Year = 2010;
  Run();
  EXPECT_EQ(At(1, 3), "Mar 2007");
  s.run.ModelKind = "Tactics";
  Run();
  EXPECT_EQ(At(1, 3), "Jun 2010");
}

// A potential of 0 already stops the market totals in the preamble, and so does a Balance model
// without open facilities (no market volume): the refusal a user meets is in Tactics mode.
TEST_F(ChainShareBySector, NoOpenFacilityLeavesTheGridCleared) {
  s.run.ModelKind = "Tactics";
  s.run.MarketDate = {6, 2010};
  Run();  // a report on the grid first
  ASSERT_GT(R().RowCount(), 0);
  for (size_t f = 1; f <= 3; ++f) s.model.ClosedFlag[f] = true;
  s.calc.MarketCalculated = false;
  s.run.ReportCode = "F9";
  ui.Answer(Answer::OK);
  Run();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{std::string(kChainShareNoOpenStores)});
  EXPECT_EQ(s.run.ReportCode, "C3");
  EXPECT_EQ(R().RowCount(), 0);
  EXPECT_EQ(R().ColCount(), 0);
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_FALSE(window.reDoVisible);
}

}  // namespace
}  // namespace tavri
