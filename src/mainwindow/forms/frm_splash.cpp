/*
 * Paints the welcome picture in code, shows it in a fixed-size window centred on the primary
 * screen, and ends itself by a timer. The constructor does all the setting up and starts the
 * timer; Timer1Timer then closes the window and emits Finished, which is the signal for the caller
 * to go on. The timeout needs a running event loop.
 */
#include "mainwindow/forms/frm_splash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "mainwindow/forms/twips.h"

namespace tavri {

namespace {

constexpr QColor kBackColor(255, 224, 192);
constexpr QColor kForeColor(0, 0, 255);

// The program's own picture: its name over a small market of stores and their trade areas.
QPixmap SplashPicture(QSize size) {
  QPixmap pm(size);
  pm.fill(kBackColor);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0, QColor(255, 240, 222));
  sky.setColorAt(1, kBackColor);
  p.fillRect(pm.rect(), sky);

  const double w = size.width();
  const double h = size.height();
  struct Store {
    double x, y, r;
  };
  // Positions are fractions of the picture, but both radii scale with the width, so the areas stay
  // circles in a picture of any shape. At 300 by 324 pixels the first store sits at (90, 200.88)
  // with radius 60. The low alpha lets overlapping areas show through each other.
  for (Store s : {Store{0.30, 0.62, 0.20}, Store{0.68, 0.55, 0.16}, Store{0.52, 0.80, 0.12}}) {
    QPointF c(s.x * w, s.y * h);
    p.setPen(QPen(QColor(48, 117, 255), 2));
    p.setBrush(QColor(96, 203, 255, 70));
    p.drawEllipse(c, s.r * w, s.r * w);
    p.setBrush(QColor(255, 96, 96));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 10));
  }
  p.setPen(kForeColor);
  QFont title("Times New Roman");
  // Pixel sizes tie the lettering to the picture's height rather than to the screen's DPI. The
  // cast cuts the fraction: a height of 324 gives 29 here, then 19 and 11 below.
  title.setPixelSize(static_cast<int>(h * 0.09));
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRectF(0, h * 0.06, w, h * 0.14), Qt::AlignCenter, "Tavri");
  title.setPixelSize(static_cast<int>(h * 0.06));
  p.setFont(title);
  p.drawText(QRectF(0, h * 0.19, w, h * 0.1), Qt::AlignCenter, "Professional");
  QFont small = title;
  small.setBold(false);
  small.setPixelSize(static_cast<int>(h * 0.035));
  p.setFont(small);
  p.drawText(QRectF(0, h * 0.29, w, h * 0.07), Qt::AlignCenter, "Retail site location and sales forecasting");
  p.drawText(QRectF(0, h * 0.90, w, h * 0.07), Qt::AlignCenter, "Version 9  Release 3");
  return pm;
}

}  // namespace

FrmSplash::FrmSplash(QWidget* parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("frmSplash");
  setWindowTitle("Welcome to Tavri Professional ");
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kBackColor);
  pal.setColor(QPalette::WindowText, kForeColor);
  setPalette(pal);
  setAutoFillBackground(true);
  setFixedSize(PxFromTwips(this, 4950), PxFromTwips(this, 5160));
  // rect() already has its final size from setFixedSize above; moved before that, the window would
  // be off centre.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }

  image_ = new QLabel(this);
  image_->setObjectName("Image1");
  image_->setGeometry(TwipsRect(this, 240, 120, 4500, 4860));
  image_->setPixmap(SplashPicture(image_->size()));

  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  timer_->setSingleShot(true);
  timer_->setInterval(2500);
  connect(timer_, &QTimer::timeout, this, &FrmSplash::Timer1Timer);
  timer_->start();
}

// The slot is public, so it can run before the timeout. Stopping the timer then prevents a second
// Finished. close() comes first, so directly connected receivers find the splash already gone.
void FrmSplash::Timer1Timer() {
  timer_->stop();
  close();
  emit Finished();
}

}  // namespace tavri
