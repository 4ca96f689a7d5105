#include "mainwindow/forms/frm_status.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "support/form_driver.h"

namespace tavri {
namespace {

TEST(FrmStatusTest, TheStatusTextShowsInTheWindowAndEmptyHidesIt) {
  FrmStatus window;
  StatusUi ui;
  ui.SetStatusWindow(&window);
  EXPECT_FALSE(window.isVisible());
  ui.SetStatus("Reading Model");
  EXPECT_TRUE(window.isVisible());
  auto* label = FindChild<QLabel>(&window, "lblMsg");
  EXPECT_EQ(label->text().toStdString(), "Reading Model");
  EXPECT_EQ(label->font().pointSize(), 12);
  EXPECT_EQ(label->alignment(), Qt::AlignCenter);
  EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
  ui.SetStatus("");
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace tavri
