/*
 * Checks how the extent of a model becomes the square view of a map window. The places are
 * gathered into DataBounds, the larger side is multiplied by a margin to give the width, and the
 * view is centred on the bounds. InitPicFull then scales the picture to that view, places the grid
 * labels and draws. With no extent it shows a message instead, and the view and labels stay as
 * they were.
 */
#include "maps/full_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "calc/geometry.h"
#include "map_test_model.h"
#include "maps/map_picture.h"
#include "session/session.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Planar, X from 0 to 100 and Y from 0 to 50, map scale 1, miles.
void Planar100By50(Session& s) { BuildMapModel(s, {{0, 0}, {100, 50}}, {{50, 25}}); }

TEST(FullView, PlanarExtentBecomesASquareOfTheLargerSideAndAFifth) {
  Session s;
  MapState maps;
  Planar100By50(s);
  Notices notices;
  ASSERT_TRUE(SetFullView(s.model, maps, notices));
  EXPECT_EQ(maps.DataBounds.MaxX, 105);
  EXPECT_EQ(maps.DataBounds.MinY, 0);
  // MaxX goes from 100 to 105, and 105 x 1.05 gives 110.25. The middle is 52.5 across and 25 up,
  // and half the width is 55.125, so Left is -2.625 and Bottom -30.125.
  EXPECT_FLOAT_EQ(maps.MapWidth, 110.25f);
  const MapView& v = maps.View;
  EXPECT_FLOAT_EQ(v.Left, -2.625f);
  EXPECT_FLOAT_EQ(v.Right, 107.625f);
  EXPECT_FLOAT_EQ(v.Bottom, -30.125f);
  EXPECT_FLOAT_EQ(v.Top, 80.125f);
  EXPECT_TRUE(notices.empty());

  // The same again: the bounds are found afresh, so MaxX does not grow twice.
  const MapView first = v;
  ASSERT_TRUE(SetFullView(s.model, maps, notices));
  EXPECT_EQ(maps.View, first);
  EXPECT_EQ(maps.DataBounds.MaxX, 105);
}

TEST(FullView, FindMapBoundWidensFurtherAndLeavesTheViewAlone) {
  Session s;
  MapState maps;
  Planar100By50(s);
  maps.View = MapView{1, 2, 3, 4, 10, 10};
  maps.MapWidth = 7;
  Notices notices;
  // Here the factor is 1.35: 105 x 1.35 is 141.75, and 52.5 less half of that gives -18.375. The
  // result is returned as a box, while the bounds passed in are rewritten.
  const auto box = FindMapBound(s.model, maps.DataBounds, notices);
  ASSERT_TRUE(box);
  EXPECT_FLOAT_EQ(box->Across, 141.75f);
  EXPECT_FLOAT_EQ(box->Left, -18.375f);
  EXPECT_FLOAT_EQ(box->Right, 123.375f);
  EXPECT_FLOAT_EQ(box->Bottom, -45.875f);
  EXPECT_FLOAT_EQ(box->Top, 95.875f);
  EXPECT_EQ(maps.View, (MapView{1, 2, 3, 4, 10, 10}));
  EXPECT_EQ(maps.MapWidth, 7);
  EXPECT_EQ(maps.DataBounds.MaxX, 105);
}

TEST(FullView, LatitudeLongitudeWidthIsTheMeanOfTheLowerAndUpperEdges) {
  Session s;
  MapState maps;
  BuildMapModel(s, {{-85, 30}, {-84, 40}}, {{-84.5f, 35}});
  s.model.Header.Coordinates = kCoordinatesLatLong;
  Notices notices;
  ASSERT_TRUE(SetFullView(s.model, maps, notices));
  const ModelBounds& b = maps.DataBounds;
  // Measured in miles on the bounds SetFullView has left. A degree of longitude shrinks towards
  // the pole, so the lower edge is the longer one, and the mean of both is taken as the width.
  const double lower = CalcDistMiles(b.MinY, b.MinY, b.MinX, b.MaxX, notices);
  const double upper = CalcDistMiles(b.MaxY, b.MaxY, b.MinX, b.MaxX, notices);
  const double height = CalcDistMiles(b.MaxY, b.MinY, b.MinX, b.MinX, notices);
  EXPECT_GT(lower, upper);
  EXPECT_FLOAT_EQ(maps.MapWidth, static_cast<float>(1.05 * std::max((lower + upper) / 2, height)));
  EXPECT_GT(maps.View.Top, maps.View.Bottom);
}

