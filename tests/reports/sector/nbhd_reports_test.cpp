/*
 * Checks the two neighbourhood reports, volume and market share by facility (N3) and volume by
 * chain (N2), against figures that can be worked out by hand. Each fixture's Run supplies the
 * sector choice, starts the menu command and leaves the result in the report grid, where the tests
 * read it by column and row. Where a test needs sales or volumes the market would not produce, it
 * runs PrepareReport first, overwrites the calculated values and then calls the report function
 * directly, because the menu command would run the preamble again. Refusals are checked by their
 * message and by the Report tab staying closed.
 */
#include "reports/sector/nbhd_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/prepare_report.h"
#include "reports/report_fixture.h"
#include "reports/summary/hand_overs.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

// The hand market in Balance: S1 and S2 give a potential of 20,000; F1 sells 6,629.7 + 5,000 and
// F2 2,370.3 + 5,000 there; F3 is closed with 5,000 observed.
class NbhdVolMS : public ::testing::Test, public ReportFixture {
 protected:
  // The facility choice defaults to "*", so tests about sectors or the cutoff consider all three
  // facilities.
  void Run(const std::string& sectors, const std::string& facilities = "*") {
    AnswerNbhd(NbhdAnswer{sectors, facilities});
    ReportContext ctx = Context();
    MnuRptNeighborhood(ctx);
  }
  Sheet& R() { return grids.spReport; }
  std::string At(int c, int r) { return R().DisplayText(c, r); }
  std::vector<std::string> Row(int r) {
    std::vector<std::string> row;
    for (int c = 1; c <= 14; ++c) row.push_back(At(c, r));
    return row;
  }
};

TEST_F(NbhdVolMS, HandMarketFigures) {
  window.SetReDoVisible(true);
  s.sys.SysSettings.MarketShareCutoff = 5;  // F3, closed, draws nothing
  Run("1,2");
  EXPECT_EQ(s.run.ReportCode, "N3");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_TRUE(window.reDoVisible);  // left as it was
  ASSERT_EQ(R().ColCount(), 14);
  // Two listed, then the two footnotes.
  ASSERT_EQ(R().RowCount(), 13);
  EXPECT_EQ(R().FrozenRows(), 5);
  // Column 6 is the part of the facility's total volume that comes from the neighbourhood: 11,630
  // / 15,000 = 77.5 %, shown as 78. For F2 below it is 7,370 / 20,000, shown as 37.
  EXPECT_EQ(Row(7), (std::vector<std::string>{"1", "", "Alpha Foods     ", "58.15", "11,630", "78", "15,000", "15.00",
                                              "80", "10.00", "1.00", "1,000", "100", ""}));
  EXPECT_EQ(Row(8), (std::vector<std::string>{"2", "", "Beta Market     ", "36.85", "7,370", "37", "20,000", "10.00",
                                              "75", "20.00", "2.00", "2,000", "50", ""}));
  // Share sum 95.00 (S1's float is the 5 % left), average volume 9,500, 35,000 / 3,000.
  EXPECT_EQ(Row(10), (std::vector<std::string>{"", "", "Total/Average", "95.00", "9,500", "", "", "11.67", "", "15.00",
                                               "", "1,500", "75", ""}));
  EXPECT_EQ(At(1, 12), "Neighborhood = 1,2");
  EXPECT_EQ(At(1, 13), "Market Share Cutoff is 5");
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/nbhd_vol_ms_balance.txt"));
}

TEST_F(NbhdVolMS, SectorWithoutPullChangesNothing) {
  s.sys.SysSettings.MarketShareCutoff = 5;
  Run("1,2");
  const std::string before = DumpSheet(R());
  Run("1,2,4");
  EXPECT_EQ(At(1, 12), "Neighborhood = 1,2,4");
  // The footnote repeats the choice as typed, so it is the one cell that must differ. Setting it
  // back lets the two dumps be compared whole.
  R().SetText(1, 12, "Neighborhood = 1,2");
  EXPECT_EQ(DumpSheet(R()), before);
}

