/*
 * Paints a small sheet in a shown window and checks the pixels that come out. The tests change the
 * shared Sheet, call Shot() to bring the view up to date and grab it, then find cells with Rect()
 * and count matching pixels with Count(). A grabbed image is a fixed copy, so a later change to
 * the sheet needs another Shot() before its effect can be checked.
 */
#include "ui/sheet_delegate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>
#include <functional>

#include "ui/sheet_view.h"

namespace tavri {
namespace {

// Leaves out blended glyph edges: red mixed half and half with white is about (255, 128, 128),
// whose green is over the limit.
bool IsRed(QRgb p) { return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90; }
bool IsDark(QRgb p) { return qGray(p) < 110; }

// A sheet shown in a window, photographed cell by cell.
class SheetDelegateTest : public ::testing::Test {
 protected:
  SheetDelegateTest() : sheet(8, 20) {}

  // The window has to be shown and its events handled before cell positions can be relied on, as
  // the layout sizes the view.
  void SetUp() override {
    view = new SheetView(sheet, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(view);
    window.resize(800, 500);
    window.show();
    QApplication::processEvents();
    // The active cell's frame stays out of the cells looked at.
    sheet.SetActiveCell(8, 20);
  }

  // Grabs the viewport alone, without the headings, so at a device pixel ratio of 1 positions from
  // visualRect() are also positions in the image.
  QImage Shot() {
    view->SyncNow();
    return view->viewport()->grab().toImage();
  }
  // Counts columns and rows from 1 and gives the place in the view's present layout; after a
  // change of widths, call Shot() first.
  QRect Rect(int c, int r) const { return view->visualRect(view->sheetModel().IndexOf(c, r)); }
  int Count(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test) const {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) n += test(image.pixel(x, y)) ? 1 : 0;
    }
    return n;
  }
  // The inside of a cell, clear of its grid lines and borders.
  static QRect Inner(const QRect& cell) { return cell.adjusted(3, 3, -4, -4); }

