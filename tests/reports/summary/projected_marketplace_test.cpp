/*
 * Checks the projected marketplace at three levels: the projection rule for one facility, the wide
 * report sheet, and the matrix with its block of rows per facility. The sheet tests share a market
 * of three facilities whose figures can be worked out by hand. A test adjusts the state, then
 * calls the builder directly or goes through the command with a queued answer, and reads the cells
 * back as displayed text. Expected row numbers follow from the layout, so adding a heading or
 * closing row shifts many of them at once.
 */
#include "reports/summary/projected_marketplace.h"

#include <gtest/gtest.h>

#include "reports/facility/projected_marketplace_commands.h"
#include "reports/report_fixture.h"
#include "reports/summary/projection_rules.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;

// From V 1,200, D 80 and T 800, class 1 gives T / (D / 100) = 1,000, while class 2 gives T + V x
// (1 - D / 100) = 800 + 240 = 1,040. Class 3 takes the class 1 figure but keeps it hidden. A D or
// T below 1 gives a projection of 0.
TEST(ProjectionRules, TableOfFacilities) {
  struct Case {
    const char* name;
    bool closed;
    int16_t storeClass;
    // These are the inputs V, D, T, S and L. D must be above L for the projection to show; at D
    // 80, an L of 80 hides it and 79.5 does not.
    float v, d, t, size, low;
    // Only a closed facility without volume is left out; a closed one with volume still counts on
    // the current side.
    bool included;
    // With S of 1 or 0 the projection stays undivided while V per size becomes 0, so S 1 expects
    // 1,000 and 0.
    double p, pPerSize, vPerSize;
    // The two flags are not opposites: a closed facility has neither, nor has class 3 with an L of
    // 5.
    bool shown, lowDraw;
  } cases[] = {
      {"open class 1", false, 1, 1200, 80, 800, 100, 5, true, 1000, 10, 12, true, false},
      {"open class 2", false, 2, 1200, 80, 800, 100, 5, true, 1040, 10.4, 12, true, false},
      {"open class 3 is never shown", false, 3, 1200, 80, 800, 100, 5, true, 1000, 10, 12, false, false},
      {"class 3 marks when L is 0", false, 3, 1200, 80, 800, 100, 0, true, 1000, 10, 12, false, true},
      {"closed with V", true, 1, 1200, 80, 800, 100, 5, true, 0, 0, 12, false, false},
      {"closed without V", true, 1, 0, 80, 800, 100, 5, false, 0, 0, 0, false, false},
      {"D below 1", false, 1, 1200, 0.5f, 800, 100, 0, true, 0, 0, 12, true, false},
      {"T below 1", false, 1, 1200, 80, 0.5f, 100, 5, true, 0, 0, 12, true, false},
      {"D at L", false, 1, 1200, 80, 800, 100, 80, true, 1000, 10, 12, false, true},
      {"D just above L", false, 1, 1200, 80, 800, 100, 79.5f, true, 1000, 10, 12, true, false},
      {"S of 1 divides nothing", false, 1, 1200, 80, 800, 1, 5, true, 1000, 1000, 0, true, false},
      {"S of 0", false, 2, 1200, 80, 800, 0, 5, true, 1040, 1040, 0, true, false},
  };
  for (const Case& c : cases) {
    // Puts the case name into a failure message, since the cases share the same assertion lines.
    SCOPED_TRACE(c.name);
    FacilityRec rec;
    rec.ObservedVolume = c.v;
    rec.DrawPct = c.d;
    rec.StoreClass = c.storeClass;
    const Projection p = ProjectFacility(rec, c.closed, c.size, c.t, c.low);
    EXPECT_EQ(p.included, c.included);
    EXPECT_EQ(p.open, !c.closed);
    EXPECT_NEAR(p.projected, c.p, 1e-9);
    EXPECT_NEAR(p.projectedPerSize, c.pPerSize, 1e-9);
    EXPECT_NEAR(p.currentPerSize, c.vPerSize, 1e-9);
    EXPECT_EQ(p.shown, c.shown);
    EXPECT_EQ(p.lowDraw, c.lowDraw);
    // The trade-area difference: the calculated volume (none when closed) against V x D / 100.
    EXPECT_NEAR(p.tradeDiff, (c.closed ? 0.0 : c.t) - static_cast<double>(c.v) * c.d / 100, 1e-6);

    // The sums start fresh for each case, so the totals reflect this one facility.
    ProjectionSums sums;
    sums.Add(p, rec, c.size);
    EXPECT_EQ(sums.open, c.included && !c.closed ? 1 : 0);
    EXPECT_NEAR(sums.projected, c.closed ? 0.0 : c.p, 1e-9);  // P counts also when hidden
    // Closed facilities with volume count here, as the sheet divides current volume by them too:
    // 40,000 / 3 = 13,333.
    EXPECT_EQ(sums.withVolume, c.included && c.v > 0 ? 1 : 0);
    EXPECT_EQ(sums.lowDraw, c.lowDraw);
    // Nonzero can stand for inclusion because no included case has a zero difference; the usual
    // one is 800 - 960 = -160.
    EXPECT_EQ(sums.tradeDiff != 0, c.included);
  }
}

