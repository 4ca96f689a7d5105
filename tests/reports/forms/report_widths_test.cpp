// Every report, on the sample market and on a market of negative coordinates and wide figures:
// no text of the Report grid is wider than the room the grid gives it on screen, nor than the
// room the printed page gives it; and a new report opens at its top left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPrinter>
#include <QPageLayout>
#include <QPageSize>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/sheet_pages.h"
#include "reports/every_report.h"
#include "reports/report_tab.h"
#include "support/temp_dir.h"
#include "ui/qt_canvas.h"
#include "ui/sheet_delegate.h"
#include "ui/sheet_view.h"

namespace tavri {
namespace {

// A one-line text as the grid draws it.
QString Visible(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(QChar('\r'), QChar(' '));
  text.replace(QChar('\n'), QChar(' '));
  return text;
}

HAlign EffectiveAlign(const Sheet& sheet, int c, int r) {
  const HAlign a = sheet.Style(c, r).hAlign;
  if (a != HAlign::General) return a;
  return sheet.Value(c, r).type == ValueType::Number ? HAlign::Right : HAlign::Left;
}

bool RunsOn(const Sheet& sheet, int c, int r) {
  return sheet.Overflow() && sheet.Value(c, r).type != ValueType::Number;
}

std::string Where(const Sheet& sheet, int c, int r) {
  std::ostringstream out;
  out << "(" << c << "," << r << ") \"" << sheet.DisplayText(c, r) << "\"";
  return out.str();
}

// The texts the grid shows cut: each one-line text placed as the delegate places it, in its
// cell or, where it runs on, over the empty cells beside it.
std::vector<std::string> CutOnScreen(const SheetView& view) {
  const Sheet& sheet = view.sheet();
  std::vector<std::string> cut;
  for (int r = 1; r <= sheet.RowCount(); ++r) {
    if (sheet.RowHidden(r)) continue;
    for (int c = 1; c <= sheet.ColCount(); ++c) {
      if (sheet.ColHidden(c) || sheet.IsEmpty(c, r)) continue;
      const CellStyle st = sheet.Style(c, r);
      if (st.multiLine || st.format.kind == CellKind::CheckBox || st.format.kind == CellKind::Picture) continue;
      const HAlign align = EffectiveAlign(sheet, c, r);
      const QString text = Visible(QString::fromStdString(sheet.DisplayText(c, r)));
      const QFontMetrics fm(ToQFont(st.font));
      const int width = fm.horizontalAdvance(text);
      const int left = view.columnViewportPosition(c - 1);
      const int cellWidth = view.columnWidth(c - 1);
      const int innerLeft = left + kCellTextPad;
      const int innerRight = left + cellWidth - 1 - kCellTextPad - 1;
      int x = innerLeft;
      if (align == HAlign::Right) x = innerRight + 1 - width;
      if (align == HAlign::Center) x = innerLeft + (innerRight - innerLeft + 1 - width) / 2;
      // The glyphs' own extent: blanks at the ends show nothing.
      const QString trimmedLeft = QString(text).remove(QRegularExpression(QStringLiteral("^ +")));
      const QString trimmedRight = QString(text).remove(QRegularExpression(QStringLiteral(" +$")));
      const int from = x + width - fm.horizontalAdvance(trimmedLeft);
      const int to = x + fm.horizontalAdvance(trimmedRight);
      int roomLeft = left;
      int roomRight = left + cellWidth;
      if (RunsOn(sheet, c, r)) {
        for (int k = c - 1; k >= 1 && align != HAlign::Left; --k) {
          if (sheet.ColHidden(k)) continue;
          if (!sheet.IsEmpty(k, r)) break;
          roomLeft = view.columnViewportPosition(k - 1);
        }
        for (int k = c + 1; k <= sheet.ColCount() && align != HAlign::Right; ++k) {
          if (sheet.ColHidden(k)) continue;
          if (!sheet.IsEmpty(k, r)) break;
          roomRight = view.columnViewportPosition(k - 1) + view.columnWidth(k - 1);
        }
      }
      if (from < roomLeft || to > roomRight) cut.push_back(Where(sheet, c, r));
    }
  }
  return cut;
}

// A canvas that paints as the printer does and notes every text drawn beyond its clip.
class ClipCheckingCanvas : public Canvas {
 public:
  explicit ClipCheckingCanvas(QtCanvas& inner) : inner_(inner) {}
  void SetScale(double l, double t, double w, double h) override { inner_.SetScale(l, t, w, h); }
  void SetPen(Rgb c, double w, PenStyle s) override { inner_.SetPen(c, w, s); }
  void SetFill(FillStyle s, Rgb c) override { inner_.SetFill(s, c); }
  void SetDrawMode(DrawMode m) override { inner_.SetDrawMode(m); }
  void SetFont(const FontSpec& f) override { inner_.SetFont(f); }
  void SetTextColour(Rgb c) override { inner_.SetTextColour(c); }
  void Line(double x1, double y1, double x2, double y2) override { inner_.Line(x1, y1, x2, y2); }
  void Box(double x1, double y1, double x2, double y2) override { inner_.Box(x1, y1, x2, y2); }
  void FillBox(double x1, double y1, double x2, double y2, Rgb c) override { inner_.FillBox(x1, y1, x2, y2, c); }
  void Circle(double cx, double cy, double r) override { inner_.Circle(cx, cy, r); }
  double TextWidth(const std::string& t) override { return inner_.TextWidth(t); }
  double TextHeight() override { return inner_.TextHeight(); }
  void SetClip(double x1, double y1, double x2, double y2) override {
    // The page's body is clipped from its corner; a text cut at its edges goes on on the page
    // beside it.
    if (x1 == 0 && y1 == 0) {
      body_ = {x1, x2};
    } else {
      pageRight_ = std::max(pageRight_, x2);
    }
    clip_ = {x1, x2};
    clipped_ = true;
    inner_.SetClip(x1, y1, x2, y2);
  }
  void ClearClip() override {
    clipped_ = false;
    inner_.ClearClip();
  }
  void NewPage() override {
    EndPage();
    ++page_;
    inner_.NewPage();
  }
  void Text(double x, double y, const std::string& text) override {
    inner_.Text(x, y, text);
    if (!clipped_) return;
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return;
    const size_t last = text.find_last_not_of(' ');
    const double from = x + inner_.TextWidth(text.substr(0, first));
    const double to = x + inner_.TextWidth(text.substr(0, last + 1));
    drawn_.push_back({from, to, clip_.first, clip_.second, text});
  }
  // The texts of the page drawn beyond their room; a text beside the page that does not reach
  // into it shows nothing there, and one that meets the page's first or last column goes on on
  // the page beside it. Half a twip for rounding.
  void EndPage() {
    for (const Drawn& d : drawn_) {
      if (d.from >= d.clipRight || d.to <= d.clipLeft) continue;
      const bool leftCut = d.from < d.clipLeft - 0.5 && d.clipLeft > body_.first + 0.5;
      const bool rightCut = d.to > d.clipRight + 0.5 && d.clipRight < pageRight_ - 0.5;
      if (leftCut || rightCut) cut.push_back("page " + std::to_string(page_ + 1) + " \"" + d.text + "\"");
    }
    drawn_.clear();
    pageRight_ = 0;
  }

