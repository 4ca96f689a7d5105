// Sends a sheet's pages, and pictures of windows, to a printer or a PDF file: one section on its
// own, or several one after another as one document.
#pragma once

#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <memory>

#include "base/dates.h"
#include "base/sheet.h"
#include "base/ui.h"

namespace tavri {

class PrintJob;

// Prints the sheet as its print settings say (range, copies, margins, orientation or smart
// fit, header and footer) on the printer or into the PDF file that `target` names, on the
// target's paper. A PDF is written beside its name and renamed over it when complete. False
// when the printer or file cannot be opened or written; a PDF target is then left as it was.
// A page range that names no page there is prints nothing and is no failure.
bool PrintSheet(const Sheet& sheet, const PrintChoice& target, const Date& today);
// The same, a page a step of the progress; a cancel (WorkCancelled, passed on) drops the job:
// nothing reaches the printer and a PDF target stays as it was.
bool PrintSheet(const Sheet& sheet, const PrintChoice& target, const Date& today, Progress& progress);

// Sections that print as one job: each sheet on pages of its own as PrintSheet prints it, each
// picture on a page of its own fitted as PrintPictureJob fits it, in the order they are added, so
// that a PDF file holds them all. Nothing is printed, and a PDF target keeps what it held, until
// Finish succeeds; a document with no page at all leaves the target untouched.
class PrintedDocument {
 public:
  PrintedDocument(const PrintChoice& target, const Date& today);
  ~PrintedDocument();
  PrintedDocument(const PrintedDocument&) = delete;
  PrintedDocument& operator=(const PrintedDocument&) = delete;

  // False when the section could not be printed; the document then fails as a whole.
  bool AddSheet(const Sheet& sheet);
  // A page a step of the progress; a cancel drops the whole document and is passed on.
  bool AddSheet(const Sheet& sheet, Progress& progress);
  bool AddPicture(const QImage& picture);
  bool Finish();

 private:
  // The next page on this layout: the first begins the painter, the others start a new page.
  bool StartPage(const QPageLayout& layout);

  PrintChoice target_;
  Date today_;
  std::unique_ptr<PrintJob> job_;
  QPainter painter_;
  // A picture prints on the paper chosen, within the printer's own margins, whatever paper a
  // sheet before it took.
  QPageSize picturePaper_;
  QMarginsF pictureMargins_;
  bool begun_ = false;
  bool failed_ = false;
};

}  // namespace tavri
