#include "reports/report_sheet.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/sheet.h"
#include "report_fixture.h"

namespace tavri {
namespace {

TEST(BeginReportSheet, ClearsTheOldReportAndLaysOutTheNewOne) {
  Sheet sheet(20, 40);
  sheet.SetText(3, 3, "old");
  sheet.SetBold(Block::Cell(3, 3), true);
  sheet.SetRowHeight(2, 900);
  sheet.SetColWidth(5, 30);
  FakeReportWindow window;
  window.reDoVisible = true;
  const std::array<double, 3> widths = {7, 1, 17};
  BeginReportSheet(sheet, window, {.rows = 12, .cols = 3, .frozenRows = 6, .widths = widths});

  EXPECT_FALSE(window.reDoVisible);
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_EQ(sheet.RowCount(), 12);
  EXPECT_EQ(sheet.ColCount(), 3);
  EXPECT_EQ(sheet.FrozenRows(), 6);
  EXPECT_TRUE(sheet.IsEmpty(3, 3));
  EXPECT_FALSE(sheet.Style(3, 3).font.bold);
  EXPECT_EQ(sheet.Style(3, 3).font.name, "Times New Roman");
  EXPECT_EQ(sheet.Style(3, 3).font.size, 10.0f);
  EXPECT_FALSE(sheet.GridLines());
  EXPECT_FALSE(sheet.ColHeadersVisible());
  EXPECT_FALSE(sheet.RowHeadersVisible());
  EXPECT_EQ(sheet.RowHeight(2), sheet.RowHeight(1));  // one line of the report font
  EXPECT_DOUBLE_EQ(sheet.ColWidth(1), 7);
  EXPECT_DOUBLE_EQ(sheet.ColWidth(2), 1);
  EXPECT_DOUBLE_EQ(sheet.ColWidth(3), 17);

  BeginReportSheet(sheet, window, {.rows = 5, .cols = 2, .showReDo = true});
  EXPECT_TRUE(window.reDoVisible);
  EXPECT_EQ(sheet.FrozenRows(), 0);
}

TEST(ReportSheet, DataBlockShowsTheColumnsDecimalsOfFullPrecisionValues) {
  Sheet sheet(4, 10);
  FormatDataBlock(sheet, 1, 1, 7, 10, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 2, 2, 7, 10, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 3, 3, 7, 10, DataFormat::Number(2, false));
  FormatDataBlock(sheet, 4, 4, 7, 10, DataFormat::Currency(0, true));
  sheet.SetNumber(2, 7, 12345.678);
  sheet.SetNumber(3, 7, 1234.5678);
  sheet.SetNumber(4, 7, 45000.3);
  WriteMapKey(sheet, 1, 7, 12345);
  EXPECT_EQ(sheet.DisplayText(2, 7), "12,346");
  EXPECT_EQ(sheet.DisplayText(3, 7), "1234.57");
  EXPECT_EQ(sheet.DisplayText(4, 7), "$45,000");
  EXPECT_DOUBLE_EQ(*sheet.Number(4, 7), 45000.3);
  EXPECT_DOUBLE_EQ(*sheet.Number(2, 7), 12345.678);
  EXPECT_EQ(sheet.Value(1, 7).type, ValueType::Text);
  EXPECT_EQ(sheet.Style(1, 7).hAlign, HAlign::Right);
  EXPECT_EQ(sheet.Style(3, 8).hAlign, HAlign::Right);
  // Rows above the block keep the sheet's kind.
  EXPECT_EQ(sheet.Format(2, 5).kind, CellKind::Text);
}

TEST(ReportSheet, MapKeysInTheirShortestDecimalForm) {
  Sheet sheet(1, 3);
  const std::pair<int32_t, const char*> cases[] = {{12300, "123"}, {12350, "123.5"}, {12345, "123.45"}, {5, "0.05"}};
  for (const auto& [key, text] : cases) {
    WriteMapKey(sheet, 1, 1, key);
    EXPECT_EQ(sheet.DisplayText(1, 1), text);
  }
}

TEST(ReportSheet, TitleBoldHeadingPlain) {
  Sheet sheet(4, 5);
  WriteTitle(sheet, 4, 1, "STORES IN OPERATION");
  WriteHeading(sheet, 4, 5, "Volume");
  WriteHeading(sheet, 3, 5, "   Name", HAlign::Left);
  EXPECT_TRUE(sheet.Style(4, 1).font.bold);
  EXPECT_EQ(sheet.Style(4, 1).hAlign, HAlign::Left);
  EXPECT_FALSE(sheet.Style(4, 5).font.bold);
  EXPECT_EQ(sheet.Style(4, 5).hAlign, HAlign::Right);
  EXPECT_EQ(sheet.Style(3, 5).hAlign, HAlign::Left);
}

// A title never widens a data column: centred where it fits, else running on from the first
// column, over a spare empty column when the report's columns are too narrow for it.
TEST(ReportSheet, ASpanTitleWidensNoDataColumn) {
  struct Case {
    int cols;
    int titleChars;
    int col;  // where the title stands
    HAlign align;
    int colCount;
  };
  const Case cases[] = {
      {3, 12, 2, HAlign::Center, 3},  // fits centred over the middle column
      {4, 35, 1, HAlign::Left, 4},    // too wide to centre, fits from column 1
      {2, 156, 1, HAlign::Left, 3},   // wider than every column: one spare column
      {1, 40, 1, HAlign::Left, 2},    // one column alone
      {4, 8, 2, HAlign::Center, 4},   // the middle of an even count is the left one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cols * 1000 + c.titleChars);
    Sheet sheet(c.cols, 3);
    sheet.SetOverflow(true);
    sheet.SetColsGrow(true);
    for (int k = 1; k <= c.cols; ++k) {
      sheet.SetColWidth(k, 10);
      sheet.SetText(k, 3, "1,234.50");
    }
    const std::string title(static_cast<size_t>(c.titleChars), 'W');
    WriteSpanTitle(sheet, 1, c.cols, 1, title);
    EXPECT_EQ(sheet.ColCount(), c.colCount);
    EXPECT_EQ(sheet.DisplayText(c.col, 1), title);
    EXPECT_TRUE(sheet.Style(c.col, 1).font.bold);
    EXPECT_EQ(sheet.Style(c.col, 1).hAlign, c.align);
    for (int k = 1; k <= c.cols; ++k) {
      if (k != c.col) {
        EXPECT_EQ(sheet.DisplayText(k, 1), "") << k;
      }
      EXPECT_EQ(sheet.ColWidth(k), 10) << k;
    }
    double shown = 0;
    for (int k = 1; k <= sheet.ColCount(); ++k) shown += sheet.ColWidth(k);
    EXPECT_GE(shown, sheet.TextColWidth(c.col, 1));
  }
}

TEST(ReportSheet, ColumnsWidenOnlyForTextsThatWouldShowCut) {
  Sheet sheet(3, 3);
  for (int c = 1; c <= 3; ++c) sheet.SetColWidth(c, 10);
  sheet.SetText(1, 1, "short");
  sheet.SetText(2, 2, "a heading much wider than ten");
  sheet.SetText(3, 3, "a heading much wider than ten");  // outside the rows fitted
  FitColumnsToTexts(sheet, 1, 3, 1, 2);
  EXPECT_EQ(sheet.ColWidth(1), 10);
  const double need =
      sheet.Measure().TextWidth("a heading much wider than ten", sheet.Style(2, 2).font) / sheet.CharUnitTwips();
  EXPECT_DOUBLE_EQ(sheet.ColWidth(2), need + 0.5);
  EXPECT_EQ(sheet.ColWidth(3), 10);
}

TEST(ReportSheet, FacilityAndVocabularyLines) {
  EXPECT_EQ(FacilityLine(1250), "Facility Map Key = 12.5");
  EXPECT_EQ(FacilityLine(10100), "Facility Map Key = 101");
  EXPECT_EQ(VocabularyLine("Draw", 85.0f), "Draw = 85");
  // The session's words keep a trailing blank for captions; the line drops it.
  EXPECT_EQ(VocabularyLine("Draw ", 85.0f), "Draw = 85");
  EXPECT_EQ(VocabularyLine("% Expl", 12.5), "% Expl = 12.5");
}

TEST(ReportDateText, ShortMonthNamesAMonthOrShowsAPlaceholder) {
  RunFlags run;  // MonthNames not filled yet: the fixed names stand in
  const std::pair<int, const char*> cases[] = {{1, "Jan"}, {3, "Mar"},  {12, "Dec"},
                                               {0, "---"}, {13, "---"}, {-1, "---"}};
  for (const auto& [month, name] : cases) EXPECT_EQ(ShortMonth(run, month), name) << month;
  run.MonthNames.shortName[3] = "Mär";
  EXPECT_EQ(ShortMonth(run, 3), "Mär");
}

TEST(ReportDateText, FieldDateInBalanceMarketDateInTactics) {
  Session s = MakeHandMarket();
  s.model.Header.FieldMonth = 0;
  s.model.Header.FieldYear = 2007;
  s.run.MarketDate = {3, 2008};
  EXPECT_EQ(ReportDateText(s), "Jan  2007");
  s.run.ModelKind = "Tactics";
  EXPECT_EQ(ReportDateText(s), "Mar  2008");
  // A market month not yet chosen shows a placeholder of a name's width.
  s.run.MarketDate = {0, 2008};
  EXPECT_EQ(ReportDateText(s), "---  2008");
}

}  // namespace
}  // namespace tavri
