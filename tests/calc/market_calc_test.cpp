/*
 * Checks the market calculation from distances through pulls, shares and demand to sales and
 * volumes, against hand-computed figures, a formula for one pair, and itself run in other ways.
 * Single-pair calls such as CalcPull serve as the reference for the parallel pass, which must give
 * the same bits on the worker counts and vector paths tried. The tests share the matrices and
 * totals in a session's calc state, and its flags decide which passes run again. A test that
 * plants a value must therefore leave the flag of that stage set, and clear only the flags of
 * later stages.
 */
#include "calc/market_calc.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "base/vector_path.h"
#include "base/worker_pool.h"
#include "calc/calc_state.h"
#include "calc/distance_matrix.h"
#include "calc/pull_kernel.h"
#include "marketgen/market_extras.h"
#include "marketgen/market_generator.h"
#include "model/lifestyle.h"
#include "model/redim_model.h"
#include "session/session.h"
#include "support/hand_market.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// The tolerance is relative, 5e-6 of the expected value, so 454.545 may be off by about 0.0023.
// Below an expected value of 2e-4 the fixed 1e-9 takes over, which keeps an expected 0 from
// demanding an exact match.
void ExpectNear6(double expected, double actual, const std::string& what) {
  EXPECT_NEAR(actual, expected, std::max(1e-9, std::fabs(expected) * 5e-6)) << what;
}

// The decay term's exponential is the program's own, held to 2 of a float's last places of the
// library's double e^x: over every 127th float of the range the passes take it over, the ends of
// that range and the floats round each point where the reduction steps from one power of two to
// the next. tavri_exp_check makes the same check over every float of the range. The divisor stored
// as a float is the library's but where that lies within the e^x's error of a rounding boundary:
// under one exponent in a hundred, evenly spread over the exponents where e^x shows beside 1.2.
TEST(DecayExp, StaysWithinTwoFloatPlacesOfTheLibrarysOverTheWholeRange) {
  const float lo = static_cast<float>(pull::kDecayExpFloor), hi = static_cast<float>(pull::kPullExponentLimit);
  // Both ends of the range, both zeros and the smallest subnormal of either sign are named here
  // because the strided walks below could step over them.
  std::vector<float> xs = {lo, hi, 0.0f, -0.0f, std::nextafter(0.0f, 1.0f), -std::nextafter(0.0f, 1.0f)};
  // Rounding x / ln 2 to a whole number changes at (k + 0.5) x ln 2. Each such point is approached
  // from 8 floats below and followed to 7 above, and the range test drops candidates past either
  // end.
  for (int k = -87; k <= 55; ++k) {
    float x = static_cast<float>((k + 0.5) * 0.6931471805599453);
    for (int step = 0; step < 8; ++step) x = std::nextafter(x, -1e9f);
    for (int step = 0; step < 16; ++step, x = std::nextafter(x, 1e9f))
      if (x >= lo && x <= hi) xs.push_back(x);
  }
  // Floats of one sign sort in the order of their bit patterns, so stepping the pattern by 127
  // samples each power of two evenly, subnormals included. The second loop does the same for the
  // magnitudes of negative values.
  for (uint32_t bits = 0; bits <= std::bit_cast<uint32_t>(hi); bits += 127) xs.push_back(std::bit_cast<float>(bits));
  for (uint32_t bits = 0; bits <= std::bit_cast<uint32_t>(-lo); bits += 127) xs.push_back(-std::bit_cast<float>(bits));
  double worst = 0, worstAt = 0;
  for (float x : xs) {
    const double want = std::exp(static_cast<double>(x));
    int exponent = 0;
    std::frexp(static_cast<float>(want), &exponent);
    // frexp puts the mantissa in [0.5, 1), so one last place of a 24-bit float is 2^(exponent -
    // 24). For e^0 = 1 the exponent is 1 and the place is 2^-23.
    const double ulps = std::fabs(pull::DecayExpInRange(x) - want) / std::ldexp(1.0, exponent - 24);
    if (!(ulps <= worst)) worst = ulps, worstAt = x;
  }
  EXPECT_LE(worst, 2.0) << "at " << worstAt;

  constexpr int kSteps = 1000000;
  int divisorsMoved = 0;
  for (int i = 0; i < kSteps; ++i) {
    const double x = -18 + 56.0 * i / kSteps;  // below -18 e^x vanishes against 1.2 in a float
    divisorsMoved += pull::PullDivisor(x) != static_cast<float>(std::exp(x) + 1.2);
  }
  // Up to 9999 of the million divisors may differ from the library's rounding.
  EXPECT_LT(divisorsMoved, kSteps / 100);

  // DecayExp is also called with values outside the range: NaN must come through as NaN, and a
  // hugely negative exponent must leave just the 1.2 of the divisor.
  EXPECT_TRUE(std::isnan(pull::DecayExp(std::nan(""))));
  EXPECT_EQ(pull::DecayExp(0), 1.0);
  EXPECT_EQ(static_cast<float>(pull::DecayExp(-1e6) + 1.2), 1.2f);
}

