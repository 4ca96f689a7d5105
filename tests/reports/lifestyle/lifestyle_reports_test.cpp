// Sales and market share by lifestyle segment (LS2, LS1), facility sales and market share by
// sector (FS4) and the Reports by Lifestyle menu, on the hand market with S1 and S2 coded A1 and
// S3 and S4 coded B2 under scheme 1, and identities on generated markets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "marketgen/market_extras.h"
#include "marketgen/market_generator.h"
#include "model/lifestyle.h"
#include "reports/fac_by_sec_rewrite.h"
#include "reports/lifestyle/fac_sales_ms_by_sec.h"
#include "reports/lifestyle/lifestyle_menu.h"
#include "reports/lifestyle/ls_sales_reports.h"
#include "reports/report_fixture.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

// Each test gets its own session, sheet, window and scripted answers from ReportFixture. Answers
// have to be queued before a report is started, because the menu handlers ask their questions
// while they run.
class LifestyleReports : public ::testing::Test, public ReportFixture {
 protected:
  // The order matters: the dimensions are set from the header's scheme, and the segment lookup
  // works on the Lifestyle record those dimensions belong to. Every weight is 100, so no segment
  // is favoured and the expected figures follow from the hand market's sales alone.
  LifestyleReports() {
    s.model.Header.LifestyleScheme = 1;
    SetLifestyleDims(s.model.Lifestyle, s.model.Header);
    const char* codes[] = {"A1", "A1", "B2", "B2"};
    for (size_t j = 1; j <= 4; ++j) {
      s.model.Sectors[j].LifestyleCode.set(codes[j - 1]);
      s.model.Lifestyle.SectorSegmentIndex[j] = *SegmentIndexOf(s.model.Lifestyle, codes[j - 1]);
    }
    s.model.LifestyleWeights.fill(100);
  }
  Sheet& R() { return grids.spReport; }
  std::string At(int c, int r) { return R().DisplayText(c, r); }
  std::vector<std::string> Cells(int r, int c1, int c2) {
    std::vector<std::string> v;
    for (int c = c1; c <= c2; ++c) v.push_back(At(c, r));
    return v;
  }
  // Runs a menu item by its number, 1 to 5, the way the Lifestyle submenu does. The prompts and
  // boxes it raises use up the answers queued in ui.
  void Item(int index) {
    ReportContext ctx = Context();
    MnuRptByLifestyle(ctx, index);
  }
  // Queues the sector and facility choice first, since the handler asks for it as it runs. Both
  // texts take lists and ranges, such as "3,1,2" or "1-2".
  void FS4(const std::string& sectors, const std::string& facilities) {
    AnswerNbhd(NbhdAnswer{sectors, facilities});
    ReportContext ctx = Context();
    MnuRptFacVolMSbySector(ctx);
  }
};

using Row = std::vector<std::string>;

// The 12 columns are three blocks of four: segment, sales, share and a blank. Two segments need
// one row, so B2 stands beside A1 from column 5, and the sheet ends at row 8. The share is sales
// over the segment's potential: 11,629.6 / 20,000 is 58.15 %.
TEST_F(LifestyleReports, SingleFacilityFiguresOnTheHandMarket) {
  ui.Input("1");
  Item(1);
  EXPECT_EQ(s.run.ReportCode, "LS2");
  EXPECT_EQ(window.ShownTab(), kTabReport);
  ASSERT_EQ(R().RowCount(), 8);
  ASSERT_EQ(R().ColCount(), 12);
  ASSERT_EQ(ui.prompts.size(), 1u);
  EXPECT_EQ(ui.prompts[0].prompt, "For which facility?  (please put in the facility map key)");
  EXPECT_EQ(ui.prompts[0].title, "Facility Sales & MS By Lifestyle Segments");
  EXPECT_EQ(ui.prompts[0].defaultText, "");
  // A1: 6,629.6 + 5,000 of 20,000; B2: 630.09 of 18,000.
  EXPECT_EQ(Cells(7, 1, 7), (Row{"A1", "11,630", "58.15", "", "B2", "630", "3.50"}));
  EXPECT_EQ(At(5, 2), "Facility ID = 1    (Alpha Foods)");
}

