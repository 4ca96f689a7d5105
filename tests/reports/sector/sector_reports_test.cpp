/*
 * Checks the two sector reports run from the menu, the summary (S1) and the parameters (S2),
 * against figures worked out by hand. A test edits the fixture's session, queues the text that
 * answers the sector prompt, runs the menu handler and reads the report grid back as display text.
 * Runs within one test share the session and the grid, so a second run starts from the model and
 * calculation state the first one left.
 */
#include "reports/sector/sector_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/report_fixture.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

class SectorReports : public ::testing::Test, public ReportFixture {
 protected:
  void Summary(const std::string& answer) {
    ui.Input(answer);
    ReportContext ctx = Context();
    MnuRptSectorSummary(ctx);
  }
  void Params(const std::string& answer) {
    ui.Input(answer);
    ReportContext ctx = Context();
    MnuRptSectorParam(ctx);
  }
  Sheet& R() { return grids.spReport; }
  std::string At(int c, int r) { return R().DisplayText(c, r); }
  // Takes the row first, while At takes the column first. Grid columns count from 1, so element 0
  // of the result is column 1.
  std::vector<std::string> Row(int r, int cols) {
    std::vector<std::string> row;
    for (int c = 1; c <= cols; ++c) row.push_back(At(c, r));
    return row;
  }
};

TEST_F(SectorReports, SummaryOfTheHandMarket) {
  Summary("*");
  EXPECT_EQ(s.run.ReportCode, "S1");
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_FALSE(window.reDoVisible);
  ASSERT_EQ(ui.prompts.size(), 1u);
  EXPECT_EQ(ui.prompts[0].prompt,
            "Please designate all sectors with an asterisk (*), a sector group (ex. SG1) or a group of sectors (ex. "
            "1-4,7,9,12-14)");
  EXPECT_EQ(ui.prompts[0].title, "");
  EXPECT_EQ(ui.prompts[0].defaultText, "*");
  // Five heading rows, sectors 1 to 4 on rows 6 to 9, one row between, then the totals on 11 and
  // the averages on 12.
  ASSERT_EQ(R().RowCount(), 12);
  ASSERT_EQ(R().ColCount(), 6);
  EXPECT_EQ(R().FrozenRows(), 5);
  EXPECT_EQ(Row(6, 6), (std::vector<std::string>{"1", "1,000", "10.00", "10,000", "10.00", "1,000"}));
  EXPECT_EQ(Row(8, 6), (std::vector<std::string>{"3", "500", "20.00", "10,000", "20.00", "2,000"}));
  EXPECT_EQ(Row(9, 6), (std::vector<std::string>{"4", "800", "10.00", "8,000", "0.00", "0"}));
  EXPECT_EQ(Row(11, 6), (std::vector<std::string>{"Totals", "4,300", "", "38,000", "", "3,000"}));
  // Weighted by population and by potential: 38,000 / 4,300 and 3,000 x 100 / 38,000.
  EXPECT_EQ(Row(12, 6), (std::vector<std::string>{"Averages", "", "8.84", "", "7.89", ""}));
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/sector_summary.txt"));
}

TEST_F(SectorReports, SummaryHeadingsByModeAndVocabulary) {
  // FieldMonth counts from 0, so 2 heads as Mar, whereas the month in MarketDate counts from 1, so
  // 6 heads as Jun. MarketDate is already set for the first run, which still shows the field date
  // because the model kind is not yet Tactics.
  s.model.Header.FieldMonth = 2;
  s.run.MarketDate = {6, 2010};
  Summary("2,1");
  EXPECT_EQ(At(2, 3), "----Mar");
  EXPECT_EQ(At(3, 3), "2007----");
  EXPECT_EQ(At(6, 3), "     ----------Float---------");
  EXPECT_EQ(At(3, 4), "PCE");
  // The list's order, not the sectors'.
  EXPECT_EQ(At(1, 6), "2");
  EXPECT_EQ(At(1, 7), "1");

  s.run.ModelKind = "Tactics";
  s.run.Vocabulary = MakeVocabularyWords(2);
  Summary("*");
  EXPECT_EQ(At(2, 3), "----Jun");
  EXPECT_EQ(At(3, 3), "2010----");
  EXPECT_EQ(At(6, 3), "     ----------Noise---------");
  EXPECT_EQ(At(3, 4), "PCW");
}

