#include "calc/distance_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

#include "base/worker_pool.h"
#include "calc/barrier_route.h"
#include "calc/calc_state.h"
#include "marketgen/market_generator.h"
#include "support/scripted_ui.h"
#include "tiny_market.h"

namespace tavri {
namespace {

void SetFlags(CalcState& c) { c.DistancesCalculated = c.PullCalculated = c.MarketCalculated = true; }

// Compares every entry of the matrix with the plain route (a NaN with a NaN), stopping at the
// first that differs; returns how many entries lie more than off from the straight line. The
// plain routes' notices go to notices.
int CompareWithThePlainLoop(const Model& m, const CalcState& c, int facilities, int sectors, double off,
                            const std::string& what, Notices& notices) {
  int notStraight = 0;
  for (int f = 1; f <= facilities; ++f) {
    const FacilityRec& fr = m.Facilities[static_cast<size_t>(f)];
    for (int sec = 1; sec <= sectors; ++sec) {
      const SectorRec& sr = m.Sectors[static_cast<size_t>(sec)];
      const auto plain = static_cast<float>(CalcBarrierDistCached(m, c, fr.X, fr.Y, sr.X, sr.Y, f, notices));
      const float got = c.DistanceMatrix(static_cast<size_t>(f), static_cast<size_t>(sec));
      if (std::isnan(plain) ? !std::isnan(got) : std::memcmp(&plain, &got, sizeof plain) != 0) {
        ADD_FAILURE() << what << ": facility " << f << ", sector " << sec << ": " << got << " against " << plain;
        return notStraight;
      }
      if (std::fabs(got - std::hypot(double{fr.X} - sr.X, double{fr.Y} - sr.Y)) > off) ++notStraight;
    }
  }
  return notStraight;
}

TEST(CalcDistances, RefusesWithoutFacilitiesOrSectorsAndChangesNothing) {
  TinyMarket t;
  t.AddFacility(1, 1);
  t.c().DistanceMatrix(1, 1) = 7;
  t.c().PullCalculated = true;
  ScriptedUi progress;
  WorkerPool pool(1);
  Notices notices = CalcDistances(t.m(), t.c(), progress, pool);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].text, "there must be facilities and sectors to calculate distances");
  EXPECT_EQ(t.c().DistanceMatrix(1, 1), 7);
  EXPECT_FALSE(t.c().DistancesCalculated);
  EXPECT_TRUE(t.c().PullCalculated);
  EXPECT_TRUE(progress.statuses.empty());
  EXPECT_EQ(t.c().DataBounds, ModelBounds{});
}

TEST(CalcDistances, FillsEveryFacilityAndSectorAndSetsTheFlags) {
  TinyMarket t(false, 20, /*fitCounts=*/false);  // a row past each count to see it untouched
  t.AddFacility(0, 0);
  t.AddFacility(3, 4, "", true);  // closed facilities are measured too
  t.AddFacility(6, 8);
  t.AddSector(0, 0);
  t.AddSector(3, 0);
  BarrierMilesRec untouched;
  untouched.X1 = 99;
  t.c().BarrierMiles.assign(1, untouched);
  t.c().DistanceMatrix.fill(-1);
  SetFlags(t.c());
  t.c().DistancesCalculated = false;
  ScriptedUi progress;
  WorkerPool pool(2);
  EXPECT_TRUE(CalcDistances(t.m(), t.c(), progress, pool).empty());
  const Matrix1<float>& d = t.c().DistanceMatrix;
  EXPECT_EQ(d(1, 1), 0);
  EXPECT_EQ(d(2, 1), 5);
  EXPECT_EQ(d(3, 1), 10);
  EXPECT_EQ(d(1, 2), 3);
  EXPECT_EQ(d(2, 2), 4);
  EXPECT_EQ(d(3, 2), std::sqrt(73.0f));
  EXPECT_EQ(d(4, 1), -1);  // beyond the facility count
  EXPECT_EQ(d(1, 3), -1);
  EXPECT_TRUE(t.c().DistancesCalculated);
  EXPECT_FALSE(t.c().PullCalculated || t.c().MarketCalculated);
  EXPECT_EQ(t.c().BarrierMiles[1], untouched);  // no barriers: the cache stays as it was
  EXPECT_EQ(t.c().DataBounds, (ModelBounds{0, 6, 0, 8}));
  EXPECT_EQ(progress.statuses,
            (std::vector<std::string>{"Calculating Distance   ", "Calculating Distance   \n3 : 3", ""}));
}