// The quotient by a double reciprocal must be the float division's, bit for bit: quotients that
// lie nearest a rounding boundary (numerators and divisors with long runs of ones, every ratio of
// small odd numbers), random floats over the whole range, subnormals, zeros, infinities and NaN.
TEST(FloatQuotient, IsTheFloatDivisionBitForBit) {
  // Comparing bytes tells -0 from 0, which == would not. Two NaNs count as equal whatever their
  // payload.
  auto same = [](float x, float t) {
    const float want = x / t, got = pull::FloatQuotient(x, pull::FloatReciprocal(t));
    return std::memcmp(&want, &got, sizeof(float)) == 0 || (std::isnan(want) && std::isnan(got));
  };
  size_t checked = 0;
  // Odd numbers are enough, since a factor of two only moves the exponent of the quotient. This
  // gives 1024 x 1024 = 1048576 pairs.
  for (uint32_t a = 1; a < 2048; a += 2) {
    for (uint32_t b = 1; b < 2048; b += 2) {
      ASSERT_TRUE(same(static_cast<float>(a), static_cast<float>(b))) << a << " / " << b;
      ++checked;
    }
  }
  // Among these are 2^24 - 1, the largest float below 2, the smallest subnormal, the smallest
  // normal and the largest finite float.
  std::vector<float> edges = {0.0f,   -0.0f,           1.0f,          3.0f,     16777215.0f, 16777215.0f / 8388608.0f,
                              1e-45f, 1.17549435e-38f, 3.4028235e38f, INFINITY, -INFINITY,   NAN};
  // Each value 2^bits - 1 is a run of ones, and up to 24 bits it is held exactly by a float.
  for (int bits = 1; bits <= 24; ++bits) edges.push_back(static_cast<float>((1u << bits) - 1));
  for (float x : edges) {
    for (float t : edges) {
      ASSERT_TRUE(same(x, t)) << x << " / " << t;
      ASSERT_TRUE(same(-x, t)) << -x << " / " << t;
    }
  }
  // A fixed starting state makes the sequence the same on every run, so a failing pair can be
  // reproduced.
  uint64_t state = 88172645463325252ull;
  auto next = [&] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return static_cast<uint32_t>(state);
  };
  for (int i = 0; i < 4000000; ++i) {
    // Clearing the top bit leaves non-negative patterns over all exponents, with infinities and
    // NaNs among them.
    const float x = std::bit_cast<float>(next() & 0x7fffffffu), t = std::bit_cast<float>(next() & 0x7fffffffu);
    ASSERT_TRUE(same(x, t)) << x << " / " << t;
    // Quotients between 0 and 1, as a pull over its sector's total gives.
    const float p = std::bit_cast<float>(0x3f800000u | (next() >> 9)),
                q = std::bit_cast<float>(0x3f800000u | (next() >> 9));
    // Both values lie in [1, 2), so the smaller over the larger falls between 0.5 and 1.
    ASSERT_TRUE(same(std::min(p, q), std::max(p, q))) << p << " / " << q;
    checked += 2;
  }
  // The random loop adds 8000000 to the 1048576 odd pairs. The bound fails if either loop is cut
  // out.
  EXPECT_GT(checked, 8000000u);
}

// The hand tables count from 0 and the matrices from 1, hence the index shifts.
TEST(HandMarket, PullsSharesDemandAndVolumesAreTheHandComputedOnes) {
  Session s = MakeHandMarket();
  WorkerPool pool(1);
  ScriptedUi ui;
  MarketRun run = CalcMarket(s.model, s.calc, s.run, ui, pool);
  EXPECT_TRUE(run.notices.empty());
  EXPECT_FALSE(run.curPopComputed);

  for (size_t f = 1; f <= 3; ++f) {
    for (size_t i = 1; i <= 4; ++i) {
      const std::string at = "F" + std::to_string(f) + " S" + std::to_string(i);
      ExpectNear6(kHandPull[f - 1][i - 1], s.calc.PullMatrix(f, i), "pull " + at);
      ExpectNear6(kHandShare[f - 1][i - 1], s.calc.ShareMatrix(f, i), "share " + at);
    }
  }
  for (size_t i = 1; i <= 4; ++i) {
    ExpectNear6(kHandTotalPull[i - 1], s.calc.TotalPull[i], "total pull S" + std::to_string(i));
    // S4 has no pull, yet its demand is computed: nothing keeps a stale value there.
    EXPECT_EQ(s.calc.SectorDemand[i], kHandDemand[i - 1]);
  }
  for (size_t f = 1; f <= 3; ++f) {
    EXPECT_NEAR(s.calc.FacilityVolume[f], kHandVolume[f - 1], 0.01) << "volume F" << f;
    EXPECT_EQ(s.calc.SalesMatrix(f, 4), 0.0f);
  }
  // F3 is closed in this market, so it sells nothing in S1 although it has a pull there.
  EXPECT_EQ(s.calc.SalesMatrix(3, 1), 0.0f);
  EXPECT_NEAR(s.calc.FacilityVolume[1] + s.calc.FacilityVolume[2], 27000.0, 0.01);
  EXPECT_TRUE(s.calc.DistancesCalculated && s.calc.PullCalculated && s.calc.MarketCalculated);
}

// 12345 is planted before the first calculation. Reading 8000 afterwards shows that the demand is
// written even where there is no pull to share it out.
TEST(HandMarket, AStaleDemandIsOverwrittenForASectorWithoutPull) {
  Session s = MakeHandMarket();
  WorkerPool pool(1);
  NullProgress progress;
  s.calc.SectorDemand[4] = 12345;
  CalcMarket(s.model, s.calc, s.run, progress, pool);
  EXPECT_EQ(s.calc.SectorDemand[4], 8000.0f);
}

// One facility (key 100) and one sector (key 200) a given distance apart, the distance written
// straight into the matrix.
struct PullCase {
  const char* name = "";
  float distance = 10;
  // 0 stands for a cut-off of 100, not for no pull at all.
  int16_t maxPull = 0;
  float image = 100;
  float curve = 10;
  float facilityRadius = 0;
  float sectorRadius = 0;
  float defaultRadius = 1;
  int16_t scheme = 0;
  // The default {1, 1} leads to the one weight that PullModel sets from the field below; another
  // segment reads a different weight.
  SegmentPair segment{1, 1};
  // A percentage: 300 triples the pull under schemes 1 and 3, and 100 changes nothing.
  int16_t weight = 100;
  // The lists are searched in their order, and the first record matching both keys decides.
  std::vector<OverrideRec> radiusOverrides, curveOverrides, imageOverrides;
  // What the pull must be: w x a / (e^x + 1.2), x = c x 4 x d / (r x 100); negative for 0.
  double w = 1, a = 1000, c = 10, r = 1;
};

