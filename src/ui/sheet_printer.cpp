#include "ui/sheet_printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/progress_steps.h"
#include "base/sheet_pages.h"
#include "ui/print_job.h"
#include "ui/qt_canvas.h"

namespace tavri {

bool PrintSheet(const Sheet& sheet, const PrintChoice& target, const Date& today) {
  NullProgress quiet;
  return PrintSheet(sheet, target, today, quiet);
}

bool PrintSheet(const Sheet& sheet, const PrintChoice& target, const Date& today, Progress& progress) {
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
  const std::vector<int> toPrint = pages.PagesToPrint();
  const int copies = std::max(1, sheet.Print().copies);
  ProgressSteps steps(progress, static_cast<int64_t>(toPrint.size()) * copies);
  try {
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
      for (const int p : toPrint) {
        if (!first) canvas.NewPage();
        first = false;
        pages.DrawPage(canvas, p, today);
        steps.Advance();
      }
    }
  } catch (const WorkCancelled&) {
    printer.abort();  // a printer gets no part of the job; the PDF's scratch file goes with the job
    painter.end();
    throw;
  }
  return job.Finish(painter);
}

}  // namespace tavri