// The hand market in Tactics at March 2009 with calculated volumes set by hand:
//   100 Alpha Foods  open  class 1: V 15,000, D 80, S 1,000, T 12,000 -> P 15,000, Δ 0
//   200 Beta Market  open  class 2: V 20,000, D 75, S 2,000, T 16,000 -> P 21,000, Δ 1,000
//   300 Gamma Grocer closed:        V  5,000, D 50, S 1,500           -> Δ -2,500
struct ProjMktMarket : ReportFixture {
  // Facilities are indexed from 1, so 1, 2 and 3 are Alpha, Beta and Gamma here and in the tests.
  ProjMktMarket() {
    s.run.ModelKind = "Tactics";
    s.run.MarketDate = {3, 2009};
    s.model.Facilities[2].StoreClass = 2;
    s.calc.FacilityVolume[1] = 12'000;
    s.calc.FacilityVolume[2] = 16'000;
    s.calc.FacilityVolume[3] = 0;
    // Set 1 words the headings with "Draw"; a test below switches to set 2 and expects "% Expl"
    // instead.
    s.sys.SysHeader.VocabularySet = 1;
    Select({1, 2, 3});
  }
  // Fills the list from index 1 in the order given, which is also the row order on the sheet.
  // Entries past Count are not cleared.
  void Select(std::initializer_list<int16_t> facilities) {
    size_t k = 0;
    for (int16_t f : facilities) s.selection.FacilityList[++k] = f;
    s.selection.Count = static_cast<int16_t>(k);
  }
  Sheet& R() { return grids.spReport; }
  // The texts of a row without the padding of the fixed-length names and cross streets.
  Texts Row(int r, int c1 = 1, int c2 = 0) {
    Texts out;
    // A c2 of 0 means up to the last column. DisplayText takes the column before the row, the
    // reverse of this helper.
    for (int c = c1; c <= (c2 ? c2 : R().ColCount()); ++c) {
      std::string text = R().DisplayText(c, r);
      // For a text of blanks alone, find_last_not_of returns npos; adding 1 wraps to 0 and the
      // whole string is erased.
      if (c == 3) text.erase(text.find_last_not_of(' ') + 1);
      out.push_back(text);
    }
    return out;
  }
  // The list and its count are separate fields, so both are set together. Keys keep their order
  // and duplicates.
  void Overrides(Vec1<OverrideRec>& list, int16_t& count, std::initializer_list<int32_t> keys) {
    list = Vec1<OverrideRec>(keys.size());
    size_t i = 0;
    for (int32_t k : keys) list[++i].FacilityKey = k;
    count = static_cast<int16_t>(keys.size());
  }
};

// The market is not itself a gtest fixture. Mixing Test in here leaves ProjMktMarket constructible
// inside a test body, which the table of inclusion cases needs.
struct ProjMkt : ProjMktMarket, ::testing::Test {};