// With the default fields x = 10 x 4 x 10 / (1 x 100) = 4, and the pull is 1000 / (e^4 + 1.2),
// about 17.92. A negative w marks a case whose pull must be exactly 0.
double Expected(const PullCase& k) {
  if (k.w < 0) return 0;
  const double x = k.c * 4 * k.distance / (k.r * 100);
  return k.w * k.a / (std::exp(x) + 1.2);
}

// Builds the smallest session a pull can be worked out in. The header's limits and counts are set
// before SetLifestyleDims and RedimModel, and the records are filled only after both, because the
// arrays must have their sizes first.
Session PullModel(const PullCase& k) {
  Session s;
  ModelHeader& h = s.model.Header;
  h.MaxFacilities = h.MaxSectors = 2;
  h.FacilityCount = h.SectorCount = 1;
  h.MapScale = h.DistanceFactor = h.AreaFactor = 1;
  h.DefaultRadius = k.defaultRadius;
  h.MaxPullDistance = k.maxPull;
  h.LifestyleScheme = k.scheme;
  // The list is replaced by one of exactly the given length, with maximum and count set to match,
  // so no spare records follow the ones under test.
  auto setList = [](Vec1<OverrideRec>& list, int16_t& max, int16_t& count, const std::vector<OverrideRec>& v) {
    max = count = static_cast<int16_t>(v.size());
    list = Vec1<OverrideRec>(v.size());
    std::copy(v.begin(), v.end(), list.begin());
  };
  SetLifestyleDims(s.model.Lifestyle, h);
  RedimModel(s);
  setList(s.model.RadiusOverrides, h.MaxRadiusOverrides, h.RadiusOverrideCount, k.radiusOverrides);
  setList(s.model.CurveOverrides, h.MaxCurveOverrides, h.CurveOverrideCount, k.curveOverrides);
  setList(s.model.ImageOverrides, h.MaxImageOverrides, h.ImageOverrideCount, k.imageOverrides);
  // Each weight starts at the neutral 100, so a case that reads any entry but (1, 1, 1) shows no
  // effect.
  s.model.LifestyleWeights.fill(100);
  s.model.LifestyleWeights(1, 1, 1) = k.weight;
  s.model.Lifestyle.SectorSegmentIndex[1] = k.segment;
  FacilityRec& f = s.model.Facilities[1];
  f.MapKey = 100;
  f.Image = k.image;
  f.Curve = k.curve;
  f.Radius = k.facilityRadius;
  // The strength a in the expected pull is size x image / 100, here 1000 x 100 / 100 = 1000.
  s.model.FacilitySize[1] = 1000;
  s.model.Sectors[1].MapKey = 200;
  s.model.Sectors[1].Radius = k.sectorRadius;
  s.calc.DistanceMatrix(1, 1) = k.distance;
  // Marks the planted distance as current. With the flag cleared, CalcMarket would work the
  // distances out afresh and overwrite it.
  s.calc.DistancesCalculated = true;
  return s;
}

// The first two values are map keys, here 100 and 200, and not positions in the facility or sector
// arrays.
OverrideRec Ov(int32_t fk, int32_t sk, float v) { return OverrideRec{fk, sk, v}; }