TEST_F(LifestyleReports, SingleFacilityKeyAnswers) {
  // F3 (key 3) is closed.
  ui.Input("abc").Answer(Answer::Retry).Input("99").Answer(Answer::Retry).Input("3").Answer(Answer::Retry);
  ui.Input("99999999999").Answer(Answer::Retry).Input("2");
  s.run.ReportCode = "X";
  Item(1);
  // One message for each refused answer, in the order given. Retry asks again, and a number too
  // long for a map key is reported as not found, not as an overflow. The fifth answer, 2, ends the
  // loop.
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{" The facility map key must be a number", "99 cannot be found",
                                                      " The facility must be open", "99999999999 cannot be found"}));
  for (const LoggedBox& b : ui.boxes) EXPECT_EQ(b.buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(At(5, 2), "Facility ID = 2    (Beta Market)");

  // Cancel ends with the new code over the old sheet; an empty answer likewise.
  window.tabs.clear();
  // The placeholder code shows when the handler writes its own: LS2 is already in place after a
  // cancelled prompt, while the tab list stays empty because no report was shown.
  s.run.ReportCode = "X";
  ui.Input("3").Answer(Answer::Cancel);
  Item(1);
  EXPECT_EQ(s.run.ReportCode, "LS2");
  ui.Input("");
  Item(1);
  EXPECT_TRUE(window.tabs.empty());
}

// The row count P equals n / 3 + 1 in whole division, and a block is filled down before the next
// one starts. With n = 7, P is 3 and the blocks hold 3, 3 and 1; with n = 3, P is 2 and they hold
// 2, 1 and 0.
TEST_F(LifestyleReports, SingleFacilityBlocksHoldEverySegment) {
  // n segments with sales give P rows a block and the blocks' counts.
  struct Case {
    int segments;
    int P;
    std::vector<int> perBlock;
  };
  const Case cases[] = {{0, 1, {0, 0, 0}}, {1, 1, {1, 0, 0}}, {2, 1, {1, 1, 0}}, {3, 2, {2, 1, 0}}, {4, 2, {2, 2, 0}},
                        {5, 2, {2, 2, 1}}, {6, 3, {3, 3, 0}}, {7, 3, {3, 3, 1}}, {9, 4, {4, 4, 1}}};
  // Sector j of a market of 9 sectors carries its own segment, each with sales from F1.
  MarketSpec spec;
  spec.facilities = 1;
  spec.sectors = 9;
  spec.closedShare = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segments);
    ReportFixture f;
    GenerateMarket(spec, f.s);
    f.s.model.Header.LifestyleScheme = 1;
    SetLifestyleDims(f.s.model.Lifestyle, f.s.model.Header);
    f.s.model.LifestyleWeights.fill(100);
    // Clears what an earlier calculation may have left, so the report reads only the one-facility
    // sales matrix filled in below.
    f.s.calc = CalcState{};
    f.s.calc.SalesMatrix = Matrix1<float>(1, 9);
    for (int j = 1; j <= 9; ++j) {
      f.s.model.Lifestyle.SectorSegmentIndex[static_cast<size_t>(j)] = {static_cast<int16_t>(j), 1};
      // Sales of 0.5 stand for a segment that must not be listed, so only the first c.segments
      // sectors count towards n.
      f.s.calc.SalesMatrix(1, static_cast<size_t>(j)) = j <= c.segments ? 10.0f : 0.5f;
    }
    RptFacSalesMSByLS(f.s, f.grids.spReport, f.window, 1, f.ui);
    Sheet& g = f.grids.spReport;
    EXPECT_EQ(g.RowCount(), c.P + 7);
    for (int b = 0; b < 3; ++b) {
      int n = 0;
      // Column 4b + 1 is the segment column of block b, that is 1, 5 and 9; a filled cell there is
      // one listed segment.
      for (int r = 7; r <= g.RowCount(); ++r) n += g.IsEmpty(4 * b + 1, r) ? 0 : 1;
      EXPECT_EQ(n, c.perBlock[static_cast<size_t>(b)]) << b;
    }
  }
}

