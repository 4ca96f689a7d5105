// The lifestyle reports and the weights editor's Apply on generated markets under scheme 1:
// LS1 for every facility of 1,000 x 20,000 (goal under 0.5 s), LS2 (under 50 ms), FS4 for 200
// facilities x 20,000 sectors (under 3 s) and for 1,000 x 20,000 (within 20 % of the Sheet
// benchmark's report-shaped fill of 20,000 x 2,003), and Apply for "*" on 10,000 facilities
// (1.2 million weight cells refreshed, under 0.5 s).
#include <benchmark/benchmark.h>

#include <memory>

#include "base/sheet.h"
#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "grids/facility_grid.h"
#include "grids/main_grids.h"
#include "marketgen/grid_market.h"
#include "marketgen/market_extras.h"
#include "marketgen/market_generator.h"
#include "report_ports.h"
#include "reports/lifestyle/fac_sales_ms_by_sec.h"
#include "reports/lifestyle/lifestyle_editor.h"
#include "reports/lifestyle/ls_sales_reports.h"
#include "session/session.h"

namespace {

using namespace tavri;

// Times three lifestyle reports and the weights editor's Apply. The reports share a market that is
// generated, given its scheme 1 data and then calculated, in that order and outside the timing.
// LS1 and FS4 choose their facilities first and fill new grids on each pass, while LS2 and Apply
// keep using the same ones.
std::unique_ptr<Session> LifestyleMarket(int facilities, int sectors) {
  auto s = std::make_unique<Session>();
  GenerateMarket(MarketSpec{.seed = 5, .facilities = facilities, .sectors = sectors}, *s);
  PullExtras extras;
  extras.lifestyleScheme1 = true;
  AddPullExtras(extras, *s);
  WorkerPool pool(3);
  NullProgress progress;
  CalcMarket(s->model, s->calc, s->run, progress, pool);
  return s;
}

// Chooses facilities 1 to count in a list that starts at 1: a count of 3 gives 1, 2, 3. The count
// must fit an int16_t, so at most 32,767.
void ChooseFacilities(Session& s, int count) {
  for (int k = 1; k <= count; ++k) s.selection.FacilityList[static_cast<size_t>(k)] = static_cast<int16_t>(k);
  s.selection.Count = static_cast<int16_t>(count);
}

void BM_LS1AllFacilities(benchmark::State& state) {
  auto s = LifestyleMarket(1000, 20'000);
  ChooseFacilities(*s, s->model.Header.FacilityCount);
  NoReportWindow window;
  QuietReportUi ui;
  for (auto _ : state) {
    {
      MainGrids grids;
      RptMultiFacSalesMSByLS(*s, grids.spReport, window, ui);
      benchmark::DoNotOptimize(grids.spReport.RowCount());
      // Timing stops before the closing brace destroys the grids, so freeing a large report isn't
      // counted, though making the empty grids is.
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
// With a fixed count the library needn't call the function repeatedly to find one, which would
// build and calculate the market each time.
BENCHMARK(BM_LS1AllFacilities)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LS2(benchmark::State& state) {
  auto s = LifestyleMarket(1000, 20'000);
  NoReportWindow window;
  MainGrids grids;
  // Ends at the lowest-numbered facility that isn't closed: with 1 and 2 closed, f becomes 3.
  int f = 1;
  while (s->model.ClosedFlag[static_cast<size_t>(f)]) ++f;
  for (auto _ : state) {
    tavri::NullProgress quiet;
    RptFacSalesMSByLS(*s, grids.spReport, window, f, quiet);
    benchmark::DoNotOptimize(grids.spReport.RowCount());
  }
}
BENCHMARK(BM_LS2)->Unit(benchmark::kMillisecond);

void RunFS4(benchmark::State& state, int facilities) {
  auto s = LifestyleMarket(facilities, 20'000);
  const int16_t sectors = s->model.Header.SectorCount;
  // k is an int16_t and must step past the last sector to end the loop; at 20,000 sectors it stops
  // at 20,001, within range.
  for (int16_t k = 1; k <= sectors; ++k) s->selection.SectorList[static_cast<size_t>(k)] = k;
  for (int k = 1; k <= facilities; ++k) s->selection.FacilityList[static_cast<size_t>(k)] = static_cast<int16_t>(k);
  // FS4's counts go into the Nbhd fields of the reports state, not into selection.Count as
  // ChooseFacilities does.
  s->reports.NbhdSectorCount = sectors;
  s->reports.NbhdFacilityCount = static_cast<int16_t>(facilities);
  NoReportWindow window;
  QuietReportUi ui;
  for (auto _ : state) {
    {
      MainGrids grids;
      RptFacSalesMSBySec(*s, grids.spReport, window, ui);
      benchmark::DoNotOptimize(grids.spReport.DisplayText(2, 7));
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  // Two values for each facility and sector: 200 x 20,000 x 2 gives 8 million items a pass, and
  // 1,000 facilities give 40 million.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(facilities) * sectors * 2);
}

void BM_FS4_200x20000(benchmark::State& state) { RunFS4(state, 200); }
BENCHMARK(BM_FS4_200x20000)->Unit(benchmark::kMillisecond)->Iterations(2);
void BM_FS4_1000x20000(benchmark::State& state) { RunFS4(state, 1000); }
BENCHMARK(BM_FS4_1000x20000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ApplyWeightsAllFacilities(benchmark::State& state) {
  Session s;
  GenerateGridMarket(10'000, 20, s);
  MainGrids grids;
  SetUpFacilitySheet(s, grids);
  LoadFacGrid(s, grids.spfacil1, "Reg");
  ChooseFacilities(s, s.model.Header.FacilityCount);
  Sheet spLife;
  // The editor is activated once, before the timing, and its sheet isn't edited between passes, so
  // Apply starts from the same weights each time.
  ActivateLifestyleEditor(s, spLife);
  for (auto _ : state) {
    ApplyLifestyleEditor(s, spLife, grids.spfacil1);
    benchmark::DoNotOptimize(grids.spfacil1.Number(60, 5000));
  }
  // One item for each weight cell: 1.2 million cells over 10,000 facilities come to 120 for each
  // facility, the product of the two lifestyle dimensions.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.model.Header.FacilityCount) *
                          s.model.Lifestyle.LifestyleDims.first * s.model.Lifestyle.LifestyleDims.second);
}
BENCHMARK(BM_ApplyWeightsAllFacilities)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
