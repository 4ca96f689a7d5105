/*
 * Checks the map arithmetic: miles between points given in latitude and longitude, compass
 * directions with scaled distance, the box around a model's points, and offsets from that box's
 * corner. The expected miles come from a table of degree lengths at five-degree steps, and values
 * between two rows are worked out by hand. Problems come back through a Notices list passed in by
 * the caller, so several tests end by checking that it stayed empty.
 */
#include "calc/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tiny_market.h"

namespace tavri {
namespace {

struct DegreeRow {
  double latitude;
  double latMiles;
  double lonMiles;
};

// The degree lengths, row by row: one degree of longitude along the row's parallel, and one
// degree of latitude centred on it (so the mean latitude is the row's).
constexpr DegreeRow kRows[] = {{0, 68.703, 69.172},  {5, 68.709, 68.91},   {10, 68.724, 68.128}, {15, 68.75, 66.83},
                               {20, 68.785, 65.026}, {25, 68.828, 62.729}, {30, 68.878, 59.955}, {35, 68.934, 56.725},
                               {40, 68.993, 53.063}, {45, 69.053, 48.994}, {50, 69.114, 44.551}, {55, 69.174, 39.765},
                               {60, 69.229, 34.674}, {65, 69.28, 29.314},  {70, 69.324, 23.729}, {75, 69.359, 17.959},
                               {80, 69.385, 12.051}, {85, 69.401, 6.049},  {90, 69.406, 0}};

TEST(CalcDistMiles, GivesTheDegreeLengthsOfEveryRow) {
  for (const DegreeRow& row : kRows) {
    Notices notices;
    EXPECT_NEAR(CalcDistMiles(row.latitude, row.latitude, 10, 11, notices), row.lonMiles, 1e-9) << row.latitude;
    // At 90 the latitude row is reached only from the 85-90 band.
    EXPECT_NEAR(CalcDistMiles(row.latitude - 0.5, row.latitude + 0.5, 10, 10, notices), row.latMiles, 1e-9)
        << row.latitude;
    EXPECT_TRUE(notices.empty());
  }
}

TEST(CalcDistMiles, InterpolatesWithinABandAndAddsTheComponents) {
  Notices notices;
  // Mean latitude 42.5: halfway between the 40 and 45 rows.
  EXPECT_NEAR(CalcDistMiles(42.5, 42.5, 0, 2, notices), 2 * (53.063 + 48.994) / 2, 1e-9);
  double east = 3 * 69.172;
  double north = 4 * 68.703;
  // Either side of the equator at the same distance: mean latitude 0, the 0-5 band.
  EXPECT_NEAR(CalcDistMiles(-2, 2, 0, 3, notices), std::sqrt(east * east + north * north), 1e-9);
  // Latitudes south of the equator mirror those north of it: means of -40.5 and 40.5 read the same
  // place in the table.
  EXPECT_DOUBLE_EQ(CalcDistMiles(-40, -41, 7, 8, notices), CalcDistMiles(40, 41, 7, 8, notices));
  EXPECT_TRUE(notices.empty());
}

TEST(CalcDistMiles, BeyondNinetyGivesZeroAndOneNotice) {
  Notices notices;
  EXPECT_EQ(CalcDistMiles(90.5, 90.5, 0, 1, notices), 0);
  EXPECT_EQ(CalcDistMiles(91, 92, 0, 1, notices), 0);
  EXPECT_GT(CalcDistMiles(89.5, 90.5, 0, 1, notices), 0);  // mean exactly 90 is computed
  // Two of the three calls went beyond the table, yet the shared list holds one notice, so a
  // repeat is not added.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].text, " latitudes must be less than 90 - check input");
  EXPECT_EQ(notices[0].title, "");
}

// A test such as mean > 90 is false for NaN, so the range check must be written so that NaN counts
// as outside.
TEST(CalcDistMiles, NonFiniteLatitudeIsBeyondTheTable) {
  Notices notices;
  EXPECT_EQ(CalcDistMiles(NAN, 40, 0, 1, notices), 0);
  EXPECT_EQ(notices.size(), 1u);
}

struct DirCase {
  double x2, y2;
  const char* direction;
};

TEST(CalcDistDir, PlanarDirectionsAndScaledDistance) {
  ModelHeader h;
  h.Coordinates = kCoordinatesPlanar;
  h.MapScale = 2;
  // The ratio of the offsets decides between a diagonal and an axis direction, and the cut lies
  // between 2.4144 and 2.4145. Two equal points give SW.
  const DirCase cases[] = {
      {0, 0, "SW "},      {0, 1, "N "},       {0, -1, "S "},       {1, 0, "E "},       {-1, 0, "W "},
      {1, 2.4144, "NE "}, {1, 2.4145, "N "},  {-1, 2.4144, "NW "}, {1, -1, "SE "},     {-1, -1, "SW "},
      {2.4145, 1, "E "},  {2.4144, 1, "NE "}, {-2.4145, -1, "W "}, {1, -2.4145, "S "}, {-1, -2.4144, "SW "},
  };
  for (const DirCase& k : cases) {
    Notices notices;
    DistDir dd = CalcDistDir(h, 0, 0, k.x2, k.y2, notices);
    EXPECT_EQ(dd.Direction, k.direction) << k.x2 << "," << k.y2;
    EXPECT_DOUBLE_EQ(dd.Distance, 2 * std::hypot(k.x2, k.y2));
  }
}

TEST(CalcDistDir, LatitudeLongitudeMeasuresMiles) {
  ModelHeader h;
  h.Coordinates = kCoordinatesLatLong;
  h.MapScale = 1.6f;
  Notices notices;
  DistDir north = CalcDistDir(h, -75, 40, -75, 41, notices);
  EXPECT_EQ(north.Direction, "N ");
  // The mean latitude 40.5 is a tenth of the way from the 40 row to the 45 row. The scale is the
  // float 1.6f, which differs slightly from 1.6, so the tolerance is wider than in the table
  // tests.
  EXPECT_NEAR(north.Distance, 1.6 * (68.993 + (69.053 - 68.993) * 0.1), 1e-5);
  DistDir west = CalcDistDir(h, -75, 40, -76, 40, notices);
  EXPECT_EQ(west.Direction, "W ");
  EXPECT_NEAR(west.Distance, 1.6 * 53.063, 1e-5);
  EXPECT_EQ(CalcDistDir(h, -75, 40, -74, 39, notices).Direction, "SE ");
  EXPECT_TRUE(notices.empty());
}

TEST(GetModelBounds, AnEmptyModelKeepsTheStartValues) {
  TinyMarket t;
  ModelBounds b = GetModelBounds(t.m());
  // The minimum starts far above and the maximum far below real coordinates, so the first point
  // replaces both; with no points the minimum stays above the maximum.
  EXPECT_EQ(b.MinX, 100000000.0f);
  EXPECT_EQ(b.MinY, 100000000.0f);
  EXPECT_EQ(b.MaxX, -9999999.0f);
  EXPECT_EQ(b.MaxY, -9999999.0f);
}

TEST(GetModelBounds, TakesPointsButNotSidePointsOrUnplacedBarEnds) {
  TinyMarket t;
  t.AddFacility(5, 5);
  t.AddSector(6, 4);
  BarrierRec& b = t.AddBarrier(4, 6, 7, 5);
  TinyMarket::AddCrosspoint(b, 5, 8);
  b.SideX = 100;
  b.SideY = -100;
  t.AddPair(100, 100);
  BarrierRec& bar = t.m().SisterBarriers[1];
  bar.X1 = 0;  // an end at X = 0 does not count
  bar.Y1 = 50;
  bar.X2 = 3;
  bar.Y2 = 2;
  ModelBounds bounds = GetModelBounds(t.m());
  // In the order MinX, MaxX, MinY, MaxY: 3 and 2 come from the bar's second end, 7 from the
  // barrier's end and 8 from its crosspoint.
  EXPECT_EQ(bounds, (ModelBounds{3, 7, 2, 8}));
}

TEST(WorkUnits, LatitudeLongitudeOffsetsAreSignedFromTheSouthWestCorner) {
  WorkFrame frame{true, ModelBounds{-75, -74, 40, 41}};
  Notices notices;
  EXPECT_EQ(WorkX(frame, -75, notices), 0);
  EXPECT_EQ(WorkY(frame, 40, notices), 0);
  // East-west offsets are measured along the parallel of the corner, here 40, hence its 53.063.
  EXPECT_NEAR(WorkX(frame, -74.5, notices), 0.5 * 53.063, 1e-9);
  // West and south of the corner: negative, not the mirror image.
  EXPECT_NEAR(WorkX(frame, -75.5, notices), -0.5 * 53.063, 1e-9);
  // The mean latitude is 40.25, and 0.25 / 5 gives the 0.05 of the band; half a degree south of
  // the corner the mean is 39.75, which is 0.95 into the 35-40 band.
  EXPECT_NEAR(WorkY(frame, 40.5, notices), 0.5 * (68.993 + 0.05 * (69.053 - 68.993)), 1e-9);
  EXPECT_NEAR(WorkY(frame, 39.5, notices), -0.5 * (68.934 + 0.95 * (68.993 - 68.934)), 1e-9);
  WorkFrame planar{false, ModelBounds{-75, -74, 40, 41}};
  // A planar frame returns the coordinate itself, with no corner subtracted.
  EXPECT_EQ(WorkX(planar, -80.25, notices), -80.25);
  EXPECT_TRUE(notices.empty());
}

}  // namespace
}  // namespace tavri