// Each case starts from the defaults of PullCase and changes only the inputs it tests, together
// with the w, a, c or r that they should produce. A case that sets none of those four expects the
// default pull.
std::vector<PullCase> PullCases() {
  std::vector<PullCase> v;
  auto add = [&](const char* name, auto set) {
    PullCase k;
    k.name = name;
    set(k);
    v.push_back(std::move(k));
  };
  // The curve is lowered to 1 because the default 10 would give an exponent of 40 at distance 100.
  // That is past the limit of 38, and the pull would be 0 for a reason other than the cut-off.
  add("a distance equal to the cut-off of 100 (MaxPullDistance 0) pulls", [](PullCase& k) {
    k.distance = 100;
    k.curve = 1;
    k.c = 1;
  });
  // The exponent is only 4.02 here, so the cut-off alone can make the pull 0.
  add("beyond the cut-off nothing", [](PullCase& k) {
    k.distance = 100.5f;
    k.curve = 1;
    k.w = -1;
  });
  add("MaxPullDistance 50 at 50", [](PullCase& k) {
    k.distance = 50;
    k.maxPull = 50;
    k.curve = 1;
    k.c = 1;
  });
  add("MaxPullDistance 50 beyond 50", [](PullCase& k) {
    k.distance = 50.5f;
    k.maxPull = 50;
    k.curve = 1;
    k.w = -1;
  });
  add("a radius override", [](PullCase& k) {
    k.radiusOverrides = {Ov(100, 200, 3)};
    k.r = 3;
  });
  // One record matches only the facility and the other only the sector; neither applies, and the
  // radius stays 1.
  add("a radius override of another pair", [](PullCase& k) { k.radiusOverrides = {Ov(100, 300, 3), Ov(300, 200, 3)}; });
  // 0.0005 counts as unset, yet it still stops the search, so the 3 behind it is not reached. With
  // no sector or facility radius set, the default of 1 applies.
  add("the first matching override ends the search even below 0.001", [](PullCase& k) {
    k.radiusOverrides = {Ov(100, 200, 0.0005f), Ov(100, 200, 3)};
  });
  add("after an unset override the sector's radius", [](PullCase& k) {
    k.sectorRadius = 2;
    k.radiusOverrides = {Ov(100, 200, 0.0005f), Ov(100, 200, 3)};
    k.r = 2;
  });
  add("the sector's radius before the facility's", [](PullCase& k) {
    k.facilityRadius = 4;
    k.sectorRadius = 2;
    k.r = 2;
  });
  add("a sector radius below 0.001 is not set", [](PullCase& k) {
    k.facilityRadius = 4;
    k.sectorRadius = 0.0009f;
    k.r = 4;
  });
  // The short distance keeps the exponent at 10 x 4 x 0.001 / (0.01 x 100) = 0.04; at the default
  // distance of 10 it would be 400 and the pull 0.
  add("a facility radius of 0.01 is its own", [](PullCase& k) {
    k.distance = 0.001f;
    k.facilityRadius = 0.01f;
    k.r = 0.01f;
  });
  add("a facility radius below 0.01 takes the default", [](PullCase& k) {
    k.facilityRadius = 0.009f;
    k.defaultRadius = 3;
    k.r = 3;
  });
  // With r = 0.1 and a distance of 0.1 the exponent is 0.4; the default distance would bring it to
  // 40, past the limit.
  add("a default radius of 0 is taken as 0.1", [](PullCase& k) {
    k.distance = 0.1f;
    k.defaultRadius = 0;
    k.r = 0.1f;
  });
  add("a default radius above 99.99 is taken as 99.99", [](PullCase& k) {
    k.defaultRadius = 500;
    k.r = 99.99f;
  });
  // An image of 1 gives a = 1000 x 1 / 100 = 10.
  add("image 0 is taken as 1", [](PullCase& k) {
    k.image = 0;
    k.a = 10;
  });
  add("an image override", [](PullCase& k) {
    k.image = 0;
    k.imageOverrides = {Ov(100, 200, 50)};
    k.a = 500;
  });
  // The first record matches and ends the search, but 0 is not a set value, so the facility's own
  // image of 100 remains.
  add("an image override below 0.001 ends the search", [](PullCase& k) {
    k.imageOverrides = {Ov(100, 200, 0), Ov(100, 200, 50)};
  });
  // e^0 + 1.2 = 2.2, so the pull is 1000 / 2.2, about 454.5, wherever the sector lies within the
  // cut-off.
  add("curve 0 divides by 2.2 at any distance", [](PullCase& k) {
    k.distance = 90;
    k.curve = 0;
    k.c = 0;
  });
  add("a curve override", [](PullCase& k) {
    k.curveOverrides = {Ov(100, 200, 5)};
    k.c = 5;
  });
  add("a curve override below 0.001 keeps the facility's",
      [](PullCase& k) { k.curveOverrides = {Ov(100, 200, 0.0001f)}; });
  // 38 x 4 x 25 / 100 is exactly 38, and the limit itself is still allowed.
  add("an exponent of exactly 38 still pulls", [](PullCase& k) {
    k.distance = 25;
    k.curve = 38;
    k.c = 38;
  });
  // The same curve at 25.01 gives 38.0152, just past the limit.
  add("an exponent above 38 gives nothing", [](PullCase& k) {
    k.distance = 25.01f;
    k.curve = 38;
    k.w = -1;
  });
  add("scheme 0 ignores the weights", [](PullCase& k) {
    k.scheme = 0;
    k.weight = 300;
  });
  add("scheme 1 applies a weight of 300", [](PullCase& k) {
    k.scheme = 1;
    k.weight = 300;
    k.w = 3;
  });
  add("scheme 2 ignores the weights", [](PullCase& k) {
    k.scheme = 2;
    k.weight = 300;
  });
  add("scheme 3 applies a weight of 300", [](PullCase& k) {
    k.scheme = 3;
    k.weight = 300;
    k.w = 3;
  });
  add("scheme 1 with a weight of 100 is neutral", [](PullCase& k) {
    k.scheme = 1;
    k.weight = 100;
  });
  // The weight of 300 belongs to segment {1, 1}; segment 20 lies outside the table and must not
  // pick it up.
  add("a segment outside the weights counts as 100", [](PullCase& k) {
    k.scheme = 1;
    k.segment = {20, 1};
    k.weight = 300;
  });
  return v;
}

// Each case runs twice on the same session: once as a single pair against the formula, then
// through the whole pass, which must reproduce the first result.
TEST(CalcPull, EachStepOfThePullOnOnePair) {
  for (const PullCase& k : PullCases()) {
    SCOPED_TRACE(k.name);
    Session s = PullModel(k);
    CalcPull(s.model, s.calc, 1, 1, FacilityRadiusArg(s.model, 1));
    const float one = s.calc.PullMatrix(1, 1);
    if (k.w < 0) {
      EXPECT_EQ(one, 0.0f);
    } else {
      EXPECT_GT(one, 0.0f);
      ExpectNear6(Expected(k), one, k.name);
    }
    // The session has one open facility and its total starts at 0, so after a single call the
    // total equals the pull.
    EXPECT_EQ(s.calc.TotalPull[1], one);
    // The pass reaches the same bits through its hoisted values and its override lookup.
    s.calc.PullMatrix(1, 1) = -1;
    WorkerPool pool(1);
    NullProgress progress;
    CalcAllPullQuiet(s.model, s.calc, progress, pool);
    EXPECT_EQ(std::memcmp(&one, &s.calc.PullMatrix(1, 1), sizeof one), 0) << s.calc.PullMatrix(1, 1);
    // The pass has to begin its totals afresh. If it added to what the single call left, this
    // would be twice the pull.
    EXPECT_EQ(s.calc.TotalPull[1], one);
  }
}

