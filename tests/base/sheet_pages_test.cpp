#include "base/sheet_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

constexpr Date kToday{2010, 4, 27};
constexpr double kPaperW = 12240;
constexpr double kPaperH = 15840;
constexpr double kCharW = 82.5;  // "0" in 8.25-point type on the fixed-pitch fake

// 3 columns by `rows` rows an inch high, "R<r>C<c>" in each cell, printed as the report grid
// prints: margins 310/110/400, no headings, grid lines or border, the model footer.
struct ReportSheet {
  explicit ReportSheet(int rows = 25, int cols = 3) : sheet(cols, rows) {
    for (int r = 1; r <= rows; ++r) {
      sheet.SetRowHeight(r, 1440);
      for (int c = 1; c <= cols; ++c) sheet.SetText(c, r, "R" + std::to_string(r) + "C" + std::to_string(c));
    }
    PrintSettings& p = sheet.Print();
    p.marginLeft = 310;
    p.marginRight = 110;
    p.marginTop = 400;
    p.colHeaders = false;
    p.rowHeaders = false;
    p.gridLines = false;
    p.border = false;
    p.footer = ModelFooter("/nfs/projects/market.bal");
  }
  RecordingCanvas Print() const {
    RecordingCanvas canvas;
    SheetPages(sheet).Print(canvas, kToday);
    return canvas;
  }
  Sheet sheet;
};

// The page numbers printed at the right of the footer, page by page.
std::vector<std::string> FooterNumbers(const RecordingCanvas& canvas) {
  std::vector<std::string> out;
  for (const CanvasCall& c : canvas.Calls(CanvasOp::Text))
    if (c.DeviceY(c.args[1]) > kPaperH - 720 - 400 && c.text.find_first_not_of("0123456789") == std::string::npos)
      out.push_back(c.text);
  return out;
}

bool HasText(const RecordingCanvas& canvas, const std::string& text, int page = 0) {
  return canvas.FindText(text, page) != nullptr;
}

TEST(SheetPages, ThreePagesCarryTheModelPathDateAndPageNumberAsWritten) {
  ReportSheet report;
  SheetPages pages(report.sheet);
  // 15840 - 400 - 720 high, less the footer (a gap of 120 and a 198-twip line): 10 rows a page.
  ASSERT_EQ(pages.pageCount(), 3);
  EXPECT_EQ(pages.nextPageTop(1), 11);
  EXPECT_EQ(pages.nextPageTop(21), -1);

  RecordingCanvas canvas = report.Print();
  ASSERT_EQ(canvas.pageCount(), 3);
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    // Paths and dates are full of "/": they print whole, nothing in them is a code.
    const CanvasCall* path = canvas.FindText("/nfs/projects/market.bal     ", p);
    const CanvasCall* date = canvas.FindText("4/27/2010", p);
    const CanvasCall* number = canvas.FindText(std::to_string(p), p);
    ASSERT_TRUE(path && date && number);
    EXPECT_DOUBLE_EQ(path->DeviceX(path->args[0]), 310);
    EXPECT_DOUBLE_EQ(date->DeviceX(date->args[0]), 310 + 29 * kCharW);
    EXPECT_DOUBLE_EQ(number->DeviceX(number->args[0]) + kCharW, kPaperW - 110);
    EXPECT_DOUBLE_EQ(path->DeviceY(path->args[1]), date->DeviceY(date->args[1]));
    EXPECT_GT(path->DeviceY(path->args[1]), kPaperH - 720 - 318);
    EXPECT_LE(path->DeviceY(path->args[1]) + 198, kPaperH - 720 + 1e-9);
  }
  EXPECT_TRUE(HasText(canvas, "R10C3", 1));
  EXPECT_TRUE(HasText(canvas, "R11C1", 2));
  EXPECT_TRUE(HasText(canvas, "R25C2", 3));
  EXPECT_FALSE(HasText(canvas, "R11C1", 1));
  // The first cell sits at the left margin and the top margin, its text one pad in.
  const CanvasCall* first = canvas.FindText("R1C1", 1);
  ASSERT_TRUE(first);
  EXPECT_DOUBLE_EQ(first->DeviceX(first->args[0]), 310 + 30);
  EXPECT_DOUBLE_EQ(first->DeviceY(first->args[1]), 400 + (1440 - 198) / 2.0);
  // No grid lines, headings or border were asked for.
  EXPECT_TRUE(canvas.Calls(CanvasOp::Line).empty());
  EXPECT_TRUE(canvas.Calls(CanvasOp::Box).empty());
  EXPECT_FALSE(HasText(canvas, "A"));
}

