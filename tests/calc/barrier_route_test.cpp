#include "calc/barrier_route.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "calc/barrier_miles.h"
#include "calc/calc_state.h"
#include "calc/geometry.h"
#include "calc/sister_pairs.h"
#include "marketgen/market_generator.h"
#include "tiny_market.h"

namespace tavri {
namespace {

// Both forms of one route, facility f to sector s, the facility argument given separately.
struct Routes {
  explicit Routes(TinyMarket& t) : t(t) { EXPECT_TRUE(CalcBarrierMiles(t.m(), t.c()).empty()); }
  double Cached(int f, int s, int facArg) {
    const FacilityRec& fr = t.m().Facilities[static_cast<size_t>(f)];
    const SectorRec& sr = t.m().Sectors[static_cast<size_t>(s)];
    return CalcBarrierDistCached(t.m(), t.c(), fr.X, fr.Y, sr.X, sr.Y, facArg, notices);
  }
  float Path(int f, int s, int facArg) {
    const FacilityRec& fr = t.m().Facilities[static_cast<size_t>(f)];
    const SectorRec& sr = t.m().Sectors[static_cast<size_t>(s)];
    return CalcBarrierDist(t.m(), t.c().DataBounds, fr.X, fr.Y, sr.X, sr.Y, facArg, path, notices);
  }
  TinyMarket& t;
  RoutePath path;
  Notices notices;
};

// Facility (0, 0), sector (10, 0), barrier (5, -5)-(5, 5): the hand-checked routes.
class HandRoute : public ::testing::Test {
 protected:
  HandRoute() {
    t.AddFacility(0, 0);
    t.AddSector(10, 0);
  }
  BarrierRec& Barrier() { return t.AddBarrier(5, -5, 5, 5); }
  TinyMarket t;
};

TEST_F(HandRoute, APlainBarrierIsCrossedWhereTheLineMeetsIt) {
  Barrier();
  Routes r(t);
  EXPECT_EQ(r.Cached(1, 1, 1), 10.0);
  EXPECT_EQ(r.Path(1, 1, 1), 10.0f);
  ASSERT_EQ(r.path.PointCount(), 3u);
  EXPECT_EQ(r.path.Point(2), (PathPoint{5, 0}));
  EXPECT_EQ(r.path.Legs, (std::vector<float>{5, 5}));
}

TEST_F(HandRoute, ACrosspointForcesTheDetour) {
  TinyMarket::AddCrosspoint(Barrier(), 5, 3);
  Routes r(t);
  EXPECT_NEAR(r.Cached(1, 1, 1), 2 * std::sqrt(34.0), 1e-6);
  EXPECT_NEAR(r.Path(1, 1, 1), 11.6619f, 1e-4);
  ASSERT_EQ(r.path.PointCount(), 3u);
  EXPECT_EQ(r.path.Point(1), (PathPoint{10, 0}));
  EXPECT_EQ(r.path.Point(2), (PathPoint{5, 3}));
  EXPECT_EQ(r.path.Point(3), (PathPoint{0, 0}));
  EXPECT_NEAR(r.path.Leg(1), std::sqrt(34.0), 1e-5);
  EXPECT_NEAR(r.path.Leg(2), std::sqrt(34.0), 1e-5);
}

TEST_F(HandRoute, TheCrosspointWithTheShortestDetourWinsAndTiesKeepTheFirst) {
  BarrierRec& b = Barrier();
  TinyMarket::AddCrosspoint(b, 5, 4);
  TinyMarket::AddCrosspoint(b, 5, -3);  // strictly better
  TinyMarket::AddCrosspoint(b, 5, 3);   // as good, later
  Routes r(t);
  EXPECT_NEAR(r.Cached(1, 1, 1), 2 * std::sqrt(34.0), 1e-6);
  r.Path(1, 1, 1);
  EXPECT_EQ(r.path.Point(2), (PathPoint{5, -3}));
}

TEST_F(HandRoute, AWeightedBarrierChargesTheSideOfTheFacility) {
  BarrierRec& b = Barrier();
  b.Weight1 = 2;
  b.Weight2 = 3;
  b.SideX = 0;  // on the facility's side: weight 1
  b.SideY = 1;
  Routes r(t);
  EXPECT_EQ(r.Cached(1, 1, 1), 15.0);
  EXPECT_EQ(r.Path(1, 1, 1), 15.0f);
  EXPECT_EQ(r.path.Legs, (std::vector<float>{5, 10}));
  b.SideX = 10;  // across the line: weight 2
  Routes other(t);
  EXPECT_EQ(other.Cached(1, 1, 1), 20.0);
  b.SideX = 5;  // on the line: weight 2 as well
  Routes onLine(t);
  EXPECT_EQ(onLine.Cached(1, 1, 1), 20.0);
}

TEST_F(HandRoute, ABarrierWithoutWeightOneIsUnweighted) {
  BarrierRec& b = Barrier();
  b.Weight1 = 0.00099f;  // 0.001f itself lies above 0.001
  b.Weight2 = 3;
  Routes r(t);
  EXPECT_EQ(r.Cached(1, 1, 1), 10.0);
}

TEST(BarrierRoute, AnUnweightedBarrierResetsTheMultiplier) {
  TinyMarket t;
  t.AddFacility(0, 0);
  t.AddSector(20, 0);
  BarrierRec& weighted = t.AddBarrier(15, -5, 15, 5);
  weighted.Weight1 = 2;
  weighted.Weight2 = 2;
  t.AddBarrier(5, -5, 5, 5);
  Routes r(t);
  EXPECT_EQ(r.Cached(1, 1, 1), 5 + 10 * 2 + 5);
}

TEST(BarrierRoute, EquallyNearCrossingsTakeTheLowerNumberedBarrierFirst) {
  // Both barriers meet the line at (5, 0); the one crossed first decides the multiplier, and the
  // other then lies at the route's new start, which does not count as a crossing.
  for (bool weightedFirst : {true, false}) {
    TinyMarket t;
    t.AddFacility(0, 0);
    t.AddSector(10, 0);
    BarrierRec& upright = weightedFirst ? t.AddBarrier(5, -5, 5, 5) : t.AddBarrier(3, -5, 7, 5);
    BarrierRec& slanted = weightedFirst ? t.AddBarrier(3, -5, 7, 5) : t.AddBarrier(5, -5, 5, 5);
    BarrierRec& w = weightedFirst ? upright : slanted;
    w.Weight1 = 2;
    w.Weight2 = 2;
    Routes r(t);
    EXPECT_EQ(r.Cached(1, 1, 1), weightedFirst ? 15.0 : 10.0);
  }
}

TEST(BarrierRoute, CrossingsBeyondTheSearchBoundAreIgnored) {
  for (float x : {50.0f, 90.0f}) {  // 350 and 310 units from the sector
    TinyMarket t;
    t.AddFacility(0, 0);
    t.AddSector(400, 0);
    BarrierRec& b = t.AddBarrier(x, -5, x, 5);
    b.Weight1 = 3;
    b.Weight2 = 3;
    Routes r(t);
    EXPECT_EQ(r.Cached(1, 1, 1), x == 50 ? 400.0 : 310 + 90 * 3) << x;
  }
}

TEST(BarrierRoute, TouchingParallelAndEndPointBarriersAreNotCrossed) {
  TinyMarket t;
  t.AddFacility(0, 0);
  t.AddSector(10, 0);
  t.AddSector(5, 0);                                        // on the first barrier
  for (BarrierRec* b : {&t.AddBarrier(5, -5, 5, 0),         // touches the line with its end
                        &t.AddBarrier(5, 0, 5, 5),          // likewise
                        &t.AddBarrier(2, 0, 8, 0),          // along the line
                        &t.AddBarrier(2, 1, 8, 1.001f)}) {  // nearly parallel, apart
    b->Weight1 = 5;
    b->Weight2 = 5;
  }
  Routes r(t);
  EXPECT_EQ(r.Cached(1, 1, 1), 10.0);
  EXPECT_EQ(r.Cached(1, 2, 1), 5.0);
}

TEST(BarrierRoute, ACrossingAtTheCurrentPointCostsItsLegButMovesNothing) {
  TinyMarket t;
  t.AddFacility(0, 0);
  t.AddSector(5.00005f, 0);
  BarrierRec& b = t.AddBarrier(5, -5, 5, 5);
  b.Weight1 = 2;
  b.Weight2 = 2;
  Routes r(t);
  double leg = 5.00005f - 5.0;
  // The barrier is crossed (the leg counts) but the multiplier stays 1.
  EXPECT_NEAR(r.Cached(1, 1, 1), leg + double{5.00005f}, 1e-9);
}

TEST(BarrierRoute, CrosspointCountsOutsideTheRangeTakeTheNearestBound) {
  TinyMarket t;
  t.AddFacility(0, 0);
  t.AddSector(10, 0);
  BarrierRec& b = t.AddBarrier(5, -5, 5, 5);
  for (int k = 1; k <= 10; ++k) {
    b.CrossX[static_cast<size_t>(k)] = 5;
    b.CrossY[static_cast<size_t>(k)] = static_cast<float>(k == 10 ? 3 : 4);
  }
  b.CrossCount = 15;
  Routes r(t);
  EXPECT_EQ(t.c().BarrierMiles[1].CrossCount, 10);
  EXPECT_NEAR(r.Cached(1, 1, 1), 2 * std::sqrt(34.0), 1e-6);
  b.CrossCount = -3;
  Routes none(t);
  EXPECT_EQ(none.Cached(1, 1, 1), 10.0);
}

TEST(BarrierRoute, NonFiniteCoordinatesNeitherCrashNorHang) {
  TinyMarket t;
  t.AddFacility(0, 0);
  t.AddFacility(NAN, 1);
  t.AddSector(10, 0);
  t.AddBarrier(NAN, -5, 5, 5);
  t.AddBarrier(5, -5, INFINITY, 5);
  t.AddBarrier(7, -5, 7, 5);
  Routes r(t);
  EXPECT_EQ(r.Cached(1, 1, 1), 10.0);
  EXPECT_TRUE(std::isnan(r.Cached(2, 1, 2)));
  EXPECT_TRUE(std::isnan(r.Path(2, 1, 2)));
}

TEST(BarrierRoute, TheFacilityArgumentChoosesWhatEachFormApplies) {
  TinyMarket t;
  t.AddFacility(0, 0);
  t.AddFacility(2, 0);
  t.AddSector(3, 0.5f);
  t.AddPair(100, 200, 1.5f, 2.5f);
  BarrierRec& b = t.AddBarrier(0.5f, -5, 0.5f, 5);
  b.Weight1 = 3;
  b.Weight2 = 3;
  ASSERT_TRUE(BuildSisBarriers(t.m(), t.c()).empty());
  Routes r(t);
  const double straight = std::hypot(3.0, 0.5);
  // Walk alone: 2.5 units to the barrier at x = 0.5, then the last leg three times.
  const double walk = std::hypot(2.5, 0.5 * 2.5 / 3) + 3 * std::hypot(0.5, 0.5 * 0.5 / 3);
  // Penalty of facility 1 (its pair's facility 1, so strength 2): the bar x = 1, y in [-1, 1].
  const double e = std::hypot(2.0, 0.5);
  const double x = std::hypot(2.0, 0.5 * 2 / 3);
  const double penalty = 2.5 * std::min(e, x);
  struct Case {
    int facArg;
    double cached;
    double path;
  } cases[] = {{1, penalty + walk, penalty + walk}, {0, walk, straight}, {-1, walk, walk}};
  for (const Case& k : cases) {
    EXPECT_NEAR(r.Cached(1, 1, k.facArg), k.cached, 1e-5) << k.facArg;
    EXPECT_NEAR(r.Path(1, 1, k.facArg), k.path, 1e-5) << k.facArg;
  }
  // The sister penalty is part of the result, never of a leg.
  r.Path(1, 1, 1);
  EXPECT_NEAR(r.path.Leg(1) + r.path.Leg(2), walk, 1e-5);
}

class SisterPenalty : public ::testing::Test {
 protected:
  SisterPenalty() {
    t.AddFacility(0, 0);    // 1
    t.AddFacility(2, 0);    // 2
    t.AddFacility(0, 2);    // 3
    t.AddSector(3, 0.5f);   // east of bar 1-2
    t.AddSector(-1, 0.5f);  // west of it
    t.AddSector(0.5f, 3);   // north of bar 1-3 and of bar 1-2's line
  }
  double Route(int f, int s) {
    EXPECT_TRUE(BuildSisBarriers(t.m(), t.c()).empty());
    Routes r(t);
    return r.Cached(f, s, f);
  }
  static double Straight(double fx, double fy, double sx, double sy) { return std::hypot(fx - sx, fy - sy); }
  TinyMarket t;
};

TEST_F(SisterPenalty, StrengthTwoWeighsTheRoutesOfFacilityOne) {
  t.AddPair(100, 200, 1.5f, 2.5f);
  const double x = std::hypot(2.0, 0.5 * 2 / 3);
  EXPECT_NEAR(Route(1, 1), Straight(0, 0, 3, 0.5) + 2.5 * x, 1e-5);
  EXPECT_NEAR(Route(2, 1), Straight(2, 0, 3, 0.5), 1e-6);  // does not cross the bar
  // Facility 2 seen from the north-west: strength 1, and the bar's end is nearer than the crossing.
  t.AddSector(-1, 2.5f);
  const double e = std::hypot(2.0, 1.5);
  ASSERT_LT(e, std::hypot(2.0, 2.5 * 2 / 3));
  EXPECT_NEAR(Route(2, 4), Straight(2, 0, -1, 2.5) + 1.5 * e, 1e-5);
}

TEST_F(SisterPenalty, ClosedMembersAndSuspendedPairsPayNothing) {
  t.AddPair(100, 200, 1.5f, 2.5f);
  t.m().ClosedFlag[2] = true;  // the pair is suspended: the open member pays nothing either
  EXPECT_NEAR(Route(1, 1), Straight(0, 0, 3, 0.5), 1e-6);
  EXPECT_EQ(t.m().SisterBarriers[1].CrossCount, 1);
  t.m().ClosedFlag[2] = false;
  t.m().ClosedFlag[1] = true;  // a closed facility gets no penalty
  EXPECT_NEAR(Route(1, 1), Straight(0, 0, 3, 0.5), 1e-6);
}

TEST_F(SisterPenalty, AFacilityOfTwoPairsCanPayTwice) {
  t.m().Facilities[3].X = 2;  // facility 3 at (2, 0.5): its bar runs (0.75, 1.25)-(1.25, -0.75)
  t.m().Facilities[3].Y = 0.5f;
  t.AddSector(3, 0);
  t.AddPair(100, 200, 1, 1);
  EXPECT_NEAR(Route(1, 4), 3 + 2.0, 1e-6);  // X = 2 < E = sqrt(5)
  t.AddPair(100, 300, 1, 1);
  // The second bar: R + X = 2 + 1.84 exceeds E, the distance to its nearer end (1.25, -0.75).
  EXPECT_NEAR(Route(1, 4), 3 + 2.0 + std::hypot(1.75, 0.75), 1e-5);
}

TEST(PathPoints, AStraightRouteHasTwoPointsAndOneLeg) {
  TinyMarket t;
  t.AddFacility(1, 2);
  t.AddSector(4, 6);
  Routes r(t);
  EXPECT_EQ(r.Path(1, 1, 1), 5.0f);
  EXPECT_EQ(r.path.Points, (std::vector<PathPoint>{{4, 6}, {1, 2}}));
  EXPECT_EQ(r.path.Legs, (std::vector<float>{5}));
  EXPECT_EQ(r.path.LegCount(), 1u);
  r.path.Clear();
  EXPECT_EQ(r.path.LegCount(), 0u);
}

TEST(PathPoints, GrowWithTheRouteBeyondNinetyEightCrossings) {
  TinyMarket t(false, 200);
  t.AddFacility(0, 0);
  t.AddSector(150, 0);
  for (int k = 1; k <= 120; ++k) t.AddBarrier(k + 0.5f, -1, k + 0.5f, 1);
  Routes r(t);
  EXPECT_EQ(r.Path(1, 1, 1), 150.0f);
  EXPECT_EQ(r.path.PointCount(), 122u);
  EXPECT_EQ(r.path.LegCount(), 121u);
  EXPECT_EQ(r.path.Point(2), (PathPoint{120.5f, 0}));
  EXPECT_EQ(r.Cached(1, 1, 1), 150.0);
}

TEST(PathPoints, LatitudeLongitudeRoutesAreShownInDegrees) {
  TinyMarket t(true);
  t.AddFacility(-75, 40);
  t.AddSector(-74, 40.2f);
  t.AddBarrier(-74.5f, 39.9f, -74.5f, 40.3f);
  BarrierRec& bridged = t.AddBarrier(-74.2f, 39.9f, -74.2f, 40.3f);
  TinyMarket::AddCrosspoint(bridged, -74.2f, 40.25f);
  Routes r(t);
  float length = r.Path(1, 1, 1);
  ASSERT_EQ(r.path.PointCount(), 4u);
  EXPECT_EQ(r.path.Point(1), (PathPoint{-74, 40.2f}));
  EXPECT_EQ(r.path.Point(2), (PathPoint{-74.2f, 40.25f}));  // the crosspoint as stored
  // Where the barrier's stored ends meet the line from the last point shown to the facility.
  EXPECT_NEAR(r.path.Point(3).X, -74.5f, 1e-5);
  EXPECT_NEAR(r.path.Point(3).Y, 40.25f - 0.25f * (0.3f / 0.8f), 1e-4);
  EXPECT_EQ(r.path.Point(4), (PathPoint{-75, 40}));
  EXPECT_NEAR(r.path.Leg(1) + r.path.Leg(2) + r.path.Leg(3), length, 1e-4);
  EXPECT_NEAR(length, r.Cached(1, 1, 1), 1e-3);
  EXPECT_GT(length, 40);  // about 55 miles
  EXPECT_LT(length, 70);
}

// Single precision accepts this barrier, which lies wholly beyond the facility and nearly in line
// with the route (its box is 1.3 units away), as crossed far back along the route. The bounding
// box of the faster scan must not skip what the plain test accepts.
TEST(RouteMeter, KeepsABarrierThatRoundingMakesCrossedFromAfar) {
  TinyMarket t;
  t.AddFacility(0x1.5ce4a2p+7f, 0x1.9cb1f2p+7f);
  t.AddSector(0x1.8f874p+3f, 0x1.156fecp+3f);
  BarrierRec& b = t.AddBarrier(0x1.5f0c04p+7f, 0x1.9f52ecp+7f, 0x1.b6eb82p+7f, 0x1.054996p+8f);
  b.Weight1 = 3;
  b.Weight2 = 3;
  Routes r(t);
  const FacilityRec& f = t.m().Facilities[1];
  const SectorRec& s = t.m().Sectors[1];
  const double straight = std::hypot(double{f.X} - s.X, double{f.Y} - s.Y);
  const double cached = r.Cached(1, 1, 1);
  EXPECT_GT(cached, straight + 10);
  Notices notices;
  RouteMeter meter(t.m(), t.c().DataBounds, std::span<const BarrierMilesRec>(t.c().BarrierMiles.raw(), 1), notices);
  RouteMeter::Scratch scratch;
  EXPECT_EQ(meter.Measure(meter.Convert(f.X, f.Y, notices), meter.Convert(s.X, s.Y, notices), 1, scratch), cached);
}

// A barrier whose determinant with the route lies at the parallel tolerance: the single route
// compares it with the tolerance in double, the vector scans of a tile in single. A determinant
// of the tolerance rounded to single is within it (the barrier is not crossed); the next single
// above is outside it (crossed). A second sector, whose route crosses the barrier plainly, puts
// the barrier among the tile's candidates.
TEST(RouteMeter, ADeterminantAtTheParallelToleranceIsJudgedAlike) {
  const auto tolerance = static_cast<float>(route::kParallelTolerance);
  struct Case {
    float rise;  // the barrier's end-to-end difference across the route
    bool crossed;
  };
  for (const Case c : {Case{tolerance, false}, Case{std::nextafter(tolerance, 1.0f), true},
                       Case{std::nextafter(tolerance, 0.0f), false}}) {
    TinyMarket t;
    t.AddFacility(1, 0);
    t.AddSector(0, 0);
    t.AddSector(0, 0.01f);
    // The first route runs along y = 0 with a difference of (1, 0): the determinant is -rise.
    BarrierRec& b = t.AddBarrier(0.6f, -c.rise / 2, 0.8f, c.rise / 2);
    b.Weight1 = 5;
    b.Weight2 = 5;
    Routes r(t);
    const double cached = r.Cached(1, 1, 1);
    EXPECT_EQ(cached != 1.0, c.crossed) << c.rise;
    Notices notices;
    RouteMeter meter(t.m(), t.c().DataBounds, std::span<const BarrierMilesRec>(t.c().BarrierMiles.raw(), 1), notices);
    RouteMeter::Scratch scratch;
    const RouteMeter::Position f = meter.Convert(1, 0, notices);
    const RouteMeter::Position s[] = {meter.Convert(0, 0, notices), meter.Convert(0, 0.01f, notices)};
    const double sx[] = {s[0].x, s[1].x}, sy[] = {s[0].y, s[1].y};
    float tiled[2] = {};
    float* rows[] = {&tiled[0], &tiled[1]};
    meter.MeasureTile(&f.x, &f.y, 1, 1, sx, sy, 2, rows, scratch);
    EXPECT_EQ(tiled[0], static_cast<float>(cached)) << c.rise;
    const double plainly = r.Cached(1, 2, 1);
    EXPECT_GT(plainly, 1.5);
    EXPECT_EQ(tiled[1], static_cast<float>(plainly));
  }
}

// The filtered scan of RouteMeter must give exactly the plain scan's route, also where the
// single-precision test is at its weakest: long barriers nearly in line with the route.
TEST(RouteMeter, MeasuresExactlyAsTheCachedRoute) {
  std::mt19937_64 engine(7);
  auto unit = [&] { return static_cast<double>(engine() >> 11) * 0x1.0p-53; };
  for (int trial = 0; trial < 40; ++trial) {
    TinyMarket t(trial % 2 == 1, 60);
    const double scale = trial % 4 < 2 ? 50 : 400;
    const double x0 = trial % 2 == 1 ? -75 : 0;
    const double y0 = trial % 2 == 1 ? 40 : 0;
    const double span = trial % 2 == 1 ? 0.8 : scale;
    for (int i = 0; i < 12; ++i)
      t.AddFacility(static_cast<float>(x0 + span * unit()), static_cast<float>(y0 + span * unit()));
    for (int i = 0; i < 30; ++i)
      t.AddSector(static_cast<float>(x0 + span * unit()), static_cast<float>(y0 + span * unit()));
    for (int i = 0; i < 50; ++i) {
      float ax, ay, bx, by;
      if (i % 3 == 0) {
        // Along a facility-sector line, a little off it and beyond its ends.
        const FacilityRec& f = t.m().Facilities[1 + static_cast<size_t>(i) % 12];
        const SectorRec& s = t.m().Sectors[1 + static_cast<size_t>(i) % 30];
        double dx = s.X - f.X, dy = s.Y - f.Y;
        double a = 1 + 0.2 * unit(), b = a + 0.5 * unit();
        double off = 1e-6 * span * (unit() - 0.5);
        ax = static_cast<float>(f.X + a * dx - off * dy);
        ay = static_cast<float>(f.Y + a * dy + off * dx);
        bx = static_cast<float>(f.X + b * dx + off * dy);
        by = static_cast<float>(f.Y + b * dy - off * dx);
      } else if (i % 3 == 1) {
        // End 1 on a facility-sector line, as nearly as single precision holds it; end 2 off it.
        const FacilityRec& f = t.m().Facilities[1 + static_cast<size_t>(i) % 12];
        const SectorRec& s = t.m().Sectors[1 + static_cast<size_t>(i / 3) % 30];
        double dx = s.X - f.X, dy = s.Y - f.Y;
        double a = 0.2 + 0.6 * unit(), side = unit() - 0.5;
        ax = static_cast<float>(f.X + a * dx);
        ay = static_cast<float>(f.Y + a * dy);
        bx = static_cast<float>(ax - side * dy);
        by = static_cast<float>(ay + side * dx);
      } else {
        ax = static_cast<float>(x0 + span * unit());
        ay = static_cast<float>(y0 + span * unit());
        bx = static_cast<float>(ax + 0.3 * span * (unit() - 0.5));
        by = static_cast<float>(ay + 0.3 * span * (unit() - 0.5));
      }
      BarrierRec& b = t.AddBarrier(ax, ay, bx, by);
      if (i % 4 == 0) TinyMarket::AddCrosspoint(b, (ax + bx) / 2, (ay + by) / 2);
      if (i % 8 == 0) TinyMarket::AddCrosspoint(b, ax + (bx - ax) / 8, ay + (by - ay) / 8);
      if (i % 5 == 0) {
        b.Weight1 = 2;
        b.Weight2 = 0.5f;
        b.SideX = ax;
        b.SideY = by;
      }
    }
    Notices notices;
    ASSERT_TRUE(CalcBarrierMiles(t.m(), t.c()).empty());
    RouteMeter meter(t.m(), t.c().DataBounds, std::span<const BarrierMilesRec>(t.c().BarrierMiles.raw(), 50), notices);
    RouteMeter::Scratch scratch;
    for (int f = 1; f <= 12; ++f) {
      const FacilityRec& fr = t.m().Facilities[static_cast<size_t>(f)];
      for (int s = 1; s <= 30; ++s) {
        const SectorRec& sr = t.m().Sectors[static_cast<size_t>(s)];
        double plain = CalcBarrierDistCached(t.m(), t.c(), fr.X, fr.Y, sr.X, sr.Y, f, notices);
        double fast = meter.Measure(meter.Convert(fr.X, fr.Y, notices), meter.Convert(sr.X, sr.Y, notices), f, scratch);
        ASSERT_EQ(std::memcmp(&plain, &fast, sizeof plain), 0) << trial << " " << f << " " << s;
      }
    }
    // The block form, with and without the crosspoint tables, gives the same bits rounded to single.
    std::vector<double> fx(12), fy(12);
    for (size_t f = 0; f < 12; ++f) {
      RouteMeter::Position p = meter.Convert(t.m().Facilities[f + 1].X, t.m().Facilities[f + 1].Y, notices);
      fx[f] = p.x;
      fy[f] = p.y;
    }
    RouteMeter::Block block;
    const size_t crosspoints = meter.SizeBlock(12, block);
    ASSERT_GT(crosspoints, 0u);
    meter.FillBlock(fx.data(), fy.data(), 0, crosspoints / 2, block);
    meter.FillBlock(fx.data(), fy.data(), crosspoints / 2, crosspoints, block);
    meter.FillRests(fx.data(), fy.data(), 0, crosspoints, block);
    // The sectors as one tile and as tiles of 7, the order of a tile's sectors its own.
    std::vector<double> sx(30), sy(30);
    for (size_t s = 0; s < 30; ++s) {
      const RouteMeter::Position p = meter.Convert(t.m().Sectors[s + 1].X, t.m().Sectors[s + 1].Y, notices);
      sx[s] = p.x;
      sy[s] = p.y;
    }
    std::vector<float> tabled(30 * 12), untabled(30 * 12), small(30 * 12), single(30 * 12);
    std::vector<float*> tabledRows, untabledRows, smallRows, singleRows;
    for (size_t s = 0; s < 30; ++s) {
      tabledRows.push_back(tabled.data() + s * 12);
      untabledRows.push_back(untabled.data() + s * 12);
      smallRows.push_back(small.data() + s * 12);
      singleRows.push_back(single.data() + s * 12);
      // A tile of one sector has a box of one point: its bounds are as tight as they come.
      meter.MeasureTile(fx.data(), fy.data(), 1, 12, sx.data() + s, sy.data() + s, 1, singleRows.data() + s, scratch,
                        &block);
    }
    meter.MeasureTile(fx.data(), fy.data(), 1, 12, sx.data(), sy.data(), 30, tabledRows.data(), scratch, &block);
    meter.MeasureTile(fx.data(), fy.data(), 1, 12, sx.data(), sy.data(), 30, untabledRows.data(), scratch);
    for (size_t s = 0; s < 30; s += 7) {
      const size_t size = std::min<size_t>(7, 30 - s);
      meter.MeasureTile(fx.data(), fy.data(), 1, 12, sx.data() + s, sy.data() + s, size, smallRows.data() + s, scratch,
                        &block);
    }
    for (int s = 1; s <= 30; ++s) {
      const SectorRec& sr = t.m().Sectors[static_cast<size_t>(s)];
      for (int f = 1; f <= 12; ++f) {
        const FacilityRec& fr = t.m().Facilities[static_cast<size_t>(f)];
        const auto plain = static_cast<float>(CalcBarrierDistCached(t.m(), t.c(), fr.X, fr.Y, sr.X, sr.Y, f, notices));
        const size_t at = static_cast<size_t>(s - 1) * 12 + static_cast<size_t>(f - 1);
        ASSERT_EQ(std::memcmp(&plain, &tabled[at], sizeof plain), 0) << trial << " " << f << " " << s;
        ASSERT_EQ(std::memcmp(&plain, &untabled[at], sizeof plain), 0) << trial << " " << f << " " << s;
        ASSERT_EQ(std::memcmp(&plain, &small[at], sizeof plain), 0) << trial << " " << f << " " << s;
        ASSERT_EQ(std::memcmp(&plain, &single[at], sizeof plain), 0) << trial << " " << f << " " << s;
      }
    }
  }
}

// One set of prepared routes, used for many, gives each route and its path exactly as a call of
// its own does, with the sister penalties of the facilities that pay them.
TEST(BarrierRoutes, ManyRoutesAsSingleCallsGiveThem) {
  for (const bool latLong : {false, true}) {
    Session s;
    GenerateMarket(
        MarketSpec{.seed = 77, .latLong = latLong, .facilities = 12, .sectors = 60, .barriers = 15, .sisterPairs = 3},
        s);
    const Model& m = s.model;
    const ModelBounds bounds = GetModelBounds(m);
    const BarrierRoutes routes(m, bounds);
    for (int f = 1; f <= 12; ++f) {
      for (size_t j = 1; j <= 60; ++j) {
        const FacilityRec& fac = m.Facilities[static_cast<size_t>(f)];
        const SectorRec& sec = m.Sectors[j];
        RoutePath one, many;
        Notices n1, n2;
        const float a = CalcBarrierDist(m, bounds, fac.X, fac.Y, sec.X, sec.Y, f, one, n1);
        const float b = routes.Measure(fac.X, fac.Y, sec.X, sec.Y, f, many, n2);
        ASSERT_EQ(std::bit_cast<uint32_t>(a), std::bit_cast<uint32_t>(b)) << latLong << " " << f << " " << j;
        ASSERT_TRUE(one.Points == many.Points && one.Legs == many.Legs) << f << " " << j;
      }
    }
  }
}

}  // namespace
}  // namespace tavri