TEST_F(LifestyleReports, MultiFacilityFiguresAndClosedFacilities) {
  ui.Input("*");
  Item(2);
  EXPECT_EQ(s.run.ReportCode, "LS1");
  ASSERT_EQ(ui.prompts.size(), 1u);
  EXPECT_EQ(ui.prompts[0].prompt,
            "Please designate all facilities with an asterisk (*), a facility group (ex. FG1) or a group of facilities "
            "(ex. 2,6-9,My Chain Name,20,22-45)");
  EXPECT_EQ(ui.prompts[0].title, "");
  EXPECT_EQ(ui.prompts[0].defaultText, "*");
  EXPECT_EQ(ui.prompts[0].placement, InputPlacement::HalfWindowDown);
  // With N segments and 15 first characters the sheet has 8 + N + 15 rows: segments from row 7,
  // first characters from row 9 + N. Here N is 2, so A is in row 11 and O in row 25. The width is
  // two columns for each of three facilities plus 2.
  ASSERT_EQ(R().RowCount(), 8 + 2 + 15);
  ASSERT_EQ(R().ColCount(), 8);
  EXPECT_EQ(At(4, 1), "FACILITY SALES AND MARKET SHARE BY LIFESTYLE SEGMENT");
  // F2: 2,370.4 + 5,000 of 20,000 in A1, 7,369.91 of 18,000 in B2.
  EXPECT_EQ(Cells(7, 1, 7), (Row{"A1", "11,630", "58.15", "7,370", "36.85", "----", "----"}));
  EXPECT_EQ(Cells(8, 1, 7), (Row{"B2", "630", "3.50", "7,370", "40.94", "----", "----"}));
  EXPECT_EQ(Cells(11, 1, 7), (Row{"A", "11,630", "58.15", "7,370", "36.85", "----", "----"}));
  EXPECT_EQ(Cells(12, 1, 7), (Row{"B", "630", "3.50", "7,370", "40.94", "----", "----"}));
  EXPECT_EQ(Cells(13, 1, 7), (Row{"C", "0", "0.00", "0", "0.00", "----", "----"}));
  EXPECT_EQ(At(1, 25), "O");

  // Every chosen facility closed: no segment rows.
  ui.Input("3");
  Item(2);
  // N is 0 here, so the first characters start in row 9. The width is 7 rather than the 2 * 1 + 2
  // = 4 that one facility would give, and the title moves from column 4 to column 1.
  ASSERT_EQ(R().RowCount(), 8 + 15);
  ASSERT_EQ(R().ColCount(), 7);
  EXPECT_EQ(At(1, 1), "FACILITY SALES AND MARKET SHARE BY LIFESTYLE SEGMENT");
  EXPECT_EQ(Cells(9, 1, 3), (Row{"A", "----", "----"}));
}

