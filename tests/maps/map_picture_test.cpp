/*
 * Checks MapPicture through a canvas that records its calls instead of painting, so the tests
 * compare arguments, pens, fills and modes rather than pixels. The fixture sets the scale first,
 * because figures and text are placed in its user coordinates. Each test then sets some state,
 * draws, and reads the last recorded call or the pen position that the picture keeps.
 */
#include "maps/map_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/recording_canvas.h"

namespace tavri {
namespace {

struct MapPictureTest : ::testing::Test {
  MapPictureTest() { pic.Scale(0, 100, 200, 0); }  // 1000 x 1000 pixels, Y upward
  // Must stay above pic, whose initializer takes it: members are built in the order they are
  // declared.
  RecordingCanvas canvas{1000, 1000, 1};
  MapPicture pic{canvas};
  // Needs at least one recorded call; the Scale in the constructor has already made one.
  const CanvasCall& Last() { return canvas.calls.back(); }
};

TEST_F(MapPictureTest, ScaleRunsUpwardWhenTopIsAboveBottom) {
  const CanvasCall scale = canvas.Calls(CanvasOp::Scale).back();
  // Recorded as left, top, width and height: 200 - 0 = 200 across and 0 - 100 = -100 down, so an
  // upward Y shows as a negative height.
  EXPECT_EQ(scale.args, (std::vector<double>{0, 100, 200, -100}));
  EXPECT_LT(pic.TextHeight("8"), 0);
  EXPECT_GT(pic.TextWidth("8"), 0);
  EXPECT_DOUBLE_EQ(pic.ScaleHeight(), -100);
  MapPicture down(canvas);
  down.Scale(0, 0, 10, 10);
  EXPECT_GT(down.TextHeight("8"), 0);
}

TEST_F(MapPictureTest, ThePenEndsWhereEachFigureLeavesIt) {
  pic.Line(1, 2, 3, 4, kRgbBlack);
  EXPECT_EQ(pic.CurrentX, 3);
  EXPECT_EQ(pic.CurrentY, 4);
  pic.Box(10, 20, 30, 40, kRgbBlack);
  EXPECT_EQ(pic.CurrentX, 30);
  EXPECT_EQ(pic.CurrentY, 40);
  pic.FilledBox(5, 6, 7, 8, kRgbBlack);
  EXPECT_EQ(pic.CurrentX, 7);
  EXPECT_EQ(pic.CurrentY, 8);
  pic.Circle(50, 60, 5, kRgbBlack);
  EXPECT_EQ(pic.CurrentX, 50);
  EXPECT_EQ(pic.CurrentY, 60);
}

TEST_F(MapPictureTest, PrintHangsTheTextFromThePenThenStartsTheNextLineAtTheLeftEdge) {
  pic.SetForeColor(Rgb{1, 2, 3});
  pic.CurrentX = 50;
  pic.CurrentY = 70;
  // Negative under this scale, so adding it to 70 gives a smaller Y, which is lower on the
  // picture.
  const double th = pic.TextHeight("A");
  pic.Print("A");
  const CanvasCall& text = Last();
  EXPECT_EQ(text.args, (std::vector<double>{50, 70}));
  EXPECT_EQ(text.colour, (Rgb{1, 2, 3}));
  EXPECT_EQ(pic.CurrentX, 0);
  EXPECT_DOUBLE_EQ(pic.CurrentY, 70 + th);
  EXPECT_LT(pic.CurrentY, 70);
}

TEST_F(MapPictureTest, PatternedPensExistOnlyAtWidthOne) {
  struct Case {
    int width;
    PenStyle style;
    PenStyle drawn;
  } cases[] = {{1, PenStyle::Dot, PenStyle::Dot},
               {1, PenStyle::DashDot, PenStyle::DashDot},
               {1, PenStyle::DashDotDot, PenStyle::DashDotDot},
               {2, PenStyle::Dot, PenStyle::Solid},
               {3, PenStyle::DashDotDot, PenStyle::Solid}};
  for (const Case& c : cases) {
    pic.SetDrawWidth(c.width);
    pic.SetDrawStyle(c.style);
    pic.Line(0, 0, 1, 1, kRgbBlack);
    // At widths 2 and 3 the style falls back to Solid, while the width itself still reaches the
    // canvas unchanged.
    EXPECT_EQ(Last().penStyle, c.drawn) << c.width;
    EXPECT_EQ(Last().penWidth, c.width);
  }
}

TEST_F(MapPictureTest, FiguresUseTheFillAndTheModeInEffect) {
  pic.SetFillStyle(FillStyle::Solid);
  pic.SetFillColor(Rgb{0, 128, 0});
  pic.Circle(10, 10, 2, Rgb{0, 0, 0});
  EXPECT_EQ(Last().fillStyle, FillStyle::Solid);
  EXPECT_EQ(Last().fillColour, (Rgb{0, 128, 0}));
  EXPECT_EQ(Last().colour, (Rgb{0, 0, 0}));
  for (DrawMode m : {DrawMode::Xor, DrawMode::NotXor, DrawMode::Copy}) {
    pic.SetDrawMode(m);
    pic.Box(1, 1, 2, 2, kRgbBlack);
    EXPECT_EQ(Last().mode, m);
  }
  // The colour passed in serves for outline and inside alike and wins over the green fill colour
  // set above.
  pic.FilledBox(1, 1, 2, 2, Rgb{9, 9, 9});
  EXPECT_EQ(Last().fillColour, (Rgb{9, 9, 9}));
  EXPECT_EQ(Last().colour, (Rgb{9, 9, 9}));
}

TEST_F(MapPictureTest, ClsPaintsTheWholePictureWhiteAndHomesThePen) {
  // Set to something other than Copy so that the test shows both halves: the clearing is painted
  // in Copy, and the caller's mode is in effect again afterwards.
  pic.SetDrawMode(DrawMode::NotXor);
  pic.CurrentX = 30;
  pic.Cls();
  const auto fills = canvas.Calls(CanvasOp::FillBox);
  ASSERT_EQ(fills.size(), 1u);
  // A box is recorded by its two corners, left, top, right, bottom, unlike the scale, which is
  // recorded with a width and a height.
  EXPECT_EQ(fills[0].args, (std::vector<double>{0, 100, 200, 0}));
  EXPECT_EQ(fills[0].colour, kRgbWhite);
  EXPECT_EQ(fills[0].mode, DrawMode::Copy);
  EXPECT_EQ(pic.Mode(), DrawMode::NotXor);
  EXPECT_EQ(pic.CurrentX, 0);
  EXPECT_EQ(pic.CurrentY, 100);
}

TEST_F(MapPictureTest, CoordinatesThatAreNoNumbersDrawNothing) {
  const size_t before = canvas.calls.size();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One bad coordinate out of four is enough to drop the figure.
  pic.Line(0, 0, nan, 1, kRgbBlack);
  pic.Circle(std::numeric_limits<double>::infinity(), 1, 1, kRgbBlack);
  pic.CurrentX = nan;
  pic.Print("x");
  EXPECT_TRUE(canvas.Calls(CanvasOp::Line).empty());
  EXPECT_TRUE(canvas.Calls(CanvasOp::Circle).empty());
  EXPECT_TRUE(canvas.Calls(CanvasOp::Text).empty());
  EXPECT_GT(canvas.calls.size(), before);  // the pen was set all the same
}

}  // namespace
}  // namespace tavri
