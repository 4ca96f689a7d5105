/*
 * Checks that GenerateMarket turns a MarketSpec into a repeatable and plausible market inside a
 * Session. One test fixes the checksum for a given seed, one walks through facilities, sectors,
 * barriers and sister pairs looking for usable values, and one compares the quick choice of sister
 * pairs with a plain listing that serves as the reference. Records are indexed from 1, and a
 * facility's map key is its index times 100.
 */
#include "marketgen/market_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "calc/geometry.h"
#include "session/session.h"

namespace tavri {
namespace {

MarketSpec Small(bool latLong) {
  MarketSpec spec;
  spec.seed = 42;
  spec.latLong = latLong;
  spec.facilities = 30;
  spec.sectors = 120;
  spec.barriers = 12;
  spec.sisterPairs = 5;
  spec.closedShare = 0.2;
  return spec;
}

// Pinned: a change here changes every benchmark's market. Change it only on purpose.
TEST(MarketGenerator, ASeedGivesTheSameMarketEverywhere) {
  Session planar, latLong;
  GenerateMarket(Small(false), planar);
  GenerateMarket(Small(true), latLong);
  EXPECT_EQ(MarketChecksum(planar), 0x138b1f87af97ed1dULL);
  EXPECT_EQ(MarketChecksum(latLong), 0x626a28929c0c7a17ULL);
  Session again;
  GenerateMarket(Small(false), again);
  EXPECT_EQ(MarketChecksum(again), MarketChecksum(planar));
  MarketSpec other = Small(false);
  other.seed = 43;
  // This generates over a session that already holds the market of seed 42, so the new checksum
  // has to come from a replaced market, not from a fresh session.
  GenerateMarket(other, again);
  EXPECT_NE(MarketChecksum(again), MarketChecksum(planar));
}

TEST(MarketGenerator, FillsWhatTheEngineReads) {
  for (bool ll : {false, true}) {
    Session s;
    MarketSpec spec = Small(ll);
    GenerateMarket(spec, s);
    const Model& m = s.model;
    ASSERT_EQ(m.Header.FacilityCount, 30);
    ASSERT_EQ(m.Header.SectorCount, 120);
    ASSERT_EQ(m.Header.BarrierCount, 12);
    ASSERT_EQ(m.Header.SisterPairCount, 5);
    EXPECT_EQ(m.Header.Coordinates, ll ? kCoordinatesLatLong : kCoordinatesPlanar);

    double potential = 0, volume = 0;
    int closed = 0;
    for (size_t f = 1; f <= 30; ++f) {
      const FacilityRec& r = m.Facilities[f];
      // The sister pair checks below rely on this rule when they divide a key by 100 to find the
      // facility: key 700 belongs to facility 7.
      EXPECT_EQ(r.MapKey, static_cast<int32_t>(f * 100));
      EXPECT_GT(m.FacilitySize[f], 0);
      EXPECT_GT(r.Image, 0);
      EXPECT_GT(r.Curve, 0);
      EXPECT_GT(r.DrawPct, 0);
      volume += r.ObservedVolume;
      closed += m.ClosedFlag[f];
    }
    for (size_t i = 1; i <= 120; ++i) {
      const SectorRec& r = m.Sectors[i];
      EXPECT_GT(r.CurrentPop, 0);
      EXPECT_GT(r.Pce, 0);
      EXPECT_GT(r.FloatPct, 0);
      // Widened before multiplying, so the product is not rounded to float before it joins the
      // sum.
      potential += static_cast<double>(r.CurrentPop) * r.Pce;
    }
    // The observed volume, closed facilities included, must stay below the potential but above
    // half of it.
    EXPECT_GT(potential, volume);
    EXPECT_GT(volume, 0.5 * potential);
    EXPECT_GT(closed, 0);

    // Inside the search bound in working units, with crosspoints and weighted sides among the barriers.
    ModelBounds b = GetModelBounds(m);
    Notices n;
    WorkFrame frame = WorkFrameOf(m.Header, b);
    // This is the diagonal of the market's bounding box after conversion to working units, so one
    // limit serves planar and lat/long markets.
    EXPECT_LT(std::hypot(WorkX(frame, b.MaxX, n) - WorkX(frame, b.MinX, n),
                         WorkY(frame, b.MaxY, n) - WorkY(frame, b.MinY, n)),
              100);
    int withCrosspoints = 0, weighted = 0;
    for (size_t i = 1; i <= 12; ++i) {
      withCrosspoints += m.Barriers[i].CrossCount > 0;
      weighted += m.Barriers[i].Weight1 > 0.001;
    }
    EXPECT_GT(withCrosspoints, 0);
    EXPECT_GT(weighted, 0);

    std::set<int32_t> members;
    for (size_t i = 1; i <= 5; ++i) {
      const SisterPair& p = m.SisterPairs[i];
      EXPECT_TRUE(m.FacilityTexts[static_cast<size_t>(p.Facility1Key / 100)].Chain ==
                  m.FacilityTexts[static_cast<size_t>(p.Facility2Key / 100)].Chain);
      // insert reports false for a key already in the set, so these two lines prove that no
      // facility belongs to more than one pair.
      EXPECT_TRUE(members.insert(p.Facility1Key).second);
      EXPECT_TRUE(members.insert(p.Facility2Key).second);
      EXPECT_NE(m.SisterBarriers[i].X1, 0);  // bars placed
      EXPECT_TRUE(m.SisterMember[static_cast<size_t>(p.Facility1Key / 100)]);
    }
    EXPECT_FALSE(s.calc.DistancesCalculated);
  }
}

// The pairs picked from the nearest pairs alone are those of the whole sorted list: few pairs
// and more than can be made, one chain and many, planar and lat/long, a market where every
// facility stands on one spot (all distances tie), and none asked.
TEST(MarketGenerator, SisterPairsAreTheNearestOfTheWholeList) {
  struct Case {
    int facilities, pairs, chains;
    bool latLong, oneSpot;
  };
  // With one pair at most per facility, 400 facilities can form 200 pairs, so a request for 1000
  // must run out; 60 facilities asked for 100 pairs can form 30.
  const Case cases[] = {{30, 5, 4, false, false},      {400, 50, 1, false, false}, {400, 1000, 3, true, false},
                        {1500, 200, 40, false, false}, {60, 100, 2, false, true},  {2, 1, 1, false, false},
                        {300, 0, 4, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.facilities << " facilities, " << c.pairs << " pairs, " << c.chains
                                    << " chains");
    Session s;
    MarketSpec spec;
    spec.seed = 11;
    spec.latLong = c.latLong;
    spec.facilities = c.facilities;
    spec.sectors = 10;
    spec.chains = c.chains;
    GenerateMarket(spec, s);
    // The facilities are moved after generation, and both pickers then read the moved positions.
    // With all distances equal, the results match only if both break ties in the same way.
    if (c.oneSpot)
      for (int f = 1; f <= c.facilities; ++f) {
        s.model.Facilities[static_cast<size_t>(f)].X = 3;
        s.model.Facilities[static_cast<size_t>(f)].Y = -4;
      }
    const auto picked = PickSisterPairs(s.model, c.facilities, c.pairs);
    EXPECT_EQ(picked, PickSisterPairsByListing(s.model, c.facilities, c.pairs));
    if (c.pairs == 0) {
      EXPECT_TRUE(picked.empty());
    }
  }
}

}  // namespace
}  // namespace tavri
