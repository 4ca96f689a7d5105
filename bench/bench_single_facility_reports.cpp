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
#include "reports/single/growth_pattern.h"
#include "reports/single/market_share_volume.h"
#include "reports/single/quarters.h"
#include "session/session.h"

namespace {

constexpr int kFacilities = 1000;
constexpr int kSectors = 20000;
constexpr int kFacility = 7;

class NullReportWindow : public tavri::ReportWindow {
 public:
  void ShowTab(int tab) override { tab_ = tab; }
  int ShownTab() const override { return tab_; }
  void SetReDoVisible(bool) override {}

 private:
  int tab_ = 0;
};

std::unique_ptr<tavri::Session> CalculatedMarket() {
  auto s = std::make_unique<tavri::Session>();
  tavri::GenerateMarket(tavri::MarketSpec{.seed = 5, .facilities = kFacilities, .sectors = kSectors}, *s);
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
    tavri::RptMSVolDist(*s, sheet, window, kFacility);
    benchmark::DoNotOptimize(sheet.RowCount());
  }
}
BENCHMARK(BM_MarketShareVolumeDistance)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MarketSharesByDistance(benchmark::State& state) {
  auto s = CalculatedMarket();
  float farthest = 0;
  for (size_t j = 1; j <= kSectors; ++j) farthest = std::max(farthest, s->calc.DistanceMatrix(kFacility, j));
  const float interval = farthest * s->model.Header.MapScale / 999.5f;  // 1,000 bands
  tavri::Sheet sheet;
  NullReportWindow window;
  for (auto _ : state) {
    tavri::RptMktShrByDist(*s, sheet, window, kFacility, interval);
    benchmark::DoNotOptimize(sheet.RowCount());
  }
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
  tavri::ForecastStrategy& f = s->model.Forecasts[1];
  f.Years = 10;
  f.CalcMethod = 3;
  for (size_t k = 1; k <= 4; ++k) f.QuarterFactors[k] = 0.9f + 0.05f * static_cast<float>(k);
  for (size_t k = 1; k <= 10; ++k) {
    f.AvgFactors[k] = 1.0f + 0.03f * static_cast<float>(k);
    f.EndFactors[k] = 1.0f + 0.05f * static_cast<float>(k);
  }
  s->model.ForecastCount = 1;
  return s;
}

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

}  // namespace
