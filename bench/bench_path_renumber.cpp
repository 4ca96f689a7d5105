// The Path window's renumbering applied to what names facilities by key: 1,000 facilities
// renumbered in a shuffled click order, their 3 x 10,000 curve, image and radius overrides and
// 500 sister pairs rewritten through one old-to-new key map.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "maps/path_edits.h"
#include "model/model.h"

namespace tavri {
namespace {

constexpr int kFacilities = 1000;
constexpr int kOverrides = 10000;
constexpr int kPairs = 500;

struct RenumberMarket {
  Model m;
  Vec1<int16_t> marks;
};

// Keys 1..1000 (stored x 100) and a click order that is a permutation of them, so every pass
// rewrites every key again and the work stays the same from pass to pass.
RenumberMarket MakeMarket() {
  RenumberMarket r;
  Model& m = r.m;
  m.Header.MaxFacilities = m.Header.FacilityCount = kFacilities;
  m.Facilities.resize(kFacilities);
  m.FacilityTexts.resize(kFacilities);
  m.SisterMember.resize(kFacilities);
  m.ClosedFlag.resize(kFacilities);
  for (int f = 1; f <= kFacilities; ++f) m.Facilities[static_cast<size_t>(f)].MapKey = f * 100;
  std::vector<int16_t> order(kFacilities);
  std::iota(order.begin(), order.end(), int16_t{1});
  std::mt19937 rng(49);
  std::shuffle(order.begin(), order.end(), rng);
  r.marks = Vec1<int16_t>(kFacilities);
  for (size_t f = 1; f <= kFacilities; ++f) r.marks[f] = order[f - 1];
  std::uniform_int_distribution<int> fac(1, kFacilities + 50);  // some name no facility
  for (auto* list : {&m.CurveOverrides, &m.ImageOverrides, &m.RadiusOverrides}) {
    list->resize(kOverrides);
    for (size_t i = 1; i <= kOverrides; ++i) (*list)[i] = OverrideRec{fac(rng) * 100, static_cast<int32_t>(i) * 100, 1};
  }
  m.Header.MaxCurveOverrides = m.Header.CurveOverrideCount = kOverrides;
  m.Header.MaxImageOverrides = m.Header.ImageOverrideCount = kOverrides;
  m.Header.MaxRadiusOverrides = m.Header.RadiusOverrideCount = kOverrides;
  m.SisterPairs.resize(kPairs);
  for (size_t p = 1; p <= kPairs; ++p)
    m.SisterPairs[p] = SisterPair{static_cast<int32_t>(p) * 100, static_cast<int32_t>(2 * p - 1) * 100,
                                  static_cast<int32_t>(2 * p) * 100, 1, 1};
  m.Header.MaxSisterPairs = m.Header.SisterPairCount = kPairs;
  return r;
}

void BM_RenumberKeys(benchmark::State& state) {
  RenumberMarket r = MakeMarket();
  for (auto _ : state) {
    const KeyMap keys = RenumberKeyMap(r.m, r.marks);
    RenumberOverrides(r.m, keys);
    RenumberSisterPairs(r.m.SisterPairs, kPairs, keys);
    benchmark::DoNotOptimize(r.m.CurveOverrides[1].FacilityKey);
  }
}
BENCHMARK(BM_RenumberKeys)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavri
