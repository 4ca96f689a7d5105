// The neighbourhood, district and sector reports on a generated market of 1,000 facilities and
// 20,000 sectors with the results current: N3 and N2 for every sector and facility (goal under
// 100 ms each), N1 for every sector after its preamble (under 150 ms), N4 with a 5,000-sector
// district and a 50-facility group (under 50 ms, its largest allocation far below facilities x
// sectors) and S1 and S2 for every sector (under 300 ms each).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "base/sheet.h"
#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "grids/main_grids.h"
#include "marketgen/market_generator.h"
#include "report_ports.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/sector/district_stores.h"
#include "reports/sector/district_summary.h"
#include "reports/sector/nbhd_reports.h"
#include "reports/sector/sector_reports.h"
#include "session/session.h"
#include "session/vocabulary.h"

namespace {

// The counting allocator: every operator new of the process passes through here.
std::atomic<bool> gCounting{false};
// Size in bytes of the largest single request seen while gCounting is on.
std::atomic<size_t> gLargest{0};

// Runs inside operator new, so it must not allocate itself, or it would call itself again. With
// counting off it costs one relaxed load.
void Count(size_t n) {
  if (!gCounting.load(std::memory_order_relaxed)) return;
  size_t seen = gLargest.load(std::memory_order_relaxed);
  // A failed exchange loads the current maximum into seen, and the test is made again. With n =
  // 100 and seen = 40, if another thread stores 120 first, the exchange fails, seen becomes 120
  // and the loop ends with 120 kept. Relaxed order is enough, as no other data is published
  // through this value.
  while (n > seen && !gLargest.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
  }
}

}  // namespace

// The replacements pair malloc with free, which GCC cannot see through operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t n) {
  Count(n);
  // malloc(0) may return null, which would be taken for exhausted memory here, so a request for 0
  // bytes asks for 1.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Goes through the scalar form, so an array request is counted once.
void* operator new[](size_t n) { return operator new(n); }
// The memory comes from malloc, so each form of delete has to hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

using namespace tavri;

struct Bench {
  Session s;
  QuietReportUi ui{"*"};
  WorkerPool pool{3};
  MainGrids grids;
  NoReportWindow window;
  NoReportPrinter printer;

  ReportContext Context() { return ReportContext{s, ui, pool, grids, window, printer, {}, {}, {}, {}}; }
};

