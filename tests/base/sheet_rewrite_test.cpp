#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/figure_band.h"
#include "base/sheet.h"
#include "base/sheet_tabfile.h"
#include "support/sheet_dump.h"
#include "told_observer.h"

namespace tavri {
namespace {

// A report as the report helpers write one: everything dropped, the counts, growing columns and
// running texts, a column band of figures, headings with their own alignment, the figures, and a
// closed facility's columns shown as fixed "----" texts.
struct Shape {
  int rows = 40;
  int cols = 7;
  double scale = 1;
  int closedCol = 4;  // 0: none
  std::string title = "A TITLE THAT RUNS ON OVER THE FIGURES";
  int changedRow = 0;   // a row whose first figure differs
  bool figures = true;  // false: the frame alone
};

void WriteReport(Sheet& sheet, const Shape& shape) {
  sheet.ClearAll();
  sheet.SetRowCount(0);
  sheet.SetColCount(0);
  sheet.SetRowCount(shape.rows);
  sheet.SetColCount(shape.cols);
  sheet.SetColsGrow(true);
  sheet.SetOverflow(true);
  sheet.SetFrozen(2, 0);
  for (int c = 1; c <= shape.cols; ++c) sheet.SetColWidth(c, c % 2 == 0 ? 3 : 5);
  sheet.SetFormat(Block::Cols(2, shape.cols), CellFormat::Number(2, true));
  sheet.SetText(1, 1, shape.title);
  sheet.SetBold(Block::Cell(1, 1), true);
  for (int c = 2; c <= shape.cols; ++c) {
    sheet.SetText(c, 2, "Col " + std::to_string(c));
    sheet.SetHAlign(Block::Cell(c, 2), HAlign::Right);
  }
  for (int r = 3; r <= shape.rows; ++r) {
    sheet.SetText(1, r, std::to_string(r * 10));
    for (int c = 2; c <= shape.cols; ++c) {
      if (c == shape.closedCol || !shape.figures) continue;
      const double extra = r == shape.changedRow && c == 2 ? 1e6 : 0;
      sheet.SetNumber(c, r, (r * 13.25 + c) * shape.scale + extra);
    }
  }
  if (shape.closedCol >= 2 && shape.closedCol <= shape.cols) {
    sheet.SetFormat(Block::Range(shape.closedCol, 3, shape.closedCol, shape.rows), CellFormat::Static());
    for (int r = 3; r <= shape.rows; ++r) sheet.SetText(shape.closedCol, r, "----");
  }
}

std::string UsedAndTexts(const Sheet& sheet) {
  return "used " + std::to_string(sheet.LastUsedCol()) + " x " + std::to_string(sheet.LastUsedRow()) + "\n" +
         sheet.CopyText(Block::All()) + "\n" + TabFileText(sheet);
}

std::vector<double> Widths(const Sheet& sheet) {
  std::vector<double> w;
  for (int c = 0; c <= sheet.ColCount(); ++c) w.push_back(sheet.ColWidth(c));
  return w;
}

// A measure that keeps the texts it measured, "0" (the character unit) aside.
struct Counting : FixedPitchMeasure {
  double TextWidth(std::string_view line, const FontSpec& font) const override {
    if (line != "0") measured.insert(std::string(line));
    return FixedPitchMeasure::TextWidth(line, font);
  }
  mutable std::set<std::string> measured;
};

// Rewritten over whatever it showed before, a sheet is the sheet written afresh: values, styles,
// the used range, the texts and the widths, with no cell of the old report left behind.
TEST(SheetRewrite, GivesTheSheetAFreshWriteGives) {
  Shape shorter;
  shorter.rows = 25;
  Shape wider;
  wider.cols = 11;
  Shape moved;
  moved.closedCol = 6;
  Shape open;
  open.closedCol = 0;
  Shape changed;
  changed.changedRow = 17;
  Shape smaller;
  smaller.scale = 0.01;
  smaller.title = "SHORT";
  const std::vector<std::pair<const char*, Shape>> steps = {
      {"the same report", Shape{}}, {"one figure wider", changed},
      {"the same again", Shape{}},  {"fewer rows", shorter},
      {"more columns", wider},      {"the closed columns elsewhere", moved},
      {"none closed", open},        {"smaller figures, a short title", smaller},
  };
  Sheet shown;
  WriteReport(shown, Shape{});
  for (const auto& [name, shape] : steps) {
    (void)shown.ColWidth(1);  // measured, as the view measures what it shows
    {
      SheetRewrite over(shown);
      WriteReport(shown, shape);
    }
    Sheet fresh;
    WriteReport(fresh, shape);
    EXPECT_TRUE(SheetsAlike(shown, fresh)) << name;
    EXPECT_EQ(UsedAndTexts(shown), UsedAndTexts(fresh)) << name;
    EXPECT_EQ(Widths(shown), Widths(fresh)) << name;
  }
}

// A table as the largest report writes one: its frame (everything of WriteReport's but the
// figures) only where the sheet does not hold it already, its figures as a band. Whether the
// frame was kept.
bool WriteTable(Sheet& sheet, const Shape& shape) {
  const std::string key = shape.title + "/" + std::to_string(shape.rows) + "/" + std::to_string(shape.cols) + "/" +
                          std::to_string(shape.closedCol);
  const bool kept = sheet.KeepFrame(key);
  if (!kept) {
    Shape frame = shape;
    frame.figures = false;
    WriteReport(sheet, frame);
  }
  std::vector<int> cols;
  std::vector<double> values;
  for (int c = 2; c <= shape.cols; ++c) {
    if (c == shape.closedCol) continue;
    cols.push_back(c);
    for (int r = 3; r <= shape.rows; ++r) values.push_back((r * 13.25 + c) * shape.scale);
  }
  sheet.SetFigureBand(std::make_shared<StoredFigureBand>(3, shape.rows - 2, cols, std::move(values)));
  sheet.SetFrameKey(key);
  return kept;
}

// A rewrite whose frame the sheet holds, unchanged since it was written, writes only the figures
// and gives the sheet a fresh write gives; anything that changed the sheet in between, or another
// frame, has the frame written again. Outside a rewrite nothing is kept.
TEST(SheetRewrite, KeepsAFrameOnlyWhileNothingHasChangedTheSheet) {
  Shape other;
  other.title = "ANOTHER TABLE";
  Sheet elsewhere;
  WriteReport(elsewhere, other);
  struct Case {
    const char* name;
    std::function<void(Sheet&)> change;  // null: nothing in between
    Shape next;
    bool kept;
  };
  Shape bigger;
  bigger.scale = 1000;
  Shape closedElsewhere;
  closedElsewhere.closedCol = 6;
  const std::vector<Case> cases = {
      {"nothing in between", nullptr, bigger, true},
      {"the same figures", nullptr, Shape{}, true},
      {"another frame", nullptr, closedElsewhere, false},
      {"a cell written", [](Sheet& t) { t.SetText(1, 5, "typed"); }, bigger, false},
      {"a style", [](Sheet& t) { t.SetBold(Block::Cell(2, 2), true); }, bigger, false},
      {"a width", [](Sheet& t) { t.SetColWidth(3, 9); }, bigger, false},
      {"a row hidden", [](Sheet& t) { t.SetRowHidden(4, true); }, bigger, false},
      {"the bands made cells", [](Sheet& t) { t.MaterializeBands(); }, bigger, false},
      {"another sheet copied in", [&](Sheet& t) { t.CopyFrom(elsewhere); }, Shape{}, false},
      {"cleared", [](Sheet& t) { t.ClearAll(); }, Shape{}, false},
  };
  for (const Case& c : cases) {
    for (const bool firstInARewrite : {false, true}) {
      Sheet shown;
      if (firstInARewrite) {
        SheetRewrite over(shown);
        WriteTable(shown, Shape{});
      } else {
        WriteTable(shown, Shape{});
      }
      (void)shown.ColWidth(1);
      if (c.change) c.change(shown);
      bool kept = false;
      {
        SheetRewrite over(shown);
        kept = WriteTable(shown, c.next);
      }
      Sheet fresh;
      WriteTable(fresh, c.next);
      EXPECT_EQ(kept, c.kept) << c.name << (firstInARewrite ? ", first written in a rewrite" : "");
      EXPECT_TRUE(SheetsAlike(shown, fresh)) << c.name;
      EXPECT_EQ(UsedAndTexts(shown), UsedAndTexts(fresh)) << c.name;
      EXPECT_EQ(Widths(shown), Widths(fresh)) << c.name;
    }
  }
  Sheet plain;
  WriteTable(plain, Shape{});
  EXPECT_FALSE(WriteTable(plain, Shape{})) << "outside a rewrite";
}

// A writer that found its frame kept and then writes the sheet anew after all (everything
// dropped) leaves nothing of the kept frame behind.
TEST(SheetRewrite, AKeptFrameWrittenAnewAfterAllLeavesNothingOfItBehind) {
  Shape other;
  other.title = "ANOTHER TABLE";
  other.rows = 30;
  other.closedCol = 0;
  Sheet shown;
  WriteTable(shown, Shape{});
  {
    SheetRewrite over(shown);
    ASSERT_TRUE(WriteTable(shown, Shape{}));  // kept, then written anew after all
    WriteReport(shown, other);
  }
  Sheet fresh;
  WriteReport(fresh, other);
  EXPECT_TRUE(SheetsAlike(shown, fresh));
  EXPECT_EQ(UsedAndTexts(shown), UsedAndTexts(fresh));
  EXPECT_EQ(Widths(shown), Widths(fresh));
}

// The same report written over itself tells its view nothing and measures nothing again; one
// figure that changed is the one text measured again, and the view is told once, of cells only.
TEST(SheetRewrite, PaysOnlyForWhatChanged) {
  Counting measure;
  Told told;
  Sheet shown;
  shown.SetTextMeasure(&measure);
  WriteReport(shown, Shape{});
  shown.SetObserver(&told);
  const std::vector<double> before = Widths(shown);
  measure.measured.clear();
  {
    SheetRewrite over(shown);
    WriteReport(shown, Shape{});
  }
  EXPECT_EQ(Widths(shown), before);
  EXPECT_EQ(told.cells + told.layouts, 0);
  EXPECT_TRUE(measure.measured.empty()) << *measure.measured.begin();

  Shape changed;
  changed.changedRow = 17;
  {
    SheetRewrite over(shown);
    WriteReport(shown, changed);
  }
  EXPECT_EQ(told.cells, 1);
  EXPECT_EQ(told.layouts, 0);
  (void)Widths(shown);
  EXPECT_EQ(measure.measured, (std::set<std::string>{"0,000,000.00"}));  // measured by its shape
  shown.SetObserver(nullptr);
}

// What a rewrite does not follow (a sort, rows inserted) ends it there as a change of everything:
// the sheet is still the one those writes give a fresh sheet.
TEST(SheetRewrite, ASortWithinItEndsItAsAChangeOfEverything) {
  Told told;
  Sheet shown;
  WriteReport(shown, Shape{});
  shown.SetObserver(&told);
  auto write = [](Sheet& sheet) {
    WriteReport(sheet, Shape{});
    sheet.SortRows(3, 40, SortKey{2, false});
    sheet.InsertRows(5, 2);
    sheet.SetText(1, 5, "inserted");
  };
  {
    SheetRewrite over(shown);
    write(shown);
  }
  Sheet fresh;
  write(fresh);
  EXPECT_TRUE(SheetsAlike(shown, fresh));
  EXPECT_EQ(UsedAndTexts(shown), UsedAndTexts(fresh));
  EXPECT_EQ(Widths(shown), Widths(fresh));
  EXPECT_GE(told.layouts, 1);
  shown.SetObserver(nullptr);
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

// A text its column held as set keeps no run-on need; a rewrite that narrows the column measures
// it again, so the text still shows whole.
TEST(SheetRewriteRunOn, ARewriteThatNarrowsAColumnWidensWhereItsTextNowRunsOn) {
  auto write = [](Sheet& sheet, double width) {
    sheet.ClearAll();
    sheet.SetRowCount(0);
    sheet.SetColCount(0);
    sheet.SetRowCount(3);
    sheet.SetColCount(3);
    sheet.SetColsGrow(true);
    sheet.SetOverflow(true);
    sheet.SetColWidth(1, width);
    sheet.SetColWidth(2, 1);
    sheet.SetColWidth(3, 1);
    sheet.SetText(1, 2, "A TEXT THAT RUNS ON");
    sheet.SetNumber(3, 2, 5);
  };
  Sheet sheet, fresh;
  write(sheet, 40);
  for (int c = 1; c <= 3; ++c) sheet.ColWidth(c);
  {
    SheetRewrite over(sheet);
    write(sheet, 2);
  }
  write(fresh, 2);
  EXPECT_GT(fresh.ColWidth(2), 1);
  EXPECT_TRUE(SheetsAlike(sheet, fresh));
}

}  // namespace
}  // namespace tavri
