// The market calculation on a large generated market: distances current, pulls stale, so one
// call runs the pull, share, demand, sales and volume passes. Reports facility-sector pairs per
// second on one worker and on every core, warm (a call before the timing touched every page) and
// cold (fresh matrices, as after an open), the bytes a pass moves beside a plain copy of as many
// bytes on the same workers, and what the call allocated: nothing may grow with facilities x
// sectors beyond the four matrices that exist before it. On more than one worker it also reports
// its speed-up over one worker beside the speed-up the same workers give a loop of the pull's own
// arithmetic on data in cache: what the machine's cores give when neither memory nor the pass's
// division of work stands in the way. TAVRI_VECTOR_PATH picks the vector path.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "base/large_pages.h"
#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "calc/pull_kernel.h"
#include "marketgen/pass_market.h"
#include "marketgen/vector_path_env.h"
#include "session/session.h"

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

// The replacements pair malloc with free, which GCC cannot see through operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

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

constexpr int kFacilities = tavri::kPassMarketFacilities;
constexpr int kSectors = tavri::kPassMarketSectors;

tavri::Session& Market() {
  static std::unique_ptr<tavri::Session> s = [] {
    tavri::WorkerPool pool(0);
    return tavri::MakePassMarket(pool);
  }();
  return *s;
}

// Bytes a pass moves at the least: the distances read, the pulls written and read back twice,
// the shares and the sales written; four bytes each per pair.
constexpr double kBytesPerPair = 6 * sizeof(float);

// The same number of bytes moved by a plain copy spread over the pool, in bytes a second: what
// the memory gives these workers, for the pass's figure beside it.
double CopyRate(tavri::WorkerPool& pool, size_t bytes) {
  const size_t n = bytes / 2 / sizeof(float);
  std::vector<float> from(n, 1.0f), to(n);
  const size_t chunks = std::max<size_t>(1, pool.Workers()) * 4, chunk = (n + chunks - 1) / chunks;
  auto copy = [&] {
    pool.Run(chunks, [&](size_t k) {
      const size_t a = std::min(n, k * chunk), b = std::min(n, a + chunk);
      std::memcpy(to.data() + a, from.data() + a, (b - a) * sizeof(float));
    });
  };
  copy();  // pages touched
  std::vector<double> seconds;
  for (int r = 0; r < 5; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    copy();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(seconds.begin(), seconds.end());
  benchmark::DoNotOptimize(to.data());
  return static_cast<double>(2 * n * sizeof(float)) / seconds[seconds.size() / 2];
}

__attribute__((always_inline)) inline void PullArithmeticOf(const float* d, double* out, size_t n) {
  for (size_t k = 0; k < n; ++k) out[k] = tavri::pull::DecayExp(static_cast<double>(d[k]) * -0.37) + 1.2;
}

// One worker's share of the arithmetic: the pull's exponential over a few kilobytes, many times.
double PullArithmetic(tavri::VectorPath path) {
  constexpr size_t kN = 1024;
  float d[kN];
  double out[kN];
  for (size_t k = 0; k < kN; ++k) d[k] = static_cast<float>(k % 97) * 0.25f;
  double sum = 0;
  for (int r = 0; r < 4000; ++r) {
    tavri::OnPath<PullArithmeticOf>(path, static_cast<const float*>(d), out, kN);
    sum += out[r % kN];
  }
  return sum;
}

// How much faster the pool's workers run that arithmetic, one task each at once, than one worker
// runs one task: the median of five.
double ArithmeticSpeedup(tavri::WorkerPool& pool) {
  const unsigned workers = pool.Workers();
  std::vector<double> ratios;
  for (int r = 0; r < 5; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(PullArithmetic(pool.Path()));
    const double one = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    t0 = std::chrono::steady_clock::now();
    pool.Run(workers, [&](size_t) { benchmark::DoNotOptimize(PullArithmetic(pool.Path())); });
    const double all = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ratios.push_back(workers * one / all);
  }
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 2];
}

// A warm market pass on one worker, the median of three, for the speed-up of the others.
double OneWorkerSeconds(tavri::Session& s) {
  tavri::WorkerPool one(1);
  tavri::UseForcedVectorPath(one);
  tavri::NullProgress progress;
  std::vector<double> seconds;
  for (int r = 0; r < 3; ++r) {
    s.calc.PullCalculated = false;
    const auto t0 = std::chrono::steady_clock::now();
    tavri::CalcMarket(s.model, s.calc, s.run, progress, one);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(seconds.begin(), seconds.end());
  return seconds[1];
}

// Arguments: workers (0: all the process may use; -1: the machine's hardware threads whatever the
// affinity or quota), cold (1: the four matrices freshly allocated before each call, as after an
// open, so the call pays for the first touch of their pages).
void BM_CalcMarket(benchmark::State& state) {
  tavri::Session& s = Market();
  const long workers = state.range(0);
  tavri::WorkerPool pool(workers < 0 ? std::max(1u, std::thread::hardware_concurrency())
                                     : static_cast<unsigned>(workers));
  tavri::UseForcedVectorPath(pool);
  const bool cold = state.range(1) != 0;
  tavri::NullProgress progress;
  // Warm: threads started and every page of the matrices touched before the timing.
  s.calc.PullCalculated = false;
  tavri::CalcMarket(s.model, s.calc, s.run, progress, pool);
  size_t largest = 0, bytes = 0;
  double timed = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      tavri::CalcState& c = s.calc;
      for (tavri::Matrix1<float>* m : {&c.PullMatrix, &c.ShareMatrix, &c.SalesMatrix}) {
        const size_t rows = m->rows(), cols = m->cols();
        *m = tavri::Matrix1<float>();
        *m = tavri::Matrix1<float>(rows, cols);
        tavri::AdviseLargePages(m->raw(), m->size() * sizeof(float));  // as the model's arrays ask
      }
      state.ResumeTiming();
    }
    s.calc.PullCalculated = false;
    gBytes = 0;
    gLargest = 0;
    gCounting = true;
    const auto t0 = std::chrono::steady_clock::now();
    tavri::CalcMarket(s.model, s.calc, s.run, progress, pool);
    timed += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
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
  state.counters["pass_bytes_per_s"] =
      benchmark::Counter(pairs * kBytesPerPair, benchmark::Counter::kIsIterationInvariantRate);
  if (!cold) state.counters["copy_bytes_per_s"] = CopyRate(pool, static_cast<size_t>(pairs * kBytesPerPair));
  if (!cold && pool.Workers() > 1) {
    state.counters["speedup"] = OneWorkerSeconds(s) / (timed / static_cast<double>(state.iterations()));
    state.counters["arithmetic_speedup"] = ArithmeticSpeedup(pool);
  }
  state.counters["alloc_bytes"] = static_cast<double>(bytes);
  state.counters["largest_alloc"] = static_cast<double>(largest);
  // One float per pair would be 80 MB; the passes keep per-facility and per-sector tables only.
  if (largest >= pairs || bytes >= pairs) state.SkipWithError("an allocation grows with facilities x sectors");
}
BENCHMARK(BM_CalcMarket)
    ->ArgsProduct({{1, 2, 4, 0, -1}, {0}})
    ->Args({1, 1})
    ->Args({0, 1})
    ->ArgNames({"workers", "cold"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