// Built on the first call and shared by the benchmarks below, which call it ahead of their timed
// loops. A selection or setting that one of them leaves in the session is still there for the
// next.
Bench& Market() {
  static std::unique_ptr<Bench> b = [] {
    auto m = std::make_unique<Bench>();
    GenerateMarket(MarketSpec{.seed = 5, .facilities = 1000, .sectors = 20'000}, m->s);
    m->s.run.Vocabulary = MakeVocabularyWords(1);
    NullProgress progress;
    CalcMarket(m->s.model, m->s.calc, m->s.run, progress, m->pool);
    // Runs after CalcMarket on the same calculation data, so the totals belong to the results just
    // made.
    CalcMktTotals(m->s.model, m->s.calc, m->s.run, progress);
    return m;
  }();
  return *b;
}

// Every facility and sector, as "*" in both halves of the neighbourhood dialog.
void ChooseAll(Session& s) {
  const int16_t facilities = s.model.Header.FacilityCount, sectors = s.model.Header.SectorCount;
  // An int16_t counter ends this loop only for counts below 32,767; the market here has 1,000
  // facilities and 20,000 sectors.
  for (int16_t k = 1; k <= facilities; ++k) s.selection.FacilityList[static_cast<size_t>(k)] = k;
  for (int16_t k = 1; k <= sectors; ++k) s.selection.SectorList[static_cast<size_t>(k)] = k;
  s.reports.NbhdFacilityCount = facilities;
  s.reports.NbhdSectorCount = sectors;
  s.reports.NbhdSectorText = "*";
  // The selection has one Count for its two lists; here it is the sectors', and the facility count
  // goes only into NbhdFacilityCount.
  s.selection.Count = sectors;
}

void BM_NbhdVolumeAndShare(benchmark::State& state) {
  Bench& b = Market();
  ChooseAll(b.s);
  for (auto _ : state) {
    ReportContext ctx = b.Context();
    RptNbhdVolMS(ctx);
    benchmark::DoNotOptimize(b.grids.spReport.RowCount());
  }
  state.counters["rows"] = b.grids.spReport.RowCount();
}
BENCHMARK(BM_NbhdVolumeAndShare)->Unit(benchmark::kMillisecond);

void BM_NbhdChainVolume(benchmark::State& state) {
  Bench& b = Market();
  for (auto _ : state) {
    ReportContext ctx = b.Context();
    RptNbhdChainVol(ctx);
    benchmark::DoNotOptimize(b.grids.spReport.RowCount());
  }
  state.counters["rows"] = b.grids.spReport.RowCount();
}
BENCHMARK(BM_NbhdChainVolume)->Unit(benchmark::kMillisecond);

void BM_DistrictStoresInOperation(benchmark::State& state) {
  Bench& b = Market();
  ChooseAll(b.s);
  for (auto _ : state) {
    tavri::NullProgress quiet;
    RptDistrictStoresInOper(b.s, b.grids.spReport, b.window, quiet);
    benchmark::DoNotOptimize(b.grids.spReport.RowCount());
  }
  state.counters["rows"] = b.grids.spReport.RowCount();
}
BENCHMARK(BM_DistrictStoresInOperation)->Unit(benchmark::kMillisecond);

void BM_DistrictSummary(benchmark::State& state) {
  Bench& b = Market();
  Session& s = b.s;
  // Every fourth sector, 4 to 20,000, so the district spreads over the whole market and its last
  // entry is the last sector.
  for (int16_t k = 1; k <= 5000; ++k) s.selection.SectorList[static_cast<size_t>(k)] = static_cast<int16_t>(4 * k);
  // Every twentieth facility, 20 to 1,000.
  for (int16_t k = 1; k <= 50; ++k) s.selection.FacilityList[static_cast<size_t>(k)] = static_cast<int16_t>(20 * k);
  s.reports.NbhdSectorCount = 5000;
  s.reports.NbhdFacilityCount = 50;
  s.run.ModelKind = "Tactics";
  // Cleared once ahead of the loop, so the counter gives the maximum over all passes.
  gLargest = 0;
  for (auto _ : state) {
    ReportContext ctx = b.Context();
    // Counting is on only around the report call, which leaves out the making of the context.
    // Requests from the pool's threads in that time count too.
    gCounting = true;
    RptDistrictSummary(ctx, 7, 1, 10, 2);
    gCounting = false;
    benchmark::DoNotOptimize(b.grids.spReport.Number(4, 10));
  }
  // The session is shared, so the kind set for this report must not stay for the benchmarks that
  // run after it.
  s.run.ModelKind = "Balance";
  state.counters["largest_alloc_bytes"] = static_cast<double>(gLargest.load());
  // The yardstick for the counter above: 1,000 x 20,000 floats of 4 bytes are 80,000,000 bytes,
  // the size of one full facility by sector matrix.
  state.counters["facilities_x_sectors_bytes"] = 1000.0 * 20'000 * sizeof(float);
}
BENCHMARK(BM_DistrictSummary)->Unit(benchmark::kMillisecond);

void BM_SectorSummary(benchmark::State& state) {
  Bench& b = Market();
  for (auto _ : state) {
    ReportContext ctx = b.Context();
    MnuRptSectorSummary(ctx);
    benchmark::DoNotOptimize(b.grids.spReport.RowCount());
  }
  state.counters["rows"] = b.grids.spReport.RowCount();
}
BENCHMARK(BM_SectorSummary)->Unit(benchmark::kMillisecond);

void BM_SectorParameters(benchmark::State& state) {
  Bench& b = Market();
  for (auto _ : state) {
    ReportContext ctx = b.Context();
    MnuRptSectorParam(ctx);
    benchmark::DoNotOptimize(b.grids.spReport.RowCount());
  }
  // The report grid is shared too, so the count is read here, before another benchmark fills it.
  state.counters["rows"] = b.grids.spReport.RowCount();
}
BENCHMARK(BM_SectorParameters)->Unit(benchmark::kMillisecond);

}  // namespace