  std::vector<std::string> cut;

 private:
  QtCanvas& inner_;
  std::pair<double, double> clip_{};
  std::pair<double, double> body_{};
  double pageRight_ = 0;  // the right edge of the page's last column
  struct Drawn {
    double from;
    double to;
    double clipLeft;
    double clipRight;
    std::string text;
  };
  std::vector<Drawn> drawn_;
  bool clipped_ = false;
  int page_ = 0;
};

// The Report tab's Print, on a high-resolution printer writing a PDF as the program's printer
// port does (ui/sheet_printer), with every text checked against its room.
class CheckingPrinter : public ReportPrinter {
 public:
  bool PrintSheet(const Sheet& sheet, const PrintChoice&) override {
    SheetPages pages(sheet);
    const TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.File("report.pdf")));
    printer.setFullPage(true);
    const PaperSize paper = sheet.Print().paper;
    const bool landscape = pages.paginator().orientation() == PageOrientation::Landscape;
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(paper.width / 20, paper.height / 20), QPageSize::Point),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    QPainter painter(&printer);
    const QRectF full = printer.paperRect(QPrinter::DevicePixel);
    QtCanvas canvas(painter, QRectF(0, 0, full.width(), full.height()), printer.resolution() / 96.0);
    ClipCheckingCanvas checking(canvas);
    pages.Print(checking, Date{2024, 3, 5});
    checking.EndPage();
    cut = checking.cut;
    return true;
  }
  bool PrintWindowPicture(const PrintChoice&) override { return true; }

  std::vector<std::string> cut;
};

