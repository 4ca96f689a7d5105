/*
 * Captures a window as an image, fits it to a page and prints it as a document of one picture. The
 * port holds the image between calls: Capture fills it and each PrintJob prints that same image,
 * so Capture must succeed first.
 */
#include "ui/form_picture.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include "ui/print_job.h"
#include "ui/sheet_printer.h"

namespace tavri {

QImage CaptureFormPic(QWidget* window) {
  if (!window) return {};
  // grab() renders the widget itself, so a covering window does not show in the picture.
  return window->grab(window->rect()).toImage();
}

bool PictureWantsLandscape(const QSizeF& picture) { return picture.height() < picture.width(); }

QRectF FitPictureRect(const QSizeF& picture, const QSizeF& printable) {
  if (picture.width() <= 0 || picture.height() <= 0 || printable.width() <= 0 || printable.height() <= 0) return {};
  const double pictureRatio = picture.width() / picture.height();
  const double printerRatio = printable.width() / printable.height();
  // A 200 by 100 picture (ratio 2) on a 100 by 100 area fills the width, giving 100 by 50; a 100
  // by 200 one fills the height, giving 50 by 100.
  if (pictureRatio >= printerRatio) {
    return QRectF(0, 0, printable.width(), printable.width() / pictureRatio);
  }
  return QRectF(0, 0, printable.height() * pictureRatio, printable.height());
}

bool PrintPictureJob(const QImage& picture, const PrintChoice& target) {
  PrintedDocument document(target, Date{});
  return document.AddPicture(picture) && document.Finish();
}

void WidgetPicturePort::Refresh() {
  if (!window_) return;
  window_->repaint();
  // Clicks and keys wait in the queue, so none starts a command in here.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool WidgetPicturePort::Capture() {
  picture_ = CaptureFormPic(window_);
  return !picture_.isNull() && picture_.width() > 0 && picture_.height() > 0;
}

bool WidgetPicturePort::PrintJob(const PrintChoice& target) { return PrintPictureJob(picture_, target); }

}  // namespace tavri
