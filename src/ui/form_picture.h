// Printing a window as a picture: the window's client area captured, then painted on one
// printer page as large as the page allows, in the orientation the picture's shape asks for.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include "base/ui.h"
#include "base/window_print.h"

class QPrinter;
class QPainter;
class QWidget;

namespace tavri {

// The client area of the window as it shows now (the window need not be on top).
QImage CaptureFormPic(QWidget* window);

// Landscape for a picture wider than high; a square one prints in portrait.
bool PictureWantsLandscape(const QSizeF& picture);
// The picture's rectangle at the top-left of the printable area, as large as fits with its
// proportions kept.
QRectF FitPictureRect(const QSizeF& picture, const QSizeF& printable);

// One print job of one page holding the picture, on the chosen printer or into the PDF file
// (written beside it and renamed over it when whole). False when it could not be printed.
bool PrintPictureJob(const QImage& picture, const PrintChoice& target);

// A window printed through PrintWindowToFit: its client area captured once, each copy a job.
class WidgetPicturePort : public WindowPicturePort {
 public:
  explicit WidgetPicturePort(QWidget* window) : window_(window) {}
  void Refresh() override;
  bool Capture() override;
  bool PrintJob(const PrintChoice& target) override;
  const QImage& Picture() const { return picture_; }

 private:
  QWidget* window_;
  QImage picture_;
};

}  // namespace tavri
