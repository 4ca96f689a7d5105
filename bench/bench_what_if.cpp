// The what-if operations on a large generated market: closing and reopening one facility (two
// re-shares of every sector, no pull recomputed), on one worker and on every core, and a
// three-year basis of sales (16 market passes without pulls).
#include <benchmark/benchmark.h>

#include <memory>

#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/basis_of_sales.h"
#include "calc/market_calc.h"
#include "calc/open_close.h"
#include "marketgen/market_generator.h"
#include "session/session.h"

namespace {

constexpr int kFacilities = 1000;
constexpr int kSectors = 20000;

std::unique_ptr<tavri::Session> CalculatedMarket() {
  auto s = std::make_unique<tavri::Session>();
  tavri::GenerateMarket(tavri::MarketSpec{.seed = 3, .facilities = kFacilities, .sectors = kSectors}, *s);
  s->model.ClosedFlag[1] = false;
  s->model.ClosedFlag[2] = true;
  s->calc.CurPopCalculated = true;
  tavri::WorkerPool pool(0);
  tavri::NullProgress progress;
  tavri::CalcMarket(s->model, s->calc, s->run, progress, pool);
  return s;
}

void BM_CloseAndReopen(benchmark::State& state) {
  auto s = CalculatedMarket();
  tavri::WorkerPool pool(static_cast<unsigned>(state.range(0)));
  for (auto _ : state) {
    tavri::RptCloseFacil(s->model, s->calc, pool, 1);
    tavri::RptOpenFacil(s->model, s->calc, pool, 1);
  }
  state.counters["pairs/s"] =
      benchmark::Counter(2.0 * kFacilities * kSectors, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CloseAndReopen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BasisOfSales(benchmark::State& state) {
  auto s = CalculatedMarket();
  s->run.ModelKind = "Tactics";
  s->model.ForecastCount = 1;
  s->model.Forecasts[1].Years = 3;
  for (size_t k = 1; k <= 3; ++k) s->model.Forecasts[1].EndFactors[k] = 1.0f + 0.1f * static_cast<float>(k);
  s->model.Facilities[1].StoreClass = 2;
  const tavri::BasisRequest request{.strategy = 1, .study = 1, .replaced = 2, .related = {3, 4, 5}};
  tavri::WorkerPool pool(static_cast<unsigned>(state.range(0)));
  tavri::NullProgress progress;
  for (auto _ : state) {
    auto run = tavri::CalcBasisOfSales(s->model, s->calc, s->run, s->sys.SysSettings, request, progress, pool);
    benchmark::DoNotOptimize(run.tables.BasisTotalTransfer);
  }
}
BENCHMARK(BM_BasisOfSales)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
