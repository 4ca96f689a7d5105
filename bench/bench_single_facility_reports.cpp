// The single-facility reports for one facility of a large generated market (1,000 facilities x
// 20,000 sectors), the market calculated once beforehand: each report writes its whole sheet.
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
#include "reports/single/market_share_volume.h"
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
  state.counters["bands"] = (sheet.RowCount() - 10) / 3.0;
}
BENCHMARK(BM_MarketSharesByDistance)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
