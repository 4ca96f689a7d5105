#include "ui/sheet_printer.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cstdio>

#include "base/sheet_pages.h"
#include "ui/qt_canvas.h"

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

bool PrintSheet(const Sheet& sheet, const PrintChoice& target, const Date& today) {
  PaperSize paper;
  if (target.paperWidth > 0 && target.paperHeight > 0) paper = {target.paperWidth, target.paperHeight};
  SheetPages pages(sheet, paper);
  if (pages.PagesToPrint().empty()) return true;

  QPrinter printer(QPrinter::HighResolution);
  QString finalPath;
  QString tmpPath;
  if (!target.outputFile.empty()) {
    finalPath = QString::fromStdString(target.outputFile);
    tmpPath = TempBeside(finalPath);
    if (tmpPath.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tmpPath);
  } else {
    if (QPrinterInfo::availablePrinters().isEmpty()) return false;
    if (!target.printerName.empty()) printer.setPrinterName(QString::fromStdString(target.printerName));
    if (!printer.isValid()) return false;
  }
  printer.setDocName(QStringLiteral("Tavri"));
  printer.setCopyCount(1);  // the pages carry their copies
  printer.setFullPage(true);
  QPageLayout::Orientation orientation =
      pages.paginator().orientation() == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  printer.setPageLayout(QPageLayout(QPageSize(QSizeF(paper.width / 20, paper.height / 20), QPageSize::Point),
                                    orientation, QMarginsF(0, 0, 0, 0)));

  auto discard = [&] {
    if (!tmpPath.isEmpty()) QFile::remove(tmpPath);
  };
  QPainter painter;
  if (!painter.begin(&printer)) {
    discard();
    return false;
  }
  QRectF full = printer.paperRect(QPrinter::DevicePixel);
  QtCanvas canvas(painter, QRectF(0, 0, full.width(), full.height()), printer.resolution() / 96.0);
  pages.Print(canvas, today);
  if (!painter.end()) {
    discard();
    return false;
  }
  if (!tmpPath.isEmpty()) {
    // The permissions a new file would get (or the old one's), not the scratch file's owner-only.
    QByteArray tmpName = QFile::encodeName(tmpPath);
    mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ::chmod(tmpName.constData(),
            ::stat(QFile::encodeName(finalPath).constData(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask));
    // rename() replaces an existing file in one step, so the old PDF stays until the new one is whole.
    if (std::rename(tmpName.constData(), QFile::encodeName(finalPath).constData()) != 0) {
      discard();
      return false;
    }
  }
  return true;
}

}  // namespace tavri
