// The market calculation on a large generated market: distances current, pulls stale, so one
// call runs the pull, share, demand, sales and volume passes. Reports facility-sector pairs per
// second on one worker and on every core, and what the call allocated: nothing may grow with
// facilities x sectors beyond the four matrices that exist before it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/distance_matrix.h"
#include "calc/market_calc.h"
#include "marketgen/market_extras.h"
#include "marketgen/market_generator.h"
#include "session.h"

namespace {

// The counting allocator: every operator new of the process passes through here.
std::atomic<bool> gCounting{false};
std::atomic<size_t> gBytes{0};
std::atomic<size_t> gLargest{0};

void Count(size_t n) {
  if (!gCounting.load(std::memory_order_relaxed)) return;
  gBytes.fetch_add(n, std::memory_order_relaxed);
  size_t seen = gLargest.load(std::memory_order_relaxed);
  while (n > seen && !gLargest.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
  }
}

}  // namespace

void* operator new(size_t n) {
  Count(n);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

constexpr int kFacilities = 1000;
constexpr int kSectors = 20000;

tavri::Session& Market() {
  static std::unique_ptr<tavri::Session> s = [] {
    auto m = std::make_unique<tavri::Session>();
    tavri::GenerateMarket(tavri::MarketSpec{.seed = 3, .facilities = kFacilities, .sectors = kSectors}, *m);
    tavri::AddPullExtras(
        tavri::PullExtras{
            .curveOverrides = 2000, .imageOverrides = 2000, .radiusOverrides = 2000, .lifestyleScheme1 = true},
        *m);
    tavri::WorkerPool pool(0);
    tavri::NullProgress progress;
    tavri::CalcDistances(m->model, m->calc, progress, pool);
    return m;
  }();
  return *s;
}

void BM_CalcMarket(benchmark::State& state) {
  tavri::Session& s = Market();
  tavri::WorkerPool pool(static_cast<unsigned>(state.range(0)));
  tavri::NullProgress progress;
  size_t largest = 0, bytes = 0;
  for (auto _ : state) {
    s.calc.PullCalculated = false;
    gBytes = 0;
    gLargest = 0;
    gCounting = true;
    tavri::CalcMarket(s.model, s.calc, s.run, progress, pool);
    gCounting = false;
    largest = std::max(largest, gLargest.load());
    bytes = std::max(bytes, gBytes.load());
    benchmark::DoNotOptimize(s.calc.FacilityVolume[1]);
  }
  const double pairs = static_cast<double>(kFacilities) * kSectors;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pairs));
  state.counters["workers"] = pool.Workers();
  state.counters["pairs_per_s_per_worker"] =
      benchmark::Counter(pairs / pool.Workers(), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["alloc_bytes"] = static_cast<double>(bytes);
  state.counters["largest_alloc"] = static_cast<double>(largest);
  // One float per pair would be 80 MB; the passes keep per-facility and per-sector tables only.
  if (largest >= pairs || bytes >= pairs) state.SkipWithError("an allocation grows with facilities x sectors");
}
BENCHMARK(BM_CalcMarket)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
