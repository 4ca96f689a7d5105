#include "output/forms/frm_format_report.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

#include "ui/sheet_view.h"

namespace tavri {

namespace {

int Px(const QWidget* w, double twips) { return static_cast<int>(twips * w->logicalDpiX() / 1440.0 + 0.5); }

}  // namespace

FrmFormatReport::FrmFormatReport(QWidget* parent)
    : QMainWindow(parent, Qt::Window) {
  setObjectName("frmFormatReport");
  setWindowTitle("Format Report");
  setAttribute(Qt::WA_DeleteOnClose);
  auto* body = new QWidget(this);
  setCentralWidget(body);
  view_ = new SheetView(spFormat_, body);
  view_->setObjectName("spFormat");
  // The load step measures column 1 with the view's fonts.
  SetUpFormatGrid(spFormat_);
  resize(1024, 720);
  LayOutGrid();
}

FrmFormatReport::~FrmFormatReport() {
  // The view goes before the grid it shows.
  delete view_;
  view_ = nullptr;
}

void FrmFormatReport::Refresh() {
  if (view_) view_->SyncNow();
}

void FrmFormatReport::LayOutGrid() {
  if (!view_) return;
  QWidget* body = centralWidget();
  // The grid control is as wide as column 1 and 720 twips more; the window keeps it whole.
  const int width = std::min(Px(this, FormatGridWidthTwips(spFormat_)), std::max(body->width(), 1));
  view_->setGeometry(0, 0, width, body->height());
}

void FrmFormatReport::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayOutGrid();
}

Sheet& FormatReportWindows::Load() {
  if (!window_) window_ = new FrmFormatReport(owner_);
  return window_->Grid();
}

void FormatReportWindows::ShowMaximized() {
  if (!window_) return;
  window_->Refresh();
  // Without a window manager a window is not maximised: fill the screen's work area anyway.
  if (QScreen* sc = window_->screen()) window_->setGeometry(sc->availableGeometry());
  window_->showMaximized();
  window_->raise();
  window_->activateWindow();
}

void FormatReportWindows::Hide() {
  if (window_) window_->hide();
}

}  // namespace tavri
