#include "reports/sector/user_sector_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/sector_grid.h"
#include "reports/report_fixture.h"
#include "support/model_builder.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

using Strings = std::vector<std::string>;

// List positions of sector grid columns: column g is position g - 2.
constexpr int Pos(int g) { return g - 2; }

// The hand market's sectors in the sector grid (current populations 1,000, 2,000, 500 and 800;
// PCE 10, 5, 20 and 10), with household sizes 2.50, 2.00, none and 3.20, one extra column
// "Stores" of 4, 2, 6 and 1, and the segments B2, A1, B2 and C3.
class UserSectorReport : public ::testing::Test, public ReportFixture {
 protected:
  UserSectorReport() {
    const int16_t sizes[] = {250, 200, 0, 320};
    const float stores[] = {4, 2, 6, 1};
    const SegmentPair segments[] = {{2, 2}, {1, 1}, {2, 2}, {3, 3}};
    const char* codes[] = {"B2", "A1", "B2", "C3"};
    s.model.Header.ExtraColumnCount = 1;
    s.model.ExtraSecColNames[1].set("Stores");
    for (size_t j = 1; j <= 4; ++j) {
      s.model.SectorDemos[j].HouseholdSize = sizes[j - 1];
      s.model.ExtraSecCols[j].Values[1] = stores[j - 1];
      s.model.Lifestyle.SectorSegmentIndex[j] = segments[j - 1];
      s.model.Sectors[j].LifestyleCode.set(codes[j - 1]);
      s.model.Sectors[j].Comment.set("note " + std::to_string(j));
    }
    SetUpRecordGrids(s, grids);
    LoadSecGrid(s, grids.spsector1, "Reg");
  }

  // Report column n (2 to 11) takes sector grid column g, with its frame's option.
  void Choose(int n, int g, bool frame = false, AggRule option = AggRule::None) {
    SecRptChoice& c = choices.columns[static_cast<size_t>(n - 2)];
    c.listPos = Pos(g);
    c.text = grids.spsector1.Value(g, 0).text;
    c.frameShown = frame;
    c.option = option;
  }
  void Create(SecRptMode mode) {
    ReportContext ctx = Context();
    CreateSecRpt(ctx, mode, choices);
  }
  Sheet& R() { return grids.spReport; }
  Strings Row(int r) {
    Strings out;
    for (int c = 1; c <= R().ColCount(); ++c) out.push_back(R().DisplayText(c, r));
    return out;
  }
  Strings Column(int c, int r1, int r2) {
    Strings out;
    for (int r = r1; r <= r2; ++r) out.push_back(R().DisplayText(c, r));
    return out;
  }

  SecRptChoices choices;
};

TEST_F(UserSectorReport, ModesCodesAndLabels) {
  EXPECT_EQ(SecRptCode(SecRptMode::Sector), "S4");
  EXPECT_EQ(SecRptCode(SecRptMode::Lifestyle), "LS5");
  EXPECT_EQ(SecRptLabel(SecRptMode::Sector), "Column 1 is the sector map key");
  EXPECT_EQ(SecRptLabel(SecRptMode::Lifestyle), "Column1 contains the Lifestyle Segment");
  // Activation takes the mode ReportCode names; another report's code changes nothing.
  EXPECT_EQ(ActivatedSecRptMode(SecRptMode::Sector, "LS5"), SecRptMode::Lifestyle);
  EXPECT_EQ(ActivatedSecRptMode(SecRptMode::Lifestyle, "S4"), SecRptMode::Sector);
  EXPECT_EQ(ActivatedSecRptMode(SecRptMode::Lifestyle, "F9"), SecRptMode::Lifestyle);
  EXPECT_EQ(ActivatedSecRptMode(SecRptMode::Sector, "S3"), SecRptMode::Sector);
}

TEST_F(UserSectorReport, ListsEveryHeadingFromColumn2) {
  const Strings list = SecRptColumnList(grids.spsector1);
  ASSERT_EQ(list.size(), static_cast<size_t>(kSecCols - 1));
  EXPECT_EQ(list[Pos(2)], "Tract");
  EXPECT_EQ(list[Pos(8)], "PCE");
  EXPECT_EQ(list[Pos(15)], "AvgHHSize");
  EXPECT_EQ(list[Pos(34)], "Lifestyle Segment");
  // The extra columns' names as the grid heads them, trimmed; an unnamed one, hidden, is listed blank.
  EXPECT_EQ(list[Pos(35)], "Stores");
  EXPECT_EQ(list[Pos(36)], std::string(12, ' '));
}

