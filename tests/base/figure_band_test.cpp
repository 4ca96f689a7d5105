// Figure bands: a sheet's cells worked out when read, against the same figures written in cells.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/figure_band.h"
#include "base/sheet.h"
#include "base/sheet_tabfile.h"
#include "support/sheet_dump.h"
#include "told_observer.h"

namespace tavri {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Digits of unequal widths: a figure's width is no longer told by its shape.
struct UnlikeDigits : FixedPitchMeasure {
  // Starts from the base width, then adds 30 for each 7 and takes off 20 for each 1. So 77 comes
  // out 100 wider than 11, though both have two digits.
  double TextWidth(std::string_view line, const FontSpec& font) const override {
    double w = FixedPitchMeasure::TextWidth(line, font);
    for (char ch : line) w += ch == '7' ? 30 : ch == '1' ? -20 : 0;
    return w;
  }
};

// The banded columns of the test table: 2, 3 and 5; column 4 is a closed facility's "----".
const std::vector<int> kBandCols = {2, 3, 5};
// Row 1 holds the title and row 2 the headings, so the figures begin in row 3.
constexpr int kFirst = 3;

// A report-like sheet: growing columns, a title running on, headings, the figures' format as a
// column band, a text column, and the figures of kBandCols in rows kFirst.. as a band or as cells.
void WriteTable(Sheet& sheet, const CellFormat& format, const std::vector<double>& figures, bool banded) {
  // The figures come column after column, not row by row. Nine of them make three rows, and column
  // 3, the second banded one, takes those at offsets 3 to 5.
  const int rows = static_cast<int>(figures.size()) / 3;
  // Emptying the sheet and cutting both counts to 0 lets the table be written again over an
  // earlier one, as the rewrite test does, from the same start as on a new sheet.
  sheet.ClearAll();
  sheet.SetRowCount(0);
  sheet.SetColCount(0);
  sheet.SetRowCount(kFirst + rows + 1);
  sheet.SetColCount(6);
  sheet.SetColsGrow(true);
  sheet.SetOverflow(true);
  for (int c = 1; c <= 6; ++c) sheet.SetColWidth(c, 2);
  sheet.SetFormat(Block::Cols(2, 5), format);
  sheet.SetText(1, 1, "A TITLE THAT RUNS ON OVER THE FIGURES");
  for (int c = 2; c <= 5; ++c) sheet.SetText(c, 2, "Col");
  // Comes after the format for columns 2 to 5, so that the dashes keep a format of their own in
  // the figure rows.
  sheet.SetFormat(Block::Range(4, kFirst, 4, kFirst + rows - 1), CellFormat::Static());
  for (int i = 0; i < rows; ++i) {
    sheet.SetText(1, kFirst + i, "row " + std::to_string(i));
    sheet.SetText(4, kFirst + i, "----");
  }
  // With three rows of figures this is row 7, one blank row below the last figure, so the used
  // range reaches beyond the band on both axes.
  sheet.SetText(6, kFirst + rows + 1, "end");
  if (banded) {
    // The band goes in last: formatting one of its columns or writing into it afterwards would
    // turn it into cells, and the callers expect to find a band.
    sheet.SetFigureBand(std::make_shared<StoredFigureBand>(kFirst, rows, kBandCols, figures));
    return;
  }
  for (size_t k = 0; k < kBandCols.size(); ++k) {
    for (int i = 0; i < rows; ++i)
      sheet.SetNumber(kBandCols[k], kFirst + i, figures[k * static_cast<size_t>(rows) + static_cast<size_t>(i)]);
  }
}

::testing::AssertionResult ReadAlike(const Sheet& got, const Sheet& want) {
  ::testing::AssertionResult alike = SheetsAlike(got, want);
  if (!alike) return alike;
  // Figures worked out on reading must also count towards the used range, the copied text and the
  // saved tab file, so each is compared on its own.
  if (got.LastUsedRow() != want.LastUsedRow() || got.LastUsedCol() != want.LastUsedCol())
    return ::testing::AssertionFailure() << "used " << got.LastUsedCol() << " x " << got.LastUsedRow() << ", want "
                                         << want.LastUsedCol() << " x " << want.LastUsedRow();
  if (got.CopyText(Block::All()) != want.CopyText(Block::All())) return ::testing::AssertionFailure() << "copy";
  if (TabFileText(got) != TabFileText(want)) return ::testing::AssertionFailure() << "tab file";
  return ::testing::AssertionSuccess();
}

struct BandCase {
  const char* name;
  CellFormat format;
  std::vector<double> figures;  // three columns of equal length
};

std::vector<BandCase> Cases() {
  const double nan = std::nan("");
  // The figures sit where a text's length is hard to tell from its value. 999.5 without decimals
  // stands at the step from three digits to four, 9.995 with two decimals at the step to 10, and
  // -0.004 rounds to zero although it is negative.
  return {
      {"shares", CellFormat::Number(2), {0, 0.004, 66.3, 100, 12.5, 3, 0.5, 7.25, 99.99}},
      {"thousands rounding up", CellFormat::Number(0, true), {1234567.4, 999.5, 3, 17, 1, 77777, 0, 0, 0}},
      {"a minus rounding away", CellFormat::Number(2), {-0.004, -12.5, 3, -0.001, -0.002, -0.003, 1, 2, -7}},
      {"at the rounding edges", CellFormat::Number(2), {9.995, 99.995, 0.005, 9.994999, 999.9951, 1, 1, 2, 3}},
      {"NaN and infinities", CellFormat::Number(1), {nan, kInf, 5, -kInf, 1, 2, nan, nan, nan}},
      {"beyond fifteen digits", CellFormat::Number(0, true), {1e15, 1.2345678901234568e17, 3, 1, 2, 3, -1e16, 0, 1}},
      {"dollars", CellFormat::Dollars(2, true), {1234.5, -3, 0.125, 17, 1, 2, 3, 4, 5}},
      {"currency", CellFormat::Currency(2), {1.23456, 2.5, 3, 71.00005, 1, 1, 1, 1, 1}},
  };
}

TEST(FigureBands, ABandReadsDrawsMeasuresAndSavesAsTheSameFiguresInCells) {
  const FixedPitchMeasure alike;
  const UnlikeDigits unlike;
  for (const TextMeasure* measure :
       {static_cast<const TextMeasure*>(&alike), static_cast<const TextMeasure*>(&unlike)}) {
    for (const BandCase& c : Cases()) {
      SCOPED_TRACE(std::string(c.name) + (measure == &alike ? ", digits alike" : ", digits unlike"));
      Sheet banded, cells;
      // The measure is set before the table is written, so that both sheets grow their columns by
      // the same widths.
      banded.SetTextMeasure(measure);
      cells.SetTextMeasure(measure);
      WriteTable(banded, c.format, c.figures, true);
      WriteTable(cells, c.format, c.figures, false);
      // Without this check a band that had quietly become cells would still pass the comparison
      // below, which would then prove nothing about bands.
      EXPECT_EQ(banded.FigureBandCount(), 1);
      EXPECT_TRUE(ReadAlike(banded, cells));
      // Written into its cells, the band reads as before.
      banded.MaterializeBands();
      EXPECT_EQ(banded.FigureBandCount(), 0);
      EXPECT_TRUE(ReadAlike(banded, cells));
    }
  }
}

TEST(FigureBands, EveryChangeABandDoesNotFollowTurnsItIntoCellsFirst) {
  struct Change {
    const char* name;
    std::function<void(Sheet&)> change;
    // Says whether the band is still there afterwards. Either way the sheet has to read like its
    // twin.
    bool keepsBand;
  };
  // Cells are given column first, then row. The band covers columns 2, 3 and 5 in rows 3 to 5, so
  // column 3, row 4 lies in it, while column 6, row 4 lies beside it and row 7, the one hidden
  // below, is clear of it.
  const std::vector<Change> changes = {
      {"a figure written into it", [](Sheet& s) { s.SetNumber(3, 4, 1e6); }, false},
      {"a text written into it", [](Sheet& s) { s.SetText(2, 5, "x"); }, false},
      {"a cell of it cleared", [](Sheet& s) { s.ClearCell(5, 3); }, false},
      {"values cleared over it", [](Sheet& s) { s.ClearValues(Block::Range(1, 4, 2, 5)); }, false},
      {"a cell of it made bold", [](Sheet& s) { s.SetBold(Block::Cell(3, 3), true); }, false},
      {"its column formatted", [](Sheet& s) { s.SetFormat(Block::Cols(5, 5), CellFormat::Number(4)); }, false},
      {"a row of it coloured",
       [](Sheet& s) {
         s.SetBackColor(Block::Rows(4, 4), Rgb{1, 2, 3});
       },
       false},
      {"the sheet's font", [](Sheet& s) { s.SetFontSize(Block::All(), 14); }, false},
      {"sorted",
       [](Sheet& s) {
         s.SortRows(kFirst, kFirst + 2, SortKey{2, false});
       },
       false},
      {"rows inserted", [](Sheet& s) { s.InsertRows(4, 2); }, false},
      {"a row deleted", [](Sheet& s) { s.DeleteRows(3, 1); }, false},
      {"a column inserted", [](Sheet& s) { s.InsertCols(2, 1); }, false},
      {"a column deleted", [](Sheet& s) { s.DeleteCols(3, 1); }, false},
      {"the rows cut into it", [](Sheet& s) { s.SetRowCount(kFirst + 1); }, false},
      {"the columns cut into it", [](Sheet& s) { s.SetColCount(2); }, false},
      {"a row of it hidden", [](Sheet& s) { s.SetRowHidden(4, true); }, false},
      {"a figure beside it", [](Sheet& s) { s.SetNumber(6, 4, 12345678); }, true},
      {"a row below it hidden", [](Sheet& s) { s.SetRowHidden(kFirst + 4, true); }, true},
      {"a column of it hidden", [](Sheet& s) { s.SetColHidden(3, true); }, true},
      {"a width set", [](Sheet& s) { s.SetColWidth(5, 30); }, true},
      {"a formula beside it reading it", [](Sheet& s) { EXPECT_TRUE(s.SetFormula(Block::Cell(6, 3), "B#*2")); }, true},
  };
  const std::vector<double> figures = {1.5, 22.25, 333, 4, 5, 6.125, -7, 8, 9999.5};
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    // Each change gets a fresh pair of sheets, so that none builds on the one before.
    Sheet banded, cells;
    WriteTable(banded, CellFormat::Number(2, true), figures, true);
    WriteTable(cells, CellFormat::Number(2, true), figures, false);
    c.change(banded);
    // The twin written in cells takes the same change and so supplies the expected result, also
    // for sorting, inserting and deleting.
    c.change(cells);
    EXPECT_EQ(banded.FigureBandCount(), c.keepsBand ? 1 : 0);
    EXPECT_TRUE(ReadAlike(banded, cells));
  }
}

