// The single-facility reports for one facility of a large generated market (1,000 facilities x
// 20,000 sectors), the market calculated once beforehand: each report writes its whole sheet; the
// forecast reports project ten years.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "base/sheet.h"
#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "marketgen/market_generator.h"
#include "reports/report_sheet.h"
#include "reports/single/market_share_by_distance.h"
#include "reports/single/census_tract_reports.h"
#include "reports/single/distance_to_competitors.h"
#include "reports/single/growth_pattern.h"
#include "reports/single/market_share_volume.h"
#include "reports/single/quarters.h"
#include "reports/single/store_volume_by_sector.h"
#include "reports/single/what_if_report.h"
#include "session/session.h"

namespace {

// Times each report builder on one facility against a market made and calculated before the
// measuring loop starts. CalculatedMarket is the root of the set-up: ForecastMarket adds a
// ten-year strategy to its session, and BarrierMarket asks it for a latitude/longitude market
// instead. The two templates, RunForecast and RunTractReport, hold the loop for builders that
// share a signature. In every benchmark the sheet and window are made once and reused, so passes
// after the first write over a sheet that is already filled.
constexpr int kFacilities = 1000;
constexpr int kSectors = 20000;
constexpr int kFacility = 7;

// Remembers the tab last shown, so a report that calls ShowTab and then reads ShownTab gets a
// consistent answer without a real window.
class NullReportWindow : public tavri::ReportWindow {
 public:
  void ShowTab(int tab) override { tab_ = tab; }
  int ShownTab() const override { return tab_; }
  void SetReDoVisible(bool) override {}