TEST_F(NbhdVolMS, MarketShareCutoff) {
  struct Case {
    float cutoff;
    std::vector<std::string> keys;  // column 1 of the listed rows
    std::string lastLine;
  };
  const Case cases[] = {
      {0, {"1", "2", "3"}, "Neighborhood = 1,2"},
      {-5, {"1", "2", "3"}, "Neighborhood = 1,2"},
      {40, {"1"}, "Market Share Cutoff is 40"},
      {0.5f, {"1", "2"}, "Market Share Cutoff is 0.5"},
      // A share equal to the cutoff is listed.
      {36.85f, {"1"}, "Market Share Cutoff is 36.85"},
  };
  // A cutoff of zero or less switches the filter off. The cutoff footnote is then left out, which
  // makes the neighbourhood line the last row, and F3 is listed although its share is 0.
  for (const Case& c : cases) {
    s.sys.SysSettings.MarketShareCutoff = c.cutoff;
    Run("1,2");
    std::vector<std::string> keys;
    for (int r = 7; r < 7 + static_cast<int>(c.keys.size()); ++r) keys.push_back(At(1, r));
    EXPECT_EQ(keys, c.keys) << c.cutoff;
    EXPECT_EQ(At(1, R().RowCount()), c.lastLine) << c.cutoff;
  }
  // The closed F3 with its observed volume shows 0 share and volume.
  s.sys.SysSettings.MarketShareCutoff = 0;
  Run("1,2");
  EXPECT_EQ(At(4, 9), "0.00");
  EXPECT_EQ(At(5, 9), "0");
  // The total volume of the closed F3 is its observed volume, even though it draws nothing from
  // these sectors.
  EXPECT_EQ(At(7, 9), "5,000");
}

TEST_F(NbhdVolMS, SharesExactlyAtTheCutoffAreListed) {
  Run("1,2");
  // The cutoff is taken from the cell's number and not from its text, because the displayed 36.85
  // is rounded: 7,370.3 / 20,000 is 36.8515 %.
  const float share = static_cast<float>(*R().Number(4, 8));
  s.sys.SysSettings.MarketShareCutoff = share;
  Run("1,2");
  EXPECT_EQ(At(1, 8), "2");
}

TEST_F(NbhdVolMS, NobodyAboveTheCutoffKeepsTheHeadings) {
  // Above the largest share, F1's 58.15.
  s.sys.SysSettings.MarketShareCutoff = 60;
  ui.Answer(Answer::OK);
  Run("1,2");
  EXPECT_EQ(ui.TakeTexts(),
            std::vector<std::string>{"Non of the facilities chosen were above the market share cutoff of 60"});
  // The grid keeps the size made for the three chosen facilities; with nobody listed it is not cut
  // down to the rows in use.
  EXPECT_EQ(R().RowCount(), 3 + 11);
  EXPECT_EQ(At(5, 1), "NEIGHBORHOOD VOLUME AND MARKET SHARE ");
  EXPECT_EQ(At(1, 3), "Facility");
  EXPECT_EQ(At(1, 7), "");
}

TEST_F(NbhdVolMS, ClosedFacilityWithoutVolumeIsNeverListed) {
  s.sys.SysSettings.MarketShareCutoff = 0;
  s.model.Facilities[3].ObservedVolume = 0;
  Run("1,2", "3,1");
  EXPECT_EQ(At(1, 7), "1");
  // One listed facility in row 7 and a blank row put the totals in row 9, so F3 took no row,
  // although it was chosen by number and the cutoff is off.
  EXPECT_EQ(At(3, 9), "Total/Average");
}

TEST_F(NbhdVolMS, ZeroPotentialRefusesAndLeavesTheGrid) {
  // Something to lose: a small grid with a known text shows that the refusal comes before the
  // report clears or resizes anything.
  R().SetRowCount(3);
  R().SetColCount(2);
  R().SetText(1, 1, "earlier");
  ui.Answer(Answer::OK);
  Run("4");  // population, but beyond every facility's cut-off
  EXPECT_EQ(ui.TakeTexts(),
            std::vector<std::string>{"Report cannot be made when there is zero neighborhood potential"});
  EXPECT_EQ(At(1, 1), "earlier");
  EXPECT_TRUE(window.tabs.empty());
}

TEST_F(NbhdVolMS, DialogCancelledEndsSilently) {
  AnswerNbhd(std::nullopt);
  ReportContext ctx = Context();
  MnuRptNeighborhood(ctx);
  EXPECT_EQ(nbhdShown, 1);
  EXPECT_EQ(s.run.ReportCode, "N3");
  // Cancelling is not an error, so no message box appears, but the report code has already been
  // set.
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(window.tabs.empty());
}

TEST_F(NbhdVolMS, TacticsProjectsTheVolumeAndShowsTheDifference) {
  s.run.ModelKind = "Tactics";
  s.run.MarketDate = {6, 2007};
  s.sys.SysSettings.MarketShareCutoff = 5;
  Run("1,2");
  EXPECT_EQ(At(13, 1), "Jun 2007");
  EXPECT_EQ(At(7, 3), "Proj  ");
  EXPECT_EQ(At(14, 3), "T.A.");
  EXPECT_EQ(At(14, 4), "Diff");
  // F1: 12,259.69 / 80 x 100; its difference 12,259.69 - 12,000.
  EXPECT_EQ(At(7, 7), "15,325");
  EXPECT_EQ(At(14, 7), "260");
  // The differences of the two facilities cancel out in the totals row: 259.69 - 259.69 = 0.
  EXPECT_EQ(At(14, 10), "0");  // F2's difference is -259.69
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/nbhd_vol_ms_tactics.txt"));
}