struct RangeCase {
  const char* name;
  PrintRange range;
  int first, last, copies, activeRow;
  std::vector<std::string> numbers;  // page numbers printed, in order
};
TAVRI_CASE_PRINTS_ITS_NAME(RangeCase)

class SheetPagesRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SheetPagesRange, PrintsThePagesAskedForOncePerCopy) {
  const RangeCase& c = GetParam();
  ReportSheet report;
  PrintSettings& p = report.sheet.Print();
  p.range = c.range;
  p.firstPage = c.first;
  p.lastPage = c.last;
  p.copies = c.copies;
  report.sheet.SetActiveCell(2, c.activeRow);
  RecordingCanvas canvas;
  int drawn = SheetPages(report.sheet).Print(canvas, kToday);
  EXPECT_EQ(FooterNumbers(canvas), c.numbers);
  EXPECT_EQ(drawn, static_cast<int>(c.numbers.size()));
  EXPECT_EQ(canvas.Calls(CanvasOp::NewPage).size(), c.numbers.empty() ? 0 : c.numbers.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetPagesRange,
    ::testing::Values(RangeCase{"All", PrintRange::All, 1, 1, 1, 1, {"1", "2", "3"}},
                      RangeCase{"TwoCopies", PrintRange::All, 1, 1, 2, 1, {"1", "2", "3", "1", "2", "3"}},
                      RangeCase{"Pages2To3", PrintRange::Pages, 2, 3, 1, 1, {"2", "3"}},
                      RangeCase{"PagesCutToThoseThereAre", PrintRange::Pages, 3, 9, 1, 1, {"3"}},
                      RangeCase{"PagesBeyondTheEnd", PrintRange::Pages, 4, 5, 1, 1, {}},
                      RangeCase{"CurrentPage", PrintRange::CurrentPage, 1, 1, 1, 12, {"2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SheetPages, ABlockPrintsOnlyItsCells) {
  ReportSheet report;
  PrintSettings& p = report.sheet.Print();
  p.range = PrintRange::Block;
  p.block = Block::Range(3, 6, 2, 5);  // corners in any order
  RecordingCanvas canvas = report.Print();
  EXPECT_EQ(canvas.pageCount(), 1);
  std::vector<std::string> cells;
  for (const std::string& t : canvas.Texts())
    if (t[0] == 'R') cells.push_back(t);
  EXPECT_EQ(cells, (std::vector<std::string>{"R5C2", "R5C3", "R6C2", "R6C3"}));
}

TEST(SheetPages, UsedRangeOnlyLeavesOutEmptyRowsAndColumns) {
  Sheet sheet(10, 200);
  sheet.SetText(2, 3, "x");
  sheet.Print().usedRangeOnly = true;
  PrintArea used = SheetPrintArea(sheet);
  EXPECT_EQ(used.c2, 2);
  EXPECT_EQ(used.r2, 3);
  sheet.Print().usedRangeOnly = false;
  PrintArea all = SheetPrintArea(sheet);
  EXPECT_EQ(all.c2, 10);
  EXPECT_EQ(all.r2, 200);
}

TEST(SheetPages, AnEmptySheetPrintsOnePageWithItsFooter) {
  Sheet sheet(3, 3);
  sheet.Print().footer = ModelFooter("");
  RecordingCanvas canvas;
  EXPECT_EQ(SheetPages(sheet).Print(canvas, kToday), 1);
  EXPECT_TRUE(HasText(canvas, "4/27/2010"));
  EXPECT_TRUE(HasText(canvas, "1"));
}

TEST(SheetPages, HiddenRowsAndColumnsAndPageBreaksShapeThePages) {
  ReportSheet report;
  report.sheet.SetRowHidden(2, true);
  report.sheet.SetColHidden(2, true);
  report.sheet.SetPageBreakBefore(5, true);
  SheetPages pages(report.sheet);
  EXPECT_EQ(pages.nextPageTop(1), 5);
  EXPECT_EQ(pages.nextPageTop(5), 15);  // 5..14: ten rows
  RecordingCanvas canvas;
  pages.Print(canvas, kToday);
  EXPECT_FALSE(HasText(canvas, "R2C1"));
  EXPECT_FALSE(HasText(canvas, "R1C2"));
  EXPECT_TRUE(HasText(canvas, "R4C3", 1));
  EXPECT_TRUE(HasText(canvas, "R5C1", 2));
}

// A picture row prints its picture centred in the cell at the picture's proportions, and its
// height counts in the pagination.
TEST(SheetPages, APictureRowPrintsItsPictureCentredAndProportional) {
  ReportSheet report(25, 1);
  report.sheet.SetColWidth(1, 11300 / kCharW);
  report.sheet.SetRowHeight(3, 1925);
  report.sheet.SetPicture(Block::Cell(1, 3), SheetPicture{"BMP", 400, 200});
  SheetPages pages(report.sheet);
  EXPECT_EQ(pages.nextPageTop(1), 10);  // 2 + 1925 / 1440 + ... : rows 1..9 fill the page
  RecordingCanvas canvas;
  pages.Print(canvas, kToday);
  EXPECT_FALSE(HasText(canvas, "R3C1"));
  std::vector<CanvasCall> pics = canvas.Calls(CanvasOp::Picture);
  ASSERT_EQ(pics.size(), 1u);
  const CanvasCall& pic = pics[0];
  EXPECT_EQ(pic.text, "BMP");
  const double x1 = pic.args[0], y1 = pic.args[1], x2 = pic.args[2], y2 = pic.args[3];
  EXPECT_NEAR(y2 - y1, 1925, 1e-6);               // full height of the row
  EXPECT_NEAR((x2 - x1) / (y2 - y1), 2.0, 1e-9);  // proportions kept
  const double colW = report.sheet.ColWidthTwips(1);
  EXPECT_NEAR(x1 + x2, colW, 1e-6);  // centred across the column
  EXPECT_NEAR(y1, 2 * 1440, 1e-6);   // below rows 1 and 2
}

TEST(SheetPages, HeadingsGridLinesAndBorderPrintWhenAskedFor) {
  ReportSheet report(5);
  PrintSettings& p = report.sheet.Print();
  p.colHeaders = true;
  p.rowHeaders = true;
  p.gridLines = true;
  p.border = true;
  p.shadows = true;
  RecordingCanvas canvas = report.Print();
  for (const char* t : {"A", "B", "C", "1", "5"}) EXPECT_TRUE(HasText(canvas, t)) << t;
  // The headings are centred in their cells, shaded, and the column headings frame the top.
  const CanvasCall* b = canvas.FindText("B");
  ASSERT_TRUE(b);
  double headingW = report.sheet.ColWidthTwips(0);
  double colW = report.sheet.ColWidthTwips(1);
  EXPECT_DOUBLE_EQ(b->DeviceX(b->args[0]), 310 + headingW + colW + (colW - kCharW) / 2);
  int shaded = 0;
  for (const CanvasCall& f : canvas.Calls(CanvasOp::FillBox)) shaded += f.colour == Rgb{224, 224, 224};
  EXPECT_EQ(shaded, 1 + 3 + 5);
  int gridLines = 0;
  for (const CanvasCall& l : canvas.Calls(CanvasOp::Line)) gridLines += l.colour == Rgb{192, 192, 192};
  EXPECT_EQ(gridLines, 4 + 6);
  // Heading boxes and the frame around everything printed.
  std::vector<CanvasCall> boxes = canvas.Calls(CanvasOp::Box);
  ASSERT_EQ(boxes.size(), 1u + 3 + 5 + 1);
  const CanvasCall& frame = boxes.back();
  EXPECT_DOUBLE_EQ(frame.DeviceX(frame.args[2]), 310 + headingW + 3 * colW);
  EXPECT_DOUBLE_EQ(frame.DeviceY(frame.args[3]), 400 + report.sheet.RowHeight(0) + 5 * 1440);
}

TEST(SheetPages, ColoursPrintOnlyWithColourOn) {
  ReportSheet report(2);
  const Rgb yellow{255, 255, 0};
  const Rgb red{255, 0, 0};
  report.sheet.SetBackColor(Block::Cell(1, 1), yellow);
  report.sheet.SetForeColor(Block::Cell(1, 1), red);
  report.sheet.SetBorder(Block::Cell(2, 2), kBorderBottom, BorderLine::Medium, red);

  report.sheet.Print().color = false;
  RecordingCanvas plain = report.Print();
  EXPECT_TRUE(plain.Calls(CanvasOp::FillBox).empty());
  EXPECT_EQ(plain.FindText("R1C1")->colour, kRgbBlack);
  ASSERT_EQ(plain.Calls(CanvasOp::Line).size(), 1u);
  EXPECT_EQ(plain.Calls(CanvasOp::Line)[0].colour, kRgbBlack);

  report.sheet.Print().color = true;
  RecordingCanvas coloured = report.Print();
  std::vector<CanvasCall> fills = coloured.Calls(CanvasOp::FillBox);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].colour, yellow);
  EXPECT_DOUBLE_EQ(fills[0].DeviceX(fills[0].args[0]), 310);
  EXPECT_EQ(coloured.FindText("R1C1")->colour, red);
  std::vector<CanvasCall> lines = coloured.Calls(CanvasOp::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].colour, red);
  EXPECT_DOUBLE_EQ(lines[0].DeviceY(lines[0].args[1]), 400 + 2 * 1440);
}

TEST(SheetPages, SmartFitTurnsAWideSheetToLandscapeAndShrinksItsText) {
  Sheet sheet(20, 3);
  for (int c = 1; c <= 20; ++c) {
    sheet.SetColWidth(c, 12);
    sheet.SetText(c, 1, "x");
  }
  sheet.Print().smartFit = true;
  sheet.Print().rowHeaders = false;
  SheetPages pages(sheet);
  // 20 x 12 characters of 82.5 twips against 15840 - 1440 across a landscape page.
  double scale = 14400.0 / (20 * 12 * kCharW);
  EXPECT_EQ(pages.paginator().orientation(), PageOrientation::Landscape);
  EXPECT_NEAR(pages.paginator().scale(), scale, 1e-9);
  EXPECT_EQ(pages.pageCount(), 1);
  RecordingCanvas canvas(kPaperH, kPaperW);
  pages.Print(canvas, kToday);
  const CanvasCall* cell = canvas.FindText("x");
  ASSERT_TRUE(cell);
  EXPECT_NEAR(cell->font.size, 8.25 * scale, 1e-5);
  std::vector<CanvasCall> scales = canvas.Calls(CanvasOp::Scale);
  ASSERT_FALSE(scales.empty());
  EXPECT_DOUBLE_EQ(scales[0].args[2], kPaperH);  // the page is laid out landscape
}

// A number wider than its column prints as marks that fill the column, never as its last digits;
// a text and a number that fit print as they are.
TEST(SheetPages, ANumberTooWideForItsColumnPrintsAsMarks) {
  Sheet sheet(3, 1);
  sheet.SetColWidth(1, 8);
  sheet.SetColWidth(2, 8);
  sheet.SetColWidth(3, 8);
  sheet.SetFormat(Block::Cols(1, 2), CellFormat::Number(2));
  sheet.SetNumber(1, 1, 12345678.90);
  sheet.SetNumber(2, 1, 1234.5);
  sheet.SetText(3, 1, "a long text that runs on");
  sheet.Print().colHeaders = sheet.Print().rowHeaders = false;
  RecordingCanvas canvas(kPaperW, kPaperH);
  SheetPages(sheet).Print(canvas, kToday);
  EXPECT_EQ(canvas.FindText("12345678.90"), nullptr);
  EXPECT_EQ(canvas.FindText("345678.90"), nullptr);
  // Eight characters of room, each "#" as wide as a digit on the fixed-pitch fake.
  EXPECT_NE(canvas.FindText("########"), nullptr);
  EXPECT_NE(canvas.FindText("1234.50"), nullptr);
  EXPECT_NE(canvas.FindText("a long text that runs on"), nullptr);
}

// A sheet far too wide for one page is not shrunk into type nobody can read: it prints in 6-point
// text across as many landscape pages as it needs, each with the column headings.
TEST(SheetPages, SmartFitShrinksNoFurtherThanReadableText) {
  Sheet sheet(80, 3);
  for (int c = 1; c <= 80; ++c) {
    sheet.SetColWidth(c, 20);
    sheet.SetText(c, 1, "c" + std::to_string(c));
  }
  sheet.Print().smartFit = true;
  sheet.Print().colHeaders = true;
  SheetPages pages(sheet);
  const double scale = kSmallestFitPoints / 8.25;
  EXPECT_EQ(pages.paginator().orientation(), PageOrientation::Landscape);
  EXPECT_NEAR(pages.paginator().scale(), scale, 1e-9);
  // 80 x 20 characters of 82.5 twips, shrunk, against 14400 across a landscape page.
  const int across = static_cast<int>(std::ceil(80 * 20 * kCharW * scale / 14400.0));
  ASSERT_GE(across, 6);
  EXPECT_GE(pages.pageCount(), across);
  RecordingCanvas canvas(kPaperH, kPaperW);
  pages.Print(canvas, kToday);
  for (const std::string shown : {"c1", "c80"}) {
    const CanvasCall* cell = canvas.FindText(shown);
    ASSERT_TRUE(cell) << shown;
    EXPECT_NEAR(cell->font.size, kSmallestFitPoints, 1e-5);
  }
  // The column headings stand on every page.
  std::set<std::string> letters;
  for (int c = 1; c <= 80; ++c) letters.insert(ColumnLetters(c));
  std::set<int> headed;
  for (const CanvasCall& call : canvas.Calls(CanvasOp::Text))
    if (letters.count(call.text)) headed.insert(call.page);
  EXPECT_EQ(static_cast<int>(headed.size()), pages.pageCount());
}

TEST(SheetPages, HeaderLinesAreLaidOutLeftCentreRight) {
  ReportSheet report(3);
  HeaderFooterRun title = HeaderFooterRun::Text("FACILITY SALES");
  title.bold = true;
  title.fontName = "Times New Roman";
  title.fontSize = 12;
  HeaderFooterLine first;
  first.center = {title};
  HeaderFooterLine second;
  second.left = {HeaderFooterRun::Text("Page "), HeaderFooterRun::PageNumber()};
  second.right = {HeaderFooterRun::Date()};
  report.sheet.Print().header.lines = {first, second};
  SheetPages pages(report.sheet);
  RecordingCanvas canvas;
  pages.Print(canvas, kToday);

  const CanvasCall* t = canvas.FindText("FACILITY SALES");
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->font.bold);
  EXPECT_EQ(t->font.name, "Times New Roman");
  double width = 14 * 6 * 20;  // 14 characters, half of 12 points each
  EXPECT_DOUBLE_EQ(t->DeviceX(t->args[0]), 310 + (kPaperW - 310 - 110 - width) / 2);
  EXPECT_DOUBLE_EQ(t->DeviceY(t->args[1]), 400);
  const CanvasCall* page = canvas.FindText("Page ");
  const CanvasCall* number = canvas.FindText("1");
  const CanvasCall* date = canvas.FindText("4/27/2010");
  ASSERT_TRUE(page && number && date);
  EXPECT_FALSE(page->font.bold);
  EXPECT_EQ(page->font.name, report.sheet.SheetFont().name);
  EXPECT_DOUBLE_EQ(number->DeviceX(number->args[0]), 310 + 5 * kCharW);
  EXPECT_DOUBLE_EQ(date->DeviceX(date->args[0]) + 9 * kCharW, kPaperW - 110);
  EXPECT_DOUBLE_EQ(page->DeviceY(page->args[1]), 400 + 12 * 24);
  // The grid starts below the header and its gap.
  const CanvasCall* cell = canvas.FindText("R1C1");
  EXPECT_DOUBLE_EQ(cell->DeviceY(cell->args[1]), 400 + 12 * 24 + 198 + 120 + (1440 - 198) / 2.0);
}

