// The map windows' caption fitting: one size for a row, a floor, and room made for the rest.
#include "mainwindow/forms/map_window_form.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QPushButton>
#include <QWidget>

namespace tavri {
namespace {

int Advance(const QPushButton* b) {
  int widest = 0;
  for (const QString& line : b->text().split('\n'))
    widest = std::max(widest, QFontMetrics(b->font()).horizontalAdvance(line));
  return widest;
}

TEST(CaptionRows, ARowTakesOneSizeAndNoCaptionShrinksBelowTheFloor) {
  QWidget window;
  window.resize(600, 200);
  QFont base = window.font();
  base.setPointSizeF(10);
  window.setFont(base);
  auto button = [&](const char* caption, int x, int y, int w, int h) {
    auto* b = new QPushButton(caption, &window);
    b->setGeometry(x, y, w, h);
    return b;
  };
  // Row 1: one long caption in a narrow button beside short ones, with room to widen into.
  QPushButton* zoom = button("Zoom", 0, 0, 80, 20);
  QPushButton* longer = button("Thematic Sector Nodes", 90, 0, 90, 20);
  QPushButton* last = button("Exit", 240, 0, 80, 20);
  // Row 2: a caption too long for any readable size in a tall button, and one in a low button
  // with free room to its right.
  QPushButton* tall = button("Shw Custmr Spotting  Sec", 0, 40, 80, 44);
  QPushButton* low = button("Create Sector Group by Param", 100, 100, 40, 20);
  FitCaptionRows({zoom, longer, last, tall, low}, 8);

  EXPECT_EQ(zoom->font().pointSizeF(), longer->font().pointSizeF());
  EXPECT_EQ(last->font().pointSizeF(), longer->font().pointSizeF());
  EXPECT_LT(longer->font().pointSizeF(), 10);
  for (QPushButton* b : {zoom, longer, last, tall, low}) {
    EXPECT_GE(b->font().pointSizeF(), kLeastCaptionPoints) << b->text().toStdString();
    EXPECT_LE(Advance(b), b->width() - 8) << b->text().toStdString();
  }
  EXPECT_TRUE(tall->text().contains('\n'));  // two lines where the button holds them
  EXPECT_GT(low->width(), 40);               // widened into the free room

  // A later fitting starts again from the size the buttons were made with.
  longer->setText("Zoom");
  FitCaptionRows({zoom, longer, last}, 8);
  EXPECT_EQ(zoom->font().pointSizeF(), 10);
}

}  // namespace
}  // namespace tavri