// A facility group is found whatever its case and the spaces around it, while the selection keeps
// the text as typed. Unlike LS2, this report sets its code only after the designation is accepted,
// so a cancelled or refused entry leaves "X" in place.
TEST_F(LifestyleReports, MultiFacilityDesignations) {
  s.model.FacilityGroupDefs[3].set("2");
  s.model.Header.FacilityGroupCount = 3;
  ui.Input(" fg3 ");
  Item(2);
  EXPECT_EQ(At(2, 3), "2");
  EXPECT_EQ(s.selection.DesignationText, " fg3 ");
  s.run.ReportCode = "X";
  ui.Input("FGx").Answer(Answer::Retry).Input("FGy").Answer(Answer::Cancel);
  Item(2);
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{"FGx is not a valid facility designation",
                                                      "FGy is not a valid facility designation"}));
  EXPECT_EQ(ui.prompts.back().defaultText, "*");
  EXPECT_EQ(s.run.ReportCode, "X");
  // The parser's own refusal ends the command with the code unchanged.
  ui.Input("FG123").Answer(Answer::OK);
  Item(2);
  EXPECT_EQ(ui.TakeTexts().size(), 1u);
  EXPECT_EQ(s.run.ReportCode, "X");
}

TEST_F(LifestyleReports, FacilitySalesAndShareBySector) {
  FS4("1-2", "1,3");
  EXPECT_EQ(s.run.ReportCode, "FS4");
  EXPECT_EQ(window.ShownTab(), kTabReport);
  // S sectors and F facilities make S + 9 rows and 2F + 3 columns: the sector, a sales and share
  // pair for each facility, and the sector's total pair. Sectors start in row 7 and the totals are
  // in row S + 8.
  ASSERT_EQ(R().RowCount(), 2 + 9);
  ASSERT_EQ(R().ColCount(), 2 * 2 + 3);
  // The last pair sums the chosen facilities only. F2 was not asked for, so sector 1 totals 6,630
  // and not the 9,000 it reaches with F1 and F2 together.
  EXPECT_EQ(Cells(7, 1, 7), (Row{"1", "6,630", "66.30", "----", "----", "6,630", "66.30"}));
  EXPECT_EQ(Cells(8, 1, 7), (Row{"2", "5,000", "50.00", "----", "----", "5,000", "50.00"}));
  // Totals: 11,630 of a potential of 20,000; the closed facility 0 and 0.00; no grand total.
  EXPECT_EQ(Cells(10, 1, 7), (Row{"Total", "11,630", "58.15", "0", "0.00", "", ""}));
  EXPECT_EQ(Cells(3, 6, 6), (Row{"         Sector"}));
  EXPECT_EQ(Cells(4, 6, 6), (Row{"         Totals"}));

  // One facility and one sector: 10 rows, 5 columns, the title in column 4.
  FS4("3", "2");
  ASSERT_EQ(R().RowCount(), 10);
  ASSERT_EQ(R().ColCount(), 5);
  EXPECT_EQ(At(4, 1), "FACILITY SALES AND MARKET SHARE BY SECTOR");

  // Cancel keeps the code and the tab.
  window.tabs.clear();
  s.run.ReportCode = "X";
  AnswerNbhd(std::nullopt);
  ReportContext ctx = Context();
  MnuRptFacVolMSbySector(ctx);
  EXPECT_EQ(s.run.ReportCode, "X");
  EXPECT_TRUE(window.tabs.empty());

  // The rewrite function is looked up by report code, so the code the menu item sets and the one
  // in that lookup have to agree.
  EXPECT_EQ(FindFacBySecRewrite("FS4"), &RewriteFacSalesMSBySec);
}

