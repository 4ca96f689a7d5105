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

// A text wider than the one the window opened with is shown whole at once, before any event runs:
// "Calculating pulling powers  4353/5000" of a large market was cut at both ends.
TEST(FrmStatusTest, TheWindowGrowsAtOnceToHoldTheWholeText) {
  FrmStatus window;
  StatusUi ui;
  ui.SetStatusWindow(&window);
  auto* label = FindChild<QLabel>(&window, "lblMsg");
  window.ShowText("Reading Model");
  for (const char* text :
       {"Calculating pulling powers  4353/5000", "Calculating distances between facilities and sectors  32767/32767"}) {
    SCOPED_TRACE(text);
    window.ShowText(text);
    const int need = label->fontMetrics().horizontalAdvance(QString::fromUtf8(text));
    EXPECT_GE(label->contentsRect().width(), need);
    EXPECT_GE(window.width(), need);
  }
}

}  // namespace
}  // namespace tavri
