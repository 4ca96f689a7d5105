/*
 * Checks the trade area report by sector (S3) against census figures worked out by hand, from the
 * growth and share of a single sector to the totals and averages below. Tests either answer the
 * sector prompt and run the menu handler, or fill the sector list themselves and call the report
 * builder with a count. Refused and cancelled designations are run over an existing report to show
 * that the grid keeps its contents.
 */
#include "reports/sector/trade_area_by_sector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/report_fixture.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

using Strings = std::vector<std::string>;

// The hand market's first three sectors with census figures worked out on paper. Current
// populations stay 1,000, 2,000 and 500, so the market calculation is the hand market's.
//   S1 tract 101.01, census 800, base 900, third 1,200, household size 2.50, income 40,000
//   S2 tract 101.02, census 2,000, base 1,800, third 1,800, household size 2.00, income 60,000
//   S3 tract 7, census 0, base 600, third 400, no household size, income 30,000
class TradeAreaBySector : public ::testing::Test, public ReportFixture {
 protected:
  // Shares are stored in tenths of a percent and household sizes in hundredths, so 50 prints as
  // 5.0 and 250 as 2.50. S3's zeros for census population and household size are deliberate: they
  // exercise the two divisions that have to be skipped.
  TradeAreaBySector() {
    struct Figures {
      float tract;
      int16_t census, base, third, college, military, white, black, asian, other, hispanic, under18, over65, size;
      int32_t income;
    };
    const Figures figures[] = {
        {101.01f, 800, 900, 1200, 50, 10, 600, 200, 100, 100, 150, 250, 120, 250, 40000},
        {101.02f, 2000, 1800, 1800, 100, 0, 800, 100, 50, 50, 60, 300, 100, 200, 60000},
        {7, 0, 600, 400, 30, 20, 500, 300, 40, 160, 200, 350, 90, 0, 30000},
    };
    for (size_t j = 1; j <= 3; ++j) {
      const Figures& f = figures[j - 1];
      SectorRec& sec = s.model.Sectors[j];
      SectorDemo& d = s.model.SectorDemos[j];
      sec.CensusTract = f.tract;
      d.CensusPop = f.census;
      sec.BasePop = f.base;
      sec.ThirdPop = f.third;
      sec.CollegePct = f.college;
      sec.MilitaryPct = f.military;
      d.WhitePct = f.white;
      d.BlackPct = f.black;
      d.AsianPct = f.asian;
      sec.OtherPct = f.other;
      d.HispanicPct = f.hispanic;
      d.Under18Pct = f.under18;
      d.Over65Pct = f.over65;
      d.HouseholdSize = f.size;
      d.MedianIncome = f.income;
    }
    s.model.Header.CensusYear = 2000;
    s.model.Header.Location.set("Riverton");
    s.model.Header.ProjectNumber.set("P-17");
  }

  // The answer must be queued before the handler runs, because the prompt appears inside the call.
  void Run(const std::string& answer) {
    ui.Input(answer);
    ReportContext ctx = Context();
    MnuRptTradeAreaDataSector(ctx);
  }
  Sheet& R() { return grids.spReport; }
  // Both column limits are inclusive and count from 1.
  Strings Row(int r, int from, int to) {
    Strings out;
    for (int c = from; c <= to; ++c) out.push_back(R().DisplayText(c, r));
    return out;
  }
};

