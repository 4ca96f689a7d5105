// The summary reports on a generated latitude/longitude market of 1,000 facilities by 20,000
// sectors, one core: Totals, Primary Trade Area Potential and the Marketplace Profile Summary
// (goal under 20 ms each), the store blocks with a radius that takes about a tenth of the sectors
// (20 million point tests, goal under 500 ms), and the image ranking of 32,767 facilities (goal
// under 50 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/sheet.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "calc/market_totals.h"
#include "marketgen/market_generator.h"
#include "model/redim_model.h"
#include "reports/summary/market_profile.h"
#include "reports/summary/market_profile_summary.h"
#include "reports/summary/totals.h"
#include "reports/summary/trade_area.h"
#include "reports/summary/trade_area_potential.h"
#include "session/session.h"
#include "session/vocabulary.h"

namespace {

using namespace tavri;

std::unique_ptr<Session> Market() {
  auto s = std::make_unique<Session>();
  GenerateMarket(MarketSpec{.seed = 37, .latLong = true, .facilities = 1000, .sectors = 20'000}, *s);
  s->run.Vocabulary = MakeVocabularyWords(1);
  NullProgress progress;
  CalcMktTotals(s->model, s->calc, s->run, progress);
  s->calc.FacilityVolume = Vec1<float>(s->model.Facilities.size());
  return s;
}

void BM_Totals(benchmark::State& state) {
  auto s = Market();
  Sheet sheet;
  for (auto _ : state) {
    RptCurMktSim(*s, sheet);
    benchmark::DoNotOptimize(sheet.RowCount());
  }
}
BENCHMARK(BM_Totals)->Unit(benchmark::kMillisecond);

void BM_TradeAreaPotential(benchmark::State& state) {
  auto s = Market();
  Sheet sheet;
  for (auto _ : state) benchmark::DoNotOptimize(RptTradeAreaPotential(*s, sheet));
}
BENCHMARK(BM_TradeAreaPotential)->Unit(benchmark::kMillisecond);

void BM_MarketplaceProfileSummary(benchmark::State& state) {
  auto s = Market();
  Sheet sheet;
  for (auto _ : state) {
    BuildMktProSummary(*s, sheet);
    benchmark::DoNotOptimize(sheet.RowCount());
  }
}
BENCHMARK(BM_MarketplaceProfileSummary)->Unit(benchmark::kMillisecond);

void BM_StoreBlocksWithATradeArea(benchmark::State& state) {
  auto s = Market();
  const Model& m = s->model;
  // The radius that takes a tenth of the sectors round the first facility.
  Notices notices;
  std::vector<double> d;
  for (size_t i = 1; i <= SectorsInUse(m); ++i)
    d.push_back(
        DistanceInUnits(m.Header, m.Facilities[1].X, m.Facilities[1].Y, m.Sectors[i].X, m.Sectors[i].Y, notices));
  std::nth_element(d.begin(), d.begin() + static_cast<long>(d.size() / 10), d.end());
  const float radius = static_cast<float>(d[d.size() / 10]);
  for (auto _ : state) {
    Sheet sheet;
    tavri::NullProgress quiet;
    benchmark::DoNotOptimize(BuildMktProStore(*s, radius, sheet, quiet));
  }
  state.counters["radius"] = radius;
}
BENCHMARK(BM_StoreBlocksWithATradeArea)->Unit(benchmark::kMillisecond);

void BM_ImageRanks(benchmark::State& state) {
  Session s;
  GenerateMarket(MarketSpec{.seed = 38, .facilities = 10, .sectors = 10}, s);
  s.model.Header.MaxFacilities = 32'767;
  RedimModel(s);
  s.model.Header.FacilityCount = 32'767;
  // Images from 0 to 199 in a scrambled order, so that many are equal.
  uint32_t x = 38;
  for (size_t f = 1; f <= 32'767; ++f) {
    x = x * 1664525u + 1013904223u;
    s.model.Facilities[f].Image = static_cast<float>((x >> 8) % 200);
  }
  for (auto _ : state) benchmark::DoNotOptimize(ImageRanks(s.model));
}
BENCHMARK(BM_ImageRanks)->Unit(benchmark::kMillisecond);

}  // namespace