TEST(NbhdProjectedVolume, WorkedCases) {
  struct Case {
    int16_t storeClass;
    float draw, observed, volume;
    const char* shown;
  };
  // Class 2 adds the undrawn part of the observed volume: 70,000 + 0.4 x 100,000 = 110,000. Class
  // 1 divides by the draw: 70,000 / 0.6 = 116,667. A draw of 0.5 % or a volume of 0.9 gives a
  // projection of 0.
  const Case cases[] = {
      {2, 60, 100000, 70000, "110,000"}, {1, 60, 100000, 70000, "116,667"}, {2, 80, 500, 1000, "1,100"},
      {1, 80, 500, 1000, "1,250"},       {1, 0.5f, 500, 1000, "0"},         {1, 60, 500, 0.9f, "0"},
  };
  for (const Case& c : cases) {
    ReportFixture f;
    f.s.run.ModelKind = "Tactics";
    f.s.run.MarketDate = {1, 2007};
    FacilityRec& r = f.s.model.Facilities[1];
    r.StoreClass = c.storeClass;
    r.DrawPct = c.draw;
    r.ObservedVolume = c.observed;
    ReportContext ctx = f.Context();
    ASSERT_TRUE(PrepareReport(ctx));
    // Written after the preamble, which would otherwise replace it with the volume it calculates.
    f.s.calc.FacilityVolume[1] = c.volume;
    // The choice the dialog would have stored, needed because the report function is called
    // directly.
    f.s.reports.NbhdSectorCount = 2;
    f.s.selection.SectorList[1] = 1;
    f.s.selection.SectorList[2] = 2;
    f.s.reports.NbhdFacilityCount = 1;
    f.s.selection.FacilityList[1] = 1;
    RptNbhdVolMS(ctx);
    EXPECT_EQ(f.grids.spReport.DisplayText(7, 7), c.shown) << c.storeClass << " " << c.draw << " " << c.volume;
    if (std::string(c.shown) == "0") {
      // With a projected volume of 0 there is no base for the percentage in column 6, so the cell
      // stays empty.
      EXPECT_EQ(f.grids.spReport.DisplayText(6, 7), "");
    }
  }
}

// N2 on the hand market: "Alpha" has F1 (and the closed F3), "Beta" F2.
class NbhdChainVol : public ::testing::Test, public ReportFixture {
 protected:
  void Run(const std::string& sectors) {
    // N2 asks for its sectors with a plain prompt, not with the dialog N3 uses. The answer is
    // queued before the command starts.
    ui.Input(sectors);
    ReportContext ctx = Context();
    MnuRptNbhdChainVolBal(ctx);
  }
  Sheet& R() { return grids.spReport; }
  std::string At(int c, int r) { return R().DisplayText(c, r); }
};

TEST_F(NbhdChainVol, HandMarketFigures) {
  window.SetReDoVisible(true);
  Run("*");
  EXPECT_EQ(s.run.ReportCode, "N2");
  EXPECT_TRUE(window.reDoVisible);
  ASSERT_EQ(R().RowCount(), 2 + 11);
  EXPECT_EQ(At(1, 6), "Alpha");
  EXPECT_EQ(At(1, 7), "Beta");
  // Potential 30,000 (S4 has no pull): F1 12,259.69 and F2 14,740.31.
  EXPECT_EQ(At(4, 6), "40.87");
  EXPECT_EQ(At(5, 6), "12,260");
  EXPECT_EQ(At(4, 9), "90.00");
  EXPECT_EQ(At(1, 9), "Total ");
  EXPECT_EQ(At(3, 9), "2");
  EXPECT_EQ(At(1, 10), "Facility Average ");
  EXPECT_EQ(At(5, 10), "13,500");
  EXPECT_EQ(At(1, 12), "Neighborhood = *");
  EXPECT_EQ(At(1, 13), "Facilities included only if nbhd vol >.01% of nbhd potential");
  // These columns are hidden and set to zero width but still filled: the heading of column 6 is
  // read below.
  for (int c : {6, 9, 10, 11, 14}) {
    EXPECT_TRUE(R().ColHidden(c)) << c;
    EXPECT_EQ(R().ColWidth(c), 0) << c;
  }
  EXPECT_EQ(At(6, 4), "Draw ");
  EXPECT_EQ(At(9, 3), "Mkt");
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/nbhd_chain_volume.txt"));
}

