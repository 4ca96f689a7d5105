/*
 * Builds one print job out of sheets and pictures. The constructor opens the job and notes the
 * paper and margins that pictures use; each added section then asks StartPage for its first page
 * and paints with the one shared painter. The first failure sets failed_, after which further
 * sections and Finish are refused. Finish hands the painter to the job to complete the output.
 */
#include "ui/sheet_printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/progress_steps.h"
#include "base/sheet_pages.h"
#include "ui/form_picture.h"
#include "ui/print_job.h"
#include "ui/qt_canvas.h"

namespace tavri {

bool PrintSheet(const Sheet& sheet, const PrintChoice& target, const Date& today) {
  NullProgress quiet;
  return PrintSheet(sheet, target, today, quiet);
}

bool PrintSheet(const Sheet& sheet, const PrintChoice& target, const Date& today, Progress& progress) {
  PrintedDocument document(target, today);
  // Finish is not reached when the sheet fails; a cancel leaves as an exception and the document
  // is destroyed on the way out.
  return document.AddSheet(sheet, progress) && document.Finish();
}

PrintedDocument::PrintedDocument(const PrintChoice& target, const Date& today)
    : target_(target), today_(today), job_(std::make_unique<PrintJob>(target, QStringLiteral("Tavri"))) {
  if (!job_->Printer()) return;
  QPrinter& printer = *job_->Printer();
  printer.setCopyCount(1);  // the sections carry their copies
  picturePaper_ = printer.pageLayout().pageSize();
  pictureMargins_ = printer.pageLayout().margins(QPageLayout::Point);
  // Every page is laid out from the paper's corner; a picture's page keeps the margins itself.
  printer.setFullPage(true);
}

PrintedDocument::~PrintedDocument() {
  // Runs while job_ still exists, since the painter must end before the printer it paints on goes.
  if (painter_.isActive()) painter_.end();
}

bool PrintedDocument::StartPage(const QPageLayout& layout) {
  if (!job_->Printer()) return false;
  QPrinter& printer = *job_->Printer();
  if (!begun_) {
    // The layout has to be set before the painter begins, as begin opens the first page with it;
    // later pages take theirs at newPage.
    printer.setPageLayout(layout);
    begun_ = painter_.begin(&printer);
    return begun_;
  }
  return printer.setPageLayout(layout) && printer.newPage();
}

bool PrintedDocument::AddSheet(const Sheet& sheet) {
  NullProgress quiet;
  return AddSheet(sheet, quiet);
}

bool PrintedDocument::AddSheet(const Sheet& sheet, Progress& progress) {
  if (failed_) return false;
  PaperSize paper = sheet.Print().paper;
  if (target_.paperWidth > 0 && target_.paperHeight > 0) paper = {target_.paperWidth, target_.paperHeight};
  SheetPages pages(sheet, paper);
  // Checked before StartPage, so a sheet with nothing to print leaves no blank page in the
  // document.
  if (pages.PagesToPrint().empty()) return true;
  const QPageLayout::Orientation orientation =
      pages.paginator().orientation() == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  if (!StartPage(QPageLayout(PaperOfTwips(paper.width, paper.height), orientation, QMarginsF(0, 0, 0, 0)))) {
    failed_ = true;
    return false;
  }
  QPrinter& printer = *job_->Printer();
  const QRectF full = printer.paperRect(QPrinter::DevicePixel);
  // The canvas scale is device pixels per 1/96 inch: at 600 dpi it is 6.25.
  QtCanvas canvas(painter_, QRectF(0, 0, full.width(), full.height()), printer.resolution() / 96.0);
  const std::vector<int> toPrint = pages.PagesToPrint();
  const int copies = std::max(1, sheet.Print().copies);
  // Each copy of a page is a step: 3 pages in 2 copies make 6, printed in the order 1, 2, 3, 1, 2,
  // 3.
  ProgressSteps steps(progress, static_cast<int64_t>(toPrint.size()) * copies);
  try {
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
      for (const int p : toPrint) {
        // StartPage has already opened the section's first page, so a new one is needed only from
        // the second on.
        if (!first) canvas.NewPage();
        first = false;
        pages.DrawPage(canvas, p, today_);
        steps.Advance();
      }
    }
  } catch (const WorkCancelled&) {
    // A printer gets no part of the job; the PDF's scratch file goes with the job.
    failed_ = true;
    // The job is aborted before the painter ends, because ending it normally completes the
    // document.
    printer.abort();
    painter_.end();
    throw;
  }
  return true;
}

bool PrintedDocument::AddPicture(const QImage& picture) {
  // A null picture fails the whole document, not just its own page.
  if (failed_ || picture.isNull()) {
    failed_ = true;
    return false;
  }
  const QPageLayout layout(
      picturePaper_, PictureWantsLandscape(QSizeF(picture.size())) ? QPageLayout::Landscape : QPageLayout::Portrait,
      pictureMargins_, QPageLayout::Point);
  if (!StartPage(layout)) {
    failed_ = true;
    return false;
  }
  const QPrinter& printer = *job_->Printer();
  const QRect printable = layout.paintRectPixels(printer.resolution());
  const QRectF fit = FitPictureRect(QSizeF(picture.size()), QSizeF(printable.size()));
  if (fit.isEmpty()) {
    failed_ = true;
    return false;
  }
  // The fit is relative to the printable area, while the painter counts from the paper's corner,
  // hence the shift by the margins.
  painter_.drawImage(fit.translated(printable.topLeft()), picture);
  return true;
}

bool PrintedDocument::Finish() {
  if (failed_) return false;
  // No page was begun, so there is nothing to complete, and that counts as success.
  if (!begun_) return true;
  return job_->Finish(painter_);
}

}  // namespace tavri