 private:
  int tab_ = 0;
};

// A spec passed in needs more than six facilities, because kFacility is indexed below, and
// kSectors sectors, because callers loop to that constant and not to the model's own count.
std::unique_ptr<tavri::Session> CalculatedMarket(const tavri::MarketSpec& spec = tavri::MarketSpec{
                                                     .seed = 5, .facilities = kFacilities, .sectors = kSectors}) {
  auto s = std::make_unique<tavri::Session>();
  tavri::GenerateMarket(spec, *s);
  // Opened before CalcMarket, so the calculation and the reports see the same state for the
  // measured facility.
  s->model.ClosedFlag[kFacility] = false;
  s->calc.CurPopCalculated = true;
  tavri::WorkerPool pool(0);
  tavri::NullProgress progress;
  tavri::CalcMarket(s->model, s->calc, s->run, progress, pool);
  return s;
}

void BM_MarketShareVolumeDistance(benchmark::State& state) {
  auto s = CalculatedMarket();
  s->sys.SysSettings.MarketShareCutoff = 0;  // every sector listed
  tavri::Sheet sheet;
  NullReportWindow window;
  for (auto _ : state) {
    tavri::NullProgress quiet;
    tavri::RptMSVolDist(*s, sheet, window, kFacility, quiet);
    benchmark::DoNotOptimize(sheet.RowCount());
  }
}
// UseRealTime goes by wall-clock time; CPU time of the calling thread would miss work done on
// other threads.
BENCHMARK(BM_MarketShareVolumeDistance)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MarketSharesByDistance(benchmark::State& state) {
  auto s = CalculatedMarket();
  float farthest = 0;
  for (size_t j = 1; j <= kSectors; ++j) farthest = std::max(farthest, s->calc.DistanceMatrix(kFacility, j));
  // The farthest sector lands 999.5 intervals out, in the middle of the 1,000th band, so float
  // rounding can't push it into another one. With a scaled distance of 1,999 the interval is 2,
  // and 1,999 / 2 = 999.5.
  const float interval = farthest * s->model.Header.MapScale / 999.5f;  // 1,000 bands
  tavri::Sheet sheet;
  NullReportWindow window;
  for (auto _ : state) {
    tavri::NullProgress quiet;
    tavri::RptMktShrByDist(*s, sheet, window, kFacility, interval, quiet);
    benchmark::DoNotOptimize(sheet.RowCount());
  }
  // Worked out after the loop, so it adds nothing to the measured time; it must use the same
  // facility and interval as the report to describe its bands.
  state.counters["bands"] = tavri::BandSectors(*s, kFacility, interval)->count;
}
BENCHMARK(BM_MarketSharesByDistance)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ten years by the projection method: every figure projects populations and PCE and re-shares
// the facility's pull over every sector.
std::unique_ptr<tavri::Session> ForecastMarket() {
  auto s = CalculatedMarket();
  s->run.ModelKind = "Tactics";
  s->run.MarketDate = {6, 2009};
  s->model.Header.MonthsToMarket = 24;
  s->model.Header.InflationPct = 2.5f;
  // Slot 1 is the strategy number that RunForecast hands to each builder, and ForecastCount below
  // must cover it.
  tavri::ForecastStrategy& f = s->model.Forecasts[1];
  f.Years = 10;
  f.CalcMethod = 3;
  // Quarter factors run 0.95, 1.00, 1.05, 1.10, so no two quarters share a figure.
  for (size_t k = 1; k <= 4; ++k) f.QuarterFactors[k] = 0.9f + 0.05f * static_cast<float>(k);
  // The bound has to follow f.Years: one average and one end factor per year, rising to 1.30 and
  // 1.50 in year ten.
  for (size_t k = 1; k <= 10; ++k) {
    f.AvgFactors[k] = 1.0f + 0.03f * static_cast<float>(k);
    f.EndFactors[k] = 1.0f + 0.05f * static_cast<float>(k);
  }
  s->model.ForecastCount = 1;
  return s;
}

// Builder is deduced from the function passed in, which must take session, sheet, window, facility
// and strategy number and return Notices.
template <typename Builder>
void RunForecast(benchmark::State& state, Builder build) {
  auto s = ForecastMarket();
  tavri::Sheet sheet;
  NullReportWindow window;
  for (auto _ : state) {
    tavri::Notices notices = build(*s, sheet, window, kFacility, 1);
    benchmark::DoNotOptimize(notices.size());
  }
}

void BM_GrowthPattern(benchmark::State& state) { RunForecast(state, tavri::RptGrowthPattern); }
BENCHMARK(BM_GrowthPattern)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_GrowthTotalSales(benchmark::State& state) { RunForecast(state, tavri::RptGrowthTotalSales); }
BENCHMARK(BM_GrowthTotalSales)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_Quarters(benchmark::State& state) { RunForecast(state, tavri::RptQuarters); }
BENCHMARK(BM_Quarters)->Unit(benchmark::kMillisecond)->UseRealTime();

// The tract, sector and what-if reports: latitude/longitude with 50 barriers, so every route goes
// round them.
std::unique_ptr<tavri::Session> BarrierMarket() {
  return CalculatedMarket(
      tavri::MarketSpec{.seed = 9, .latLong = true, .facilities = kFacilities, .sectors = kSectors, .barriers = 50});
}

// Tract numbers: range(0) tracts, or one per sector when 0.
void SetTracts(tavri::Session& s, int tracts) {
  for (size_t j = 1; j <= kSectors; ++j) {
    // 7919 shares no factor with 2,000, so any 2,000 sectors in a row get 2,000 different tracts,
    // and each tract ends up with ten scattered sectors. Sector 1 gives k = 1919 and tract 579.75;
    // sector 2001 gives the same.
    const int k = tracts > 0 ? static_cast<int>((j * 7919) % static_cast<size_t>(tracts)) : static_cast<int>(j);
    // Quarter steps are exact in a float at this size (the highest is 100 + 20,000 / 4 = 5,100),
    // so different k never round to the same tract.
    s.model.Sectors[j].CensusTract = 100.0f + static_cast<float>(k) / 4;
  }
}

template <typename Builder>
void RunTractReport(benchmark::State& state, Builder build) {
  auto s = BarrierMarket();
  SetTracts(*s, static_cast<int>(state.range(0)));
  tavri::Sheet sheet;
  NullReportWindow window;
  for (auto _ : state) {
    tavri::NullProgress quiet;
    tavri::Notices notices = build(*s, sheet, window, kFacility, quiet);
    benchmark::DoNotOptimize(notices.size());
  }
  // Rows left by the last pass, which shows how much larger the sheet gets between the two tract
  // arguments.
  state.counters["rows"] = sheet.RowCount();
}

void BM_SalesByCensusTract(benchmark::State& state) { RunTractReport(state, tavri::RptSalesByCensusTract); }
// 2000 puts ten sectors in a tract; 0 gives 20,000 tracts of one sector, the most groups this
// market can have.
BENCHMARK(BM_SalesByCensusTract)->Arg(2000)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_StoreVolByCensusTract(benchmark::State& state) { RunTractReport(state, tavri::RptStoreVolByCensusTract); }
BENCHMARK(BM_StoreVolByCensusTract)->Arg(2000)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every sector ("*") with household size and income columns.
void BM_StoreVolBySector(benchmark::State& state) {
  auto s = BarrierMarket();
  s->sys.SysSettings.MarketShareCutoff = 0;
  // The list holds 16-bit numbers, so kSectors can't go above 32,767 without wrapping here.
  for (size_t j = 1; j <= kSectors; ++j) s->selection.SectorList[j] = static_cast<int16_t>(j);
  s->selection.Count = kSectors;
  tavri::Sheet sheet;
  NullReportWindow window;
  for (auto _ : state) {
    tavri::NullProgress quiet;
    tavri::Notices notices = tavri::RptStoreVolBySec(*s, sheet, window, kFacility, tavri::ExtraCols{1, 2}, quiet);
    benchmark::DoNotOptimize(notices.size());
  }
}
BENCHMARK(BM_StoreVolBySector)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest model: 32,767 facilities, every other one listed with two rows and its rules.
void BM_DistanceToCompetitors(benchmark::State& state) {
  auto s = std::make_unique<tavri::Session>();
  // 32,767 is the highest 16-bit signed number. Ten sectors keep the set-up small, and the market
  // is not calculated before the report runs.
  tavri::GenerateMarket(tavri::MarketSpec{.seed = 4, .facilities = 32767, .sectors = 10}, *s);
  // Gives each facility its own non-zero volume, 1,001 up to 33,767.
  for (size_t f = 1; f <= 32767; ++f) s->model.Facilities[f].ObservedVolume = 1000.0f + static_cast<float>(f);
  tavri::Sheet sheet;
  NullReportWindow window;
  for (auto _ : state) {
    tavri::NullProgress quiet;
    tavri::Notices notices = tavri::RptDistComp(*s, sheet, window, 1, true, false, quiet);
    benchmark::DoNotOptimize(notices.size());
  }
  state.counters["rows"] = sheet.RowCount();
}
BENCHMARK(BM_DistanceToCompetitors)->Unit(benchmark::kMillisecond)->UseRealTime();

// 99 tactics of other sizes, draws, images, curves and radii.
void BM_WhatIf(benchmark::State& state) {
  auto s = BarrierMarket();
  std::vector<tavri::Tactic> tactics;
  for (int t = 0; t < 99; ++t) {
    const float k = static_cast<float>(t);
    // k is a float, so the divisions keep their fractions. From t = 0 to 98 the size goes from 800
    // to 2,760, the draw from 60 to 79.6, the image from 80 to 178, the curve from 5 to 14.8 and
    // the radius from 0 to 4.9.
    tactics.push_back({800 + 20 * k, 60 + k / 5, 80 + k, 5 + k / 10, k / 20, ""});
  }
  tavri::Sheet sheet;
  NullReportWindow window;
  for (auto _ : state) {
    tavri::RptWhatIf(*s, sheet, window, kFacility, tactics);
    benchmark::DoNotOptimize(sheet.RowCount());
  }
}
BENCHMARK(BM_WhatIf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
