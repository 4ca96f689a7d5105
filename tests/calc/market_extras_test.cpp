/*
 * Checks the optional data that AddPullExtras lays over a generated market: override lists,
 * lifestyle scheme 1 and its weights. WithExtras generates the market first and then adds the
 * extras to it. The tests read the finished session, either for its contents or to compare it with
 * a second one.
 */
#include "marketgen/market_extras.h"

#include <gtest/gtest.h>

#include <tuple>

#include "marketgen/market_generator.h"
#include "model/lifestyle.h"
#include "session/session.h"

namespace tavri {
namespace {

// The market itself keeps its default seed, so the seed given here varies the extras alone.
Session WithExtras(bool sorted, uint64_t seed = 5) {
  Session s;
  GenerateMarket(MarketSpec{.facilities = 30, .sectors = 200}, s);
  PullExtras extras;
  extras.seed = seed;
  extras.curveOverrides = extras.imageOverrides = extras.radiusOverrides = 60;
  extras.sorted = sorted;
  extras.lifestyleScheme1 = true;
  AddPullExtras(extras, s);
  return s;
}

TEST(PullExtras, SortedOverrideListsAndSchemeOneWeights) {
  Session s = WithExtras(true);
  const ModelHeader& h = s.model.Header;
  ASSERT_EQ(h.CurveOverrideCount, 60);
  ASSERT_EQ(h.RadiusOverrideCount, 60);
  int unset = 0;
  // Records count from 1, so the neighbours compared run from (1, 2) to (59, 60). Equal keys may
  // follow each other.
  for (size_t i = 2; i <= 60; ++i) {
    const OverrideRec& a = s.model.ImageOverrides[i - 1];
    const OverrideRec& b = s.model.ImageOverrides[i];
    EXPECT_LE(std::tie(a.FacilityKey, a.SectorKey), std::tie(b.FacilityKey, b.SectorKey));
    if (b.Value < 0.001f) ++unset;
  }
  EXPECT_GT(unset, 0);
  EXPECT_EQ(h.LifestyleScheme, 1);
  EXPECT_TRUE(LifestyleSchemeOn(s.model.Lifestyle.LifestyleScheme));
  for (size_t f = 1; f <= 30; ++f) {
    const int16_t w = s.model.LifestyleWeights(1, 1, f);
    EXPECT_GE(w, 50);
    EXPECT_LE(w, 300);
  }
  EXPECT_FALSE(s.calc.PullCalculated);
}

TEST(PullExtras, TheSameSettingsGiveTheSameMarket) {
  Session a = WithExtras(false), b = WithExtras(false), c = WithExtras(false, 6);
  EXPECT_EQ(a.model.CurveOverrides, b.model.CurveOverrides);
  EXPECT_EQ(a.model.LifestyleWeights.facility(7)[3], b.model.LifestyleWeights.facility(7)[3]);
  EXPECT_FALSE(a.model.CurveOverrides == c.model.CurveOverrides);
}

}  // namespace
}  // namespace tavri