TEST(SheetPages, LongTextRunsOnIntoEmptyNeighboursAndCheckBoxesPrintAsBoxes) {
  ReportSheet report(2);
  report.sheet.ClearCell(2, 1);
  report.sheet.ClearCell(3, 1);
  report.sheet.SetText(1, 1, "a long title running over");
  report.sheet.SetOverflow(true);
  report.sheet.SetFormat(Block::Cell(2, 2), CellFormat::CheckBox());
  report.sheet.SetNumber(2, 2, 1);
  RecordingCanvas canvas = report.Print();
  // The clip before the title's text reaches past the two empty cells.
  const std::vector<CanvasCall>& calls = canvas.calls;
  double colW = report.sheet.ColWidthTwips(1);
  for (size_t i = 1; i < calls.size(); ++i) {
    if (calls[i].op == CanvasOp::Text && calls[i].text == "a long title running over") {
      ASSERT_EQ(calls[i - 1].op, CanvasOp::Clip);
      EXPECT_DOUBLE_EQ(calls[i - 1].DeviceX(calls[i - 1].args[2]), 310 + 3 * colW);
    }
  }
  // The check box shows no number: the only "1" is the page number.
  std::vector<std::string> texts = canvas.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "1"), 1);
  EXPECT_EQ(canvas.Calls(CanvasOp::Box).size(), 1u);
  EXPECT_EQ(canvas.Calls(CanvasOp::Line).size(), 2u);  // its tick
}

