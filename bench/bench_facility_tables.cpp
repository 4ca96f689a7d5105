// The facility tables on generated markets: Image Performance Alignment on 10,000 facilities,
// preamble and grid write-back included (goal under 200 ms), and the facility-by-sector share,
// sales and latitude/longitude distance tables of 1,000 facilities by 20,000 sectors (each under
// 5 s). bytes_per_cell is the growth of the resident set over a table's first fill per cell
// written, to set beside the Sheet benchmark's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/sheet.h"
#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "grids/facility_grid.h"
#include "grids/main_grids.h"
#include "marketgen/grid_market.h"
#include "report_ports.h"
#include "marketgen/market_generator.h"
#include "reports/fac_by_sec_tables.h"
#include "reports/image_performance.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "resident_bytes.h"
#include "session/session.h"
#include "session/vocabulary.h"

namespace {

using namespace tavri;

// Every facility and sector chosen, as "*" in both halves of the neighbourhood dialog.
void ChooseAll(Session& s) {
  const int16_t facilities = s.model.Header.FacilityCount, sectors = s.model.Header.SectorCount;
  for (int16_t k = 1; k <= facilities; ++k) s.selection.FacilityList[static_cast<size_t>(k)] = k;
  for (int16_t k = 1; k <= sectors; ++k) s.selection.SectorList[static_cast<size_t>(k)] = k;
  s.reports.NbhdFacilityCount = facilities;
  s.reports.NbhdSectorCount = sectors;
  s.reports.NbhdFacilityText = "*";
  s.reports.NbhdSectorText = "*";
}

void BM_ImagePerformanceAlignment(benchmark::State& state) {
  Session s;
  GenerateGridMarket(10'000, 20, s);
  for (size_t k = 1; k <= 5; ++k) s.model.Header.IpaWeights[k] = 20;
  s.model.Header.PriceWeight = 80;
  MainGrids grids;
  SetUpFacilitySheet(s, grids);
  LoadFacGrid(s, grids.spfacil1, "Reg");
  WorkerPool pool(3);
  QuietReportUi ui;
  CalcMarket(s.model, s.calc, s.run, ui, pool);
  NoReportWindow window;
  NoReportPrinter printer;
  for (auto _ : state) {
    ReportContext ctx{s, ui, pool, grids, window, printer, {}, {}};
    MnuRptImagePerform(ctx);
    benchmark::DoNotOptimize(grids.spReport.RowCount());
  }
  state.counters["rows"] = grids.spReport.RowCount();
}
BENCHMARK(BM_ImagePerformanceAlignment)->Unit(benchmark::kMillisecond);

std::unique_ptr<Session> SectorMarket(bool latLong) {
  auto s = std::make_unique<Session>();
  GenerateMarket(MarketSpec{.seed = 5, .latLong = latLong, .facilities = 1000, .sectors = 20'000}, *s);
  s->run.Vocabulary = MakeVocabularyWords(1);
  if (!latLong) {
    WorkerPool pool(3);
    NullProgress progress;
    CalcMarket(s->model, s->calc, s->run, progress, pool);
  }
  ChooseAll(*s);
  return s;
}

// One table a run, each into a fresh sheet; the clock stops while the sheet is dropped.
template <class Build>
void RunTable(benchmark::State& state, Session& s, Build build) {
  const double cells = static_cast<double>(s.reports.NbhdFacilityCount) * s.reports.NbhdSectorCount;
  double worstBytesPerCell = 0;
  for (auto _ : state) {
    {
      MainGrids grids;
      const long before = ResidentBytes();
      build(grids);
      benchmark::DoNotOptimize(grids.spReport.DisplayText(3, 7));
      worstBytesPerCell = std::max(worstBytesPerCell, static_cast<double>(ResidentBytes() - before) / cells);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cells));
  state.counters["bytes_per_cell"] = worstBytesPerCell;
}

void BM_FacilityShareBySector(benchmark::State& state) {
  auto s = SectorMarket(false);
  NoReportWindow window;
  QuietReportUi ui;
  RunTable(state, *s, [&](MainGrids& grids) { RptFacMSBySec(*s, grids.spReport, window, ui); });
}
BENCHMARK(BM_FacilityShareBySector)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FacilitySalesBySector(benchmark::State& state) {
  auto s = SectorMarket(false);
  NoReportWindow window;
  QuietReportUi ui;
  RunTable(state, *s, [&](MainGrids& grids) { RptFacSalesBySec(*s, grids.spReport, window, ui); });
}
BENCHMARK(BM_FacilitySalesBySector)->Unit(benchmark::kMillisecond)->Iterations(2);

// The share table's cells alone, 1,000 facility columns by 20,000 sector rows written in the
// tables' own order (16 facilities at a time, sector by sector) into a fresh sheet of the tables'
// shape: /0 each value column sized once first (SizeColumns, as the facility-by-sector tables
// do), /1 each column grown a cell per write.
void BM_FacilityTableFill(benchmark::State& state) {
  auto s = SectorMarket(false);
  const int F = s->reports.NbhdFacilityCount, S = s->reports.NbhdSectorCount;
  const int cols = 2 * (F + 1) + 1;
  const Matrix1<float>& share = s->calc.ShareMatrix;
  const bool sized = state.range(0) == 0;
  double worstBytesPerCell = 0;
  const double cells = static_cast<double>(F) * S;
  for (auto _ : state) {
    {
      const long before = ResidentBytes();
      Sheet sheet(cols, S + 9);
      for (int c = 3; c <= cols; c += 2) {
        sheet.SetFormat(Block::Cols(c, c), CellFormat::Number(2, false));
        if (sized) sheet.SizeColumns(c, c, S + 8);
      }
      constexpr int kBlock = 16;
      for (int k0 = 0; k0 < F; k0 += kBlock) {
        const int k1 = std::min(F, k0 + kBlock);
        for (int i = 0; i < S; ++i) {
          for (int k = k0; k < k1; ++k) {
            sheet.SetNumber(2 * k + 3, i + 7, share(static_cast<size_t>(k) + 1, static_cast<size_t>(i) + 1));
          }
        }
      }
      benchmark::DoNotOptimize(sheet.DisplayText(3, 7));
      worstBytesPerCell = std::max(worstBytesPerCell, static_cast<double>(ResidentBytes() - before) / cells);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cells));
  state.counters["bytes_per_cell"] = worstBytesPerCell;
}
BENCHMARK(BM_FacilityTableFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FacilityDistanceToSectorsLatLong(benchmark::State& state) {
  auto s = SectorMarket(true);
  NoReportWindow window;
  NoReportPrinter printer;
  QuietReportUi ui;
  WorkerPool pool(1);
  RunTable(state, *s, [&](MainGrids& grids) {
    ReportContext ctx{*s, ui, pool, grids, window, printer, {}, {}};
    ctx.chooseNeighborhood = [&] {
      ChooseAll(*s);
      return true;
    };
    RptFacDistToSec(ctx);
  });
}
BENCHMARK(BM_FacilityDistanceToSectorsLatLong)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
