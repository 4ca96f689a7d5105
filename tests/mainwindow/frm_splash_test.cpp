/*
 * Checks the splash window's fixed look and its single timed step. The timer runs once the window
 * is shown, and its handler hides the window, stops the timer and emits Finished. The test calls
 * that handler directly, so it need not wait out the interval.
 */
#include "mainwindow/forms/frm_splash.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>

#include "support/form_driver.h"

namespace tavri {
namespace {

TEST(FrmSplashTest, AsDesigned) {
  FrmSplash splash;
  EXPECT_EQ(splash.objectName(), "frmSplash");
  EXPECT_EQ(splash.windowTitle().toStdString(), "Welcome to Tavri Professional ");
  EXPECT_EQ(splash.palette().color(QPalette::Window), QColor(255, 224, 192));
  EXPECT_EQ(splash.palette().color(QPalette::WindowText), QColor(0, 0, 255));
  Qt::WindowFlags flags = splash.windowFlags();
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                        Qt::WindowSystemMenuHint));
  const int dpi = splash.logicalDpiX();
  // A twip is 1/1440 inch, and adding 0.5 before the cast rounds to the nearest pixel: at 96 dpi
  // 4950 twips give 330, at 120 dpi 412.5 becomes 413.
  auto px = [dpi](int twips) { return static_cast<int>(twips * dpi / 1440.0 + 0.5); };
  EXPECT_EQ(splash.size(), QSize(px(4950), px(5160)));
  auto* image = FindChild<QLabel>(&splash, "Image1");
  EXPECT_EQ(image->geometry(), QRect(px(240), px(120), px(4500), px(4860)));
  EXPECT_FALSE(image->pixmap().isNull());
}

TEST(FrmSplashTest, OneShotOf2500MsThenTheMainWindow) {
  FrmSplash splash;
  splash.show();
  QTimer* timer = splash.Timer1();
  EXPECT_EQ(timer->objectName(), "Timer1");
  EXPECT_EQ(timer->interval(), 2500);
  EXPECT_TRUE(timer->isSingleShot());
  EXPECT_TRUE(timer->isActive());
  int finished = 0;
  QObject::connect(&splash, &FrmSplash::Finished, [&] { ++finished; });
  splash.Timer1Timer();
  EXPECT_FALSE(splash.isVisible());
  // A timer still running here could fire later and announce the end a second time.
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace tavri