// Each report is tried one facility past its own limit: 8183 for LS1 and 8191 for FS4, whose 8190
// facilities would take 2 * 8190 + 3 = 16,383 columns. The refusal must come before the sheet is
// resized or written, which the one-cell sheet holding "old" shows.
TEST_F(LifestyleReports, MoreFacilitiesThanTheGridHoldsWriteNothing) {
  R().SetColCount(1);
  R().SetRowCount(1);
  R().SetText(1, 1, "old");
  s.selection.FacilityList = Vec1<int16_t>(8191);
  // Facility 1 repeated is enough, since the limit depends on the count and not on which
  // facilities are listed. LS1 reads selection.Count and FS4 reads reports.NbhdFacilityCount, so
  // the two are set separately.
  for (size_t k = 1; k <= 8191; ++k) s.selection.FacilityList[k] = 1;
  s.selection.Count = 8183;
  ui.Answer(Answer::OK);
  EXPECT_FALSE(RptMultiFacSalesMSByLS(s, R(), window, ui));
  s.reports.NbhdFacilityCount = 8191;
  s.reports.NbhdSectorCount = 1;
  s.selection.SectorList[1] = 1;
  ui.Answer(Answer::OK);
  EXPECT_FALSE(RptFacSalesMSBySec(s, R(), window, ui));
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{"The report can show at most 8182 facilities.",
                                                      "The report can show at most 8190 facilities."}));
  EXPECT_EQ(At(1, 1), "old");
  s.selection.Count = 8182;  // the most LS1 holds
  EXPECT_TRUE(RptMultiFacSalesMSByLS(s, R(), window, ui));
  EXPECT_EQ(R().ColCount(), 2 * 8182 + 2);
}

// Rows follow the order in which the sectors were asked for, not their numbers. Row 8 is therefore
// sector 1, with 6,630 + 2,370 = 9,000; totals stored by sector number but read by row would mix
// these up.
TEST_F(LifestyleReports, SectorsInAnyOrderKeepTheirTotalsOnTheirRow) {
  FS4("3,1,2", "1-2");
  EXPECT_EQ(Cells(7, 1, 1), (Row{"3"}));
  // S3: F1 6.30 %, F2 73.70 % of 10,000.
  EXPECT_EQ(Cells(7, 6, 7), (Row{"8,000", "80.00"}));
  EXPECT_EQ(Cells(8, 6, 7), (Row{"9,000", "90.00"}));
}

// The refusal comes before any question, so no prompt may be logged for the ten tries.
TEST_F(LifestyleReports, TheMenuRefusesEveryItemWhileLifestyleIsOff) {
  for (int16_t scheme : {0, 2}) {
    s.model.Header.LifestyleScheme = scheme;
    for (int item = 1; item <= 5; ++item) {
      ui.Answer(Answer::OK);
      Item(item);
      EXPECT_EQ(ui.TakeTexts(),
                std::vector<std::string>{
                    "Lifestyle is turned off - see the project info tab before requesting a lifestyle report"});
    }
  }
  EXPECT_TRUE(ui.prompts.empty());
  // Scheme 3: the demographics report runs at once.
  s.model.Header.LifestyleScheme = 3;
  s.run.ReportCode = "X";
  Item(4);
  EXPECT_TRUE(ui.prompts.empty());
  EXPECT_EQ(s.run.ReportCode, "LS4");
  // The table counts from 0 and the menu items from 1, so entry 0 belongs to item 1 and entry 4 to
  // item 5.
  EXPECT_EQ(kLifestyleReports[0].caption, "Single Facility Sales and MS by Lifestyle Segment");
  EXPECT_EQ(kLifestyleReports[4].caption, "User Defined Demographics by Lifestyle");
}

TEST_F(LifestyleReports, Layouts) {
  ui.Input("1");
  Item(1);
  // Compares the whole dumped sheet with a stored text, so a change of layout the single-cell
  // tests miss shows up here. The Tactics settings stay in the session once made, which is why
  // that case comes last.
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/ls2_single_facility.txt"));
  ui.Input("1-3");
  Item(2);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/ls1_multi_facility.txt"));
  FS4("1-2", "1,3");
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/fs4_sales_ms_by_sector.txt"));
  // Tactics: the market date, and "---" for a month not chosen.
  s.run.ModelKind = "Tactics";
  s.run.MarketDate.Month = 0;
  s.run.MarketDate.Year = 2009;
  ui.Input("2");
  Item(1);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/ls2_single_facility_tactics.txt"));
}