// The totals choice comes in as an argument, so the single box is the comma question, and Yes has
// to replace the No set here.
TEST_F(ProjMkt, WithTotalsAndAddresses) {
  s.sys.SysSettings.IncludeAddresses = 1;
  s.sys.SysSettings.LowDraw = 5;
  s.run.CommaFormat = kCommaNo;
  ui.Answer(Answer::Yes);
  ReportContext ctx = Context();
  // Raised first, so that the check below shows the command lowering it.
  window.reDoVisible = true;
  RptProjMkt(ctx, true);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, std::string(kCommaQuestion));
  EXPECT_EQ(ui.boxes[0].title, "");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(s.run.CommaFormat, kCommaYes);
  EXPECT_FALSE(window.reDoVisible);
  EXPECT_EQ(window.ShownTab(), kTabReport);
  // 7 heading rows, 3 facilities with their addresses, 5 closing rows.
  ASSERT_EQ(R().RowCount(), 18);
  // With addresses a facility takes two rows: Alpha is on 8 and 9, and the closed store on 12 and
  // 13.
  EXPECT_EQ(Row(9, 3, 3), Texts{"Main and 1th"});
  EXPECT_EQ(R().Style(3, 13).backColor, kRgbWhite);  // the closed store's address row
  EXPECT_EQ(R().DisplayText(3, 15), "Totals");
  EXPECT_EQ(R().DisplayText(3, 18), "The low draw for forecast volumes is 5");
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/projected_marketplace.txt"));
}

// Current volume is 40,000 over 3 facilities and a size of 4,500, giving 13,333 and 8.89. The
// projection is 36,000 over the 2 open ones and a size of 3,000, giving 18,000 and 12.00, with
// Beta's hidden 21,000 included.
TEST_F(ProjMkt, FiguresByHand) {
  s.sys.SysSettings.LowDraw = 76;  // Beta's 75 hides its projection
  // Out of key order on purpose: the rows must follow the selection.
  Select({3, 1, 2});
  BuildProjMkt(s, true, R(), ui);
  // 7 heading rows, 3 facilities, 5 closing rows and the footnote.
  ASSERT_EQ(R().RowCount(), 16);
  ASSERT_EQ(R().ColCount(), 17);
  EXPECT_EQ(R().FrozenRows(), 7);
  EXPECT_EQ(Row(5, 4, 10), (Texts{"------Mar", "2009------", "------Jan", "2007------", "T.A. ", "%  ", "Sales"}));
  EXPECT_EQ(Row(6), (Texts{"Key", "", "Name", "Volume", "/SqFt", "Volume", "/SqFt", "Diff.", "Chg", "Area", "Draw ",
                           "Image", "", "Curve", "", "Radius", ""}));
  // A closed store has no calculated volume, so its difference is 0 - 5,000 x 50 / 100 = -2,500.
  EXPECT_EQ(Row(8), (Texts{"3", "", "Gamma Grocer", "-closed-", "-------", "5,000", "3.33", "-2,500", "", "", "50",
                           "100", "", "10", "", "1.00", ""}));
  EXPECT_EQ(Row(9), (Texts{"1", "", "Alpha Foods", "15,000", "15.00", "15,000", "15.00", "0", "0.0", "1,000", "80",
                           "100", "", "10", "", "1.00", ""}));
  // Hiding the projection leaves the columns derived from it in place: the difference is 16,000 -
  // 15,000 = 1,000 and the change (21,000 - 20,000) / 20,000 = 5.0.
  EXPECT_EQ(Row(10), (Texts{"2", "", "Beta Market", "", "", "20,000", "10.00", "1,000", "5.0", "2,000", "75", "50", "",
                            "20", "", "2.00", ""}));
  EXPECT_EQ(Row(12, 3, 10), (Texts{"Totals *", "36,000", "", "40,000", "", "-1,500", "", ""}));
  EXPECT_EQ(Row(13, 3, 10), (Texts{"Averages", "18,000", "12.00", "13,333", "8.89", "", "", "1,500"}));
  EXPECT_EQ(R().DisplayText(3, 15), "The low draw for forecast volumes is 76");
  EXPECT_EQ(R().DisplayText(2, 16), "* Forecast total includes low draw stores whose volumes are not shown");
  EXPECT_EQ(R().Format(2, 16).maxLength, 200);

  // The closed row is grey across, its projection red; the open rows are white.
  for (int c = 1; c <= 17; ++c) EXPECT_EQ(R().Style(c, 8).backColor, (Rgb{200, 200, 200})) << c;
  EXPECT_EQ(R().Style(4, 8).foreColor, (Rgb{255, 0, 0}));
  EXPECT_EQ(R().Style(5, 8).foreColor, kRgbBlack);
  EXPECT_EQ(R().Style(1, 9).backColor, kRgbWhite);
}

