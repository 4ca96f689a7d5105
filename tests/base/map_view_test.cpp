/*
 * Checks that MapView converts between user coordinates and device pixels both ways, with the
 * edges of the view landing on the edges of the device.
 */
#include "base/map_view.h"

#include <gtest/gtest.h>

namespace tavri {
namespace {

struct ViewCase {
  const char* name;
  MapView view;
};

TEST(MapView, PixelsRoundTripThroughUserCoordinates) {
  const ViewCase cases[] = {
      {"north-up planar", {50, -50, 100, 0, 200, 200}},
      {"0.01 degree over 1000 pixels", {33.76f, 33.75f, -84.38f, -84.39f, 1000, 1000}},
      {"negative coordinates", {-1000, -3000, -500, -2500, 640, 640}},
  };
  // In the degree view a pixel is about 0.00001 degree, so the tolerance of 1e-6 pixel is far
  // finer than a single can resolve near 33.76.
  for (const ViewCase& c : cases) {
    const MapView& v = c.view;
    EXPECT_NEAR(v.ToDeviceX(v.Left), 0, 1e-9) << c.name;
    EXPECT_NEAR(v.ToDeviceX(v.Right), v.DeviceWidth, 1e-6) << c.name;
    EXPECT_NEAR(v.ToDeviceY(v.Top), 0, 1e-9) << c.name;
    EXPECT_NEAR(v.ToDeviceY(v.Bottom), v.DeviceHeight, 1e-6) << c.name;
    // Widths serve for y as well because each view here is square.
    for (double px : {0.0, 1.0, 0.5 * v.DeviceWidth, v.DeviceWidth - 1, v.DeviceWidth}) {
      EXPECT_NEAR(v.ToDeviceX(v.ToUserX(px)), px, 1e-6) << c.name << " x " << px;
      EXPECT_NEAR(v.ToDeviceY(v.ToUserY(px)), px, 1e-6) << c.name << " y " << px;
    }
    // North is up: a pixel lower down is further south.
    EXPECT_GT(v.ToUserY(0), v.ToUserY(10)) << c.name;
  }
}

// Zero extent leaves nothing to divide by, so the result is pixel 0 or the edge's own coordinate.
TEST(MapView, AViewWithoutExtentMapsOntoItsEdge) {
  MapView v{10, 10, 5, 5, 100, 100};
  EXPECT_EQ(v.ToDeviceX(7), 0);
  EXPECT_EQ(v.ToUserY(50), 10);
}

}  // namespace
}  // namespace tavri