TEST_F(UserSectorReport, ChoicesCheckedInLifestyleModeOnly) {
  struct Case {
    int g;
    SecRptChoiceOutcome outcome;
    std::string message;
  };
  const std::string nonNumeric(kSecRptNonNumeric), noAggregate(kSecRptCannotAggregate);
  const Case cases[] = {
      {2, SecRptChoiceOutcome::Refused, nonNumeric},   // the census tract
      {11, SecRptChoiceOutcome::Refused, nonNumeric},  // the fixed-float check box
      {30, SecRptChoiceOutcome::Refused, nonNumeric},  // the comment
      {33, SecRptChoiceOutcome::Refused, nonNumeric},  // the order number
      {34, SecRptChoiceOutcome::Refused, nonNumeric},  // the lifestyle segment
      {29, SecRptChoiceOutcome::Keep, noAggregate},    // the hi-lite flag
      {31, SecRptChoiceOutcome::Keep, noAggregate},    // the longitude
      {32, SecRptChoiceOutcome::Keep, noAggregate},
      {8, SecRptChoiceOutcome::Keep, ""},
      {28, SecRptChoiceOutcome::Keep, ""},
      {35, SecRptChoiceOutcome::ShowFrame, ""},
      {44, SecRptChoiceOutcome::ShowFrame, ""},
  };
  for (const Case& c : cases) {
    if (!c.message.empty()) ui.Answer(Answer::OK);
    EXPECT_EQ(CheckSecRptChoice(SecRptMode::Lifestyle, grids.spsector1, Pos(c.g), "x", ui), c.outcome) << c.g;
    EXPECT_EQ(ui.TakeTexts(), c.message.empty() ? Strings{} : Strings{c.message}) << c.g;
    EXPECT_EQ(CheckSecRptChoice(SecRptMode::Sector, grids.spsector1, Pos(c.g), "x", ui), SecRptChoiceOutcome::Keep);
  }
  // A blank item asks nothing.
  EXPECT_EQ(CheckSecRptChoice(SecRptMode::Lifestyle, grids.spsector1, Pos(36), "  ", ui), SecRptChoiceOutcome::Keep);
  EXPECT_TRUE(ui.TakeTexts().empty());
}

TEST_F(UserSectorReport, AggregationRules) {
  std::vector<AggRule> rules = ColAggTypes(choices);
  ASSERT_EQ(rules.size(), static_cast<size_t>(kSecCols + 1));
  const std::pair<int, AggRule> fixed[] = {
      {1, AggRule::None},      {2, AggRule::None},      {3, AggRule::Sum},       {7, AggRule::Sum},
      {8, AggRule::Weighted},  {9, AggRule::Sum},       {10, AggRule::Weighted}, {11, AggRule::None},
      {12, AggRule::Sum},      {13, AggRule::Sum},      {14, AggRule::Weighted}, {15, AggRule::Weighted},
      {26, AggRule::Weighted}, {27, AggRule::Sum},      {28, AggRule::Weighted}, {29, AggRule::None},
      {34, AggRule::None},     {35, AggRule::Weighted}, {44, AggRule::Weighted}};
  for (const auto& [g, rule] : fixed) EXPECT_EQ(rules[static_cast<size_t>(g)], rule) << g;

  // A shown frame decides its column's rule; the later of two frames on one column wins; a frame
  // without an option weighs by population; a hidden frame's option counts for nothing.
  Choose(2, 35, true, AggRule::Average);
  Choose(3, 35, true, AggRule::Sum);
  Choose(4, 36, true);
  Choose(5, 37, false, AggRule::Sum);
  Choose(6, 8, true, AggRule::Average);
  rules = ColAggTypes(choices);
  EXPECT_EQ(rules[35], AggRule::Sum);
  EXPECT_EQ(rules[36], AggRule::Weighted);
  EXPECT_EQ(rules[37], AggRule::Weighted);
  EXPECT_EQ(rules[8], AggRule::Average);
}

TEST_F(UserSectorReport, SectorReportCopiesTheGridAsShown) {
  choices.title = "  Census and spending  ";
  Choose(2, 3);
  Choose(3, 8);
  Choose(4, 30);
  Choose(5, 35);
  s.run.ReportCode = "F9";  // another report ran while the dialog was open
  Create(SecRptMode::Sector);
  EXPECT_EQ(s.run.ReportCode, "S4");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_FALSE(window.reDoVisible);
  ASSERT_EQ(R().RowCount(), 4 + 4);
  ASSERT_EQ(R().ColCount(), 5);
  EXPECT_EQ(Row(1), (Strings{"", "", "Census and spending", "", ""}));
  // Texts as the grid holds them, the fixed-width comment and name with their blanks.
  EXPECT_EQ(Row(3), (Strings{"Sector", "Census", "PCE", "comment", "Stores"}));
  EXPECT_EQ(Row(4), Strings(5, ""));
  EXPECT_EQ(Row(5), (Strings{"1.00", "1,000", "10.00", "note 1" + std::string(14, ' '), "4.00"}));
  EXPECT_EQ(Row(8), (Strings{"4.00", "800", "10.00", "note 4" + std::string(14, ' '), "1.00"}));
  EXPECT_EQ(R().Style(3, 1).font.bold, true);
  EXPECT_EQ(R().Style(3, 1).hAlign, HAlign::Center);
  EXPECT_EQ(R().Style(2, 3).hAlign, HAlign::Center);
  EXPECT_EQ(R().Style(4, 5).hAlign, HAlign::Right);
  EXPECT_EQ(R().Print().marginLeft, 500);
  EXPECT_EQ(R().Print().marginRight, 500);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/user_sector_report.txt"));
}