TEST_F(ProjMkt, WithoutTotalsOrAddressesAndWithoutCommas) {
  s.sys.SysSettings.LowDraw = 2.5f;
  s.sys.SysHeader.VocabularySet = 2;
  s.run.Vocabulary = MakeVocabularyWords(2);
  s.model.Facilities[1].ObservedVolume = 1'234'567;  // a change above a thousand percent
  s.model.Facilities[1].Radius = 1234.5f;
  s.model.Facilities[1].Curve = 1500;
  s.model.Facilities[1].Image = 2500;
  s.model.Header.AreaUnit = kAreaSquareMetres;
  s.model.Header.SizeBasis = 0;
  ui.Answer(Answer::No);
  ReportContext ctx = Context();
  RptProjMkt(ctx, false);
  EXPECT_EQ(s.run.CommaFormat, kCommaNo);
  ASSERT_EQ(R().RowCount(), 15);
  // Separators only in the image column and the closed store's size.
  EXPECT_EQ(Row(8, 4, 17), (Texts{"15000", "15.00", "1234567", "1234.57", "-975654", "-98.8", "1000", "80", "2,500", "",
                                  "1500", "", "1234.50", ""}));
  EXPECT_EQ(Row(10, 4, 10), (Texts{"-closed-", "-------", "5000", "3.33", "-2500", "", "(1,500)"}));
  // The closed store's size is written in parentheses, so the cell is text rather than a number.
  EXPECT_EQ(R().Format(10, 10).kind, CellKind::Text);
  EXPECT_EQ(Row(6, 5, 11), (Texts{"/SqMt", "Volume", "/SqMt", "Diff.", "Chg", "Area", "% Expl"}));
  EXPECT_EQ(R().DisplayText(10, 5), "Total");
  EXPECT_EQ(R().DisplayText(12, 6), "Flavor");
  EXPECT_EQ(R().DisplayText(14, 6), "Norm");
  // Nothing between the facilities and the low-draw line, four rows below the first free row.
  for (int r = 11; r <= 14; ++r) EXPECT_EQ(Row(r), Texts(17, "")) << r;
  EXPECT_EQ(R().DisplayText(3, 15), "The low % expl for forecast volumes is 2.5");
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/projected_marketplace_plain.txt"));
}