TEST(SheetPages, RightAlignedTextsRunOnLeftAndCentredTextsBothWays) {
  // Row 1: a right-aligned heading in column 3 over two empty cells; row 2: a centred title in
  // column 2 between empty cells; row 3: a right-aligned number stays in its cell.
  ReportSheet report(3);
  for (int c = 1; c <= 3; ++c) {
    report.sheet.ClearCell(c, 1);
    report.sheet.ClearCell(c, 2);
  }
  report.sheet.ClearCell(2, 3);
  report.sheet.ClearCell(3, 3);
  report.sheet.SetText(3, 1, "---------Cumulative---------");
  report.sheet.SetHAlign(Block::Cell(3, 1), HAlign::Right);
  report.sheet.SetText(2, 2, "A CENTRED TITLE OVER THREE");
  report.sheet.SetHAlign(Block::Cell(2, 2), HAlign::Center);
  report.sheet.SetNumber(3, 3, 12345);
  report.sheet.SetOverflow(true);
  RecordingCanvas canvas = report.Print();
  const double colW = report.sheet.ColWidthTwips(1);
  auto clipBefore = [&](const std::string& text) {
    const std::vector<CanvasCall>& calls = canvas.calls;
    for (size_t i = 1; i < calls.size(); ++i) {
      if (calls[i].op == CanvasOp::Text && calls[i].text == text) return calls[i - 1];
    }
    ADD_FAILURE() << text;
    return CanvasCall{};
  };
  const CanvasCall heading = clipBefore("---------Cumulative---------");
  EXPECT_DOUBLE_EQ(heading.DeviceX(heading.args[0]), 310);
  EXPECT_DOUBLE_EQ(heading.DeviceX(heading.args[2]), 310 + 3 * colW);
  const CanvasCall title = clipBefore("A CENTRED TITLE OVER THREE");
  EXPECT_DOUBLE_EQ(title.DeviceX(title.args[0]), 310);
  EXPECT_DOUBLE_EQ(title.DeviceX(title.args[2]), 310 + 3 * colW);
  const CanvasCall number = clipBefore("12345");
  EXPECT_DOUBLE_EQ(number.DeviceX(number.args[0]), 310 + 2 * colW);
}