TEST_F(UserSectorReport, SectorReportFollowsASortedGrid) {
  Choose(2, 5);
  for (size_t i = 1; i <= 4; ++i) s.model.SectorOrder[i] = static_cast<int16_t>(5 - i);
  s.run.SecColumnSorted = true;
  LoadSecGrid(s, grids.spsector1, "Srt");
  Create(SecRptMode::Sector);
  // No title: headings on row 1, sectors from row 3.
  ASSERT_EQ(R().RowCount(), 4 + 2);
  EXPECT_EQ(Row(1), (Strings{"Sector", R().DisplayText(2, 1)}));
  EXPECT_EQ(Column(1, 2, 6), (Strings{"", "4.00", "3.00", "2.00", "1.00"}));
  EXPECT_EQ(Column(2, 3, 6), (Strings{"800", "500", "2,000", "1,000"}));
}

TEST_F(UserSectorReport, TitleStandsOverTheMiddleColumn) {
  choices.title = "T";
  const std::pair<int, int> cases[] = {{2, 1}, {3, 2}, {5, 3}, {11, 6}};
  for (const auto& [n, col] : cases) {
    choices.columns = {};
    for (int k = 2; k <= n; ++k) Choose(k, k + 1);
    Create(SecRptMode::Sector);
    ASSERT_EQ(R().ColCount(), n);
    EXPECT_EQ(R().DisplayText(col, 1), "T") << n;
  }
}

TEST_F(UserSectorReport, ColumnsEndAtTheFirstEmptyOrBlankChoice) {
  Choose(3, 8);  // column 2 left empty
  R().SetRowCount(3);
  R().SetColCount(1);
  R().SetText(1, 1, "before");
  s.run.ReportCode = "F9";
  for (SecRptMode mode : {SecRptMode::Sector, SecRptMode::Lifestyle}) {
    ui.Answer(Answer::OK);
    Create(mode);
    EXPECT_EQ(ui.TakeTexts(), Strings{std::string(kSecRptNoColumns)});
    EXPECT_EQ(R().DisplayText(1, 1), "before");
    EXPECT_EQ(s.run.ReportCode, SecRptCode(mode));
  }
  Choose(2, 5);
  Choose(3, 36);  // an unnamed column ends the list
  Choose(4, 8);
  Create(SecRptMode::Sector);
  EXPECT_EQ(R().ColCount(), 2);
}

// Segments A1 (S2), B2 (S1, S3) and C3 (S4), in code order.
TEST_F(UserSectorReport, LifestyleReportAggregatesBySegment) {
  Choose(2, 5);                           // current population: summed
  Choose(3, 8);                           // PCE: weighted by current population
  Choose(4, 15);                          // household size: population per household
  Choose(5, 35, true, AggRule::Average);  // Stores
  Choose(6, 35, true);                    // Stores again, weighted
  s.run.ReportCode = "S4";
  Create(SecRptMode::Lifestyle);
  EXPECT_EQ(s.run.ReportCode, "LS5");
  EXPECT_TRUE(ui.boxes.empty());
  const int segments = 15 * 8;
  ASSERT_EQ(R().RowCount(), segments + 3);
  ASSERT_EQ(R().ColCount(), 6);
  EXPECT_EQ(Row(1), Strings(6, ""));
  EXPECT_EQ(Row(2), (Strings{"Lifestyle", R().DisplayText(2, 2), "PCE", "AvgHHSize", "Stores", "Stores"}));
  // The later frame's rule serves both Stores columns: weighted, (4 x 1,000 + 6 x 500) / 1,500.
  EXPECT_EQ(Row(4), (Strings{"A1", "2,000", "5.00", "2.00", "2.00", "2.00"}));
  // (10 x 1,000 + 20 x 500) / 1,500; 1,500 people in 400 households (S3 has no size).
  EXPECT_EQ(Row(5), (Strings{"B2", "1,500", "13.33", "3.75", "4.67", "4.67"}));
  EXPECT_EQ(Row(6), (Strings{"C3", "800", "10.00", "3.20", "1.00", "1.00"}));
  EXPECT_EQ(Row(7), Strings(6, ""));
  EXPECT_EQ(R().Format(3, 4).decimals, 2);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/user_lifestyle_report.txt"));
}