TEST(CalcPull, AClosedFacilityKeepsItsPullButAddsNothing) {
  Session s = MakeHandMarket();
  WorkerPool pool(1);
  NullProgress progress;
  CalcAllPull(s.model, s.calc, progress, pool);
  const float before = s.calc.TotalPull[1];
  // CalcPull adds to TotalPull on every call without clearing it first, so an unchanged total
  // proves that the closed facility was left out.
  CalcPull(s.model, s.calc, 3, 1, 1.0f);
  EXPECT_NEAR(s.calc.PullMatrix(3, 1), 276.239, 0.001);
  EXPECT_EQ(s.calc.TotalPull[1], before);
  s.model.ClosedFlag[3] = false;
  CalcPull(s.model, s.calc, 3, 1, 1.0f);
  EXPECT_EQ(s.calc.TotalPull[1], before + s.calc.PullMatrix(3, 1));
}

// The passed radius of 5 gives an exponent of 400 / 500 = 0.8. With useRadii on, the override of 3
// displaces it and the exponent is 400 / 300, about 1.33.
TEST(CalcPull, WithoutUseRadiiTheRadiusIsTakenAsPassed) {
  PullCase k;
  k.sectorRadius = 2;
  k.radiusOverrides = {Ov(100, 200, 3)};
  Session s = PullModel(k);
  CalcPullNbhd(s.model, s.calc, 1, 1, 5.0f, false);
  k.r = 5;
  ExpectNear6(Expected(k), s.calc.PullMatrix(1, 1), "useRadii 0");
  s.calc.TotalPull[1] = 0;
  CalcPullNbhd(s.model, s.calc, 1, 1, 5.0f, true);
  k.r = 3;
  ExpectNear6(Expected(k), s.calc.PullMatrix(1, 1), "useRadii 1");
}