// A label in the last column of a page that runs on past the page's edge into empty cells goes
// whole onto the next page, at its left edge; where the next page has no empty cell to take it, it
// stays on its own page.
TEST(SheetPages, ATextRunningPastThePageEdgeGoesWholeOntoTheNextPage) {
  const std::string label = "Trade Area Radius = 2.5";
  for (const bool nextPageEmpty : {true, false}) {
    ReportSheet report(1, 4);
    for (int c = 1; c <= 4; ++c) report.sheet.ClearCell(c, 1);
    report.sheet.SetColWidth(1, 120);
    report.sheet.SetColWidth(2, 10);  // the page's last column: the label runs past its edge
    report.sheet.SetColWidth(3, 40);
    report.sheet.SetColWidth(4, 40);
    report.sheet.SetText(2, 1, label);
    if (!nextPageEmpty) report.sheet.SetText(3, 1, "x");
    report.sheet.SetOverflow(true);
    report.sheet.Print().orientation = PrintOrientation::Portrait;  // not shrunk onto one page
    report.sheet.Print().usedRangeOnly = false;                     // the empty columns it runs into print
    const RecordingCanvas canvas = report.Print();
    ASSERT_EQ(canvas.pageCount(), 2) << nextPageEmpty;
    const CanvasCall* first = canvas.FindText(label, 1);
    const CanvasCall* second = canvas.FindText(label, 2);
    if (nextPageEmpty) {
      EXPECT_EQ(first, nullptr);
      ASSERT_NE(second, nullptr);
      EXPECT_DOUBLE_EQ(second->DeviceX(second->args[0]), 310);
    } else {
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(second, nullptr);
    }
  }
  // A label that ends before the page's edge stays where it stands.
  ReportSheet fits(1, 4);
  for (int c = 1; c <= 4; ++c) fits.sheet.ClearCell(c, 1);
  fits.sheet.SetColWidth(1, 100);
  fits.sheet.SetColWidth(2, 30);
  fits.sheet.SetColWidth(3, 40);
  fits.sheet.SetText(2, 1, label);
  fits.sheet.SetOverflow(true);
  fits.sheet.Print().orientation = PrintOrientation::Portrait;
  fits.sheet.Print().usedRangeOnly = false;
  const RecordingCanvas canvas = fits.Print();
  EXPECT_NE(canvas.FindText(label, 1), nullptr);
  // Page 2 at most carries on its end, which lies left of the page: nothing of it shows there.
  if (const CanvasCall* on2 = canvas.FindText(label, 2)) {
    EXPECT_LT(on2->DeviceX(on2->args[0]), 310);
  }
}