TEST(FigureBands, ARewriteReadsTheOldBandAsEmptyAndShowsTheNewOne) {
  const std::vector<double> before = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // 1 becomes 10, 5 becomes 5000 and 9 becomes -9, so a text or a column width left over from the
  // first table would show in the comparison.
  const std::vector<double> after = {10, 2, 3, 4, 5000, 6, 7, 8, -9};
  Sheet banded, cells;
  WriteTable(banded, CellFormat::Number(2), before, true);
  Told told;
  // Attached after the first table is written, so only the rewrite is counted.
  banded.SetObserver(&told);
  {
    // The rewrite lasts as long as this object. The checks inside the braces see the sheet before
    // the new table goes in, those after them the finished result.
    SheetRewrite over(banded);
    EXPECT_TRUE(banded.IsEmpty(2, kFirst));
    EXPECT_EQ(banded.DisplayText(2, kFirst), "");
    WriteTable(banded, CellFormat::Number(2), after, true);
  }
  // One notice in all, of either kind, although WriteTable makes dozens of changes.
  EXPECT_EQ(told.cells + told.layouts, 1);
  WriteTable(cells, CellFormat::Number(2), after, false);
  EXPECT_TRUE(ReadAlike(banded, cells));
  EXPECT_EQ(banded.FigureBandCount(), 1);

  // A rewrite that writes the figures as cells leaves no band behind.
  {
    SheetRewrite over(banded);
    WriteTable(banded, CellFormat::Number(2), before, false);
  }
  WriteTable(cells, CellFormat::Number(2), before, false);
  EXPECT_EQ(banded.FigureBandCount(), 0);
  EXPECT_TRUE(ReadAlike(banded, cells));
  // Told is declared after the sheets and so destroyed before them; detaching it keeps the sheet
  // from holding a pointer to a dead observer.
  banded.SetObserver(nullptr);
}

TEST(FigureBands, ACopiedSheetKeepsShowingTheBandAfterTheFirstIsWrittenAgain) {
  const std::vector<double> figures = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  Sheet banded, copy, cells;
  WriteTable(banded, CellFormat::Number(1), figures, true);
  copy.CopyFrom(banded);
  // The first sheet gets nines only after the copy was taken, so a copy still tied to that sheet
  // would show nines in place of 1 to 9.
  WriteTable(banded, CellFormat::Number(1), {9, 9, 9, 9, 9, 9, 9, 9, 9}, true);
  WriteTable(cells, CellFormat::Number(1), figures, false);
  EXPECT_TRUE(ReadAlike(copy, cells));
}

}  // namespace
}  // namespace tavri