  // Declared before the window so that it is destroyed after it: the window deletes the view,
  // which works on this sheet.
  Sheet sheet;
  QWidget window;
  SheetView* view = nullptr;
};

TEST_F(SheetDelegateTest, BackAndTextColoursShow) {
  sheet.SetBackColor(Block::Cell(2, 2), Rgb{255, 255, 0});
  sheet.SetText(3, 2, "WWW");
  sheet.SetForeColor(Block::Cell(3, 2), Rgb{255, 0, 0});
  const QImage image = Shot();
  const QRect yellow = Inner(Rect(2, 2));
  EXPECT_EQ(Count(image, yellow, [](QRgb p) { return p == qRgb(255, 255, 0); }), yellow.width() * yellow.height());
  EXPECT_GT(Count(image, Inner(Rect(3, 2)), IsRed), 0);
  EXPECT_EQ(Count(image, Inner(Rect(4, 2)), IsDark), 0);
}

TEST_F(SheetDelegateTest, TextsRunOnIntoEmptyCellsToTheRightOnly) {
  sheet.SetColWidth(1, 4);
  const std::string longText = "A long red text that runs on";
  for (int r : {1, 2}) {
    sheet.SetText(1, r, longText);
    sheet.SetForeColor(Block::Cell(1, r), Rgb{255, 0, 0});
  }
  sheet.SetText(2, 2, "x");  // a filled neighbour cuts the text off
  sheet.SetOverflow(true);
  QImage image = Shot();
  EXPECT_GT(Count(image, Inner(Rect(2, 1)), IsRed), 0);
  EXPECT_GT(Count(image, Inner(Rect(3, 1)), IsRed), 0);
  // The x keeps the default colour, so red here could only come from the text to its left.
  EXPECT_EQ(Count(image, Inner(Rect(2, 2)), IsRed), 0);
  // The grid line between a text and where it runs on is left out.
  const QRect first = Rect(1, 1);
  EXPECT_NE(image.pixel(first.right(), first.top() + 2), qRgb(192, 192, 192));

  sheet.SetOverflow(false);
  image = Shot();
  EXPECT_EQ(Count(image, Inner(Rect(2, 1)), IsRed), 0);
}

TEST_F(SheetDelegateTest, RightAlignedTextsRunOnLeftAndCentredTextsBothWays) {
  for (int c = 1; c <= 5; ++c) sheet.SetColWidth(c, 4);
  const std::string longText = "A long red text that runs on";
  // Row 1 runs left from column 4 through 3 and stops at the x in 2; row 2 spreads from column 3
  // into 2 and 4.
  sheet.SetText(4, 1, longText);
  sheet.SetHAlign(Block::Cell(4, 1), HAlign::Right);
  sheet.SetText(3, 2, longText);
  sheet.SetHAlign(Block::Cell(3, 2), HAlign::Center);
  sheet.SetText(2, 1, "x");  // a filled neighbour cuts the text off
  sheet.SetForeColor(Block::Range(1, 1, 8, 2), Rgb{255, 0, 0});
  // Has to follow the colouring of the block, which covers this cell too and would turn the x red.
  sheet.SetForeColor(Block::Cell(2, 1), Rgb{0, 0, 0});
  sheet.SetOverflow(true);
  QImage image = Shot();
  EXPECT_GT(Count(image, Inner(Rect(3, 1)), IsRed), 0);
  EXPECT_EQ(Count(image, Inner(Rect(1, 1)), IsRed), 0);
  EXPECT_EQ(Count(image, Inner(Rect(5, 1)), IsRed), 0);
  EXPECT_GT(Count(image, Inner(Rect(2, 2)), IsRed), 0);
  EXPECT_GT(Count(image, Inner(Rect(4, 2)), IsRed), 0);
  // The grid line a text crosses on its way left is left out.
  const QRect left = Rect(3, 1);
  EXPECT_NE(image.pixel(left.right(), left.top() + 2), qRgb(192, 192, 192));

  sheet.SetOverflow(false);
  image = Shot();
  EXPECT_EQ(Count(image, Inner(Rect(3, 1)), IsRed), 0);
  EXPECT_EQ(Count(image, Inner(Rect(2, 2)), IsRed), 0);
}

TEST_F(SheetDelegateTest, NumbersAndTextsAreCutAtTheirCellWithoutOverflow) {
  sheet.SetColWidth(2, 3);
  sheet.SetFormat(Block::Cell(2, 3), CellFormat::Number(2));
  sheet.SetNumber(2, 3, 123456789.25);
  sheet.SetForeColor(Block::Cell(2, 3), Rgb{255, 0, 0});
  // Even with overflow on, a number keeps to its cell: both neighbours are empty, yet no red may
  // reach them.
  sheet.SetOverflow(true);
  const QImage image = Shot();
  EXPECT_GT(Count(image, Inner(Rect(2, 3)), IsRed), 0);
  EXPECT_EQ(Count(image, Inner(Rect(3, 3)), IsRed), 0);
  EXPECT_EQ(Count(image, Inner(Rect(1, 3)), IsRed), 0);
}

// A number too wide for its cell shows the mark that says so: two such numbers look alike, where
// the digits that fit would show another number for each; one that fits shows its own digits.
TEST_F(SheetDelegateTest, ANumberTooWideForItsCellShowsAMarkNotItsLastDigits) {
  sheet.SetColWidth(2, 6);
  sheet.SetFormat(Block::Cols(2, 2), CellFormat::Number(2));
  sheet.SetNumber(2, 3, 12345678.90);
  sheet.SetNumber(2, 5, 98765432.10);
  sheet.SetNumber(2, 7, 1.5);
  sheet.SetNumber(2, 9, 2.5);
  const QImage image = Shot();
  // Whole crops can be compared because these cells share width, row height and style, so only the
  // drawn value can differ.
  const auto cellImage = [&](int r) { return image.copy(Inner(Rect(2, r))); };
  EXPECT_EQ(cellImage(3), cellImage(5));
  EXPECT_NE(cellImage(7), cellImage(9));
  EXPECT_NE(cellImage(3), cellImage(7));
  // Two blank cells would be equal as well, so some ink is required.
  EXPECT_GT(Count(image, Inner(Rect(2, 3)), IsDark), 0);
}

TEST_F(SheetDelegateTest, GridLinesShowOnlyWhenOn) {
  QImage image = Shot();
  const QRect cell = Rect(2, 2);
  // A cell's grid lines lie on its own last column and last row of pixels.
  EXPECT_EQ(image.pixel(cell.right(), cell.center().y()), qRgb(192, 192, 192));
  EXPECT_EQ(image.pixel(cell.center().x(), cell.bottom()), qRgb(192, 192, 192));
  sheet.SetGridLines(false);
  image = Shot();
  EXPECT_EQ(image.pixel(cell.right(), cell.center().y()), qRgb(255, 255, 255));
}

TEST_F(SheetDelegateTest, BordersAndOutlinesShow) {
  sheet.SetBorder(Block::Range(1, 4, 3, 4), kBorderBottom, BorderLine::Thick);
  sheet.SetOutline(Block::Range(5, 6, 6, 8), BorderLine::Thin, Rgb{0, 0, 255});
  const QImage image = Shot();
  const QRect under = Rect(2, 4);
  // A thick line covers three rows of pixels, at bottom, bottom - 1 and bottom - 2.
  for (int dy = 0; dy < 3; ++dy) EXPECT_EQ(image.pixel(under.center().x(), under.bottom() - dy), qRgb(0, 0, 0));
  const QRect topLeft = Rect(5, 6);
  EXPECT_EQ(image.pixel(topLeft.left(), topLeft.center().y()), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(topLeft.center().x(), topLeft.top()), qRgb(0, 0, 255));
  // Inside the block no line is drawn.
  EXPECT_NE(image.pixel(Rect(6, 7).left(), Rect(6, 7).center().y()), qRgb(0, 0, 255));
}

TEST_F(SheetDelegateTest, MultiLineCellsShowEveryLine) {
  sheet.SetRowHeight(3, 900);
  sheet.SetVAlign(Block::Cell(1, 3), VAlign::Top);
  sheet.SetText(1, 3, "first\nsecond");
  const int lineHeight = QFontMetrics(ToQFont(sheet.SheetFont())).lineSpacing();
  // Looks only at the band of the second line: with a line height of 16 it starts 18 pixels below
  // the row's top and is 14 high, leaving 2 pixels clear under the first line.
  auto secondLine = [&](const QImage& image) {
    const QRect cell = Inner(Rect(1, 3));
    return Count(image, QRect(cell.left(), Rect(1, 3).top() + lineHeight + 2, cell.width(), lineHeight - 2), IsDark);
  };
  EXPECT_EQ(secondLine(Shot()), 0);
  sheet.SetMultiLine(Block::Cell(1, 3), true);
  EXPECT_GT(secondLine(Shot()), 0);
}

TEST_F(SheetDelegateTest, FontsShow) {
  sheet.SetText(2, 5, "WWWW");
  sheet.SetText(3, 5, "WWWW");
  sheet.SetBold(Block::Cell(3, 5), true);
  sheet.SetText(4, 5, "WWWW");
  sheet.SetFontSize(Block::Cell(4, 5), 4);
  const QImage image = Shot();
  const int regular = Count(image, Inner(Rect(2, 5)), IsDark);
  EXPECT_GT(Count(image, Inner(Rect(3, 5)), IsDark), regular);
  EXPECT_LT(Count(image, Inner(Rect(4, 5)), IsDark), regular);
}

TEST_F(SheetDelegateTest, HiddenColumnsAndRowsTakeNoRoom) {
  const int x = Rect(4, 1).left();
  const int y = Rect(1, 6).top();
  sheet.SetColHidden(3, true);
  sheet.SetRowHidden(5, true);
  // Called only to bring the view up to date; the image is not used. The view counts from 0, so
  // the sheet's column 3 is its column 2.
  Shot();
  EXPECT_TRUE(view->isColumnHidden(2));
  EXPECT_TRUE(view->isRowHidden(4));
  EXPECT_LT(Rect(4, 1).left(), x);
  EXPECT_LT(Rect(1, 6).top(), y);
}

TEST_F(SheetDelegateTest, CheckBoxesShowTheirState) {
  sheet.SetFormat(Block::Cols(2, 2), CellFormat::CheckBox());
  sheet.SetNumber(2, 1, 1);
  sheet.SetNumber(2, 2, 0);
  const QImage image = Shot();
  const QRect on = Inner(Rect(2, 1));
  const QRect off = Inner(Rect(2, 2));
  EXPECT_GT(Count(image, on, IsDark), Count(image, off, IsDark));
}

TEST_F(SheetDelegateTest, TheActiveCellIsFramedAndBlocksAreTinted) {
  sheet.SetActiveCell(2, 2);
  sheet.UserSelectBlock(Block::Range(4, 4, 5, 5), false);
  const QImage image = Shot();
  const QRect active = Rect(2, 2);
  EXPECT_EQ(image.pixel(active.left() + 1, active.center().y()), qRgb(0, 0, 0));
  EXPECT_NE(image.pixel(Rect(5, 5).center()), qRgb(255, 255, 255));
  // Column 6 lies just right of the block, so the tint has to end at the block's edge.
  EXPECT_EQ(image.pixel(Rect(6, 5).center()), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace tavri
