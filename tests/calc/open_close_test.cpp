/*
 * Checks opening and closing single facilities on a market that is already calculated.
 * RptOpenFacil and RptCloseFacil flip the closed flag and re-share the existing sector demand, and
 * the tests hold the result against a full CalcMarket on a copy. Facilities in sister pairs take
 * another path: their bars are activated or suspended, the distances become stale, and the next
 * CalcMarket has to rebuild the results. The re-share therefore depends on DistancesCalculated
 * being set. Both calls return true when the facility was already in the requested state.
 */
#include "calc/open_close.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/geometry.h"
#include "calc/market_calc.h"
#include "calc/sister_pairs.h"
#include "marketgen/market_generator.h"
#include "support/hand_market.h"

namespace tavri {
namespace {

void Calculate(Session& s, WorkerPool& pool) {
  NullProgress progress;
  CalcMarket(s.model, s.calc, s.run, progress, pool);
}

// A full recalculation of s's model with facility f in the given state.
Session Recalculated(const Session& s, size_t f, bool closed, WorkerPool& pool) {
  Session full = s;
  full.model.ClosedFlag[f] = closed;
  // The copy brings along results and their flags. Clearing all three keeps CalcMarket from taking
  // the copied results as current.
  full.calc.DistancesCalculated = full.calc.PullCalculated = full.calc.MarketCalculated = false;
  Calculate(full, pool);
  return full;
}

// The tolerance is relative above 1 and absolute below it: an expected 10,000 allows a difference
// of 0.2, an expected 0.01 allows 0.00002.
bool Near(double expected, double actual) {
  return std::fabs(expected - actual) <= 2e-5 * std::max(1.0, std::fabs(expected));
}

// The re-shared market against a full recalculation. Where the re-share's threshold (1e-6) and the
// market calculation's (1e-9 for shares, 1e-14 and a demand above 1 for sales) disagree, the
// re-share is held to its own rule, computed from the recalculated pulls. True when no sector lay
// in such a band, so that the volumes were compared with the recalculated ones too.
bool ExpectSameMarket(const Session& reshared, const Session& full) {
  // Closed flags, float and counts are read from the recalculated model, so a flag left wrong in
  // the re-shared session shows up as a difference in its numbers.
  const Model& m = full.model;
  const CalcState& r = reshared.calc;
  const CalcState& c = full.calc;
  // One element more than there are facilities, because they count from 1 and element 0 stays
  // unused.
  std::vector<double> volume(FacilitiesInUse(m) + 1, 0.0);
  bool everyBandAgrees = true;
  for (size_t s = 1; s <= SectorsInUse(m); ++s) {
    EXPECT_TRUE(Near(c.TotalPull[s], r.TotalPull[s])) << "total pull S" << s;
    const double total = c.TotalPull[s];
    const bool shared = total > 1e-6;
    const bool bandsAgree =
        (total > 1e-6) == (total > 1e-9) && (total > 1e-6) == (total > 1e-14) && c.SectorDemand[s] > 1.0f;
    everyBandAgrees = everyBandAgrees && bandsAgree;
    for (size_t f = 1; f <= FacilitiesInUse(m); ++f) {
      const bool open = !m.ClosedFlag[f];
      // The open test is needed because this function does not count on a closed facility having
      // no pull in the matrix.
      const double part = shared && open ? c.PullMatrix(f, s) / total : 0.0;
      const double sales = part * c.SectorDemand[s];
      // Shares are percentages of what the float leaves: half the pull in a sector with 10% float
      // gives 45.
      const double share = part * (100.0 - m.Sectors[s].FloatPct);
      const std::string at = "F" + std::to_string(f) + " S" + std::to_string(s);
      EXPECT_TRUE(Near(sales, r.SalesMatrix(f, s))) << "sales " << at << ": " << r.SalesMatrix(f, s);
      EXPECT_TRUE(Near(share, r.ShareMatrix(f, s))) << "share " << at;
      if (bandsAgree) {
        EXPECT_TRUE(Near(c.SalesMatrix(f, s), r.SalesMatrix(f, s))) << "sales " << at;
        EXPECT_TRUE(Near(c.ShareMatrix(f, s), r.ShareMatrix(f, s))) << "share " << at;
      }
      // Summed from the expected sales rather than from either session, so the volume check still
      // holds when a sector lies in a band.
      volume[f] += sales;
    }
  }
  for (size_t f = 1; f <= FacilitiesInUse(m); ++f) {
    EXPECT_NEAR(volume[f], r.FacilityVolume[f], 1e-4 * std::max(1.0, volume[f])) << "volume F" << f;
    if (everyBandAgrees) {
      EXPECT_NEAR(c.FacilityVolume[f], r.FacilityVolume[f], 1e-4 * std::max(1.0, volume[f])) << "volume F" << f;
    }
  }
  return everyBandAgrees;
}

TEST(RptOpenFacil, OpeningF3OfTheHandMarketResharesEverySector) {
  Session s = MakeHandMarket();
  WorkerPool pool(1);
  Calculate(s, pool);
  EXPECT_FALSE(RptOpenFacil(s.model, s.calc, pool, 3));
  EXPECT_FALSE(s.model.ClosedFlag[3]);
  // S4 has no pull at all, so it takes the path without sharing.
  const double total[] = {893.306, 915.699, 571.967, 0};
  for (size_t i = 1; i <= 4; ++i) EXPECT_NEAR(s.calc.TotalPull[i], total[i - 1], 0.001) << "S" << i;
  // The three volumes add up to 27,000: a re-share only divides the existing sector demand anew
  // and creates none.
  EXPECT_NEAR(s.calc.FacilityVolume[1], 8311.06, 0.01);
  EXPECT_NEAR(s.calc.FacilityVolume[2], 11183.03, 0.01);
  EXPECT_NEAR(s.calc.FacilityVolume[3], 7505.91, 0.01);
  EXPECT_TRUE(s.calc.DistancesCalculated && s.calc.PullCalculated && s.calc.MarketCalculated);
  ExpectSameMarket(s, Recalculated(s, 3, false, pool));

  // Opening it again changes nothing and says so.
  const Session before = s;
  EXPECT_TRUE(RptOpenFacil(s.model, s.calc, pool, 3));
  EXPECT_EQ(s.calc.FacilityVolume.raw()[0], before.calc.FacilityVolume.raw()[0]);
  EXPECT_EQ(s.calc.TotalPull[1], before.calc.TotalPull[1]);
}

TEST(RptCloseFacil, ClosingAClosedFacilityChangesNothing) {
  Session s = MakeHandMarket();
  WorkerPool pool(1);
  Calculate(s, pool);
  const float volume = s.calc.FacilityVolume[1];
  // F3 is closed in the hand market from the start, hence the answer true.
  EXPECT_TRUE(RptCloseFacil(s.model, s.calc, pool, 3));
  EXPECT_EQ(s.calc.FacilityVolume[1], volume);
  EXPECT_THROW(RptCloseFacil(s.model, s.calc, pool, 4), std::exception);  // beyond the facility count
}

TEST(RptCloseFacil, ClosingAndReopeningEqualsAFullRecalculationOnTheHandMarket) {
  Session s = MakeHandMarket();
  WorkerPool pool(1);
  Calculate(s, pool);
  const Session start = s;
  EXPECT_FALSE(RptCloseFacil(s.model, s.calc, pool, 2));
  EXPECT_TRUE(ExpectSameMarket(s, Recalculated(start, 2, true, pool)));
  EXPECT_FALSE(RptOpenFacil(s.model, s.calc, pool, 2));
  // This is compared within the tolerances, not bit for bit, since taking a pull out of a float
  // total and putting it back may leave a rounding difference.
  ExpectSameMarket(s, start);
}

TEST(RptCloseFacil, ClosingAndReopeningEqualsAFullRecalculationOnAGeneratedMarket) {
  Session s;
  GenerateMarket(MarketSpec{.seed = 5, .facilities = 60, .sectors = 700, .closedShare = 0.1}, s);
  WorkerPool pool(3);
  Calculate(s, pool);
  const Session start = s;
  // The first, an inner and the last facility. Which of them are closed depends on the generated
  // market, so each is switched to its other state and back again.
  for (int16_t f : {int16_t{1}, int16_t{17}, int16_t{60}}) {
    const bool closed = s.model.ClosedFlag[static_cast<size_t>(f)];
    if (closed) {
      RptOpenFacil(s.model, s.calc, pool, f);
    } else {
      RptCloseFacil(s.model, s.calc, pool, f);
    }
    // The full calculation begins from the untouched start each time, while s carries on through
    // the loop, so errors that built up over the switches would show here.
    EXPECT_TRUE(ExpectSameMarket(s, Recalculated(start, static_cast<size_t>(f), !closed, pool)));
    if (closed) {
      RptCloseFacil(s.model, s.calc, pool, f);
    } else {
      RptOpenFacil(s.model, s.calc, pool, f);
    }
    ExpectSameMarket(s, start);
  }
}

TEST(RptCloseFacil, TheOnlyFacilityWithPullLeavesTheSectorWithoutSalesOrShares) {
  Session s = MakeHandMarket(1);
  // A sector only F1 reaches: 60 miles west, with a wide radius, inside a 62-mile cut-off.
  s.model.Header.MaxPullDistance = 62;
  SectorRec& r = s.model.Sectors[5];
  // Copying S1 brings its population and PCE along, so the new sector has demand; it then needs a
  // key and a place of its own.
  r = s.model.Sectors[1];
  r.MapKey = 500;
  r.X = -60;
  r.Radius = 20;
  s.model.Header.SectorCount = 5;
  WorkerPool pool(1);
  Calculate(s, pool);
  // These three checks secure the premise. If F1 did not serve the sector alone, the zeros
  // expected below would prove nothing.
  ASSERT_GT(s.calc.PullMatrix(1, 5), 0.0f);
  ASSERT_EQ(s.calc.PullMatrix(2, 5), 0.0f);
  ASSERT_GT(s.calc.SalesMatrix(1, 5), 0.0f);
  RptCloseFacil(s.model, s.calc, pool, 1);
  // The total may keep a tiny rounding remainder, so the check is against the re-share's threshold
  // and not against 0. Dividing by such a remainder would produce meaningless shares.
  EXPECT_LE(s.calc.TotalPull[5], 0.000001f);
  for (size_t f = 1; f <= 3; ++f) {
    EXPECT_EQ(s.calc.SalesMatrix(f, 5), 0.0f);
    EXPECT_EQ(s.calc.ShareMatrix(f, 5), 0.0f);
  }
}

TEST(RptOpenFacil, SectorsWhereTheThresholdsDifferFollowTheReshareRule) {
  Session s = MakeHandMarket(3);
  Model& m = s.model;
  // Far west: a total pull near 1e-7 (shared by the market pass, not by the re-share) and near
  // 1e-10 (only sales shared by the market pass); then a sector with a demand below 1.
  const float west[] = {-57.5f, -75.0f, 1.0f};
  for (size_t k = 0; k < 3; ++k) {
    SectorRec& r = m.Sectors[5 + k];
    r = m.Sectors[2];
    r.MapKey = static_cast<int32_t>(500 + 100 * k);
    r.X = west[k];
  }
  // 1 inhabitant x 0.5 gives a potential of 0.5, below the demand of 1 that the market calculation
  // asks for before it assigns sales.
  m.Sectors[7].CurrentPop = 1;
  m.Sectors[7].Pce = 0.5f;
  m.Header.SectorCount = 7;
  WorkerPool pool(1);
  Calculate(s, pool);
  RptOpenFacil(m, s.calc, pool, 3);
  const Session full = Recalculated(s, 3, false, pool);
  // The positions only aim at the two bands; these checks confirm that S5 and S6 really landed in
  // them.
  ASSERT_GT(full.calc.TotalPull[5], 1e-9f);
  ASSERT_LE(full.calc.TotalPull[5], 1e-6f);
  ASSERT_GT(full.calc.TotalPull[6], 1e-14f);
  ASSERT_LE(full.calc.TotalPull[6], 1e-9f);
  // The full calculation shares S5 and gives S6 sales but leaves S7 without any; the re-share does
  // the opposite in each case, because it looks only at whether the total pull exceeds 1e-6.
  EXPECT_GT(full.calc.ShareMatrix(1, 5), 0.0f);
  EXPECT_GT(full.calc.SalesMatrix(1, 6), 0.0f);
  EXPECT_EQ(full.calc.SalesMatrix(1, 7), 0.0f);
  EXPECT_EQ(s.calc.ShareMatrix(1, 5), 0.0f);
  EXPECT_EQ(s.calc.SalesMatrix(1, 6), 0.0f);
  EXPECT_GT(s.calc.SalesMatrix(1, 7), 0.0f);
  EXPECT_FALSE(ExpectSameMarket(s, full));
}

TEST(ReshareMarket, TheSameBitsOnOneOrManyWorkers) {
  Session s;
  GenerateMarket(MarketSpec{.seed = 9, .facilities = 90, .sectors = 900}, s);
  WorkerPool one(1), many(4);
  Calculate(s, one);
  // Both copies start from one calculation, so the number of workers in the re-share is the only
  // difference between them.
  Session a = s, b = s;
  RptCloseFacil(a.model, a.calc, one, 2);
  RptCloseFacil(b.model, b.calc, many, 2);
  const size_t n = s.calc.SalesMatrix.rows() * s.calc.SalesMatrix.cols();
  // Float sums depend on the order of addition, so equal bits mean that the split among workers
  // does not change that order.
  EXPECT_EQ(0, std::memcmp(a.calc.SalesMatrix.raw(), b.calc.SalesMatrix.raw(), n * sizeof(float)));
  EXPECT_EQ(0, std::memcmp(a.calc.ShareMatrix.raw(), b.calc.ShareMatrix.raw(), n * sizeof(float)));
  EXPECT_EQ(0, std::memcmp(a.calc.FacilityVolume.raw(), b.calc.FacilityVolume.raw(), 90 * sizeof(float)));
}

TEST(RptOpenFacil, VolumesAreClearedEvenWithoutAReshareWhileClosingLeavesThem) {
  Session s = MakeHandMarket();
  WorkerPool pool(1);
  Calculate(s, pool);
  // Stale distances rule out a re-share, yet the closed flags must still change.
  s.calc.DistancesCalculated = false;
  const float total = s.calc.TotalPull[1];
  const float volume = s.calc.FacilityVolume[1];
  RptCloseFacil(s.model, s.calc, pool, 2);
  EXPECT_EQ(s.calc.FacilityVolume[1], volume);
  EXPECT_EQ(s.calc.TotalPull[1], total);
  RptOpenFacil(s.model, s.calc, pool, 3);
  EXPECT_EQ(s.calc.FacilityVolume[1], 0.0f);
  EXPECT_EQ(s.calc.TotalPull[1], total);
  EXPECT_TRUE(s.model.ClosedFlag[2]);
  EXPECT_FALSE(s.model.ClosedFlag[3]);
}

// The hand market with the pairs (F1, F2) and (F1, F3) and their bars built.
Session SisterMarket() {
  // The limit of 4 leaves room for the third pair that a later test adds. The bars are built last
  // because they are derived from the pairs; bar i belongs to pair i, and a CrossCount of 0 means
  // active, 1 suspended.
  Session s = MakeHandMarket();
  Model& m = s.model;
  m.Header.MaxSisterPairs = 4;
  m.SisterPairs = Vec1<SisterPair>(4);
  m.SisterBarriers = Vec1<BarrierRec>(4);
  m.Header.SisterPairCount = 2;
  m.SisterPairs[1] = SisterPair{100, 100, 200, 1, 1};
  m.SisterPairs[2] = SisterPair{200, 100, 300, 1, 1};
  BuildSisBarriers(m, s.calc);
  return s;
}

TEST(RptCloseSis, OnlyActiveBarsAreSuspended) {
  Session s = SisterMarket();
  WorkerPool pool(1);
  // Calculating sets DistancesCalculated, which the checks below need in order to see who clears
  // it.
  Calculate(s, pool);
  ASSERT_EQ(s.model.SisterBarriers[1].CrossCount, 0);
  ASSERT_EQ(s.model.SisterBarriers[2].CrossCount, 1);  // F3 is closed
  // F3's only pair is suspended already: the distances stay current.
  RptCloseSis(s.model, s.calc, 3);
  EXPECT_TRUE(s.calc.DistancesCalculated);

  RptCloseSis(s.model, s.calc, 1);
  EXPECT_FALSE(s.calc.DistancesCalculated);
  EXPECT_EQ(s.model.SisterBarriers[1].CrossCount, 1);
  EXPECT_EQ(s.model.SisterBarriers[2].CrossCount, 1);
}

TEST(RptOpenSis, EveryPairWithAnOpenPartnerIsActivatedAndTheDistancesMadeStale) {
  Session s = SisterMarket();
  Model& m = s.model;
  m.Header.SisterPairCount = 3;
  m.SisterPairs[1] = SisterPair{100, 300, 100, 1, 1};  // partner open, bar already active
  m.SisterPairs[2] = SisterPair{200, 200, 300, 1, 1};  // partner open, bar suspended
  m.SisterPairs[3] = SisterPair{300, 300, 900, 1, 1};  // partner missing
  // The bar states are set by hand, without building the bars again, so that each pair enters the
  // call in a known state.
  m.SisterBarriers[1].CrossCount = 0;
  m.SisterBarriers[2].CrossCount = 1;
  m.SisterBarriers[3].CrossCount = 1;
  s.calc.DistancesCalculated = true;
  RptOpenSis(m, s.calc, 3);
  EXPECT_FALSE(s.calc.DistancesCalculated);
  EXPECT_EQ(m.SisterBarriers[1].CrossCount, 0);
  EXPECT_EQ(m.SisterBarriers[2].CrossCount, 0);
  EXPECT_EQ(m.SisterBarriers[3].CrossCount, 1);

  // A closed partner leaves its pair alone.
  m.Header.SisterPairCount = 1;
  // F3 is still closed in the hand market, so opening F1 must neither activate the bar nor touch
  // the distances.
  m.SisterPairs[1] = SisterPair{100, 100, 300, 1, 1};
  m.SisterBarriers[1].CrossCount = 1;
  s.calc.DistancesCalculated = true;
  RptOpenSis(m, s.calc, 1);
  EXPECT_TRUE(s.calc.DistancesCalculated);
  EXPECT_EQ(m.SisterBarriers[1].CrossCount, 1);
}

TEST(RptCloseFacil, ASisterMemberMakesTheNextCalcMarketAFullRecalculationWithTheBarSuspended) {
  Session s = SisterMarket();
  WorkerPool pool(1);
  Calculate(s, pool);
  const float volume = s.calc.FacilityVolume[2];
  EXPECT_FALSE(RptCloseFacil(s.model, s.calc, pool, 1));
  EXPECT_FALSE(s.calc.DistancesCalculated);
  EXPECT_EQ(s.model.SisterBarriers[1].CrossCount, 1);
  EXPECT_EQ(s.calc.FacilityVolume[2], volume);  // no re-share
  Calculate(s, pool);

  // The reference is closed before its first calculation and never goes through RptCloseFacil.
  // Both sessions end with the same input to the same CalcMarket, so the results are compared for
  // equality without a tolerance.
  Session full = SisterMarket();
  full.model.ClosedFlag[1] = true;
  BuildSisBarriers(full.model, full.calc);
  Calculate(full, pool);
  ASSERT_EQ(full.model.SisterBarriers[1].CrossCount, 1);
  for (size_t f = 1; f <= 3; ++f) {
    EXPECT_EQ(s.calc.FacilityVolume[f], full.calc.FacilityVolume[f]) << "F" << f;
    for (size_t i = 1; i <= 4; ++i) {
      EXPECT_EQ(s.calc.PullMatrix(f, i), full.calc.PullMatrix(f, i));
      EXPECT_EQ(s.calc.SalesMatrix(f, i), full.calc.SalesMatrix(f, i));
      EXPECT_EQ(s.calc.ShareMatrix(f, i), full.calc.ShareMatrix(f, i));
    }
  }

  // Reopening brings the bar back and clears every volume until the next calculation.
  EXPECT_FALSE(RptOpenFacil(s.model, s.calc, pool, 1));
  EXPECT_EQ(s.model.SisterBarriers[1].CrossCount, 0);
  EXPECT_FALSE(s.calc.DistancesCalculated);
  EXPECT_EQ(s.calc.FacilityVolume[2], 0.0f);
}

}  // namespace
}  // namespace tavri