// The report after a preamble, with sector 3's sales set by hand (its potential is 10,000).
TEST_F(NbhdChainVol, ShareThresholdAndSeedChain) {
  struct Case {
    const char* name;
    float f1, f2;
    std::vector<std::string> chains;
    std::vector<std::string> counts;
    int rows;
  };
  // With a potential of 10,000, sales of 1.0 are exactly 0.01 % and count, while 0.99 is 0.0099 %
  // and does not. The chain of the first facility opens the list before the threshold is applied,
  // so Alpha keeps its row with a count of 0.
  const Case cases[] = {
      {"0.01 % counts, 0.0099 % does not", 1.0f, 0.99f, {"Alpha"}, {"1"}, 1 + 11},
      {"the seed chain stays first with count 0", 0.99f, 1.0f, {"Alpha", "Beta"}, {"0", "1"}, 2 + 11},
      {"nobody counted: the chain rows only", 0.5f, 0.5f, {"Alpha"}, {"0"}, 1 + 11},
  };
  for (const Case& c : cases) {
    ReportContext ctx = Context();
    ASSERT_TRUE(PrepareReport(ctx));
    // The menu command normally sets the code; here the report function is called without it.
    s.run.ReportCode = "N2";
    s.calc.SalesMatrix(1, 3) = c.f1;
    s.calc.SalesMatrix(2, 3) = c.f2;
    ui.Input("3");
    RptNbhdChainVol(ctx);
    std::vector<std::string> chains, counts;
    for (int r = 6; r < 6 + static_cast<int>(c.chains.size()); ++r) {
      chains.push_back(At(1, r));
      counts.push_back(At(3, r));
    }
    EXPECT_EQ(chains, c.chains) << c.name;
    EXPECT_EQ(counts, c.counts) << c.name;
    EXPECT_EQ(R().RowCount(), c.rows) << c.name;
    EXPECT_TRUE(ui.boxes.empty()) << c.name;
  }
  // Without a counted facility the seed chain's per-area and image cells stay empty, and no
  // closing row is written.
  EXPECT_EQ(At(8, 6), "");
  EXPECT_EQ(At(13, 6), "");
  for (int r = 7; r <= 12; ++r) EXPECT_EQ(At(1, r), "") << r;
}

TEST_F(NbhdChainVol, ChainNamesAreTrimmedAndCaseSensitive) {
  s.model.FacilityTexts[1].Chain.set("  Beta ");
  s.model.FacilityTexts[2].Chain.set("Beta");
  Run("*");
  EXPECT_EQ(At(1, 6), "Beta");
  EXPECT_EQ(At(3, 6), "2");
  // One chain in row 6 and a blank row put the total in row 8, so the two spellings were merged
  // into one chain.
  EXPECT_EQ(At(1, 8), "Total ");
  // Nothing is stored back.
  EXPECT_EQ(s.model.FacilityTexts[1].Chain.str().substr(0, 7), "  Beta ");
  s.model.FacilityTexts[2].Chain.set("beta");
  Run("*");
  // Trimming removes blanks but does not fold case, so "Beta" and "beta" get a row each.
  EXPECT_EQ(At(1, 6), "Beta");
  EXPECT_EQ(At(1, 7), "beta");
}

TEST_F(NbhdChainVol, Refusals) {
  ui.Answer(Answer::OK);
  Run("4");
  EXPECT_EQ(ui.TakeTexts(),
            std::vector<std::string>{"Report cannot be made when there is zero neighborhood potential"});
  EXPECT_TRUE(window.tabs.empty());

  ReportContext ctx = Context();
  ASSERT_TRUE(PrepareReport(ctx));
  // Closed after the preamble, which would itself stop a Balance model without an open facility.
  // This way the report's own check is reached.
  for (size_t f = 1; f <= 3; ++f) {
    s.model.ClosedFlag[f] = true;
    s.model.Facilities[f].ObservedVolume = 0;
  }
  ui.Input("*").Answer(Answer::OK);
  RptNbhdChainVol(ctx);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{" There are no open stores to report"});
  EXPECT_TRUE(window.tabs.empty());
}

TEST_F(NbhdChainVol, TacticsHeadingsAndVocabulary) {
  s.run.ModelKind = "Tactics";
  s.run.MarketDate = {3, 2009};
  s.run.Vocabulary = MakeVocabularyWords(2);
  s.model.Header.AreaUnit = 0;
  s.model.Header.SizeBasis = 0;
  // The headings come from three sources: the market date and "Proj" from Tactics, words such as
  // "Flavor" from the vocabulary, and "SqMt" and "Total" from the two header settings made above.
  Run("*");
  EXPECT_EQ(At(13, 1), "Mar 2009");
  EXPECT_EQ(At(7, 3), "Proj  ");
  EXPECT_EQ(At(6, 4), "% Expl");
  EXPECT_EQ(At(10, 4), "Norm");
  EXPECT_EQ(At(13, 4), "Flavor");
  EXPECT_EQ(At(8, 4), "SqMt");
  EXPECT_EQ(At(12, 3), "Total");
}

}  // namespace
}  // namespace tavri
