// The sector and trade-area reports on a generated latitude/longitude market of 1,000 facilities
// by 20,000 sectors with lifestyle scheme 1, one core, each through its menu command with the
// sheet written: Chain Mkt Shr By Sector with 50 chains (goal under 2 s) and Trade Area Data by
// Facility for "*" with a radius that takes about 500 sectors round the first facility (goal
// under 1 s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/notice.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/geometry.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "grids/main_grids.h"
#include "marketgen/market_extras.h"
#include "report_ports.h"
#include "marketgen/market_generator.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/sector/chain_share_by_sector.h"
#include "reports/sector/trade_area_by_facility.h"
#include "session/session.h"
#include "session/vocabulary.h"

namespace {

using namespace tavri;

// The market, calculated once, so that each command's preamble finds nothing stale.
struct Market {
  Session s;
  QuietReportUi ui;
  WorkerPool pool{1};
  MainGrids grids;
  NoReportWindow window;
  NoReportPrinter printer;

  Market() {
    GenerateMarket(MarketSpec{.seed = 40, .latLong = true, .facilities = 1000, .sectors = 20'000}, s);
    AddPullExtras(PullExtras{.lifestyleScheme1 = true}, s);
    s.run.Vocabulary = MakeVocabularyWords(1);
    CalcMarket(s.model, s.calc, s.run, ui, pool);
    CalcMktTotals(s.model, s.calc, s.run, ui);
  }
  ReportContext Context() { return ReportContext{s, ui, pool, grids, window, printer, {}, {}, {}, {}}; }
};

void BM_ChainShareBySector50Chains(benchmark::State& state) {
  Market market;
  Model& m = market.s.model;
  for (int f = 1; f <= m.Header.FacilityCount; ++f) {
    m.FacilityTexts[static_cast<size_t>(f)].Chain.set("Chain " + std::to_string(f % 50));
  }
  for (auto _ : state) {
    ReportContext ctx = market.Context();
    MnuRptChainMKtShrBySec(ctx);
    benchmark::DoNotOptimize(market.grids.spReport.ColCount());
  }
  state.counters["chains"] = (market.grids.spReport.ColCount() - 3) / 2;
}
BENCHMARK(BM_ChainShareBySector50Chains)->Unit(benchmark::kMillisecond);

void BM_TradeAreaDataByFacilityAll(benchmark::State& state) {
  Market market;
  const Model& m = market.s.model;
  // The radius that takes 500 sectors round the first facility.
  Notices notices;
  std::vector<double> d;
  for (size_t i = 1; i <= SectorsInUse(m); ++i)
    d.push_back(
        DistanceInUnits(m.Header, m.Facilities[1].X, m.Facilities[1].Y, m.Sectors[i].X, m.Sectors[i].Y, notices));
  std::nth_element(d.begin(), d.begin() + 500, d.end());
  const double radius = d[500];
  for (auto _ : state) {
    ReportContext ctx = market.Context();
    ctx.radiusRangeDialog = [&](bool) {
      RadiusRangeTexts texts{"*", std::to_string(radius), "", ""};
      ProduceRadiusRange(market.s, market.ui, texts, false);
      return texts;
    };
    MnuRptTradeAreaDataFacility(ctx, kTradeAreaAllSectors);
    benchmark::DoNotOptimize(market.grids.spReport.RowCount());
  }
  state.counters["radius"] = radius;
  state.counters["rows"] = market.grids.spReport.RowCount();
}
BENCHMARK(BM_TradeAreaDataByFacilityAll)->Unit(benchmark::kMillisecond);

}  // namespace
