#include "ui/sheet_printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "base/sheet_pages.h"
#include "ui/print_job.h"
#include "ui/qt_canvas.h"

namespace tavri {

bool PrintSheet(const Sheet& sheet, const PrintChoice& target, const Date& today) {
  PaperSize paper = sheet.Print().paper;
  if (target.paperWidth > 0 && target.paperHeight > 0) paper = {target.paperWidth, target.paperHeight};
  SheetPages pages(sheet, paper);
  if (pages.PagesToPrint().empty()) return true;

  PrintJob job(target, QStringLiteral("Tavri"));
  if (!job.Printer()) return false;
  QPrinter& printer = *job.Printer();
  printer.setCopyCount(1);  // the pages carry their copies
  printer.setFullPage(true);
  QPageLayout::Orientation orientation =
      pages.paginator().orientation() == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  printer.setPageLayout(QPageLayout(PaperOfTwips(paper.width, paper.height), orientation, QMarginsF(0, 0, 0, 0)));

  QPainter painter;
  if (!painter.begin(&printer)) return false;
  QRectF full = printer.paperRect(QPrinter::DevicePixel);
  QtCanvas canvas(painter, QRectF(0, 0, full.width(), full.height()), printer.resolution() / 96.0);
  pages.Print(canvas, today);
  return job.Finish(painter);
}

}  // namespace tavri
