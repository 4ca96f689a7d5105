// The customer-survey reports on a generated market of 1,000 facilities x 20,000 sectors under
// scheme 1 with 1,000 surveys of 500 rows, one per facility: the correlation report for "*"
// (goal under 2 s), its sorted mode with each survey by lifestyle appended (under 3 s), the
// survey report by lifestyle for "*" (under 2 s), and the demographics by lifestyle over 32,767
// sectors (under 100 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "base/sheet.h"
#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "grids/main_grids.h"
#include "marketgen/market_extras.h"
#include "marketgen/market_generator.h"
#include "report_ports.h"
#include "reports/lifestyle/ls_demographics.h"
#include "reports/lifestyle/survey_reports.h"
#include "reports/single/correlation_report.h"
#include "session/session.h"

namespace {

using namespace tavri;

std::unique_ptr<Session> SurveyMarket(int facilities, int sectors, int surveys) {
  auto s = std::make_unique<Session>();
  GenerateMarket(MarketSpec{.seed = 9, .facilities = facilities, .sectors = sectors, .surveys = surveys}, *s);
  PullExtras extras;
  extras.lifestyleScheme1 = true;
  AddPullExtras(extras, *s);
  WorkerPool pool(3);
  NullProgress progress;
  CalcMarket(s->model, s->calc, s->run, progress, pool);
  return s;
}

// The tables of every facility's first survey as the command writes them, the sorted mode
// sorting each table and appending its survey by lifestyle.
void RunCorrelation(benchmark::State& state, bool sorted) {
  auto s = SurveyMarket(1000, 20'000, 1000);
  NoReportWindow window;
  QuietReportUi ui;
  for (auto _ : state) {
    {
      MainGrids grids;
      Sheet& sheet = grids.spReport;
      const SectorKeyIndex index(s->model);
      int64_t estimate = 0;
      for (int v = 1; v <= s->model.Header.SurveyCount; ++v) {
        const SurveyRec& rec = s->model.Surveys[static_cast<size_t>(v)];
        estimate += SurveyRowsInUse(rec) + 12 + (sorted ? SurveyByLSRowsAtMost(*s, rec) : 0);
      }
      StackedRows rows(sheet, estimate);
      int R = 0;
      for (int f = 1; f <= s->model.Header.FacilityCount; ++f) {
        const int survey = FirstSurveyOf(*s, s->model.Facilities[static_cast<size_t>(f)].MapKey);
        if (survey == 0) continue;
        const int start = R;
        RptCorrelation(*s, sheet, rows, window, ui, index, f, survey, R);
        if (!sorted) continue;
        if (R - 5 >= start + 8) sheet.SortRows(start + 8, R - 5, SortKey{9, true});
        RptSurveyByLS(*s, sheet, rows, ui, index, f, survey, R);
      }
      benchmark::DoNotOptimize(sheet.RowCount());
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

void BM_CorrelationAll(benchmark::State& state) { RunCorrelation(state, false); }
BENCHMARK(BM_CorrelationAll)->Unit(benchmark::kMillisecond)->Iterations(2);
void BM_CorrelationSortedWithLS3(benchmark::State& state) { RunCorrelation(state, true); }
BENCHMARK(BM_CorrelationSortedWithLS3)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SurveyByLifestyleAll(benchmark::State& state) {
  auto s = SurveyMarket(1000, 20'000, 1000);
  QuietReportUi ui;
  for (auto _ : state) {
    {
      MainGrids grids;
      const SectorKeyIndex index(s->model);
      int64_t estimate = 0;
      for (int v = 1; v <= s->model.Header.SurveyCount; ++v) {
        estimate += SurveyByLSRowsAtMost(*s, s->model.Surveys[static_cast<size_t>(v)]);
      }
      StackedRows rows(grids.spReport, estimate);
      int R = 0;
      for (int v = 1; v <= s->model.Header.SurveyCount; ++v) {
        const int32_t key = s->model.Surveys[static_cast<size_t>(v)].FacilityKey;
        RptSurveyByLS(*s, grids.spReport, rows, ui, index, key / 100, v, R);
      }
      benchmark::DoNotOptimize(grids.spReport.RowCount());
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SurveyByLifestyleAll)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DemographicsByLifestyle(benchmark::State& state) {
  auto s = std::make_unique<Session>();
  GenerateMarket(MarketSpec{.seed = 9, .facilities = 10, .sectors = 32'767}, *s);
  PullExtras extras;
  extras.lifestyleScheme1 = true;
  AddPullExtras(extras, *s);
  MainGrids grids;
  for (auto _ : state) {
    tavri::NullProgress quiet;
    WriteLifestyleDemo(*s, grids.spReport, quiet);
    benchmark::DoNotOptimize(grids.spReport.RowCount());
  }
}
BENCHMARK(BM_DemographicsByLifestyle)->Unit(benchmark::kMillisecond);

}  // namespace