// Identities on a generated market with scheme 1 and random weights.
class LifestyleIdentities : public ::testing::Test, public ReportFixture {
 protected:
  // The market must exist before the extras are added to it. A closed share of 0.1 is there to
  // bring closed facilities into the identities along with open ones.
  LifestyleIdentities() {
    MarketSpec spec;
    spec.facilities = 30;
    spec.sectors = 500;
    spec.closedShare = 0.1;
    GenerateMarket(spec, s);
    PullExtras extras;
    extras.lifestyleScheme1 = true;
    AddPullExtras(extras, s);
  }
};

TEST_F(LifestyleIdentities, SegmentSalesAddUpToVolumesAndFirstCharactersPartitionThem) {
  ui.Input("*");
  ReportContext ctx = Context();
  MnuRptByLifestyle(ctx, 2);
  const Sheet& g = grids.spReport;
  const int L = s.model.Lifestyle.LifestyleDims.first;
  // Solves the row count 8 + N + L for N, the number of segment rows, with L first characters.
  // More than 3 are required so that the sums below cover a real spread.
  const int N = g.RowCount() - 8 - L;
  ASSERT_GT(N, 3);
  for (int k = 1; k <= s.selection.Count; ++k) {
    const int f = s.selection.FacilityList[static_cast<size_t>(k)];
    const int c = 2 * k;
    if (s.model.ClosedFlag[static_cast<size_t>(f)]) {
      EXPECT_EQ(g.DisplayText(c, 7), "----");
      continue;
    }
    // Both groups of rows split the same sales, by segment and by the segment's first character,
    // so each must add up to the facility's volume. An empty cell counts as 0. The tolerance is
    // relative for large volumes, with 1 added for small ones.
    double segments = 0, firsts = 0;
    for (int r = 7; r < 7 + N; ++r) segments += g.Number(c, r).value_or(0);
    for (int r = 9 + N; r <= 8 + N + L; ++r) firsts += g.Number(c, r).value_or(0);
    const double volume = s.calc.FacilityVolume[static_cast<size_t>(f)];
    EXPECT_NEAR(segments, volume, volume * 1e-4 + 1) << f;
    EXPECT_NEAR(firsts, segments, segments * 1e-5 + 1) << f;
  }
}

TEST_F(LifestyleIdentities, FacilityAndSectorTotalShares) {
  AnswerNbhd(NbhdAnswer{"*", "*"});
  ReportContext ctx = Context();
  MnuRptFacVolMSbySector(ctx);
  const Sheet& g = grids.spReport;
  const int S = s.reports.NbhdSectorCount, F = s.reports.NbhdFacilityCount;
  const int totalRow = S + 8;
  // The share in the totals row is measured against the potential of all chosen sectors,
  // population times Pce, and not as an average of the sector shares. A closed facility passes
  // too, with 0 sales and a 0 share.
  double potential = 0;
  for (int e = 1; e <= S; ++e) {
    const SectorRec& sec = s.model.Sectors[static_cast<size_t>(s.selection.SectorList[static_cast<size_t>(e)])];
    potential += static_cast<double>(sec.CurrentPop) * sec.Pce;
  }
  for (int k = 1; k <= F; ++k) {
    const double sales = g.Number(2 * k, totalRow).value_or(0);
    EXPECT_NEAR(g.Number(2 * k + 1, totalRow).value_or(0), sales * 100 / potential, 1e-3) << k;
  }
  // Samples every 37th sector. Shares in a row have the same potential below them, so they add up
  // to the total share in the last column; closed facilities show "----" and are left out of the
  // sum.
  for (int e = 1; e <= S; e += 37) {
    double sum = 0;
    for (int k = 1; k <= F; ++k) {
      if (g.DisplayText(2 * k + 1, 6 + e) != "----") sum += g.Number(2 * k + 1, 6 + e).value_or(0);
    }
    const double total = g.Number(2 * F + 3, 6 + e).value_or(0);
    if (total > 0) {
      EXPECT_NEAR(total, sum, 1e-2) << e;
    }
  }
}

}  // namespace
}  // namespace tavri
