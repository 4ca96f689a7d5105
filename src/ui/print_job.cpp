#include "ui/print_job.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "base/paths.h"
#include "base/runtime_error.h"

namespace tavri {

namespace {

// An empty file beside the target to print into, or "" when the folder takes none.
QString TempBeside(const QString& target) {
  QFileInfo info(target);
  QTemporaryFile tmp(info.absolutePath() + "/." + info.fileName() + ".XXXXXX");
  tmp.setAutoRemove(false);
  if (!tmp.open()) return {};
  QString name = tmp.fileName();
  tmp.close();
  return name;
}

}  // namespace

QPageSize PaperOfTwips(double width, double height) {
  return QPageSize(QSizeF(width / 20, height / 20), QPageSize::Point);
}

PaperSize DefaultPrinterPaper() {
  QPrinter printer(QPrinter::HighResolution);
  const QSizeF size = printer.pageLayout().pageSize().size(QPageSize::Point);
  if (size.isEmpty()) return {};
  return {std::min(size.width(), size.height()) * 20, std::max(size.width(), size.height()) * 20};
}

void UsePaperChosen(QPrinter& printer, const PrintChoice& choice) {
  if (choice.paperWidth <= 0 || choice.paperHeight <= 0) return;
  printer.setPageSize(PaperOfTwips(choice.paperWidth, choice.paperHeight));
}

PrintJob::PrintJob(const PrintChoice& target, const QString& docName) {
  if (!target.outputFile.empty()) {
    // Through a link the PDF replaces the file the link names; the link stays.
    try {
      finalPath_ = QString::fromStdString(FileALinkNames(target.outputFile));
    } catch (const RuntimeError&) {
      return;
    }
    tmpPath_ = TempBeside(finalPath_);
    if (tmpPath_.isEmpty()) return;
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(tmpPath_);
  } else {
    if (QPrinterInfo::availablePrinters().isEmpty()) return;
    if (!target.printerName.empty()) printer_.setPrinterName(QString::fromStdString(target.printerName));
    if (!printer_.isValid()) return;
  }
  printer_.setDocName(docName);
  UsePaperChosen(printer_, target);
  ready_ = true;
}

PrintJob::~PrintJob() {
  if (!tmpPath_.isEmpty()) QFile::remove(tmpPath_);
}

bool PrintJob::Finish(QPainter& painter, bool painted) {
  const bool ended = painter.isActive() && painter.end();
  if (!ready_ || !ended || !painted) return false;
  if (tmpPath_.isEmpty()) return true;
  // The permissions a new file would get (or the old one's), not the scratch file's owner-only.
  const QByteArray tmpName = QFile::encodeName(tmpPath_);
  const QByteArray finalName = QFile::encodeName(finalPath_);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st {};
  ::chmod(tmpName.constData(), ::stat(finalName.constData(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask));
  // rename() replaces an existing file in one step, so the old PDF stays until the new one is whole.
  if (std::rename(tmpName.constData(), finalName.constData()) != 0) return false;
  tmpPath_.clear();
  return true;
}

}  // namespace tavri
