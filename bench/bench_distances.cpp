// The distance matrix on 1,000 facilities x 20,000 sectors, planar and latitude/longitude, with no
// barriers and no sister pairs, and with 50 barriers and 50 sister pairs; on one worker and on
// every core. Goals on one worker (the widest vector path): 2 billion routes a second without
// barriers, 30 million with 50 barriers and sister pairs; on every core at least 0.75 x cores x
// the one-worker rate; heap allocated during a call at most
// 10 % of the matrix (the counter "heap/matrix"). A call before the timing has touched the matrix
// and started the threads. TAVRI_VECTOR_PATH picks the vector path.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/calc_state.h"
#include "calc/distance_matrix.h"
#include "marketgen/market_generator.h"
#include "marketgen/vector_path_env.h"
#include "session/session.h"

namespace {

// Every byte this program allocates, counted so a benchmark can show the heap a call uses.
std::atomic<uint64_t> g_allocated{0};

}  // namespace

// The replacements pair malloc with free, which GCC cannot see through operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t n) {
  g_allocated.fetch_add(n, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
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

// Arguments: latitude/longitude (0 or 1), barriers and sister pairs (0 or 50), workers (0: all),
// mean barrier length in thousandths of the market's shorter side (the generator's 100 gives
// about two crossings a route; 20 about one route in three crossing anything).
void BM_CalcDistances(benchmark::State& state) {
  tavri::MarketSpec spec;
  spec.seed = 7;
  spec.latLong = state.range(0) != 0;
  spec.facilities = kFacilities;
  spec.sectors = kSectors;
  spec.barriers = static_cast<int>(state.range(1));
  spec.sisterPairs = static_cast<int>(state.range(1));
  spec.barrierLength = static_cast<double>(state.range(3)) / 1000;
  auto s = std::make_unique<tavri::Session>();
  tavri::GenerateMarket(spec, *s);
  tavri::WorkerPool pool(static_cast<unsigned>(state.range(2)));
  tavri::UseForcedVectorPath(pool);
  tavri::NullProgress progress;
  tavri::CalcDistances(s->model, s->calc, progress, pool);  // threads started, caches warm

  uint64_t heap = 0;
  for (auto _ : state) {
    uint64_t before = g_allocated.load();
    tavri::Notices notices = tavri::CalcDistances(s->model, s->calc, progress, pool);
    heap += g_allocated.load() - before;
    benchmark::DoNotOptimize(notices);
    benchmark::DoNotOptimize(s->calc.DistanceMatrix.raw());
  }
  const double routes = double{kFacilities} * kSectors;
  const double matrixBytes = routes * sizeof(float);
  state.counters["workers"] = pool.Workers();
  state.counters["routes/s"] = benchmark::Counter(routes, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["routes/s/worker"] =
      benchmark::Counter(routes / pool.Workers(), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["heap/matrix"] = static_cast<double>(heap) / state.iterations() / matrixBytes;
}

void Configurations(benchmark::internal::Benchmark* b) {
  for (int latLong : {0, 1}) {
    for (int barriers : {0, 50}) {
      for (int workers : {1, 0}) b->Args({latLong, barriers, workers, 100});
    }
  }
  for (int workers : {1, 0}) b->Args({0, 50, workers, 20});
  b->ArgNames({"latlong", "barriers", "workers", "length"});
}

// A shared machine's neighbours make single runs of a second vary by a tenth: three runs each,
// reported as mean, median and spread.
BENCHMARK(BM_CalcDistances)
    ->Apply(Configurations)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
