// The what-if operations on a large generated market: closing and reopening one facility (two
// re-shares of every sector, no pull recomputed), on one worker and on every core, a three-year
// basis of sales (16 market passes without pulls) and the Basis of Sales command around it, one
// Closed Store column and the whole facility-by-facility table, and TA Volume Impact with both
// steps and its sheet. The closed store and impact runs count what they allocate: nothing may
// grow with facilities x sectors.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <numeric>
#include <optional>

#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/basis_of_sales.h"
#include "calc/market_calc.h"
#include "calc/open_close.h"
#include "grids/main_grids.h"
#include "marketgen/market_generator.h"
#include "report_ports.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/whatif/basis_of_sales_report.h"
#include "reports/whatif/closed_store.h"
#include "reports/whatif/impact.h"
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

class ScriptUi : public tavri::Ui {
 public:
  tavri::Answer MsgBox(const std::string&, tavri::MsgStyle, const std::string&) override { return tavri::Answer::OK; }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&,
                                      tavri::InputPlacement) override {
    return answer;
  }
  std::optional<std::string> FileDialog(const tavri::FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> FolderDialog(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<tavri::PrintChoice> PrinterDialog(const tavri::PrintDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> answer;
};

// The whole Basis of Sales command (preamble, prompt, dialog, run, restore, sheet) on the market of
// BM_BasisOfSales; the difference is what the command adds to the run.
void BM_BasisOfSalesCommand(benchmark::State& state) {
  auto s = CalculatedMarket();
  s->run.ModelKind = "Tactics";
  s->model.ForecastCount = 1;
  s->model.Forecasts[1].Years = 3;
  for (size_t k = 1; k <= 3; ++k) s->model.Forecasts[1].EndFactors[k] = 1.0f + 0.1f * static_cast<float>(k);
  s->model.Facilities[1].StoreClass = 2;
  tavri::WorkerPool pool(static_cast<unsigned>(state.range(0)));
  tavri::MainGrids grids;
  ScriptUi ui;
  ui.answer = "1";
  tavri::NoReportWindow window;
  tavri::NoReportPrinter printer;
  tavri::ReportContext ctx{*s, ui, pool, grids, window, printer, {}, {}, {}};
  ctx.basisOfSalesDialog = [&](bool) {
    s->selection.Count = 3;
    for (int16_t k = 1; k <= 3; ++k) s->selection.FacilityList[static_cast<size_t>(k)] = static_cast<int16_t>(k + 2);
    return std::optional<tavri::BasisChoice>(tavri::BasisChoice{1, 2});
  };
  for (auto _ : state) {
    tavri::MnuRptBasisOfSales(ctx);
    benchmark::DoNotOptimize(grids.spReport.RowCount());
  }
}
BENCHMARK(BM_BasisOfSalesCommand)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void StartCounting() {
  gBytes = 0;
  gLargest = 0;
  gCounting = true;
}

void CheckAllocations(benchmark::State& state) {
  gCounting = false;
  const size_t pairs = static_cast<size_t>(kFacilities) * kSectors;
  state.counters["alloc_bytes"] = static_cast<double>(gBytes.load());
  state.counters["largest_alloc"] = static_cast<double>(gLargest.load());
  if (gLargest.load() >= pairs || gBytes.load() >= pairs * 4)
    state.SkipWithError("an allocation grows with facilities x sectors");
}

std::vector<int16_t> AllFacilities() {
  std::vector<int16_t> all(kFacilities);
  std::iota(all.begin(), all.end(), int16_t{1});
  return all;
}

// One column of the Closed Store report: one store closed, every facility listed.
void BM_ClosedStoreColumn(benchmark::State& state) {
  auto s = CalculatedMarket();
  tavri::WorkerPool pool(static_cast<unsigned>(state.range(0)));
  const std::vector<int16_t> close{1}, listed = AllFacilities();
  StartCounting();
  for (auto _ : state) {
    tavri::NullProgress quiet;
    auto changes = tavri::CloseEachStore(*s, pool, close, listed, quiet);
    benchmark::DoNotOptimize(changes.changes.data());
  }
  CheckAllocations(state);
}
BENCHMARK(BM_ClosedStoreColumn)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// "*" by "*": every facility closed in turn, every facility listed, the sheet written.
void BM_ClosedStoreAllByAll(benchmark::State& state) {
  auto s = CalculatedMarket();
  tavri::WorkerPool pool(static_cast<unsigned>(state.range(0)));
  const std::vector<int16_t> all = AllFacilities();
  tavri::Sheet sheet;
  for (auto _ : state) {
    tavri::NullProgress quiet;
    auto changes = tavri::CloseEachStore(*s, pool, all, all, quiet);
    tavri::RptClosedStore(*s, sheet, all, all, changes.changes);
    benchmark::DoNotOptimize(sheet.RowCount());
  }
}
BENCHMARK(BM_ClosedStoreAllByAll)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// TA Volume Impact: step one closes one store and opens the closed one, step two closes another;
// the sheet of every facility included.
void BM_ImpactBothSteps(benchmark::State& state) {
  auto s = CalculatedMarket();
  tavri::WorkerPool pool(static_cast<unsigned>(state.range(0)));
  const tavri::ImpactTactic tactic{2, 1, 0, 3};
  tavri::Sheet sheet;
  StartCounting();
  for (auto _ : state) {
    tavri::NullProgress quiet;
    auto volumes = tavri::ImpactSteps(*s, pool, tactic, quiet);
    tavri::RptImpact(*s, sheet, tactic, volumes);
    benchmark::DoNotOptimize(sheet.RowCount());
  }
  CheckAllocations(state);
}
BENCHMARK(BM_ImpactBothSteps)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