TEST(FullView, SisterEndsAtZeroTakeNoPartButBarrierEndsDo) {
  Session s;
  MapState maps;
  Planar100By50(s);
  s.model.Header.SisterPairCount = 1;
  // One zero coordinate is enough to leave a sister end out: the first end would have carried X to
  // 500 and the second Y to -300, yet the bounds stay as they were. The barrier added later does
  // lower MinY to -10, despite the zeros among its figures.
  s.model.SisterBarriers[1].X1 = 500;  // Y1 stays 0
  s.model.SisterBarriers[1].X2 = 0;
  s.model.SisterBarriers[1].Y2 = -300;
  Notices notices;
  ASSERT_TRUE(SetFullView(s.model, maps, notices));
  EXPECT_EQ(maps.DataBounds.MinY, 0);
  EXPECT_EQ(maps.DataBounds.MaxX, 105);
  AddBarrier(s, 100, 0, -10, 0, 0);
  ASSERT_TRUE(SetFullView(s.model, maps, notices));
  EXPECT_EQ(maps.DataBounds.MinY, -10);
}

TEST(FullView, AFlatExtentGivesASquareViewCentredOnIt) {
  Session s;
  MapState maps;
  BuildMapModel(s, {{0, 10}, {100, 10}}, {{50, 10}});
  Notices notices;
  ASSERT_TRUE(SetFullView(s.model, maps, notices));
  const MapView& v = maps.View;
  EXPECT_FLOAT_EQ(v.Right - v.Left, v.Top - v.Bottom);
  EXPECT_FLOAT_EQ((v.Top + v.Bottom) / 2, 10);
  EXPECT_GT(v.Top, v.Bottom);
}

// The market share display fits its view the same way: a model with no place gives no view and
// no latitude notice, whatever its coordinates.
TEST(FullView, ASquareViewOfAModelWithNoPlaceIsRefusedWithoutANotice) {
  Session s;
  MapState maps;
  BuildMapModel(s, {}, {});
  // With these coordinates, measuring the bounds' starting values would give a latitude notice, so
  // the refusal has to come before any distance is worked out.
  s.model.Header.Coordinates = kCoordinatesLatLong;
  maps.View = MapView{1, 2, 3, 4, 10, 10};
  ScriptedUi ui;
  EXPECT_FALSE(SquareView(s.model, GetModelBounds(s.model), 1.05, maps, ui));
  EXPECT_TRUE(ui.Texts().empty());
  EXPECT_EQ(maps.View, (MapView{1, 2, 3, 4, 10, 10}));
}

TEST(FullView, CoordinatesThatAreNoNumbersTakeNoPart) {
  Session s;
  MapState maps;
  Planar100By50(s);
  // Infinity would stretch the bounds without end, and comparisons with a NaN are false; leaving
  // the sector out keeps the width at 110.25.
  s.model.Sectors[1].X = std::numeric_limits<float>::infinity();
  s.model.Sectors[1].Y = std::numeric_limits<float>::quiet_NaN();
  Notices notices;
  ASSERT_TRUE(SetFullView(s.model, maps, notices));
  EXPECT_FLOAT_EQ(maps.MapWidth, 110.25f);
}

struct NoExtentCase {
  const char* name;
  std::vector<MapPoint> facilities;
  float mapScale;
  // By default one sector lies on (5, 5), where the first case also has its facilities, so that
  // extent is nil in both directions. The cases with no place pass an empty list instead.
  std::vector<MapPoint> sectors = {{5, 5}};
  int16_t coordinates = 0;
};