TEST_F(TradeAreaBySector, HandFiguresLayoutAndPrompt) {
  // A code left by another report, to show that the handler replaces it.
  s.run.ReportCode = "F9";
  Run("1-3");
  EXPECT_EQ(s.run.ReportCode, "S3");
  ASSERT_EQ(ui.prompts.size(), 1u);
  EXPECT_EQ(ui.prompts[0].prompt,
            "Please designate all sectors with an asterisk (*), a sector group (ex. SG1) or a group of sectors (ex. "
            "1-4,7,9,12-14)");
  EXPECT_EQ(ui.prompts[0].title, "Sectors included in report");
  EXPECT_EQ(ui.prompts[0].defaultText, "*");
  EXPECT_EQ(s.selection.DesignationText, "1-3");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_FALSE(window.reDoVisible);
  // Ten rows come on top of the sectors: six of headings, a blank one, then after the sectors
  // another gap, the totals and the averages. Sectors therefore start on row 8, and with three of
  // them the totals are on 12 and the averages on 13.
  ASSERT_EQ(R().RowCount(), 3 + 10);
  ASSERT_EQ(R().ColCount(), 18);
  EXPECT_EQ(R().FrozenRows(), 6);
  EXPECT_EQ(R().FrozenCols(), 1);

  EXPECT_EQ(R().DisplayText(6, 1), "Trade Area Data by Sector - Riverton" + std::string(24, ' '));
  EXPECT_EQ(R().DisplayText(6, 2), "January 2007 - P-17" + std::string(18, ' '));
  EXPECT_EQ(Row(5, 3, 7), (Strings{"2000", "2007", "% Growth", "2017", "% Growth"}));
  EXPECT_EQ(Row(6, 5, 7), (Strings{"2000-2007", "Pop.", "2007-2017"}));

  // Growths: S1 (1,000 - 800) / 800 and (1,200 - 1,000) / 1,000; S3 without a census population.
  EXPECT_EQ(Row(8, 1, 18), (Strings{"1", "101.01", "800", "1,000", "25.0", "1,200", "20.0", "5.0", "1.0", "60.0",
                                    "20.0", "10.0", "10.0", "15.0", "25.0", "12.0", "2.50", "$40,000"}));
  EXPECT_EQ(Row(9, 1, 7), (Strings{"2", "101.02", "2,000", "2,000", "0.0", "1,800", "-10.0"}));
  // With no census population the first growth is 0.0 instead of a division by zero; the second is
  // (400 - 500) / 500 = -20.0.
  EXPECT_EQ(Row(10, 1, 7), (Strings{"3", "7.00", "0", "500", "0.0", "400", "-20.0"}));
  EXPECT_EQ(Row(10, 17, 18), (Strings{"0.00", "$30,000"}));

  EXPECT_EQ(Row(12, 1, 7), (Strings{"Totals:", "", "2,800", "3,500", "", "3,400", ""}));
  // Shares weighted by current population (of 3,500): white (600 x 1,000 + 800 x 2,000 + 500 x
  // 500) / 3,500 = 700 tenths. Households 900 / 2.5 + 1,800 / 2 = 1,260 for 2,700 people: 2.14;
  // income (40,000 x 360 + 60,000 x 900) / 1,260 = 54,285.71. S3 weighs nothing in them.
  EXPECT_EQ(Row(13, 1, 18), (Strings{"Averages:", "", "", "", "25.0", "", "-2.9", "7.6", "0.6", "70.0", "15.7", "6.3",
                                     "8.0", "10.6", "29.3", "10.4", "2.14", "$54,286"}));
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/trade_area_by_sector.txt"));
}

TEST_F(TradeAreaBySector, SectorsInTheOrderNamed) {
  Run("3,1");
  ASSERT_EQ(R().RowCount(), 12);
  EXPECT_EQ(R().DisplayText(1, 8), "3");
  EXPECT_EQ(R().DisplayText(1, 9), "1");
  Run("*");
  ASSERT_EQ(R().RowCount(), 14);
  EXPECT_EQ(R().DisplayText(1, 11), "4");
}

TEST_F(TradeAreaBySector, OneSectorRepeatsItselfInTheAverages) {
  Run("1");
  ASSERT_EQ(R().RowCount(), 11);
  // With a single sector the weights cancel out, so the averages must equal its own row. Columns 2
  // to 4 and 6 are left out because the averages row is blank there.
  EXPECT_EQ(Row(11, 7, 18), Row(8, 7, 18));
  EXPECT_EQ(Row(11, 5, 5), Row(8, 5, 5));
}