class ReportWidths : public ::testing::Test, public ReportFixture {
 protected:
  void Load(bool wide) { LoadReportMarket(*this, ui, wide); }
  ReportContext LenientContext() { return tavri::LenientContext(*this, ui, paper); }

  void CheckEveryReport() {
    SheetView view(grids.spReport);
    view.resize(1200, 700);
    view.show();
    int shown = 0;
    for (const Report& report : Reports()) {
      const bool written = RunLeniently(*this, ui, paper, report);
      QApplication::processEvents();
      view.SyncNow();
      if (!written) continue;
      ++shown;
      EXPECT_EQ(CutOnScreen(view), std::vector<std::string>{}) << report.name;
      paper.cut = {"not printed"};
      ReportContext print = LenientContext();
      CmdPrint(print);
      EXPECT_EQ(paper.cut, std::vector<std::string>{}) << report.name;
    }
    EXPECT_GE(shown, 30);
  }

  LenientUi ui;
  CheckingPrinter paper;
};

TEST_F(ReportWidths, NoTextOfAnyReportShowsCutOnTheSampleMarket) {
  Load(false);
  CheckEveryReport();
}

TEST_F(ReportWidths, NoTextShowsCutWithNegativeCoordinatesAndWideFigures) {
  Load(true);
  CheckEveryReport();
}

TEST_F(ReportWidths, ANewReportOpensAtItsTopLeft) {
  Load(false);
  SheetView view(grids.spReport);
  view.resize(600, 300);
  view.show();
  ReportContext ctx = LenientContext();
  MnuRptCompInfoMK(ctx);
  QApplication::processEvents();
  view.SyncNow();
  // Scrolled to the end and right, as a user reading the last rows leaves it.
  grids.spReport.UserMoveTo(grids.spReport.ColCount(), grids.spReport.RowCount());
  QApplication::processEvents();
  ASSERT_GT(view.verticalScrollBar()->value(), 0);
  ASSERT_GT(view.horizontalScrollBar()->value(), 0);

  ReportContext next = LenientContext();
  MnuRptCompInfoName(next);
  QApplication::processEvents();
  view.SyncNow();
  EXPECT_EQ(view.verticalScrollBar()->value(), 0);
  EXPECT_EQ(view.horizontalScrollBar()->value(), 0);
  EXPECT_EQ(grids.spReport.ActiveRow(), 1);
  EXPECT_EQ(grids.spReport.ActiveCol(), 1);

  // Ctrl+Home from the body's end, and PageUp from its middle into the frozen rows, bring the
  // body back to its first row.
  grids.spReport.UserMoveTo(3, grids.spReport.RowCount());
  QApplication::processEvents();
  ASSERT_GT(view.verticalScrollBar()->value(), 0);
  view.setFocus();
  QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
  QApplication::sendEvent(&view, &home);
  QApplication::processEvents();
  EXPECT_EQ(view.verticalScrollBar()->value(), 0);
  EXPECT_EQ(view.horizontalScrollBar()->value(), 0);

  grids.spReport.UserMoveTo(1, grids.spReport.FrozenRows() + 3);
  QApplication::processEvents();
  QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
  QApplication::sendEvent(&view, &pageUp);
  QApplication::processEvents();
  EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

}  // namespace
}  // namespace tavri