// Covers how the row count and the averages react to facilities dropping out. With no facility
// open, the differences add up to -12,000 - 15,000 - 2,500 = -29,500, the average projection is
// blank and its per-size figure is 0.00.
TEST_F(ProjMkt, RowsAndSumsByInclusionAndGuards) {
  struct Case {
    const char* name;
    // A plain pointer is enough because the lambdas capture nothing; they change the market passed
    // to them.
    void (*setup)(ProjMktMarket&);
    bool addresses;
    int rows;
    Texts totals;    // columns 3 to 8 of the totals row
    Texts averages;  // columns 3 to 10 of the averages row
  } cases[] = {
      {"closed without volume has no row", [](ProjMktMarket& x) { x.s.model.Facilities[3].ObservedVolume = 0; }, false,
       14, Texts{"Totals", "36,000", "", "35,000", "", "1,000"},
       Texts{"Averages", "18,000", "12.00", "17,500", "11.67", "", "", "1,500"}},
      {"and two rows with addresses", [](ProjMktMarket& x) { x.s.model.Facilities[3].ObservedVolume = 0; }, true, 16,
       Texts{"Totals", "36,000", "", "35,000", "", "1,000"},
       Texts{"Averages", "18,000", "12.00", "17,500", "11.67", "", "", "1,500"}},
      {"no open facility", [](ProjMktMarket& x) { x.s.model.ClosedFlag[1] = x.s.model.ClosedFlag[2] = true; }, false,
       15, Texts{"Totals", "0", "", "40,000", "", "-29,500"},
       Texts{"Averages", "", "0.00", "13,333", "8.89", "", "", "0"}},
      {"class 3 with no low draw sets the mark", [](ProjMktMarket& x) { x.s.model.Facilities[1].StoreClass = 3; },
       false, 16, Texts{"Totals *", "36,000", "", "40,000", "", "-1,500"},
       Texts{"Averages", "18,000", "12.00", "13,333", "8.89", "", "", "1,500"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new market per case keeps one setup from leaking into the next.
    ProjMktMarket x;
    c.setup(x);
    x.s.sys.SysSettings.IncludeAddresses = c.addresses ? 1 : 0;
    BuildProjMkt(x.s, true, x.R(), x.ui);
    ASSERT_EQ(x.R().RowCount(), c.rows);
    // The totals row is the fourth from the end, or the fifth when the asterisk brings a footnote:
    // 16 - 4 - 1 = 11 puts the totals on row 12.
    const int q = c.rows - 4 - (c.totals[0] == "Totals *" ? 1 : 0);
    EXPECT_EQ(x.Row(q + 1, 3, 8), c.totals);
    EXPECT_EQ(x.Row(q + 2, 3, 10), c.averages);
  }
}

TEST_F(ProjMkt, OverrideMarksByKeyWhateverTheOrder) {
  // Facilities out of key order (a model the reader only warns about) and unsorted rows.
  s.model.Facilities[1].MapKey = 300;
  // The keys now run 300, 200, 100 down rows 8 to 10, so a lookup that relied on ascending keys
  // would miss marks.
  s.model.Facilities[3].MapKey = 100;
  Overrides(s.model.ImageOverrides, s.model.Header.ImageOverrideCount, {300, 100});
  // A key listed three times still gives a single mark.
  Overrides(s.model.CurveOverrides, s.model.Header.CurveOverrideCount, {200, 200, 200});
  // Key 999 belongs to no facility and must leave no trace.
  Overrides(s.model.RadiusOverrides, s.model.Header.RadiusOverrideCount, {100, 999});
  // A radius of 0.005 gives way to the default of 3, while 0.009 is kept and displays as 0.01.
  s.model.Facilities[1].Radius = 0.005f;
  s.model.Facilities[2].Radius = 0.009f;
  s.model.Header.DefaultRadius = 3;
  BuildProjMkt(s, false, R(), ui);
  EXPECT_EQ(Row(8, 12, 17), (Texts{"100", "*", "10", "", "3.00", ""}));
  EXPECT_EQ(Row(9, 12, 17), (Texts{"50", "", "20", "*", "0.01", ""}));
  EXPECT_EQ(Row(10, 12, 17), (Texts{"100", "*", "10", "", "3.00", "*"}));
  // The cell keeps the unrounded radius; only its display is rounded.
  EXPECT_FLOAT_EQ(static_cast<float>(*R().Number(16, 9)), 0.009f);
}

// ---- the matrix ----

struct ProjMktMatrix : ProjMktMarket, ::testing::Test {};

// A block is a row with name, V and projection, a row with address and per-size figures, and a
// half-height spacer. Here the command itself asks about totals and leaves the comma setting
// alone.
TEST_F(ProjMktMatrix, FromTheCommandWithTotals) {
  s.sys.SysSettings.LowDraw = 76;
  s.sys.SysSettings.IncludeAddresses = 0;  // the matrix writes the addresses all the same
  s.run.CommaFormat = kCommaNo;            // and separators all the same
  ui.Answer(Answer::Yes);
  ReportContext ctx = Context();
  RptProjMktMatrix(ctx);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, kReportTotalsQuestion);
  EXPECT_EQ(ui.boxes[0].title, "");
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_EQ(s.run.CommaFormat, kCommaNo);
  // 7 heading rows, 3 blocks of 3, 6 closing rows and the footnote.
  ASSERT_EQ(R().RowCount(), 23);
  EXPECT_EQ(R().FrozenRows(), 7);
  EXPECT_EQ(Row(8), (Texts{"1", "", "Alpha Foods", "15,000", "15,000"}));
  EXPECT_EQ(Row(9), (Texts{"", "", "Main and 1th", "15.00", "15.00"}));
  EXPECT_EQ(Row(11), (Texts{"2", "", "Beta Market", "20,000", ""}));
  EXPECT_EQ(Row(12), (Texts{"", "", "Main and 2th", "10.00", ""}));
  EXPECT_EQ(Row(14), (Texts{"3", "", "Gamma Grocer", "5,000", "-closed-"}));
  EXPECT_EQ(Row(15), (Texts{"", "", "Main and 3th", "3.33", "-------"}));
  EXPECT_EQ(Row(17), (Texts{"", "Totals *", "", "40,000", "36,000"}));
  EXPECT_EQ(Row(19), (Texts{"", "Averages", "", "13,333", "18,000"}));
  EXPECT_EQ(Row(20), (Texts{"", "", "", "8.89", "12.00"}));
  EXPECT_EQ(R().DisplayText(1, 22), " The low draw for forecast volumes is 76");
  EXPECT_EQ(R().DisplayText(1, 23), "* Forecast total includes low draw stores whose volumes are not shown");
  // Heights are compared with the first heading row, so the test does not depend on the default
  // height. The half is an integer division.
  const int full = R().RowHeight(1);
  for (int r : {2, 7, 10, 13, 16, 18}) EXPECT_EQ(R().RowHeight(r), full / 2) << r;
  for (int r : {3, 8, 9, 17, 19, 20, 21}) EXPECT_EQ(R().RowHeight(r), full) << r;
  EXPECT_EQ(R().Style(1, 14).backColor, (Rgb{200, 200, 200}));
  EXPECT_EQ(R().Style(1, 15).backColor, kRgbWhite);
  EXPECT_EQ(R().Style(5, 14).foreColor, (Rgb{255, 0, 0}));
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/projected_marketplace_matrix.txt"));
}

TEST_F(ProjMktMatrix, WithoutTotalsTheLowDrawLineMovesToColumnThree) {
  s.sys.SysSettings.LowDraw = 5;
  s.model.Facilities[3].ObservedVolume = 0;  // no block
  s.model.Facilities[1].StoreClass = 3;
  // At size 1 the current per-size figure is 0.00 while the projection stays undivided at
  // 21,000.00.
  s.model.FacilitySize[2] = 1;
  BuildProjMktMatrix(s, false, R(), ui);
  // Two blocks remain: 7 + 2 x 3 + 6 = 19 rows. The low-draw line sits on row 18, four below the
  // first free row, 14.
  ASSERT_EQ(R().RowCount(), 19);
  EXPECT_EQ(Row(8), (Texts{"1", "", "Alpha Foods", "15,000", ""}));
  EXPECT_EQ(Row(11), (Texts{"2", "", "Beta Market", "20,000", "21,000"}));
  EXPECT_EQ(Row(12), (Texts{"", "", "Main and 2th", "0.00", "21,000.00"}));
  for (int r = 14; r <= 17; ++r) EXPECT_EQ(Row(r), Texts(5, "")) << r;
  EXPECT_EQ(R().DisplayText(3, 18), "The low draw for forecast volumes is 5");
  EXPECT_EQ(R().RowHeight(15), R().RowHeight(1));
}

// Current volume is still averaged over closed stores, but with nothing open the average
// projection is blank and its per-size figure 0.00.
TEST_F(ProjMktMatrix, EveryFacilityClosed) {
  s.model.ClosedFlag[1] = s.model.ClosedFlag[2] = true;
  BuildProjMktMatrix(s, true, R(), ui);
  ASSERT_EQ(R().RowCount(), 22);
  EXPECT_EQ(Row(19), (Texts{"", "Averages", "", "13,333", ""}));
  EXPECT_EQ(Row(20), (Texts{"", "", "", "8.89", "0.00"}));
  EXPECT_TRUE(R().IsEmpty(1, 22));  // no low draw, no line
}

}  // namespace
}  // namespace tavri