TEST(CalcDistances, ReportsTheLastFacilityOfEachBlock) {
  TinyMarket t(false, 700);
  for (int f = 0; f < 130; ++f) t.AddFacility(static_cast<float>(f), 0);
  for (int s = 0; s < 700; ++s) t.AddSector(0, static_cast<float>(s));
  t.AddBarrier(-5, -5, -4, -5);  // far from every route, but routes now walk
  ScriptedUi progress;
  WorkerPool pool(3);
  EXPECT_TRUE(CalcDistances(t.m(), t.c(), progress, pool).empty());
  // Blocks of at least 128 facilities and at least 65,536 walked routes: 128 and then 2.
  EXPECT_EQ(progress.statuses,
            (std::vector<std::string>{"Calculating Distance   ", "Calculating Distance   \n128 : 130",
                                      "Calculating Distance   \n130 : 130", ""}));
  EXPECT_EQ(t.c().DistanceMatrix(130, 700), std::hypot(129.0f, 699.0f));
}

TEST(CalcDistances, RebuildsTheSisterBarsAndTheBarrierCacheFirst) {
  TinyMarket t;
  t.AddFacility(0, 0);
  t.AddFacility(2, 0);
  t.AddSector(3, 0.5f);
  t.AddSector(10, 10);
  t.AddPair(100, 200, 1, 1);
  BarrierRec& b = t.AddBarrier(5, 5, 5, 15);
  b.Weight1 = 2;
  b.Weight2 = 2;
  ScriptedUi progress;
  WorkerPool pool(1);
  EXPECT_TRUE(CalcDistances(t.m(), t.c(), progress, pool).empty());
  EXPECT_EQ(t.m().SisterBarriers[1].X1, 1);
  ASSERT_EQ(t.c().BarrierMiles.size(), 1u);
  EXPECT_EQ(t.c().BarrierMiles[1].Y2, 15);
  EXPECT_NEAR(t.c().DistanceMatrix(1, 1), std::hypot(3.0, 0.5) + std::hypot(2.0, 1.0 / 3), 1e-5);
  EXPECT_NEAR(t.c().DistanceMatrix(2, 1), std::hypot(1.0, 0.5), 1e-6);
  EXPECT_TRUE(t.c().DistancesCalculated);
}

TEST(CalcDistances, ALatitudeBeyondNinetyIsReportedOnceForTheWholeMatrix) {
  TinyMarket t(true);
  for (int f = 0; f < 5; ++f) t.AddFacility(10 + f * 0.1f, 91);
  for (int s = 0; s < 5; ++s) t.AddSector(10, 92 + s * 0.1f);
  ScriptedUi progress;
  WorkerPool pool(1);
  Notices notices = CalcDistances(t.m(), t.c(), progress, pool);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].text, " latitudes must be less than 90 - check input");
  EXPECT_EQ(t.c().DistanceMatrix(5, 5), 0);
}

// The matrix the workers fill must equal, byte for byte, the plain loop over the cached route
// on the model as CalcDistances left it, whatever the number of workers.
struct GeneratedCase {
  bool latLong;
  int barriers;
  int pairs;
  friend void PrintTo(const GeneratedCase& k, std::ostream* os) {
    *os << (k.latLong ? "lat/long" : "planar") << ", " << k.barriers << " barriers, " << k.pairs << " pairs";
  }
};

class GeneratedMarkets : public ::testing::TestWithParam<GeneratedCase> {};

TEST_P(GeneratedMarkets, EqualThePlainLoopOnAnyNumberOfWorkers) {
  const GeneratedCase k = GetParam();
  MarketSpec spec;
  spec.seed = 20240 + static_cast<uint64_t>(k.barriers) + (k.latLong ? 1 : 0);
  spec.latLong = k.latLong;
  spec.facilities = 70;
  spec.sectors = 230;
  spec.barriers = k.barriers;
  spec.sisterPairs = k.pairs;
  spec.closedShare = 0.15;
  Session s;
  GenerateMarket(spec, s);

  std::vector<float> first;
  for (unsigned workers : {1u, 3u, WorkerPool::MachineCores()}) {
    WorkerPool pool(workers);
    NullProgress progress;
    s.calc.DistanceMatrix.fill(-1);
    ASSERT_TRUE(CalcDistances(s.model, s.calc, progress, pool).empty());
    const float* m = s.calc.DistanceMatrix.raw();
    std::vector<float> matrix(m, m + s.calc.DistanceMatrix.size());
    if (first.empty()) {
      first = matrix;
    } else {
      ASSERT_EQ(std::memcmp(first.data(), matrix.data(), matrix.size() * sizeof(float)), 0) << workers;
    }
  }
  Notices notices;
  const int notStraight =
      CompareWithThePlainLoop(s.model, s.calc, spec.facilities, spec.sectors, 1e-3, "generated", notices);
  EXPECT_TRUE(notices.empty());
  if (!k.latLong && (k.barriers > 0 || k.pairs > 0)) {
    EXPECT_GT(notStraight, 100);
  }
}