TEST(SheetPages, ATextAsWideAsItsColumnGivesUpItsMarginsAndPrintsWhole) {
  ReportSheet report(1, 2);
  report.sheet.SetText(1, 1, "12345678");
  report.sheet.SetColWidth(1, 8);  // the text's own width, without the margins the page puts beside it
  report.sheet.SetText(2, 1, "x");
  RecordingCanvas canvas = report.Print();
  const CanvasCall* whole = canvas.FindText("12345678");
  const CanvasCall* narrow = canvas.FindText("x");
  ASSERT_TRUE(whole && narrow);
  EXPECT_DOUBLE_EQ(whole->DeviceX(whole->args[0]), 310);
  // A narrow text keeps its margin.
  EXPECT_DOUBLE_EQ(narrow->DeviceX(narrow->args[0]), 310 + 8 * kCharW + 30);
}

TEST(SheetPages, PrintChoiceGoesIntoTheSettings) {
  PrintSettings s;
  PrintChoice all;
  all.copies = 3;
  ApplyPrintChoice(s, all);
  EXPECT_EQ(s.copies, 3);
  EXPECT_EQ(s.range, PrintRange::All);
  EXPECT_EQ(s.orientation, PrintOrientation::Portrait);

  PrintChoice pages;
  pages.range = PrintDialogRange::Pages;
  pages.fromPage = 2;
  pages.toPage = 4;
  pages.landscape = true;
  pages.copies = 0;
  ApplyPrintChoice(s, pages);
  EXPECT_EQ(s.copies, 1);
  EXPECT_EQ(s.range, PrintRange::Pages);
  EXPECT_EQ(s.firstPage, 2);
  EXPECT_EQ(s.lastPage, 4);
  EXPECT_EQ(s.orientation, PrintOrientation::Landscape);

  PrintChoice selection;
  selection.range = PrintDialogRange::Selection;
  ApplyPrintChoice(s, selection);
  EXPECT_EQ(s.range, PrintRange::Block);
}

