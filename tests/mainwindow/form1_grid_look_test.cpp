// What the main window's grids show of the sample market: a column the grid fits to its widest
// text shows every text of it whole, at the resolution and in the fonts of the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QTabWidget>
#include <string>

#include "form1_fixture.h"
#include "sample/sample_market.h"
#include "ui/qt_canvas.h"
#include "ui/sheet_delegate.h"
#include "ui/sheet_view.h"

namespace tavri {
namespace {

struct Form1GridLook : Form1Fixture {
  Form1GridLook() {
    MakeSampleMarket({}, s);
    s.run.ModelLoaded = true;
    LoadRecordGrids();
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
    form->resize(1600, 1000);
    form->show();
    QApplication::processEvents();
  }
};

// A column the grid fitted: as wide as the sheet's own rule for its widest text.
bool Fitted(const Sheet& g, int c) { return !g.ColHidden(c) && g.ColWidth(c) == g.MaxTextColWidth(c); }

TEST_F(Form1GridLook, TheFacilityGridShowsEveryTextOfItsFittedColumnsWhole) {
  Trigger("mnuCalcMkt");
  ASSERT_TRUE(s.calc.MarketCalculated);
  form->Tabs()->setCurrentIndex(kTabFacilities);
  Sheet& g = form->Grids().spfacil1;
  auto* view = FindChild<SheetView>(form.get(), "spfacil1");
  ASSERT_NE(view, nullptr);
  g.ClearSelection();
  view->SyncNow();
  QApplication::processEvents();

  // From the view's own metrics: each text, its margins and the grid line fit the column's pixels.
  int fitted = 0;
  for (int c = 1; c <= g.ColCount(); ++c) {
    if (!Fitted(g, c)) continue;
    ++fitted;
    const int width = view->columnWidth(c - 1);
    for (int r = 0; r <= g.RowCount(); ++r) {
      const std::string text = g.DisplayText(c, r);
      if (text.empty()) continue;
      const QFontMetrics fm(ToQFont(g.Style(c, r).font), view);
      const int pad = r == 0 ? kHeadingTextPad : kCellTextPad;
      EXPECT_LE(fm.horizontalAdvance(QString::fromStdString(text)) + 2 * pad + 1, width)
          << "column " << c << " (" << g.DisplayText(c, 0) << ") row " << r << ": " << text;
    }
  }
  EXPECT_GT(fitted, 40);

  // On the painted grid: no text reaches into the margins of its cell.
  const QImage image = view->viewport()->grab().toImage();
  int looked = 0;
  for (int c = 1; c <= g.ColCount(); ++c) {
    if (!Fitted(g, c)) continue;
    for (int r = 1; r <= g.RowCount(); ++r) {
      const QModelIndex index = view->sheetModel().IndexOf(c, r);
      const QRect cell = view->visualRect(index);
      if (cell.left() < 0 || cell.right() >= image.width() || cell.bottom() >= image.height()) continue;
      if (g.DisplayText(c, r).empty() || (c == g.ActiveCol() && r == g.ActiveRow())) continue;
      const CellStyle st = g.Style(c, r);
      if (st.multiLine || st.format.kind == CellKind::CheckBox) continue;
      ++looked;
      const QRgb back = qRgb(st.backColor.r, st.backColor.g, st.backColor.b);
      for (int x : {cell.left(), cell.right() - 1}) {
        for (int y = cell.top(); y < cell.bottom(); ++y) {
          ASSERT_EQ(image.pixel(x, y), back) << "column " << c << " (" << g.DisplayText(c, 0) << ") row " << r << ": "
                                             << g.DisplayText(c, r) << " at x " << x - cell.left();
        }
      }
    }
  }
  EXPECT_GT(looked, 100);
}

}  // namespace
}  // namespace tavri
