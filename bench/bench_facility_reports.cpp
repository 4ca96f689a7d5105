// The facility reports on generated markets: Store Concentration with "*" on 5,000 facilities
// (25 million pairs; goal under 1 s planar and 2 s latitude/longitude with all cores),
// Competitor Information in key and name order on 10,000 facilities (under 300 ms), and the
// three-year growth pattern by projection (method 3) on 1,000 facilities x 20,000 sectors (under 1 s).
#include <benchmark/benchmark.h>

#include <memory>

#include "base/sheet.h"
#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "marketgen/market_generator.h"
#include "reports/facility/comp_info.h"
#include "reports/facility/growth_multi.h"
#include "reports/facility/store_concentration.h"
#include "session/session.h"
#include "session/vocabulary.h"

namespace {

using namespace tavri;

void SelectAll(Session& s) {
  const int n = s.model.Header.FacilityCount;
  s.selection.Count = static_cast<int16_t>(n);
  for (int k = 1; k <= n; ++k) s.selection.FacilityList[static_cast<size_t>(k)] = static_cast<int16_t>(k);
}

std::unique_ptr<Session> Market(int facilities, int sectors, bool latLong) {
  auto s = std::make_unique<Session>();
  MarketSpec spec;
  spec.seed = 8;
  spec.facilities = facilities;
  spec.sectors = sectors;
  spec.latLong = latLong;
  GenerateMarket(spec, *s);
  s->run.Vocabulary = MakeVocabularyWords(1);
  SelectAll(*s);
  return s;
}

// Arg 0: planar, 1: latitude/longitude.
void BM_StoreConcentration(benchmark::State& state) {
  const std::unique_ptr<Session> s = Market(5000, 10, state.range(0) == 1);
  WorkerPool pool(0);
  Sheet sheet;
  for (auto _ : state) {
    tavri::NullProgress quiet;
    const Notices notices = RptStoreConcentration(*s, sheet, pool, quiet);
    benchmark::DoNotOptimize(notices.size());
  }
  state.counters["workers"] = pool.Workers();
  state.counters["pairs"] = 5000.0 * 4999.0;
}
BENCHMARK(BM_StoreConcentration)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 0: map-key order, 1: name order (the sort included).
void BM_CompInfo(benchmark::State& state) {
  const std::unique_ptr<Session> s = Market(10'000, 10, false);
  Sheet sheet;
  for (auto _ : state) {
    if (state.range(0) == 1) {
      state.PauseTiming();
      SelectAll(*s);
      state.ResumeTiming();
      SortByFacilityName(s->model, std::span<int16_t>(s->selection.FacilityList.raw(), 10'000));
    }
    NullProgress quiet;
    WriteCompInfo(*s, sheet, quiet);
    benchmark::DoNotOptimize(sheet.RowCount());
  }
  state.counters["rows"] = sheet.RowCount();
}
BENCHMARK(BM_CompInfo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GrowthMultiProjection(benchmark::State& state) {
  const std::unique_ptr<Session> s = Market(1000, 20'000, false);
  s->run.ModelKind = "Tactics";
  s->run.MarketDate = {3, 2009};
  ForecastStrategy& f = s->model.Forecasts[1];
  f.Years = 3;
  f.CalcMethod = 3;
  f.EndFactors[1] = 1.0f;
  f.EndFactors[2] = 1.05f;
  f.EndFactors[3] = 1.1f;
  s->model.ForecastCount = 1;
  WorkerPool pool(0);
  NullProgress progress;
  CalcMarket(s->model, s->calc, s->run, progress, pool);
  Sheet sheet;
  for (auto _ : state) {
    tavri::NullProgress quiet;
    const Notices notices = RptGrowthMulti(*s, 1, sheet, pool, quiet);
    benchmark::DoNotOptimize(notices.size());
  }
  state.counters["workers"] = pool.Workers();
}
BENCHMARK(BM_GrowthMultiProjection)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