TEST_F(UserSectorReport, LifestyleReportEdgeCases) {
  choices.title = "By segment";
  Choose(2, 35, true, AggRule::Average);
  Choose(3, 14);  // radius, weighted; every population of C3 is 0 below
  // Not a number counts 0, and still counts in the average.
  grids.spsector1.SetText(35, 3, "n/a");
  // A segment beyond the scheme's dimensions counts nowhere.
  s.model.Lifestyle.SectorSegmentIndex[2] = {16, 1};
  grids.spsector1.SetNumber(kSecCurPopCol, 4, 0);
  grids.spsector1.SetNumber(14, 4, 0.5);
  Create(SecRptMode::Lifestyle);
  ASSERT_EQ(R().RowCount(), 15 * 8 + 4);
  // With a title: the title over the middle of three columns on row 1, the headings on row 3.
  EXPECT_EQ(R().DisplayText(2, 1), "By segment");
  EXPECT_EQ(Row(3), (Strings{"Lifestyle", "Stores", "Radius"}));
  // (4 + 0) / 2 stores; radius (0 x 1,000 + 0.5 x 500) / 1,500. C3 has no population.
  EXPECT_EQ(Row(5), (Strings{"B2", "2.00", "0.17"}));
  EXPECT_EQ(Row(6), (Strings{"C3", "1.00", "0.00"}));
  EXPECT_EQ(Row(7), Strings(3, ""));
}

// A title wider than the report runs on from column 1 over one spare column: the segment and figure
// columns keep the widths they take without it.
TEST_F(UserSectorReport, ALongTitleWidensNoColumnOfFigures) {
  Choose(2, 14);
  Create(SecRptMode::Lifestyle);
  const double widths[] = {R().ColWidth(1), R().ColWidth(2)};
  const Strings figures = Row(4);  // the rows move down one under a title
  choices.title = std::string(156, 'x');
  Create(SecRptMode::Lifestyle);
  ASSERT_EQ(R().ColCount(), 3);
  EXPECT_EQ(R().DisplayText(1, 1), choices.title);
  EXPECT_EQ(R().Style(1, 1).hAlign, HAlign::Left);
  EXPECT_EQ(R().ColWidth(1), widths[0]);
  EXPECT_EQ(R().ColWidth(2), widths[1]);
  EXPECT_EQ(Row(3), (Strings{"Lifestyle", "Radius", ""}));
  EXPECT_EQ(Row(5), (Strings{figures[0], figures[1], ""}));
  EXPECT_GE(R().ColWidth(1) + R().ColWidth(2) + R().ColWidth(3), R().TextColWidth(1, 1));
}

// The values of sector m come from the grid row that shows it, however the grid is sorted.
TEST_F(UserSectorReport, LifestyleReportPairsRowsWithSectorsInASortedGrid) {
  Choose(2, 8);
  Choose(3, 35, true, AggRule::Sum);
  Create(SecRptMode::Lifestyle);
  const Strings a1 = Row(4), b2 = Row(5), c3 = Row(6);
  for (size_t i = 1; i <= 4; ++i) s.model.SectorOrder[i] = static_cast<int16_t>(5 - i);
  s.run.SecColumnSorted = true;
  LoadSecGrid(s, grids.spsector1, "Srt");
  ASSERT_EQ(grids.spsector1.DisplayText(1, 1), "4.00");
  Create(SecRptMode::Lifestyle);
  EXPECT_EQ(Row(4), a1);
  EXPECT_EQ(Row(5), b2);
  EXPECT_EQ(Row(6), c3);
  EXPECT_EQ(b2[2], "10.00");
}

TEST_F(UserSectorReport, CommandOpensTheDialogInSectorMode) {
  std::vector<std::string> opened;
  ReportContext ctx = Context();
  ctx.showSecRpt = [&](std::string_view mode) { opened.emplace_back(mode); };
  s.run.ReportCode = "F9";
  MnuRptSecCreate(ctx);
  EXPECT_EQ(s.run.ReportCode, "S4");
  EXPECT_EQ(opened, Strings{"S4"});
  EXPECT_TRUE(ui.boxes.empty());

  // A failed last edit stops it before the code and the dialog.
  s.run.ReportCode = "F9";
  ctx.checkLast = [this] { s.run.AbortFlag = true; };
  MnuRptSecCreate(ctx);
  EXPECT_EQ(s.run.ReportCode, "F9");
  EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace tavri
