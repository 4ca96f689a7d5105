// One print job on a named printer or into a PDF file.
#pragma once

#include <QPageSize>
#include <QPrinter>
#include <QString>

#include "base/paginator.h"
#include "base/ui.h"

class QPainter;

namespace tavri {

// A paper given in twips, as Qt names it (Letter, A4 and the other standard sizes match by size).
QPageSize PaperOfTwips(double width, double height);

// The default printer's paper in portrait, in twips (a PDF file's where no printer is installed):
// the paper every print of the run goes on until a printer dialog picks another.
PaperSize DefaultPrinterPaper();

// Sets the printer to the paper the printer dialog chose, when the choice names one; otherwise the
// printer keeps its own.
void UsePaperChosen(QPrinter& printer, const PrintChoice& choice);

// A job starts on the paper of its choice (UsePaperChosen). A PDF target is written into a scratch file beside its name
// and moved over it only when the job ends well, so a failed job leaves the old file as it was; the moved file gets the
// permissions a new file would get (or the old one's). A job that is never finished, or
// finishes badly, drops its scratch file.
class PrintJob {
 public:
  PrintJob(const PrintChoice& target, const QString& docName);
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // The printer to set up and paint on; null when the target cannot be printed to (no printer
  // there, an invalid printer name, or no scratch file in the PDF's folder).
  QPrinter* Printer() { return ready_ ? &printer_ : nullptr; }

  // Ends the painter and, when it and the painting went well, puts a PDF in place. False when
  // anything failed; the target is then as it was.
  bool Finish(QPainter& painter, bool painted = true);

 private:
  QPrinter printer_{QPrinter::HighResolution};
  QString finalPath_;
  QString tmpPath_;
  bool ready_ = false;
};

}  // namespace tavri