// Positions that are not finite or lie far beyond the market, a barrier with such an end, and
// sectors on a barrier's end or line: the matrix measures them as the plain loop does (a NaN as
// a NaN), on one worker and on three.
TEST(CalcDistances, OddPositionsEqualThePlainLoop) {
  for (bool latLong : {false, true}) {
    MarketSpec spec;
    spec.seed = 99 + (latLong ? 1 : 0);
    spec.latLong = latLong;
    spec.facilities = 30;
    spec.sectors = 200;
    spec.barriers = 30;
    spec.sisterPairs = 4;
    spec.barrierLength = 0.3;
    Session s;
    GenerateMarket(spec, s);
    Model& m = s.model;
    m.Sectors[3].X = NAN;
    m.Sectors[70].Y = INFINITY;
    m.Sectors[71].X = 1e30f;
    m.Facilities[2].Y = NAN;
    m.Facilities[5].X = -INFINITY;
    m.Barriers[4].X2 = NAN;
    m.Barriers[6].Y1 = 1e30f;
    m.Sectors[10].X = m.Barriers[7].X1;
    m.Sectors[10].Y = m.Barriers[7].Y1;
    m.Sectors[11].X = (m.Barriers[8].X1 + m.Barriers[8].X2) / 2;
    m.Sectors[11].Y = (m.Barriers[8].Y1 + m.Barriers[8].Y2) / 2;
    for (unsigned workers : {1u, 3u}) {
      WorkerPool pool(workers);
      NullProgress progress;
      s.calc.DistanceMatrix.fill(-1);
      CalcDistances(m, s.calc, progress, pool);
      Notices notices;
      CompareWithThePlainLoop(m, s.calc, spec.facilities, spec.sectors, 0,
                              (latLong ? "lat/long, " : "planar, ") + std::to_string(workers) + " workers", notices);
    }
  }
}

// A planar market far from the origin, where single precision keeps only a few hundredths of a
// unit: the rounding of every route's tests is at its coarsest, and the matrix still equals the
// plain loop bit for bit.
TEST(CalcDistances, AMarketFarFromTheOriginEqualsThePlainLoop) {
  MarketSpec spec;
  spec.seed = 4242;
  spec.facilities = 40;
  spec.sectors = 260;
  spec.barriers = 40;
  spec.sisterPairs = 6;
  spec.barrierLength = 0.25;
  Session s;
  GenerateMarket(spec, s);
  Model& m = s.model;
  const float dx = 412345, dy = 287654;
  for (size_t f = 1; f <= static_cast<size_t>(spec.facilities); ++f) {
    m.Facilities[f].X += dx;
    m.Facilities[f].Y += dy;
  }
  for (size_t i = 1; i <= static_cast<size_t>(spec.sectors); ++i) {
    m.Sectors[i].X += dx;
    m.Sectors[i].Y += dy;
  }
  for (size_t b = 1; b <= static_cast<size_t>(spec.barriers); ++b) {
    BarrierRec& r = m.Barriers[b];
    r.X1 += dx;
    r.Y1 += dy;
    r.X2 += dx;
    r.Y2 += dy;
    r.SideX += dx;
    r.SideY += dy;
    for (size_t c = 1; c <= static_cast<size_t>(r.CrossCount); ++c) {
      r.CrossX[c] += dx;
      r.CrossY[c] += dy;
    }
  }
  WorkerPool pool(2);
  NullProgress progress;
  CalcDistances(m, s.calc, progress, pool);
  Notices notices;
  EXPECT_GT(CompareWithThePlainLoop(m, s.calc, spec.facilities, spec.sectors, 1e-2, "far", notices), 500);
}

// Long barriers, few with crosspoints: many routes cross one barrier without crosspoints after
// another, some barely apart, before they reach a crosspoint or the facility. Measured together
// a crossing at a time, each still equals the plain loop bit for bit, on one worker and on three.
TEST(CalcDistances, ChainsOfCrossingsWithoutCrosspointsEqualThePlainLoop) {
  for (bool latLong : {false, true}) {
    MarketSpec spec;
    spec.seed = 5151 + (latLong ? 1 : 0);
    spec.latLong = latLong;
    spec.facilities = 50;
    spec.sectors = 300;
    spec.barriers = 60;
    spec.sisterPairs = 5;
    spec.crosspointShare = 0.2;
    spec.barrierLength = 0.45;
    Session s;
    GenerateMarket(spec, s);
    for (unsigned workers : {1u, 3u}) {
      WorkerPool pool(workers);
      NullProgress progress;
      s.calc.DistanceMatrix.fill(-1);
      ASSERT_TRUE(CalcDistances(s.model, s.calc, progress, pool).empty());
      Notices notices;
      EXPECT_GT(CompareWithThePlainLoop(s.model, s.calc, spec.facilities, spec.sectors, 1e-3,
                                        (latLong ? "lat/long, " : "planar, ") + std::to_string(workers) + " workers",
                                        notices),
                spec.facilities * spec.sectors / 2);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(CalcDistances, GeneratedMarkets,
                         ::testing::Values(GeneratedCase{false, 0, 0}, GeneratedCase{true, 0, 0},
                                           GeneratedCase{false, 0, 8}, GeneratedCase{false, 25, 8},
                                           GeneratedCase{true, 25, 8}, GeneratedCase{false, 70, 8},
                                           GeneratedCase{true, 70, 0}));

}  // namespace
}  // namespace tavri
