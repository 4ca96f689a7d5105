#include "base/sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "base/sheet_tabfile.h"
#include "support/case_names.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

// ---- Values and display texts

struct DisplayCase {
  const char* name;
  CellFormat format;
  std::variant<double, std::string> written;
  const char* shown;
};
TAVRI_CASE_PRINTS_ITS_NAME(DisplayCase)

class DisplayTextTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTextTest, ShowsWhatTheKindSays) {
  const DisplayCase& tc = GetParam();
  Sheet sheet(3, 3);
  sheet.SetFormat(Block::Cols(2, 2), tc.format);
  if (std::holds_alternative<double>(tc.written)) {
    sheet.SetNumber(2, 2, std::get<double>(tc.written));
  } else {
    sheet.SetText(2, 2, std::get<std::string>(tc.written));
  }
  EXPECT_EQ(sheet.DisplayText(2, 2), tc.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DisplayTextTest,
    ::testing::Values(DisplayCase{"NumberDecimals", CellFormat::Number(2), 1234.5, "1234.50"},
                      DisplayCase{"NumberSeparator", CellFormat::Number(2, true), 1234.5, "1,234.50"},
                      DisplayCase{"NumberBigSeparator", CellFormat::Number(0, true), 999999999.0, "999,999,999"},
                      DisplayCase{"NumberNegativeSeparator", CellFormat::Number(1, true), -1234567.25, "-1,234,567.3"},
                      DisplayCase{"HalfAwayAsWritten", CellFormat::Number(2), 2.675, "2.68"},
                      DisplayCase{"HalfAwayNegative", CellFormat::Number(2), -2.675, "-2.68"},
                      DisplayCase{"HalfAwayWhole", CellFormat::Number(0), 0.5, "1"},
                      DisplayCase{"NegativeRoundingToZero", CellFormat::Number(2), -0.001, "0.00"},
                      DisplayCase{"SmallBelowPoint", CellFormat::Number(3), 0.0456, "0.046"},
                      DisplayCase{"ManyDigits", CellFormat::Number(2, true), 99999999999.99, "99,999,999,999.99"},
                      DisplayCase{"NumberTextWithSeparators", CellFormat::Number(2), std::string("1,234.5"), "1234.50"},
                      DisplayCase{"NumberTextMapKey", CellFormat::Number(2), std::string("123.45"), "123.45"},
                      DisplayCase{"NumberTextNotANumber", CellFormat::Number(2), std::string("n/a"), "n/a"},
                      DisplayCase{"NumberTextBadGrouping", CellFormat::Number(2), std::string("12,34"), "12,34"},
                      DisplayCase{"CurrencyFourDecimalsShownWithTwo", CellFormat::Currency(2), 1.23456, "1.23"},
                      DisplayCase{"CurrencyTract", CellFormat::Currency(2), 530330001.23, "530330001.23"},
                      DisplayCase{"DollarsWhole", CellFormat::Dollars(0, true), 45000.4, "$45,000"},
                      DisplayCase{"DollarsCents", CellFormat::Dollars(2, true), 1234567.005, "$1,234,567.01"},
                      DisplayCase{"DollarsNoSeparator", CellFormat::Dollars(2), 1234.5, "$1234.50"},
                      DisplayCase{"DollarsNegative", CellFormat::Dollars(0, true), -45000.5, "-$45,001"},
                      DisplayCase{"DollarsZero", CellFormat::Dollars(2, true), 0.0, "$0.00"},
                      DisplayCase{"DollarsBelowOne", CellFormat::Dollars(2, true), 0.125, "$0.13"},
                      DisplayCase{"DollarsTextReadAsNumber", CellFormat::Dollars(0, true), std::string("1,250"),
                                  "$1,250"},
                      DisplayCase{"CheckBoxTicked", CellFormat::CheckBox(), -1.0, "1"},
                      DisplayCase{"CheckBoxClear", CellFormat::CheckBox(), std::string("0"), "0"},
                      DisplayCase{"TextCellNumber", CellFormat::Text(), 1.5, "1.5"},
                      DisplayCase{"TextCellLargeNumber", CellFormat::Text(), 12345678.0, "12345678"},
                      DisplayCase{"TextCellKeepsBlanks", CellFormat::Text(8), std::string("ab  "), "ab  "},
                      DisplayCase{"TextCellNumberText", CellFormat::Text(), std::string("007"), "007"},
                      DisplayCase{"StaticText", CellFormat::Static(), std::string("label"), "label"}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

TEST(SheetValues, NumbersAreStoredUnrounded) {
  Sheet sheet(2, 2);
  sheet.SetFormat(Block::Cols(1, 1), CellFormat::Number(2));
  sheet.SetNumber(1, 1, 1.23456789);
  EXPECT_EQ(sheet.Value(1, 1).number, 1.23456789);
  EXPECT_EQ(sheet.DisplayText(1, 1), "1.23");
}

TEST(SheetValues, TextThatReadsAsNumberIsNumberOnlyInNumberCells) {
  Sheet sheet(2, 1);
  sheet.SetFormat(Block::Cols(1, 1), CellFormat::Number(0, true));
  sheet.SetText(1, 1, " 1,250 ");
  sheet.SetText(2, 1, "1,250");
  EXPECT_EQ(sheet.Value(1, 1).type, ValueType::Number);
  EXPECT_EQ(sheet.Value(1, 1).number, 1250);
  EXPECT_EQ(sheet.Value(2, 1).type, ValueType::Text);
  EXPECT_EQ(sheet.Number(2, 1), 1250);  // still readable as a number
}

TEST(SheetValues, EmptyTextEmptiesTheCell) {
  Sheet sheet(1, 1);
  sheet.SetText(1, 1, "x");
  sheet.SetText(1, 1, "");
  EXPECT_TRUE(sheet.IsEmpty(1, 1));
  EXPECT_EQ(sheet.DisplayText(1, 1), "");
}

TEST(SheetValues, KindsOfAColumnHoldForRowsAddedLater) {
  Sheet sheet(2, 1);
  sheet.SetFormat(Block::Cols(2, 2), CellFormat::Number(1));
  sheet.InsertRows(2, 3);
  sheet.SetText(2, 4, "2.25");
  EXPECT_EQ(sheet.Value(2, 4).type, ValueType::Number);
  EXPECT_EQ(sheet.DisplayText(2, 4), "2.3");
}

TEST(SheetValues, WritesOutsideAreIgnoredAndReadsThereAreEmpty) {
  Sheet sheet(2, 2);
  EXPECT_DEBUG_DEATH(sheet.SetText(3, 1, "x"), "outside");
  EXPECT_DEBUG_DEATH(sheet.SetNumber(1, 3, 1), "outside");
  EXPECT_DEBUG_DEATH(sheet.SetText(-1, 1, "x"), "outside");
  EXPECT_EQ(sheet.ColCount(), 2);
  EXPECT_EQ(sheet.RowCount(), 2);
  EXPECT_TRUE(sheet.IsEmpty(3, 1));
  EXPECT_EQ(sheet.DisplayText(1, 99), "");
  EXPECT_EQ(sheet.Number(-5, -5), std::nullopt);
}

TEST(SheetValues, TextsSurviveManyRewrites) {
  // Every rewrite leaves a dead text in the pool; the pool is swept and the live ones stay right.
  Sheet sheet(2, 2);
  sheet.SetText(2, 2, "kept");
  for (int i = 0; i < 20000; ++i) sheet.SetText(1, 1, "value " + std::to_string(i));
  EXPECT_EQ(sheet.DisplayText(1, 1), "value 19999");
  EXPECT_EQ(sheet.DisplayText(2, 2), "kept");
}

TEST(SheetValues, CopyingACellsOwnTextIntoAnother) {
  Sheet sheet(2, 1);
  sheet.SetText(1, 1, "same");
  sheet.SetText(2, 1, sheet.Value(1, 1).text);
  EXPECT_EQ(sheet.DisplayText(2, 1), "same");
}

// ---- Headings

TEST(SheetHeadings, AutomaticLettersAndNumbersUntilTextsAreWritten) {
  Sheet sheet(30, 80);
  EXPECT_EQ(sheet.DisplayText(3, 0), "C");
  EXPECT_EQ(sheet.DisplayText(28, 0), "AB");
  EXPECT_EQ(sheet.DisplayText(0, 75), "75");
  sheet.SetText(3, 0, "key");
  sheet.SetText(0, 75, "FG75");
  EXPECT_EQ(sheet.DisplayText(3, 0), "key");
  EXPECT_EQ(sheet.DisplayText(0, 75), "FG75");
  sheet.SetAutoHeadings(false, false);
  EXPECT_EQ(sheet.DisplayText(4, 0), "");
  EXPECT_EQ(sheet.DisplayText(0, 2), "");
}

TEST(SheetHeadings, ColumnLetters) {
  const std::pair<int, const char*> cases[] = {{1, "A"},    {26, "Z"},    {27, "AA"},    {52, "AZ"},
                                               {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
  for (const auto& [col, letters] : cases) EXPECT_EQ(ColumnLetters(col), letters) << col;
}

// ---- Geometry

TEST(SheetGeometry, CountsKeepCellsInsideAndDropThoseOutside) {
  Sheet sheet(3, 3);
  sheet.SetText(3, 3, "corner");
  sheet.SetText(1, 1, "first");
  ASSERT_TRUE(sheet.SetRowCount(2));
  ASSERT_TRUE(sheet.SetRowCount(3));
  EXPECT_TRUE(sheet.IsEmpty(3, 3));
  EXPECT_EQ(sheet.DisplayText(1, 1), "first");
  ASSERT_TRUE(sheet.SetColCount(10));
  EXPECT_EQ(sheet.DisplayText(1, 1), "first");
}

TEST(SheetGeometry, LimitsAreRefused) {
  Sheet sheet(2, 2);
  EXPECT_FALSE(sheet.SetRowCount(kSheetMaxRows + 1));
  EXPECT_FALSE(sheet.SetColCount(kSheetMaxCols + 1));
  EXPECT_FALSE(sheet.SetRowCount(-1));
  EXPECT_TRUE(sheet.SetRowCount(kSheetMaxRows));
  EXPECT_FALSE(sheet.InsertRows(1));
  EXPECT_TRUE(sheet.SetColCount(kSheetMaxCols));
  EXPECT_FALSE(sheet.InsertCols(1));
  EXPECT_EQ(sheet.RowCount(), kSheetMaxRows);
  EXPECT_EQ(sheet.ColCount(), kSheetMaxCols);
}

TEST(SheetGeometry, InsertAndDeleteRowsMoveCellsAndRowSettings) {
  Sheet sheet(2, 4);
  for (int r = 1; r <= 4; ++r) sheet.SetText(1, r, "r" + std::to_string(r));
  sheet.SetBackColor(Block::Rows(3, 3), Rgb{230, 230, 230});
  sheet.SetRowHidden(4, true);

  ASSERT_TRUE(sheet.InsertRows(2, 2));
  EXPECT_EQ(sheet.RowCount(), 6);
  EXPECT_TRUE(sheet.IsEmpty(1, 2));
  EXPECT_TRUE(sheet.IsEmpty(1, 3));
  EXPECT_EQ(sheet.DisplayText(1, 5), "r3");
  EXPECT_EQ(sheet.Style(2, 5).backColor, (Rgb{230, 230, 230}));
  EXPECT_TRUE(sheet.RowHidden(6));

  ASSERT_TRUE(sheet.DeleteRows(1, 3));
  EXPECT_EQ(sheet.RowCount(), 3);
  EXPECT_EQ(sheet.DisplayText(1, 1), "r2");
  EXPECT_EQ(sheet.DisplayText(1, 2), "r3");
  EXPECT_TRUE(sheet.RowHidden(3));

  ASSERT_TRUE(sheet.InsertRows(4));  // appends
  EXPECT_EQ(sheet.RowCount(), 4);
  EXPECT_FALSE(sheet.InsertRows(6));
  EXPECT_FALSE(sheet.DeleteRows(5));
}

TEST(SheetGeometry, InsertAndDeleteColumnsMoveBandsAndWidths) {
  // The report's "Add blank columns": a narrow blank column between every two columns.
  Sheet sheet(3, 1);
  for (int c = 1; c <= 3; ++c) sheet.SetText(c, 1, std::string(1, static_cast<char>('a' + c - 1)));
  sheet.SetFormat(Block::Cols(3, 3), CellFormat::Number(2));
  sheet.SetColWidth(3, 12);
  for (int c = 3; c >= 2; --c) {
    ASSERT_TRUE(sheet.InsertCols(c));
    sheet.SetColWidth(c, 0.2);
  }
  ASSERT_EQ(sheet.ColCount(), 5);
  EXPECT_EQ(sheet.DisplayText(1, 1), "a");
  EXPECT_TRUE(sheet.IsEmpty(2, 1));
  EXPECT_EQ(sheet.DisplayText(3, 1), "b");
  EXPECT_EQ(sheet.DisplayText(5, 1), "c");
  EXPECT_DOUBLE_EQ(sheet.ColWidth(4), 0.2);
  EXPECT_DOUBLE_EQ(sheet.ColWidth(5), 12);
  EXPECT_EQ(sheet.Format(5, 1).kind, CellKind::Number);

  ASSERT_TRUE(sheet.DeleteCols(2, 2));
  EXPECT_EQ(sheet.ColCount(), 3);
  EXPECT_EQ(sheet.DisplayText(2, 1), "");
  EXPECT_EQ(sheet.DisplayText(3, 1), "c");
}

TEST(SheetGeometry, ClearAllDropsValuesAndFormatsButKeepsFontAndLayout) {
  Sheet sheet(3, 3);
  FontSpec font;
  font.name = "Arial";
  font.size = 10;
  sheet.SetSheetFont(font);
  sheet.SetText(1, 1, "x");
  sheet.SetFormat(Block::Cols(2, 2), CellFormat::Number(2));
  sheet.SetBold(Block::Cell(1, 1), true);
  sheet.SetFormula(Block::Cols(3, 3), "A#");
  sheet.SetColWidth(2, 20);
  sheet.ClearAll();
  EXPECT_TRUE(sheet.IsEmpty(1, 1));
  EXPECT_EQ(sheet.Format(2, 1).kind, CellKind::Text);
  EXPECT_FALSE(sheet.Style(1, 1).font.bold);
  EXPECT_FALSE(sheet.HasFormula(3, 1));
  EXPECT_EQ(sheet.SheetFont(), font);
  EXPECT_DOUBLE_EQ(sheet.ColWidth(2), 20);
  EXPECT_EQ(sheet.RowCount(), 3);
}

TEST(SheetGeometry, UsedRangeCountsValuesAndComputedColumns) {
  Sheet sheet(10, 10);
  EXPECT_EQ(sheet.LastUsedRow(), 0);
  EXPECT_EQ(sheet.LastUsedCol(), 0);
  sheet.SetText(2, 4, "x");
  sheet.SetNumber(3, 2, 1);
  EXPECT_EQ(sheet.LastUsedRow(), 4);
  EXPECT_EQ(sheet.LastUsedCol(), 3);
  sheet.SetFormula(Block::Cols(6, 6), "B#*2");
  EXPECT_EQ(sheet.LastUsedCol(), 6);
  EXPECT_EQ(sheet.LastUsedRow(), 4);
  sheet.SetText(1, 0, "heading");  // headings are not data
  sheet.ClearCell(2, 4);
  EXPECT_EQ(sheet.LastUsedRow(), 2);
}

// What SheetsAlike does not compare: the used range and the clipboard and tab-file texts.
std::string UsedAndTexts(const Sheet& sheet) {
  return "used " + std::to_string(sheet.LastUsedCol()) + " x " + std::to_string(sheet.LastUsedRow()) + "\n" +
         sheet.CopyText(Block::All()) + "\n" + TabFileText(sheet);
}

// Columns sized once and then written give the sheet that cell-by-cell growth gives, at every
// step of a report's life: filled, styled, sorted, rows inserted and deleted, cut short and grown
// again (no value comes back), cleared, copied. The sizes reach every edge: exactly the rows
// written, fewer (the rest grow as before), more than the sheet has, none or a negative count,
// the heading column, columns past the last, an empty range, and columns already longer.
TEST(SheetValues, ColumnsSizedOnceGiveTheSheetThatGrowingGives) {
  struct Sizing {
    int c1, c2, rows;
  };
  const Sizing sizings[] = {{1, 6, 8}, {1, 6, 3},   {2, 4, 500}, {1, 6, 0},  {1, 6, -5},
                            {0, 0, 8}, {-3, 99, 8}, {5, 2, 8},   {1, 6, 12}, {4, 4, kSheetMaxRows}};
  const std::vector<std::function<void(Sheet&)>> steps = {
      [](Sheet& sheet) {
        sheet.SetText(1, 0, "heading");
        sheet.SetText(0, 2, "row two");
        for (int r = 1; r <= 8; ++r) {
          sheet.SetText(1, r, r % 3 == 0 ? "" : "name " + std::to_string(9 - r));
          sheet.SetNumber(3, r, -1234.5 * r);
          if (r % 2 == 0) sheet.SetText(4, r, std::string(static_cast<size_t>(r) * 3, 'w'));
        }
        sheet.SetBackColor(Block::Cell(5, 6), {1, 2, 3});  // a style alone, in a sized cell
        sheet.SetBold(Block::Rows(2, 2), true);
        sheet.SetLocked(Block::Cell(4, 8), true);
      },
      [](Sheet& sheet) {
        sheet.SortRows(1, 8, SortKey{1, true});
      },
      [](Sheet& sheet) {
        sheet.InsertRows(3, 2);
        sheet.DeleteRows(7, 1);
        sheet.SetNumber(3, 3, 0.5);
      },
      [](Sheet& sheet) {
        sheet.SetRowCount(4);
        sheet.SetRowCount(10);
        sheet.SetText(2, 9, "after");
      },
      [](Sheet& sheet) { sheet.ClearValues(Block::Range(1, 1, 6, 2)); },
      [](Sheet& sheet) {
        Sheet copy(1, 1);
        copy.CopyFrom(sheet);
        sheet.CopyFrom(copy);
        sheet.SetText(6, 10, "after the copy");
      },
  };
  for (const Sizing& sizing : sizings) {
    SCOPED_TRACE(::testing::Message() << "SizeColumns(" << sizing.c1 << ", " << sizing.c2 << ", " << sizing.rows
                                      << ")");
    Sheet grown(6, 12), sized(6, 12);
    for (Sheet* sheet : {&grown, &sized}) {
      sheet->SetColsGrow(true);
      sheet->SetFormat(Block::Cols(3, 3), CellFormat::Number(2, true));
      sheet->SetFormula(Block::Cols(6, 6), "C#*2");
      sheet->SetText(2, 7, "written before the sizing");
    }
    sized.SizeColumns(sizing.c1, sizing.c2, sizing.rows);
    for (size_t k = 0; k < steps.size(); ++k) {
      steps[k](grown);
      steps[k](sized);
      EXPECT_TRUE(SheetsAlike(sized, grown)) << "step " << k;
      EXPECT_EQ(UsedAndTexts(sized), UsedAndTexts(grown)) << "step " << k;
    }
  }
}

// ---- Styles

TEST(SheetStyles, LaterSettingsWinOnTheCellsTheyCover) {
  const Rgb grey{230, 230, 230};
  const Rgb pink{255, 210, 210};
  const Rgb yellow{255, 255, 0};
  Sheet sheet(5, 5);
  sheet.SetBackColor(Block::Cols(4, 4), pink);    // a band
  sheet.SetBackColor(Block::Rows(2, 2), grey);    // a row painted after it wins over it
  sheet.SetBackColor(Block::Cell(2, 2), yellow);  // a cell painted after both wins
  sheet.SetBackColor(Block::Cols(2, 2), pink);    // a band painted last wins over row and cell
  sheet.SetBackColor(Block::Cell(5, 3), yellow);

  EXPECT_EQ(sheet.Style(4, 1).backColor, pink);
  EXPECT_EQ(sheet.Style(4, 2).backColor, grey);
  EXPECT_EQ(sheet.Style(1, 2).backColor, grey);
  EXPECT_EQ(sheet.Style(2, 2).backColor, pink);
  EXPECT_EQ(sheet.Style(2, 5).backColor, pink);
  EXPECT_EQ(sheet.Style(3, 2).backColor, grey);
  EXPECT_EQ(sheet.Style(5, 3).backColor, yellow);
  EXPECT_EQ(sheet.Style(1, 1).backColor, kRgbWhite);

  sheet.SetBackColor(Block::All(), kRgbWhite);
  for (int c = 1; c <= 5; ++c) {
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(sheet.Style(c, r).backColor, kRgbWhite) << c << "," << r;
  }
}

TEST(SheetStyles, OtherFieldsOfALayerStay) {
  Sheet sheet(3, 3);
  sheet.SetBold(Block::Rows(1, 1), true);
  sheet.SetForeColor(Block::Rows(1, 1), Rgb{150, 150, 150});
  sheet.SetBackColor(Block::Cols(1, 1), Rgb{1, 2, 3});
  const CellStyle s = sheet.Style(1, 1);
  EXPECT_TRUE(s.font.bold);
  EXPECT_EQ(s.foreColor, (Rgb{150, 150, 150}));
  EXPECT_EQ(s.backColor, (Rgb{1, 2, 3}));
}

TEST(SheetStyles, FontSizesAndWidthsAreHeldToTheirRanges) {
  Sheet sheet(2, 2);
  sheet.SetFontSize(Block::Cell(1, 1), 1000);
  sheet.SetFontSize(Block::Cell(2, 2), 0);
  EXPECT_FLOAT_EQ(sheet.Style(1, 1).font.size, 409);
  EXPECT_FLOAT_EQ(sheet.Style(2, 2).font.size, 1);
  sheet.SetColWidth(1, 300);
  sheet.SetColWidth(2, -4);
  EXPECT_DOUBLE_EQ(sheet.ColWidth(1), 255);
  EXPECT_DOUBLE_EQ(sheet.ColWidth(2), 0);
  sheet.SetColWidth(2, 0.2);
  EXPECT_DOUBLE_EQ(sheet.ColWidth(2), 0.2);
}

TEST(SheetStyles, FontsKeepTheGivenNames) {
  Sheet sheet(2, 2);
  FontSpec font{"MS Sans Serif", 8.25f, true};
  sheet.SetSheetFont(font);
  sheet.SetFontName(Block::Cols(2, 2), "Times New Roman");
  sheet.SetItalic(Block::Cell(2, 1), true);
  EXPECT_EQ(sheet.Style(1, 1).font, font);
  const FontSpec cell = sheet.Style(2, 1).font;
  EXPECT_EQ(cell.name, "Times New Roman");
  EXPECT_FLOAT_EQ(cell.size, 8.25f);
  EXPECT_TRUE(cell.bold);
  EXPECT_TRUE(cell.italic);
}

TEST(SheetStyles, OutlineMarksOnlyTheEdges) {
  Sheet sheet(3, 25);
  sheet.SetOutline(Block::Range(1, 5, 2, 21), BorderLine::Thin);
  const CellStyle topLeft = sheet.Style(1, 5);
  EXPECT_EQ(topLeft.borderLeft, BorderLine::Thin);
  EXPECT_EQ(topLeft.borderTop, BorderLine::Thin);
  EXPECT_EQ(topLeft.borderRight, BorderLine::None);
  const CellStyle bottomRight = sheet.Style(2, 21);
  EXPECT_EQ(bottomRight.borderRight, BorderLine::Thin);
  EXPECT_EQ(bottomRight.borderBottom, BorderLine::Thin);
  EXPECT_EQ(bottomRight.borderLeft, BorderLine::None);
  const CellStyle inside = sheet.Style(1, 10);
  EXPECT_EQ(inside.borderLeft, BorderLine::Thin);
  EXPECT_EQ(inside.borderTop, BorderLine::None);
  EXPECT_EQ(inside.borderBottom, BorderLine::None);
  EXPECT_EQ(sheet.Style(3, 10).borderLeft, BorderLine::None);
  EXPECT_EQ(sheet.Style(1, 22).borderTop, BorderLine::None);
}

TEST(SheetStyles, LocksByColumnWithCellExceptions) {
  Sheet sheet(12, 3);
  sheet.SetLocked(Block::Cols(10, 10), true);
  sheet.SetLocked(Block::Cell(10, 2), false);
  EXPECT_TRUE(sheet.IsLocked(10, 1));
  EXPECT_FALSE(sheet.IsLocked(10, 2));
  EXPECT_TRUE(sheet.IsLocked(10, 3));
  EXPECT_FALSE(sheet.CanEdit(10, 1));
  EXPECT_TRUE(sheet.CanEdit(10, 2));
  EXPECT_FALSE(sheet.CanEdit(0, 1));  // headings are never edited
}

TEST(SheetStyles, NumberFormatCopiedFromAnotherSheet) {
  Sheet whatIf(7, 2);
  whatIf.SetFormat(Block::Cols(4, 4), CellFormat::Number(2, true, 0, 1000));
  Sheet report(3, 3);
  report.SetFormat(Block::Cols(2, 2), whatIf.Format(4, 1));
  report.SetNumber(2, 1, 1234.5);
  EXPECT_EQ(report.DisplayText(2, 1), "1,234.50");
  EXPECT_EQ(report.Format(2, 3), whatIf.Format(4, 2));
}

// ---- Widths and heights with the fixed-pitch measure: a character unit is one character.

TEST(SheetMeasures, WidestTextPlusN) {
  Sheet sheet(2, 3);
  sheet.SetText(1, 0, "heading!!!");
  sheet.SetText(1, 1, "abc");
  sheet.SetNumber(1, 2, 1234.5);
  sheet.SetFormat(Block::Cell(1, 2), CellFormat::Number(2, true));  // "1,234.50"
  EXPECT_DOUBLE_EQ(sheet.MaxTextColWidth(1), 10);
  EXPECT_DOUBLE_EQ(sheet.MaxTextColWidth(1, false), 8);
  sheet.FitColWidth(1, 2, false);
  EXPECT_DOUBLE_EQ(sheet.ColWidth(1), 10);

  sheet.SetText(2, 1, "one\r\nthree\nfive!");
  sheet.SetFontSize(Block::Cell(2, 2), 16.5f);  // twice the sheet's 8.25 points
  sheet.SetText(2, 2, "abcd");
  EXPECT_DOUBLE_EQ(sheet.MaxTextColWidth(2, false), 8);
}

// A view's measure: fixed-pitch texts, with margins beside cell texts and wider ones beside headings.
class MarginMeasure : public FixedPitchMeasure {
 public:
  double CellMargin(bool heading) const override { return heading ? 3 * kUnit : kUnit; }
  static constexpr double kUnit = 8.25 * 10;  // one character of the sheet's font, in twips
};

TEST(SheetMeasures, FittedWidthsCountTheViewsMarginsOncePerCell) {
  Sheet sheet(2, 3);
  MarginMeasure measure;
  sheet.SetTextMeasure(&measure);
  sheet.SetText(1, 0, "head");        // 4 characters and a heading's 3
  sheet.SetText(1, 1, "abcdef");      // 6 and a cell's 1
  sheet.SetText(1, 2, "ab\nabcde");   // its widest line, 5 and 1
  sheet.SetText(0, 3, "row three!");  // a row heading: 10 and 3
  sheet.SetText(0, 1, "r1");
  struct Case {
    int col;
    bool withHeading;
    double width;
  };
  for (const Case& k : {Case{1, true, 7}, Case{1, false, 7}, Case{0, false, 13}}) {
    EXPECT_DOUBLE_EQ(sheet.MaxTextColWidth(k.col, k.withHeading), k.width) << k.col << k.withHeading;
  }
  sheet.SetText(1, 0, "a longer head");
  EXPECT_DOUBLE_EQ(sheet.MaxTextColWidth(1), 16);
  EXPECT_DOUBLE_EQ(sheet.TextColWidth(1, 0), 16);
  EXPECT_DOUBLE_EQ(sheet.TextColWidth(1, 2), 6);
  EXPECT_DOUBLE_EQ(sheet.TextColWidth(2, 2), 0);  // an empty cell needs nothing
  sheet.FitColWidth(1, 2, false);
  EXPECT_DOUBLE_EQ(sheet.ColWidth(1), 9);
  sheet.SetTextMeasure(nullptr);
}

TEST(SheetMeasures, RowHeightsInTwips) {
  Sheet sheet(2, 3);
  const int line = sheet.RowHeight(1);
  EXPECT_EQ(line, 198);  // 8.25 points x 24
  sheet.SetRowHeight(2, 500);
  EXPECT_EQ(sheet.RowHeight(2), 500);
  sheet.SetRowHeight(2, 0);
  EXPECT_EQ(sheet.RowHeight(2), line);
  sheet.SetText(1, 3, "a\nb\nc");
  EXPECT_EQ(sheet.MaxTextRowHeight(3), 3 * line);
  EXPECT_EQ(sheet.MaxTextRowHeight(1), line);
  EXPECT_EQ(sheet.ColWidthTwips(1), static_cast<int>(std::lround(Sheet::kDefaultColWidth * 82.5)));
}

// Fitting every column and row in one pass gives what fitting each alone gives: fonts of their
// own by cell, row and column, several lines, headings with the view's margins, numbers, empty
// columns and rows, and a text too wide for the widest column.
TEST(SheetMeasures, FittingAllAtOnceEqualsFittingEachAlone) {
  MarginMeasure measure;
  Sheet once(5, 6), each(5, 6);
  for (Sheet* sheet : {&once, &each}) {
    sheet->SetTextMeasure(&measure);
    sheet->SetText(1, 0, "heading");
    sheet->SetText(0, 2, "row two");
    sheet->SetText(1, 1, "abc");
    sheet->SetNumber(2, 1, -1234.5);
    sheet->SetFormat(Block::Cell(2, 1), CellFormat::Number(2, true));
    sheet->SetText(2, 3, "one\nthree\nfive!");
    sheet->SetFontSize(Block::Cell(1, 1), 20);
    sheet->SetBold(Block::Rows(3, 3), true);
    sheet->SetFontSize(Block::Cols(4, 4), 14);
    sheet->SetText(4, 4, "x");
    sheet->SetText(4, 5, "two\nlines");
    sheet->SetText(1, 6, std::string(400, 'w'));
    sheet->SetRowHeight(0, 400);
  }
  once.FitColsAndRows();
  for (int c = 0; c <= 5; ++c) each.FitColWidth(c);
  for (int r = 1; r <= 6; ++r) each.SetRowHeight(r, each.MaxTextRowHeight(r));
  for (int c = 0; c <= 5; ++c) EXPECT_EQ(once.ColWidth(c), each.ColWidth(c)) << "column " << c;
  for (int r = 0; r <= 6; ++r) EXPECT_EQ(once.RowHeight(r), each.RowHeight(r)) << "row " << r;
  EXPECT_EQ(once.RowHeight(0), 400);
  once.SetTextMeasure(nullptr);
  each.SetTextMeasure(nullptr);
}

TEST(SheetMeasures, AnotherMeasureChangesTheCharacterUnit) {
  class Wide : public TextMeasure {
   public:
    double TextWidth(std::string_view line, const FontSpec&) const override { return 100.0 * line.size(); }
    double LineHeight(const FontSpec&) const override { return 300; }
  } wide;
  Sheet sheet(1, 1);
  sheet.SetTextMeasure(&wide);
  sheet.SetColWidth(1, 3);
  EXPECT_EQ(sheet.ColWidthTwips(1), 300);
  EXPECT_EQ(sheet.RowHeight(1), 300);
  sheet.SetTextMeasure(nullptr);
  EXPECT_EQ(sheet.RowHeight(1), 198);
}

// ---- View state kept for the view

TEST(SheetViewState, FrozenPartsAndCurrentCell) {
  Sheet sheet(5, 5);
  sheet.SetFrozen(2, 1);
  EXPECT_EQ(sheet.FrozenRows(), 2);
  EXPECT_EQ(sheet.FrozenCols(), 1);
  sheet.SetCurrentCell(4, 3);
  EXPECT_EQ(sheet.CurrentCol(), 4);
  EXPECT_EQ(sheet.CurrentRow(), 3);
  EXPECT_EQ(sheet.ActiveCol(), 1);  // addressing a cell does not move the active cell
  ASSERT_TRUE(sheet.MakeCurrentActive());
  EXPECT_EQ(sheet.ActiveCol(), 4);
  EXPECT_EQ(sheet.ActiveRow(), 3);
}

TEST(SheetViewState, SelectionsKeepOrderAndOverlaps) {
  Sheet sheet(5, 5);
  sheet.AddSelection(Block::Range(1, 1, 2, 2));
  sheet.AddSelection(Block::Range(2, 2, 3, 3));
  sheet.AddSelection(Block::Cols(4, 4));
  ASSERT_EQ(sheet.Selections().size(), 3u);
  EXPECT_EQ(sheet.Selections()[1], Block::Range(2, 2, 3, 3));
  EXPECT_EQ(*sheet.SelectedBlock(), (Block{4, -1, 4, -1}));
  sheet.ClearSelection();
  EXPECT_FALSE(sheet.SelectedBlock());
}

TEST(SheetViewState, ActiveCellFollowsShrinkingCounts) {
  Sheet sheet(5, 5);
  ASSERT_TRUE(sheet.SetActiveCell(5, 5));
  sheet.DeleteRows(4, 2);
  sheet.SetColCount(2);
  EXPECT_EQ(sheet.ActiveRow(), 3);
  EXPECT_EQ(sheet.ActiveCol(), 2);
}

TEST(SheetPrintSettings, KeptWithTheSheet) {
  Sheet sheet(2, 2);
  PrintSettings& p = sheet.Print();
  EXPECT_EQ(PrintSettings::Effective(p.marginLeft), 720);
  p.marginLeft = 310;
  HeaderFooterLine line;
  line.left = {HeaderFooterRun::Text("/projects/market.bal     "), HeaderFooterRun::Date()};
  line.right = {HeaderFooterRun::PageNumber()};
  p.footer.lines.push_back(line);
  EXPECT_EQ(sheet.Print().marginLeft, 310);
  EXPECT_EQ(sheet.Print().footer.lines[0].left[0].text, "/projects/market.bal     ");
  EXPECT_FALSE(sheet.Print().footer.empty());
  EXPECT_TRUE(sheet.Print().header.empty());
}

// A picture cell keeps its text unseen and its picture through the row moves; a format makes it
// an ordinary cell again and ClearAll forgets the pictures.
TEST(SheetPictures, APictureCellKeepsItsTextAndFollowsItsRow) {
  Sheet sheet(1, 4);
  sheet.SetFormat(Block::Cols(1, 1), CellFormat::Text(154));
  for (int r = 1; r <= 4; ++r) sheet.SetText(1, r, "line " + std::to_string(r));
  sheet.SetPicture(Block::Cell(1, 2), SheetPicture{"PIC", 40, 30});

  ASSERT_NE(sheet.Picture(1, 2), nullptr);
  EXPECT_EQ(*sheet.Picture(1, 2), (SheetPicture{"PIC", 40, 30}));
  EXPECT_EQ(sheet.Format(1, 2).kind, CellKind::Picture);
  EXPECT_EQ(sheet.Value(1, 2).text, "line 2");
  EXPECT_EQ(sheet.DisplayText(1, 2), "");
  EXPECT_FALSE(sheet.CanEdit(1, 2));
  EXPECT_EQ(sheet.Picture(1, 1), nullptr);
  EXPECT_EQ(sheet.Format(1, 1).kind, CellKind::Text);

  // A paste passes over the picture cell.
  sheet.SetActiveCell(1, 1);
  sheet.PasteText("a\r\nb\r\nc\r\n");
  EXPECT_EQ(sheet.Value(1, 2).text, "line 2");
  EXPECT_EQ(sheet.DisplayText(1, 3), "c");

  sheet.InsertRows(1);
  EXPECT_EQ(sheet.Picture(1, 2), nullptr);
  ASSERT_NE(sheet.Picture(1, 3), nullptr);
  EXPECT_EQ(sheet.Picture(1, 3)->bytes, "PIC");
  sheet.DeleteRows(1, 2);
  ASSERT_NE(sheet.Picture(1, 1), nullptr);

  sheet.SetPicture(Block::Cell(1, 2), SheetPicture{"TWO", 1, 1});
  EXPECT_EQ(sheet.Picture(1, 1)->bytes, "PIC");
  EXPECT_EQ(sheet.Picture(1, 2)->bytes, "TWO");

  sheet.SetFormat(Block::Cell(1, 1), CellFormat::Text());
  EXPECT_EQ(sheet.Picture(1, 1), nullptr);
  EXPECT_EQ(sheet.DisplayText(1, 1), "line 2");

  sheet.ClearAll();
  EXPECT_EQ(sheet.Picture(1, 2), nullptr);
}

TEST(SheetPictures, FitPictureStretchesKeepingProportionsAndCentres) {
  struct Case {
    SheetPicture picture;
    PictureRect want;
  } cases[] = {
      {{"", 200, 100}, {0, 25, 100, 75}},  // wide: full width
      {{"", 100, 200}, {25, 0, 75, 100}},  // tall: full height
      {{"", 10, 10}, {0, 0, 100, 100}},    // small pictures grow
      {{"", 0, 10}, {0, 0, 0, 0}},         // no size: nothing
  };
  for (const Case& c : cases) {
    const PictureRect got = FitPicture(c.picture, 0, 0, 100, 100);
    EXPECT_DOUBLE_EQ(got.x1, c.want.x1);
    EXPECT_DOUBLE_EQ(got.y1, c.want.y1);
    EXPECT_DOUBLE_EQ(got.x2, c.want.x2);
    EXPECT_DOUBLE_EQ(got.y2, c.want.y2);
  }
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

// With growing columns (the core's measure: a character is one unit, no margin), a figure widens
// its own column; a text that runs on widens the last empty cell it runs into (the one before a
// filled neighbour, or the sheet's last); the widths set stay as they were.
TEST(SheetGrowingColumns, NoTextShowsCut) {
  Sheet sheet(5, 4);
  for (int c = 1; c <= 5; ++c) sheet.SetColWidth(c, 4);
  sheet.SetColsGrow(true);
  sheet.SetOverflow(true);
  sheet.SetFormat(Block::Cell(2, 1), CellFormat::Number(6));
  sheet.SetNumber(2, 1, -89.788391);                 // "-89.788391": 10 characters
  sheet.SetText(1, 2, "A TITLE OF 25 CHARACTERS!");  // runs on over columns 2 to 5: room enough
  sheet.SetText(1, 3, "LEFT OF A FILLED ONE");       // 20, stopped by column 3
  sheet.SetText(3, 3, "x");
  sheet.SetText(5, 4, "RIGHT ALIGNED");  // 13, runs left over the empty row
  sheet.SetHAlign(Block::Cell(5, 4), HAlign::Right);
  const auto widths = [&sheet] {
    std::vector<double> w;
    for (int c = 1; c <= 5; ++c) w.push_back(sheet.ColWidth(c));
    return w;
  };
  // Column 2: 10 for the figure, then 6 more so that row 3's text has 4 + 16 = 20.
  EXPECT_EQ(widths(), (std::vector<double>{4, 16, 4, 4, 4}));
  for (int c = 1; c <= 5; ++c) EXPECT_DOUBLE_EQ(sheet.ColWidthAsSet(c), 4) << c;
  EXPECT_EQ(sheet.ColWidthTwips(2), std::lround(16 * sheet.CharUnitTwips()));

  // Where texts do not run on, each widens its own column; a hidden column stays as set.
  sheet.SetOverflow(false);
  EXPECT_EQ(widths(), (std::vector<double>{25, 10, 4, 4, 13}));
  sheet.SetColHidden(1, true);
  EXPECT_DOUBLE_EQ(sheet.ColWidth(1), 4);
  // A run-on text reaching the sheet's last column widens that one.
  sheet.SetColHidden(1, false);
  sheet.SetOverflow(true);
  sheet.SetText(4, 1, "TEN CHARS!");
  sheet.SetText(5, 4, "");
  EXPECT_DOUBLE_EQ(sheet.ColWidth(5), 6);  // 4 + 6 = 10
  // Cleared, the sheet shows its widths as set again; off, nothing grows.
  sheet.ClearAll();
  EXPECT_EQ(widths(), (std::vector<double>{4, 4, 4, 4, 4}));
  sheet.SetColsGrow(false);
  sheet.SetNumber(2, 2, 123456789);
  EXPECT_DOUBLE_EQ(sheet.ColWidth(2), 4);
}

// Widths read between edits are the widths a copy of the sheet measured afresh shows, whatever
// was written since the last read: the widest text overwritten by a shorter one, thousands of
// single writes, a style or a hidden row that changes what a cell needs.
TEST(SheetGrowingColumns, WidthsBetweenEditsAreThoseOfAFreshMeasure) {
  const std::vector<std::pair<const char*, std::function<void(Sheet&)>>> steps = {
      {"the widest figure made short", [](Sheet& s) { s.SetNumber(2, 3, 7); }},
      {"a wider figure", [](Sheet& s) { s.SetNumber(2, 40, 123456789.5); }},
      {"thousands of single writes",
       [](Sheet& s) {
         for (int r = 1; r <= 200; ++r) {
           for (int c = 1; c <= 100; ++c) s.SetNumber(c, r, r * 7.25 + c);
         }
       }},
      {"the widest cleared", [](Sheet& s) { s.ClearCell(2, 40); }},
      {"a wider text in a column band of bold",
       [](Sheet& s) {
         s.SetBold(Block::Cols(3, 3), true);
         s.SetText(3, 9, "a text wider than the figures");
       }},
      {"its row hidden", [](Sheet& s) { s.SetRowHidden(9, true); }},
      {"a running text beside empty cells",
       [](Sheet& s) {
         s.ClearValues(Block::Range(5, 250, 9, 250));
         s.SetText(4, 250, "a long title that runs on to the right");
       }},
  };
  Sheet sheet(100, 300);
  sheet.SetColsGrow(true);
  sheet.SetOverflow(true);
  for (int c = 1; c <= 100; ++c) sheet.SetColWidth(c, 0);
  sheet.SetFormat(Block::Cols(1, 100), CellFormat::Number(2, true));
  sheet.SetNumber(2, 3, 98765.4321);
  sheet.SetNumber(2, 5, 12.5);
  for (const auto& [name, step] : steps) {
    (void)sheet.ColWidth(1);  // measured before the step
    step(sheet);
    Sheet fresh;
    fresh.CopyFrom(sheet);
    for (int c = 1; c <= sheet.ColCount(); ++c) {
      ASSERT_DOUBLE_EQ(sheet.ColWidth(c), fresh.ColWidth(c)) << name << ", column " << c;
    }
  }
  EXPECT_DOUBLE_EQ(sheet.ColWidth(2), sheet.TextColWidth(2, 200));  // "1,452.00" is now the widest
}

// A measure whose digits differ in width, and which counts what it measures.
class UnevenDigits : public TextMeasure {
 public:
  double TextWidth(std::string_view line, const FontSpec&) const override {
    ++calls;
    double w = 0;
    for (char ch : line) w += ch == '1' ? 60 : 100;
    return w;
  }
  double LineHeight(const FontSpec&) const override { return 240; }
  mutable int calls = 0;
};

// Where digits measure alike a column of figures is measured by their shapes; where they do not,
// every text is measured and the widest figure still decides.
TEST(SheetGrowingColumns, FiguresMeasureByShapeOnlyWhereDigitsAreAlike) {
  FixedPitchMeasure even;
  UnevenDigits uneven;
  for (const TextMeasure* measure :
       {static_cast<const TextMeasure*>(&even), static_cast<const TextMeasure*>(&uneven)}) {
    Sheet sheet(1, 5000);
    sheet.SetTextMeasure(measure);
    sheet.SetColsGrow(true);
    sheet.SetColWidth(1, 0);
    for (int r = 1; r <= 5000; ++r) sheet.SetNumber(1, r, r == 4000 ? 1111 : 2000 + r);  // "1111" narrowest
    sheet.SetNumber(1, 4999, 9000);
    uneven.calls = 0;
    EXPECT_DOUBLE_EQ(sheet.ColWidth(1), sheet.TextColWidth(1, 4999)) << (measure == &even ? "even" : "uneven");
  }
  EXPECT_GT(uneven.calls, 4000);  // every distinct figure measured
  Sheet counted(1, 5000);
  struct Counting : FixedPitchMeasure {
    double TextWidth(std::string_view line, const FontSpec& font) const override {
      ++calls;
      return FixedPitchMeasure::TextWidth(line, font);
    }
    mutable int calls = 0;
  } counting;
  counted.SetTextMeasure(&counting);
  counted.SetColsGrow(true);
  for (int r = 1; r <= 5000; ++r) counted.SetNumber(1, r, r * 3.5);
  (void)counted.ColWidth(1);
  EXPECT_LT(counting.calls, 2000);  // a few shapes and the check of the font, not 10,000 measures
}

// A column of figures is written out only where a figure could take a shape not met before; the
// width is still the widest figure's, also where a figure lies at a rounding edge (9.995 to two
// places is "10.00"), a minus shows or rounds away, or a figure is too large or no number at all.
TEST(SheetGrowingColumns, FiguresAtTheRoundingEdgesGiveTheWidthOfTheWidestText) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  const std::vector<double> figures = {
      9.994999,  9.995,   9.9950001, 999.5, 999.4999999,      99999.9949, 99999.995,  -0.004,     -0.005,
      -0.00499,  -0.0,    0,         1e13,  99999999999999.0, 1e15,       -1e15,      kNaN,       -kInf,
      123456.78, -9876.5, 0.5,       -0.5,  -99.995,          1234567,    -1234567.5, 99999999.5, 7};
  const CellFormat formats[] = {CellFormat::Number(0, true), CellFormat::Number(2), CellFormat::Currency(2, true),
                                CellFormat::Number(4, true)};
  FixedPitchMeasure measure;
  for (const CellFormat& format : formats) {
    // Each figure alone, then among the others in both orders.
    for (size_t alone = 0; alone <= figures.size(); ++alone) {
      for (const bool reversed : {false, true}) {
        std::vector<double> column = figures;
        if (alone < figures.size()) column = {1, figures[alone], 2};
        if (reversed) std::reverse(column.begin(), column.end());
        Sheet sheet(1, static_cast<int>(column.size()));
        sheet.SetTextMeasure(&measure);
        sheet.SetColsGrow(true);
        sheet.SetColWidth(1, 0);
        sheet.SetFormat(Block::Cols(1, 1), format);
        double widest = 0;
        for (size_t r = 0; r < column.size(); ++r) sheet.SetNumber(1, static_cast<int>(r) + 1, column[r]);
        for (int r = 1; r <= sheet.RowCount(); ++r) widest = std::max(widest, sheet.TextColWidth(1, r));
        EXPECT_DOUBLE_EQ(sheet.ColWidth(1), widest)
            << format.decimals << " places, " << (alone < figures.size() ? sheet.DisplayText(1, 2) : "all")
            << (reversed ? ", reversed" : "");
      }
    }
  }
}

}  // namespace
}  // namespace tavri
