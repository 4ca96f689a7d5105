/*
 * Checks the step that turns a model's barriers into the records used for measuring routes.
 * CalcBarrierMiles reads the market from t.m(), writes BarrierMiles and DataBounds into t.c() and
 * returns its notices. The tests fill the market first, and some place marked records in the
 * output beforehand to see whether a call leaves them alone. Barriers and their records are
 * numbered from 1.
 */
#include "calc/barrier_miles.h"

#include <gtest/gtest.h>

#include "calc/calc_state.h"
#include "tiny_market.h"

namespace tavri {
namespace {

// A record with an X1 that no barrier here would give, so finding it unchanged after a call shows
// that nothing was written over it.
BarrierMilesRec Sentinel() {
  BarrierMilesRec r;
  r.X1 = 123;
  return r;
}

TEST(CalcBarrierMiles, RefusesWithoutFacilitiesOrSectors) {
  // Each round adds just one of the two kinds, so either one missing is enough for the refusal.
  for (bool facility : {false, true}) {
    TinyMarket t;
    if (facility)
      t.AddFacility(1, 1);
    else
      t.AddSector(1, 1);
    t.AddBarrier(0, 0, 1, 1);
    t.c().BarrierMiles.assign(1, Sentinel());
    Notices notices = CalcBarrierMiles(t.m(), t.c());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "There must be facilities and sectors to calculate distances");
    EXPECT_EQ(t.c().BarrierMiles[1], Sentinel());
    EXPECT_EQ(t.c().DataBounds, ModelBounds{});
  }
}

TEST(CalcBarrierMiles, WithoutBarriersOnlyTheBoundsChange) {
  TinyMarket t;
  t.AddFacility(1, 2);
  t.AddSector(3, 4);
  t.c().BarrierMiles.assign(2, Sentinel());
  EXPECT_TRUE(CalcBarrierMiles(t.m(), t.c()).empty());
  // The order is least X, greatest X, least Y, greatest Y, from the points (1, 2) and (3, 4).
  EXPECT_EQ(t.c().DataBounds, (ModelBounds{1, 3, 2, 4}));
  // Old records are neither cleared nor resized to the barrier count of zero.
  EXPECT_EQ(t.c().BarrierMiles.size(), 2u);
  EXPECT_EQ(t.c().BarrierMiles[2], Sentinel());
}

TEST(CalcBarrierMiles, PlanarGeometryIsCopiedFieldForField) {
  TinyMarket t;
  t.AddFacility(0, 0);
  t.AddSector(9, 9);
  BarrierRec& b = t.AddBarrier(1, 2, 3, 4);
  b.SideX = 5;
  b.SideY = 6;
  b.Weight1 = 0.5f;
  b.Weight2 = 7;
  for (int k = 1; k <= 10; ++k) {
    b.CrossX[static_cast<size_t>(k)] = static_cast<float>(k);
    b.CrossY[static_cast<size_t>(k)] = static_cast<float>(-k);
  }
  b.CrossCount = 3;  // slots 4-10 hold leftovers that must not travel
  t.AddBarrier(8, 8, 9, 7);
  EXPECT_TRUE(CalcBarrierMiles(t.m(), t.c()).empty());
  ASSERT_EQ(t.c().BarrierMiles.size(), 2u);
  const BarrierMilesRec& r = t.c().BarrierMiles[1];
  EXPECT_EQ((std::array<float, 8>{r.X1, r.Y1, r.X2, r.Y2, r.SideX, r.SideY, r.Weight1, r.Weight2}),
            (std::array<float, 8>{1, 2, 3, 4, 5, 6, 0.5f, 7}));
  EXPECT_EQ(r.CrossCount, 3);
  for (size_t k = 1; k <= 10; ++k) {
    // Slots past CrossCount come out as zero: slot 3 holds 3, slot 4 holds 0 and not the 4 stored
    // in the barrier.
    EXPECT_EQ(r.CrossX[k], k <= 3 ? static_cast<float>(k) : 0) << k;
    EXPECT_EQ(r.CrossY[k], k <= 3 ? -static_cast<float>(k) : 0) << k;
  }
  EXPECT_EQ(t.c().BarrierMiles[2].X2, 9);
}

TEST(CalcBarrierMiles, LatitudeLongitudePointsBecomeMilesFromTheSouthWestCorner) {
  TinyMarket t(true);
  t.AddFacility(-75, 40);
  t.AddSector(-74, 41);
  BarrierRec& b = t.AddBarrier(-75, 40, -74.5f, 40);
  b.SideX = -75.5f;  // west of the model: negative, not its mirror image
  b.SideY = 40;
  b.Weight1 = 2;
  TinyMarket::AddCrosspoint(b, -74.75f, 40);
  EXPECT_TRUE(CalcBarrierMiles(t.m(), t.c()).empty());
  const BarrierMilesRec& r = t.c().BarrierMiles[1];
  // The corner is (-75, 40), taken from the facility and the sector; the side point at -75.5 does
  // not move it west.
  EXPECT_EQ(r.X1, 0);
  EXPECT_EQ(r.Y1, 0);
  // From -75 to -74.5 is half a degree, at 53.063 miles for a degree of longitude.
  EXPECT_FLOAT_EQ(r.X2, static_cast<float>(0.5 * 53.063));
  EXPECT_FLOAT_EQ(r.SideX, static_cast<float>(-0.5 * 53.063));
  EXPECT_FLOAT_EQ(r.CrossX[1], static_cast<float>(0.25 * 53.063));
  EXPECT_EQ(r.Weight1, 2);
}

TEST(CalcBarrierMiles, ALatitudeBeyondNinetyIsReportedOnce) {
  TinyMarket t(true);
  t.AddFacility(10, 91);
  t.AddSector(11, 92);
  t.AddBarrier(10, 91, 11, 92);
  t.AddBarrier(10, 92, 11, 91);
  Notices notices = CalcBarrierMiles(t.m(), t.c());
  // Both barriers have both ends beyond 90, yet one notice covers them all.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].text, " latitudes must be less than 90 - check input");
  // Barrier 2 starts at the west edge, x = 10, so it lies 0 miles from the corner.
  EXPECT_EQ(t.c().BarrierMiles[2].X1, 0);
}

}  // namespace
}  // namespace tavri