TEST_F(TradeAreaBySector, NoCurrentPopulationAtAll) {
  s.model.Sectors[1].CurrentPop = 0;
  // The builder takes its sectors from this list, counted from 1, and the number of them as an
  // argument; no prompt is involved.
  s.selection.SectorList[1] = 1;
  RptTradeAreaDataSector(s, R(), window, 1, ui);
  EXPECT_EQ(Row(8, 4, 7), (Strings{"0", "-100.0", "1,200", "0.0"}));
  EXPECT_EQ(R().DisplayText(4, 10), "0");
  // (0 - 800) / 800; every weighted share 0.
  EXPECT_EQ(Row(11, 5, 16),
            (Strings{"-100.0", "", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0"}));
  // Size and income survive a current population of 0 because they are weighted by households, and
  // those come from the base population of 900.
  EXPECT_EQ(Row(11, 17, 18), (Strings{"2.50", "$40,000"}));
}

TEST_F(TradeAreaBySector, TacticsAddsThePotential) {
  s.run.ModelKind = "Tactics";
  s.run.MarketDate = {6, 2010};
  // The third population's year counts from the field year and not from the market date: 2007 + 12
  // = 2019, although the middle column now shows 2010.
  s.model.Header.ThirdPopYears = 12;
  for (int k = 1; k <= 3; ++k) s.selection.SectorList[static_cast<size_t>(k)] = static_cast<int16_t>(k);
  RptTradeAreaDataSector(s, R(), window, 3, ui);
  ASSERT_EQ(R().ColCount(), 19);
  EXPECT_EQ(R().DisplayText(6, 2), "June 2010 - P-17" + std::string(18, ' '));
  EXPECT_EQ(Row(5, 3, 6), (Strings{"2000", "2010", "% Growth", "2019"}));
  EXPECT_EQ(Row(6, 5, 7), (Strings{"2000-2010", "Pop.", "2010-2019"}));
  EXPECT_EQ(Row(5, 19, 19)[0] + "/" + Row(6, 19, 19)[0], "2010/Potential");
  // Population x PCE: 1,000 x 10, 2,000 x 5, 500 x 20.
  EXPECT_EQ((Strings{R().DisplayText(19, 8), R().DisplayText(19, 9), R().DisplayText(19, 10), R().DisplayText(19, 12)}),
            (Strings{"$10,000", "$10,000", "$10,000", "$30,000"}));
  // Potential is totalled but has no average.
  EXPECT_EQ(R().DisplayText(19, 13), "");
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/trade_area_by_sector_tactics.txt"));
}

TEST_F(TradeAreaBySector, RefusedAndCancelledDesignationsWriteNothing) {
  // Leaves an 11-row report in the grid, so that a refused run which cleared or rewrote it would
  // show.
  Run("1");
  ASSERT_EQ(R().RowCount(), 11);
  struct Case {
    const char* answer;
    std::vector<Answer> answers;  // to the boxes shown
    Strings messages;
  };
  // An empty answer ends the run without a box, whereas the others raise one message each. The
  // hand market has four sectors, so 7 names none of them.
  const Case cases[] = {
      {"", {}, {}},
      {"SGx", {Answer::Cancel}, {"SGx is not a valid sector designation"}},
      {"x", {Answer::OK}, {"Invalid sector group definition"}},
      {"7", {Answer::OK}, {" No sectors in sector group"}},
  };
  for (const Case& c : cases) {
    s.run.ReportCode = "F9";
    // One answer is queued for each box the case should raise, before the run that raises it.
    for (Answer a : c.answers) ui.Answer(a);
    Run(c.answer);
    // The code is written before the designation is judged, so it reads S3 even though no report
    // follows.
    EXPECT_EQ(s.run.ReportCode, "S3") << c.answer;
    EXPECT_EQ(R().RowCount(), 11) << c.answer;
    Strings texts = ui.TakeTexts();
    ASSERT_EQ(texts.size(), c.messages.size()) << c.answer;
    // Looks for the expected words within the message, so text around them does not matter.
    for (size_t k = 0; k < texts.size(); ++k) EXPECT_NE(texts[k].find(c.messages[k]), std::string::npos) << texts[k];
  }
}

}  // namespace
}  // namespace tavri
