// The sector reports on a generated latitude/longitude market of 1,000 facilities by 20,000
// sectors with census figures, one core: Trade Area Data by Sector for "*" (goal under 1 s), Trade
// Area Data by Census Tract with 20,000 distinct tracts (under 300 ms), and the User Defined
// Sector Report with ten columns in sector mode (under 1 s) and in lifestyle mode (under 300 ms),
// both reading the loaded sector grid.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/sheet.h"
#include "base/ui.h"
#include "base/worker_pool.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "marketgen/grid_market.h"
#include "report_ports.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/sector/trade_area_by_sector.h"
#include "reports/sector/trade_area_by_tract.h"
#include "reports/sector/user_sector_report.h"
#include "session/session.h"

namespace {

using namespace tavri;

// The generated market with census figures of its own for every sector, each in a tract of its
// own, every sector chosen, and the sector grid loaded.
struct SectorMarket {
  SectorMarket() {
    GenerateGridMarket(1000, 20'000, s);
    Model& m = s.model;
    m.Header.CensusYear = 2000;
    const int n = m.Header.SectorCount;
    for (int j = 1; j <= n; ++j) {
      SectorRec& sec = m.Sectors[static_cast<size_t>(j)];
      SectorDemo& d = m.SectorDemos[static_cast<size_t>(j)];
      sec.CensusTract = static_cast<float>(j) + 0.25f;
      d.CensusPop = static_cast<int16_t>(sec.CurrentPop - j % 50);
      d.HouseholdSize = static_cast<int16_t>(190 + j % 120);
      d.MedianIncome = 30'000 + (j * 37) % 50'000;
      d.WhitePct = static_cast<int16_t>(400 + j % 400);
      d.BlackPct = static_cast<int16_t>(j % 300);
      d.AsianPct = static_cast<int16_t>(j % 90);
      d.HispanicPct = static_cast<int16_t>(j % 200);
      d.Under18Pct = static_cast<int16_t>(200 + j % 100);
      d.Over65Pct = static_cast<int16_t>(80 + j % 120);
      sec.CollegePct = static_cast<int16_t>(j % 150);
      sec.MilitaryPct = static_cast<int16_t>(j % 20);
      sec.OtherPct = static_cast<int16_t>(j % 60);
      s.selection.SectorList[static_cast<size_t>(j)] = static_cast<int16_t>(j);
    }
    s.selection.Count = static_cast<int16_t>(n);
    SetUpSecGrid(s, grids.spsector1);
    LoadSecGrid(s, grids.spsector1, "Reg");
  }

  ReportContext Context() { return ReportContext{s, ui, pool, grids, window, printer, {}, {}, {}, {}}; }

  Session s;
  MainGrids grids;
  QuietReportUi ui;
  WorkerPool pool{1};
  NoReportWindow window;
  NoReportPrinter printer;
};

// Ten report columns of sector grid columns 3 to 16 that hold numbers.
SecRptChoices TenColumns(const Sheet& spsector1) {
  SecRptChoices choices;
  const int columns[kSecRptChoiceCount] = {3, 4, 5, 6, 7, 8, 10, 14, 15, 16};
  for (int k = 0; k < kSecRptChoiceCount; ++k) {
    SecRptChoice& c = choices.columns[static_cast<size_t>(k)];
    c.listPos = columns[k] - 2;
    c.text = spsector1.Value(columns[k], 0).text;
  }
  choices.title = "Ten columns";
  return choices;
}

void BM_TradeAreaDataBySector(benchmark::State& state) {
  SectorMarket market;
  for (auto _ : state) {
    tavri::NullProgress quiet;
    RptTradeAreaDataSector(market.s, market.grids.spReport, market.window, market.s.selection.Count, quiet);
    benchmark::DoNotOptimize(market.grids.spReport.RowCount());
  }
  state.counters["rows"] = market.grids.spReport.RowCount();
}
BENCHMARK(BM_TradeAreaDataBySector)->Unit(benchmark::kMillisecond);

void BM_TradeAreaDataByCensusTract(benchmark::State& state) {
  SectorMarket market;
  for (auto _ : state) {
    tavri::NullProgress quiet;
    RptTrdAreaDataByCensusTract(market.s, market.grids.spReport, market.window, quiet);
    benchmark::DoNotOptimize(market.grids.spReport.RowCount());
  }
  state.counters["tracts"] = market.grids.spReport.RowCount() - 8;
}
BENCHMARK(BM_TradeAreaDataByCensusTract)->Unit(benchmark::kMillisecond);

void BM_UserDefinedSectorReport(benchmark::State& state) {
  SectorMarket market;
  const SecRptChoices choices = TenColumns(market.grids.spsector1);
  for (auto _ : state) {
    ReportContext ctx = market.Context();
    CreateSecRpt(ctx, SecRptMode::Sector, choices);
    benchmark::DoNotOptimize(market.grids.spReport.RowCount());
  }
  state.counters["rows"] = market.grids.spReport.RowCount();
}
BENCHMARK(BM_UserDefinedSectorReport)->Unit(benchmark::kMillisecond);

void BM_UserDefinedLifestyleReport(benchmark::State& state) {
  SectorMarket market;
  const SecRptChoices choices = TenColumns(market.grids.spsector1);
  for (auto _ : state) {
    ReportContext ctx = market.Context();
    CreateSecRpt(ctx, SecRptMode::Lifestyle, choices);
    benchmark::DoNotOptimize(market.grids.spReport.RowCount());
  }
  state.counters["rows"] = market.grids.spReport.RowCount();
}
BENCHMARK(BM_UserDefinedLifestyleReport)->Unit(benchmark::kMillisecond);

}  // namespace