TEST(FullView, NoExtentShowsTheMessageAndDrawsNothing) {
  // A new model has no place at all: no latitude notice about the bounds' starting values.
  const NoExtentCase cases[] = {{"one place", {{5, 5}, {5, 5}}, 1},
                                {"map scale 0", {{0, 0}, {9, 9}}, 0},
                                {"no place, x and y", {}, 1, {}},
                                {"no place, latitude and longitude", {}, 1, {}, kCoordinatesLatLong}};
  for (const NoExtentCase& c : cases) {
    Session s;
    MapState maps;
    BuildMapModel(s, c.facilities, c.sectors);
    s.model.Header.MapScale = c.mapScale;
    s.model.Header.Coordinates = c.coordinates;
    maps.View = MapView{1, 2, 3, 4, 10, 10};
    RecordingCanvas canvas(100, 100, 1);
    MapPicture pic(canvas);
    FakeMapHost host;
    ScriptedUi ui;
    ui.Answer(Answer::OK);
    InitPicFull(s, maps, ui, MapWindow::Path, pic, host);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{kNoLocationMessage}) << c.name;
    EXPECT_EQ(maps.View, (MapView{1, 2, 3, 4, 10, 10})) << c.name;
    EXPECT_TRUE(canvas.Calls(CanvasOp::Line).empty()) << c.name;
    EXPECT_EQ(host.placed, 0) << c.name;
  }
}

TEST(FullView, InitPicFullScalesThePicturePlacesTheLabelsAndDraws) {
  Session s;
  MapState maps;
  Planar100By50(s);
  RecordingCanvas canvas(600, 600, 1);
  MapPicture pic(canvas);
  FakeMapHost host;
  ScriptedUi ui;
  InitPicFull(s, maps, ui, MapWindow::Path, pic, host);
  EXPECT_EQ(host.shown, 1);
  EXPECT_EQ(host.placed, 1);
  // Left, top, width and height. The height is negative because Y grows upwards on the map and
  // downwards on the picture.
  EXPECT_EQ(canvas.Calls(CanvasOp::Scale).back().args, (std::vector<double>{-2.625, 80.125, 110.25, -110.25}));
  EXPECT_FALSE(host.layers.empty());
  EXPECT_EQ(host.captions[5], "15.75");  // -2.625 + 110.25 / 6
}

TEST(FullView, GridLabelsStandLevelWithTheGridLines) {
  // A picture at (top 10, left 50), 600 x 601; "8" 6 wide; the X labels 20, 21, 22, 23, 24 wide.
  const auto p = PlaceGridLabels(10, 50, 600, 601, 6, {20, 21, 22, 23, 24});
  // Y labels: dy = 100.17, 200.33, 300.5, 400.67, 500.83 to the nearest whole number (half to even).
  const int yTops[] = {10 + 100 - 3, 10 + 200 - 3, 10 + 300 - 3, 10 + 401 - 3, 10 + 501 - 3};
  // The offset is rounded before half the label, 3, is taken off: 300.5 becomes 300, and the top
  // is 307.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(p[i].Left, 0) << i;
    EXPECT_EQ(p[i].Top, yTops[i]) << i;
    EXPECT_EQ(p[i].Width, 50) << i;
  }
  // Half widths round to even as well: 21 gives 10.5 and so 10, 23 gives 11.5 and so 12.
  const int xLefts[] = {50 + 100 - 10, 50 + 200 - 10, 50 + 300 - 11, 50 + 400 - 12, 50 + 500 - 12};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(p[i + 5].Top, 610) << i;
    EXPECT_EQ(p[i + 5].Left, xLefts[i]) << i;
    EXPECT_EQ(p[i + 5].Width, 50) << i;
  }
  EXPECT_EQ(GridXCaption(-2.625f, 110.25f, 1), "15.75");
}

}  // namespace
}  // namespace tavri