TEST(CalcAllPull, StatusTextsDistancesAndFlags) {
  Session s = MakeHandMarket();
  WorkerPool pool(1);
  ScriptedUi ui;
  Notices notices = CalcAllPull(s.model, s.calc, ui, pool);
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(s.calc.DistancesCalculated);
  EXPECT_TRUE(s.calc.PullCalculated);
  EXPECT_FALSE(s.calc.MarketCalculated);
  ASSERT_GE(ui.statuses.size(), 3u);
  // Only the last three texts are compared, since the distance step reports its own before them.
  const std::vector<std::string> tail(ui.statuses.end() - 3, ui.statuses.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Calculating pulling powers", "Calculating pulling powers  1/3", ""}));

  // Current pulls: nothing recomputed, the status window only hidden.
  ui.statuses.clear();
  s.calc.PullMatrix(1, 1) = -7;
  CalcAllPull(s.model, s.calc, ui, pool);
  EXPECT_EQ(s.calc.PullMatrix(1, 1), -7.0f);
  EXPECT_EQ(ui.statuses, (std::vector<std::string>{""}));
}

TEST(CalcAllPull, TheStatusCountsFacilitiesBlockByBlock) {
  Session s;
  GenerateMarket(MarketSpec{.facilities = 300, .sectors = 4000}, s);
  WorkerPool pool(2);
  ScriptedUi ui;
  CalcAllPull(s.model, s.calc, ui, pool);
  std::vector<std::string> counts;
  // The prefix with its two trailing blanks is 28 characters long, so what is kept is the count
  // itself, such as "1/300".
  for (const std::string& t : ui.statuses)
    if (t.rfind("Calculating pulling powers  ", 0) == 0) counts.push_back(t.substr(28));
  ASSERT_GE(counts.size(), 2u);
  EXPECT_EQ(counts.front(), "1/300");
  // Only the total after the slash is fixed; how far the last reported count gets is left open.
  EXPECT_EQ(counts.back().substr(counts.back().find('/')), "/300");
}

// The refusal is handed back as a notice but does not stop the pass, which still clears the totals
// and marks the pulls as current.
TEST(CalcAllPull, WithoutFacilitiesTheDistanceRefusalComesBackAndThePassRunsEmpty) {
  Session s = MakeHandMarket();
  s.model.Header.FacilityCount = 0;
  WorkerPool pool(1);
  NullProgress progress;
  Notices notices = CalcAllPull(s.model, s.calc, progress, pool);
  EXPECT_EQ(notices, (Notices{Notice(kDistancesRefusal)}));
  EXPECT_TRUE(s.calc.PullCalculated);
  EXPECT_EQ(s.calc.TotalPull[1], 0.0f);
}

TEST(CalcAllPullNbhd, OnlyTheListedPairsAndBothFlagsCleared) {
  Session s = MakeHandMarket();
  WorkerPool pool(1);
  NullProgress progress;
  CalcMarket(s.model, s.calc, s.run, progress, pool);
  // The sectors are listed out of order, and facilities 2 and 3 are left out, so each listed
  // sector's total is F1's pull alone.
  const std::vector<int16_t> facilities{1}, sectors{3, 1};
  CalcAllPullNbhd(s.model, s.calc, progress, pool, 1.0f, false, facilities, sectors);
  EXPECT_FALSE(s.calc.PullCalculated);
  EXPECT_FALSE(s.calc.MarketCalculated);
  // S3's own radius of 0.5 is passed over: F1's radius argument 1 instead.
  EXPECT_NEAR(s.calc.PullMatrix(1, 3), 162.521, 0.001);
  EXPECT_EQ(s.calc.TotalPull[3], s.calc.PullMatrix(1, 3));
  EXPECT_NEAR(s.calc.TotalPull[1], 454.545, 0.001);
  EXPECT_EQ(s.calc.TotalPull[2], 0.0f);  // not listed, cleared all the same

  CalcAllPullNbhd(s.model, s.calc, progress, pool, 1.0f, true, facilities, sectors);
  // With S3's radius of 0.5 in use instead of 1 the exponent doubles from 1.6 to 3.2: 1000 /
  // (e^3.2 + 1.2) is 38.86, where 1000 / (e^1.6 + 1.2) gave 162.52.
  EXPECT_NEAR(s.calc.PullMatrix(1, 3), 38.8613, 0.0001);

  // The next market calculation recomputes every pull.
  CalcMarket(s.model, s.calc, s.run, progress, pool);
  EXPECT_NEAR(s.calc.TotalPull[2], 583.849, 0.001);
}

TEST(CalcMarket, SharesAndSalesAtTheirThresholds) {
  Session s = MakeHandMarket();
  WorkerPool pool(1);
  NullProgress progress;
  CalcMarket(s.model, s.calc, s.run, progress, pool);
  // Pulls scaled into the band between 1e-14 and 1e-9: sales, but no shares.
  for (size_t f = 1; f <= 3; ++f) s.calc.PullMatrix(f, 2) *= 1e-12f;
  // The pulls stay marked as current, so nothing sums them again; the total is rebuilt by hand
  // from the two open facilities. It comes to about 5.8e-10.
  s.calc.TotalPull[2] = s.calc.PullMatrix(1, 2) + s.calc.PullMatrix(2, 2);
  // S1's demand exactly 1: no sales.
  s.model.Sectors[1].CurrentPop = 1;
  s.model.Sectors[1].Pce = 1;
  s.model.Sectors[1].FloatPct = 0;
  // Only the market flag is cleared. Clearing the pull flag as well would recompute the scaled
  // pulls and lose the case.
  s.calc.MarketCalculated = false;
  CalcMarket(s.model, s.calc, s.run, progress, pool);
  EXPECT_EQ(s.calc.ShareMatrix(1, 2), 0.0f);
  EXPECT_NEAR(s.calc.SalesMatrix(1, 2), 5000, 0.01);
  EXPECT_EQ(s.calc.SectorDemand[1], 1.0f);
  EXPECT_EQ(s.calc.SalesMatrix(1, 1), 0.0f);
  // Shares do not depend on demand: S1 keeps its share although it has no sales.
  EXPECT_NEAR(s.calc.ShareMatrix(1, 1), 73.663, 0.001);

  // Run on its own, the share step applies the same lower limit to the total pull.
  CalcMktShare(s.model, s.calc, pool);
  EXPECT_EQ(s.calc.ShareMatrix(1, 2), 0.0f);
}

// Which passes CalcMarket runs from each state of the flags, and which flags it leaves.
struct FlagCase {
  // The state of the four flags before the call; the last four fields say which steps must then
  // run.
  bool distances, pulls, market, curPop;
  const char* kind;
  bool runsDistances, runsPulls, runsCurPop, runsMarket;
};

TEST(CalcMarket, TheFlagTable) {
  // A missing stage forces the later ones even where their flags are set: without distances the
  // pulls and the market are redone too. The current-population step runs only for the exact
  // spelling "Tactics" with its flag clear, and it forces the market as well.
  const FlagCase cases[] = {
      {false, false, false, true, "Balance", true, true, false, true},
      {false, true, true, true, "Balance", true, true, false, true},
      {true, false, true, true, "Balance", false, true, false, true},
      {true, true, false, true, "Balance", false, false, false, true},
      {true, true, true, true, "Balance", false, false, false, false},
      {true, true, true, false, "Balance", false, false, false, false},
      {true, true, true, false, "Tactics", false, false, true, true},
      {true, true, false, false, "Tactics", false, false, true, true},
      {true, true, true, true, "Tactics", false, false, false, false},
      {true, true, true, false, "tactics", false, false, false, false},
  };
  for (const FlagCase& k : cases) {
    SCOPED_TRACE(std::string(k.kind) + " D" + std::to_string(k.distances) + " P" + std::to_string(k.pulls) + " M" +
                 std::to_string(k.market) + " C" + std::to_string(k.curPop));
    Session s = MakeHandMarket();
    WorkerPool pool(1);
    ScriptedUi ui;
    CalcMarket(s.model, s.calc, s.run, ui, pool);  // every result current
    s.run.ModelKind = k.kind;
    s.calc.DistancesCalculated = k.distances;
    s.calc.PullCalculated = k.pulls;
    s.calc.MarketCalculated = k.market;
    s.calc.CurPopCalculated = k.curPop;
    s.model.Header.MonthsToMarket = 60;  // the 2nd populations: distinguishable from the current
    s.model.Sectors[1].SecondPop = 1111;
    // No real volume is -1, so the marker survives only if the market step is skipped.
    s.calc.FacilityVolume[1] = -1;
    ui.statuses.clear();

    MarketRun run = CalcMarket(s.model, s.calc, s.run, ui, pool);
    // Matches on the start of a text because the status goes on with counts after it.
    auto shown = [&](const std::string& prefix) {
      for (const std::string& t : ui.statuses)
        if (t.rfind(prefix, 0) == 0) return true;
      return false;
    };
    EXPECT_EQ(shown(kCalculatingDistance), k.runsDistances);
    EXPECT_EQ(shown(kCalculatingPull), k.runsPulls);
    EXPECT_EQ(run.curPopComputed, k.runsCurPop);
    // CurrentPop becomes 1111 only when the step copies in the second population planted above.
    EXPECT_EQ(s.model.Sectors[1].CurrentPop == 1111, k.runsCurPop);
    EXPECT_EQ(s.calc.FacilityVolume[1] != -1.0f, k.runsMarket);
    EXPECT_TRUE(s.calc.DistancesCalculated);
    EXPECT_TRUE(s.calc.PullCalculated);
    // A current-population step clears MarketCalculated, and the market is then redone.
    EXPECT_TRUE(s.calc.MarketCalculated);
    EXPECT_EQ(s.calc.CurPopCalculated, k.curPop || k.runsCurPop);
  }
}

// Every figure a calculation leaves behind, compared value by value. Since NaN is unequal to
// itself, one NaN would make two snapshots differ.
struct Results {
  std::vector<float> pull, share, sales, total, demand, volume;
  bool operator==(const Results&) const = default;
};

// Copies the values out, so a snapshot outlives the session it was taken from.
Results Snapshot(const Session& s) {
  auto m = [](const Matrix1<float>& x) { return std::vector<float>(x.raw(), x.raw() + x.size()); };
  auto v = [](const Vec1<float>& x) { return std::vector<float>(x.begin(), x.end()); };
  return {m(s.calc.PullMatrix), m(s.calc.ShareMatrix),  m(s.calc.SalesMatrix),
          v(s.calc.TotalPull),  v(s.calc.SectorDemand), v(s.calc.FacilityVolume)};
}

Session Generated(bool sortedOverrides) {
  Session s;
  GenerateMarket(MarketSpec{.seed = 11, .facilities = 150, .sectors = 1200, .barriers = 3}, s);
  AddPullExtras(PullExtras{.curveOverrides = 400,
                           .imageOverrides = 400,
                           .radiusOverrides = 400,
                           .unsetShare = 0.2,
                           .sorted = sortedOverrides,
                           .lifestyleScheme1 = true},
                s);
  return s;
}

TEST(CalcMarket, TheSameBitsOnOneThreeOrAllWorkers) {
  // Distances are worked out once and copied with the session, so the runs below differ only in
  // the workers used for the later steps.
  Session base = Generated(true);
  {
    WorkerPool one(1);
    NullProgress progress;
    CalcDistances(base.model, base.calc, progress, one);
  }
  std::vector<Results> results;
  for (unsigned workers : {1u, 3u, 0u}) {
    Session s = base;
    WorkerPool pool(workers);
    NullProgress progress;
    CalcMarket(s.model, s.calc, s.run, progress, pool);
    results.push_back(Snapshot(s));
  }
  EXPECT_TRUE(results[0] == results[1]);
  EXPECT_TRUE(results[0] == results[2]);
}

TEST(CalcMarket, ThePassEqualsOnePairAtATimeWithUnsortedOverrides) {
  Session s = Generated(false);
  WorkerPool pool(0);
  NullProgress progress;
  CalcAllPull(s.model, s.calc, progress, pool);
  // Copies are needed because the pair-by-pair loop writes into the same matrix and totals.
  const Matrix1<float> pass = s.calc.PullMatrix;
  const Vec1<float> totals = s.calc.TotalPull;
  // Without overrides in the market the comparison would not touch the lookup it is meant to test.
  ASSERT_GT(s.model.Header.RadiusOverrideCount, 0);

  // The single calls add to whatever the totals hold, so they must start from 0.
  std::fill(s.calc.TotalPull.begin(), s.calc.TotalPull.end(), 0.0f);
  // Facilities form the outer loop, so each sector's total is summed in ascending facility order.
  // Float addition depends on its order, and the totals are compared bit for bit.
  for (int f = 1; f <= s.model.Header.FacilityCount; ++f)
    for (int i = 1; i <= s.model.Header.SectorCount; ++i)
      CalcPull(s.model, s.calc, f, i, FacilityRadiusArg(s.model, f));
  EXPECT_EQ(std::memcmp(pass.raw(), s.calc.PullMatrix.raw(), pass.size() * sizeof(float)), 0);
  EXPECT_EQ(std::memcmp(totals.raw(), s.calc.TotalPull.raw(), totals.size() * sizeof(float)), 0);
}

// The pass leaves distances as they stand only when the scale is exactly 1; whatever the scale,
// the sector's radius or the facility's, and the path, each pull is the one pair's own.
TEST(CalcMarket, ThePassEqualsOnePairAtATimeAtEveryScaleOnEveryPath) {
  struct Scale {
    const char* name;
    float mapScale, distanceFactor;
  };
  // The products are 1, 1, 1.6 and 0.21. The second row reaches exactly 1 from factors that are
  // not 1 themselves.
  const Scale scales[] = {{"both 1", 1, 1},
                          {"a product of exactly 1 from 0.5 and 2", 0.5f, 2},
                          {"map scale 1.6", 1.6f, 1},
                          {"0.3 and 0.7", 0.3f, 0.7f}};
  Session base;
  GenerateMarket(MarketSpec{.seed = 23, .facilities = 40, .sectors = 300}, base);
  AddPullExtras(PullExtras{.curveOverrides = 50, .imageOverrides = 50, .radiusOverrides = 50, .lifestyleScheme1 = true},
                base);
  {
    WorkerPool pool(1);
    NullProgress progress;
    CalcDistances(base.model, base.calc, progress, pool);
  }
  // Some sectors must have a radius of their own, from 0.001 up, and some must not, so that both
  // sources of the radius are exercised.
  int withSectorRadius = 0;
  for (int i = 1; i <= base.model.Header.SectorCount; ++i)
    withSectorRadius += base.model.Sectors[static_cast<size_t>(i)].Radius >= 0.001f;
  ASSERT_GT(withSectorRadius, 0);
  ASSERT_LT(withSectorRadius, base.model.Header.SectorCount);
  for (const Scale& scale : scales) {
    Session s = base;
    // The scale is changed after the distances were stored, so both ways of calculating read the
    // same matrix and apply the scale themselves.
    s.model.Header.MapScale = scale.mapScale;
    s.model.Header.DistanceFactor = scale.distanceFactor;
    for (int f = 1; f <= s.model.Header.FacilityCount; ++f)
      for (int i = 1; i <= s.model.Header.SectorCount; ++i)
        CalcPull(s.model, s.calc, f, i, FacilityRadiusArg(s.model, f));
    const Matrix1<float> pairs = s.calc.PullMatrix;
    for (VectorPath path : kVectorPaths) {
      // A path this processor cannot run is passed over, so the set of paths compared depends on
      // the machine.
      if (!VectorPathSupported(path)) continue;
      SCOPED_TRACE(std::string(scale.name) + ", " + std::string(VectorPathName(path)));
      WorkerPool pool(2);
      pool.SetPath(path);
      NullProgress progress;
      CalcAllPullQuiet(s.model, s.calc, progress, pool);
      EXPECT_EQ(std::memcmp(pairs.raw(), s.calc.PullMatrix.raw(), pairs.size() * sizeof(float)), 0);
    }
  }
}

// The pass works a column in blocks of facilities; a column longer than a block and a remainder,
// and exponents at and beyond both ends of the range e^x is taken over (a curve a file may carry
// whatever its bounds), distances that are not finite, 0 or on the cut-off: every pull the bits
// of one pair at a time on every path, NaN where the pair gives NaN.
TEST(CalcMarket, ThePassEqualsOnePairAtATimeOverBlocksAndExtremeExponents) {
  Session s;
  GenerateMarket(MarketSpec{.seed = 41, .facilities = 150, .sectors = 60}, s);
  {
    WorkerPool pool(1);
    NullProgress progress;
    CalcDistances(s.model, s.calc, progress, pool);
  }
  // Curves giving exponents far below -60, near 0, round 38 and far beyond it.
  const float curves[] = {-1e6f, -500.0f, -3.0f, 0.0f, 1e-7f, 1.0f, 20.0f, 99.99f, 1e4f, 1e30f};
  const size_t facilities = 150, sectors = 60;
  // Ten curves taken in turn put very different exponents side by side within one block.
  for (size_t f = 1; f <= facilities; ++f) s.model.Facilities[f].Curve = curves[f % std::size(curves)];
  const float cutoff = static_cast<float>(PullCutoff(s.model));
  // The cut-off itself and the next float above it lie on either side of the limit.
  const float distances[] = {0.0f,  -0.0f,    -25.0f,    cutoff, std::nextafter(cutoff, 1e9f),
                             1e30f, INFINITY, -INFINITY, NAN};
  // Every third sector gets odd distances at every eleventh facility, from a start that shifts
  // with the sector, so they fall at varying places in a block among ordinary values.
  for (size_t i = 1; i <= sectors; i += 3)
    for (size_t f = i % 7 + 1; f <= facilities; f += 11)
      s.calc.DistanceMatrix(f, i) = distances[(f + i) % std::size(distances)];
  for (int f = 1; f <= static_cast<int>(facilities); ++f)
    for (int i = 1; i <= static_cast<int>(sectors); ++i) CalcPull(s.model, s.calc, f, i, FacilityRadiusArg(s.model, f));
  const Matrix1<float> pairs = s.calc.PullMatrix;
  size_t nan = 0, zero = 0;
  for (size_t f = 1; f <= facilities; ++f) {
    for (size_t i = 1; i <= sectors; ++i) {
      const float v = pairs(f, i);
      nan += std::isnan(v);
      zero += v == 0.0f;
    }
  }
  // Confirms that the planted values really produce both NaN and zero pulls; otherwise the
  // comparison below would prove less than it claims.
  ASSERT_GT(nan, 0u);
  ASSERT_GT(zero, 0u);
  for (VectorPath path : kVectorPaths) {
    if (!VectorPathSupported(path)) continue;
    SCOPED_TRACE(std::string(VectorPathName(path)));
    WorkerPool pool(2);
    pool.SetPath(path);
    NullProgress progress;
    CalcAllPullQuiet(s.model, s.calc, progress, pool);
    // Bytes are compared because NaN == NaN is false; a NaN must therefore match in its bits too.
    EXPECT_EQ(std::memcmp(pairs.raw(), s.calc.PullMatrix.raw(), pairs.size() * sizeof(float)), 0);
  }
}

TEST(CalcMarket, SharesOfOpenFacilitiesAddUpToWhatTheFloatLeaves) {
  Session s = Generated(true);
  WorkerPool pool(0);
  NullProgress progress;
  CalcMarket(s.model, s.calc, s.run, progress, pool);
  for (size_t i = 1; i <= 50; ++i) {
    // A sector whose total pull is not above 1e-9 gets no shares, so its sum would be 0.
    if (!(s.calc.TotalPull[i] > 1e-9f)) continue;
    // Summing in double keeps the rounding of 150 float additions out of the comparison.
    double sum = 0, sales = 0;
    // Closed facilities are summed too, so a share or sale wrongly given to one would show as an
    // excess.
    for (size_t f = 1; f <= static_cast<size_t>(s.model.Header.FacilityCount); ++f) {
      sum += s.calc.ShareMatrix(f, i);
      sales += s.calc.SalesMatrix(f, i);
    }
    // With a FloatPct of 5, for example, the shares must add up to 95, while the sales still add
    // up to the whole SectorDemand.
    EXPECT_NEAR(sum, 100 - s.model.Sectors[i].FloatPct, 1e-3) << "sector " << i;
    EXPECT_NEAR(sales, s.calc.SectorDemand[i], s.calc.SectorDemand[i] * 1e-5) << "sector " << i;
  }
}

}  // namespace
}  // namespace tavri