TEST_F(SectorReports, SummaryAveragesWithoutPopulationOrPce) {
  // Sector 4 (beyond every facility) can lose its population and PCE without the market failing.
  s.model.Sectors[4].Pce = 0;
  Summary("4");
  EXPECT_EQ(Row(7 + 1, 6), (std::vector<std::string>{"Totals", "800", "", "0", "", "0"}));
  EXPECT_EQ(Row(9, 6), (std::vector<std::string>{"Averages", "", "0.00", "", "0.00", ""}));
  s.model.Sectors[4].CurrentPop = 0;
  s.model.Sectors[4].BasePop = 0;
  // The populations changed after a run, so the flag is cleared to have the market worked out
  // again from the new ones.
  s.calc.MarketCalculated = false;
  Summary("4");
  EXPECT_EQ(Row(9, 6), (std::vector<std::string>{"Averages", "", "0.00", "", "0.00", ""}));
}

TEST_F(SectorReports, ParametersOfTheHandMarket) {
  // These edits move three totals away from the base total of 4,300: the census one to 4,200, the
  // second to 4,800 and the third to 5,300.
  s.model.Sectors[2].SecondPop = 2500;
  s.model.Sectors[2].ThirdPop = 3000;
  s.model.SectorDemos[1].CensusPop = 900;
  Params("*");
  EXPECT_EQ(s.run.ReportCode, "S2");
  EXPECT_FALSE(window.reDoVisible);
  ASSERT_EQ(R().RowCount(), 12);
  ASSERT_EQ(R().ColCount(), 9);
  EXPECT_EQ(Row(3, 9), (std::vector<std::string>{"Sector", "", "", "Census", "2007", "2012", "2017", "", ""}));
  EXPECT_EQ(Row(4, 9), (std::vector<std::string>{"Map Key", "Longitude", "Latitude", "Pop", "Pop", "Pop", "Pop",
                                                 "P.C.E.", "Float %"}));
  EXPECT_EQ(Row(7, 9),
            (std::vector<std::string>{"2", "2.00", "0.00", "2,000", "2,000", "2,500", "3,000", "5.00", "0.00"}));
  EXPECT_EQ(Row(11, 9), (std::vector<std::string>{"Totals", "", "", "4,200", "4,300", "4,800", "5,300", "", ""}));
  // Plain means over the four sectors; PCE and float weighted by the base population:
  // 38,000 / 4,300 and 3,000 x 100 / 38,000.
  EXPECT_EQ(Row(12, 9),
            (std::vector<std::string>{"Averages", "", "", "1,050", "1,075", "1,200", "1,325", "8.84", "7.89"}));
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/sector_parameters.txt"));
}

TEST_F(SectorReports, ParametersWeightByBasePopulationAndShowCoordinateDecimals) {
  // Current populations that differ from the base ones change nothing in the weighted averages.
  for (size_t i = 1; i <= 4; ++i) s.model.Sectors[i].BasePop = 0;
  s.run.CoordDecimals = 6;
  s.run.Vocabulary = MakeVocabularyWords(2);
  // Ten years on from 2007 is also the year of the third population, so columns 6 and 7 must carry
  // the same heading.
  s.model.Header.SecondPopYears = 10;
  Params("1-3");
  EXPECT_EQ(At(2, 7), "2.000000");
  EXPECT_EQ(At(8, 11), "0.00");
  EXPECT_EQ(At(9, 11), "0.00");
  EXPECT_EQ(At(6, 3), At(7, 3));
  EXPECT_EQ(At(8, 4), "P.C.W.");
  EXPECT_EQ(At(9, 4), "Noise %");
}

}  // namespace
}  // namespace tavri