// The printer dialog opens on the document's paper and gives a paper back only when the user chose
// another there; the rest of the answer is the dialog's.
TEST(PrinterDialogOnPaper, KeepsTheDocumentsPaperUnlessAnotherIsChosen) {
  const PaperSize letter;
  const PaperSize a4{11906, 16838};
  struct Case {
    const char* name;
    PaperSize document;
    double answerWidth;
    double answerHeight;
    PaperSize printed;
  };
  const Case cases[] = {
      {"Letter left as it opened", letter, 12240, 15840, letter},
      {"no paper in the answer", letter, 0, 0, letter},
      {"half a paper in the answer", letter, 11906, 0, letter},
      {"A4 given back in whole points", a4, 11900, 16840, a4},
      {"A4 chosen over Letter", letter, 11906, 16838, a4},
      {"Letter chosen over A4", a4, 12240, 15840, letter},
      {"Legal chosen over Letter", letter, 12240, 20160, PaperSize{12240, 20160}},
  };
  for (const Case& c : cases) {
    ScriptedUi ui;
    PrintChoice answer;
    answer.paperWidth = c.answerWidth;
    answer.paperHeight = c.answerHeight;
    answer.printerName = "Office";
    answer.copies = 2;
    ui.Printer(answer);
    PrintDialogRequest rq;
    rq.landscape = true;
    std::optional<PrintChoice> choice = PrinterDialogOnPaper(ui, rq, c.document);
    ASSERT_TRUE(choice) << c.name;
    ASSERT_EQ(ui.printerDialogs.size(), 1u);
    EXPECT_EQ(ui.printerDialogs[0].paperWidth, c.document.width) << c.name;
    EXPECT_EQ(ui.printerDialogs[0].paperHeight, c.document.height) << c.name;
    EXPECT_TRUE(ui.printerDialogs[0].landscape) << c.name;
    EXPECT_EQ((PaperSize{choice->paperWidth, choice->paperHeight}), c.printed) << c.name;
    EXPECT_EQ(choice->printerName, "Office") << c.name;
    EXPECT_EQ(choice->copies, 2) << c.name;
  }
  ScriptedUi ui;
  ui.Printer(std::nullopt);
  EXPECT_FALSE(PrinterDialogOnPaper(ui, PrintDialogRequest{}, letter));
}

}  // namespace
}  // namespace tavri
