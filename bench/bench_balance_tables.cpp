// The Balance-only report writer tables on the generated 1,000 facilities x 20,000 sectors
// (latitude/longitude), one core: the store profile with a radius of 2 (21 million distances; goal
// under 2 s), trade-area data with one census tract per sector (goal under 100 ms), and market
// share by distance, the correlation report over a 500-row survey, sector parameters of every
// sector and the two marketplace profiles (goal under 200 ms each).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "base/file_helpers.h"
#include "base/records.h"
#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "counting_sink.h"
#include "marketgen/market_generator.h"
#include "model/designations.h"
#include "report_ports.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "writer/tables/balance_tables.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace {

using namespace tavri;

std::unique_ptr<Session> MakeMarket() {
  auto s = std::make_unique<Session>();
  GenerateMarket(MarketSpec{.seed = 7, .latLong = true, .facilities = 1000, .sectors = 20'000, .chains = 40}, *s);
  Model& m = s->model;
  s->run.Vocabulary = MakeVocabularyWords(1);
  InitMonthNames(s->run.MonthNames);
  s->sys.SysHeader.VocabularySet = 1;
  for (size_t i = 1; i <= 20'000; ++i) {
    m.Sectors[i].CensusTract = static_cast<float>(i);
    m.SectorDemos[i].CensusPop = m.Sectors[i].BasePop;
    m.SectorDemos[i].HouseholdSize = 250;
    m.SectorDemos[i].MedianIncome = 40000;
  }
  // A survey of facility 1 with 500 rows, every 40th sector.
  m.Header.MaxSurveys = m.Header.SurveyCount = 1;
  m.Surveys.resize(2);
  SurveyRec& survey = m.Surveys[1];
  survey.FacilityKey = m.Facilities[1].MapKey;
  survey.RowCount = kMaxSurveyRows;
  for (size_t j = 1; j <= 500; ++j) {
    survey.Rows[j] = SurveyRow{m.Sectors[j * 40].MapKey, static_cast<float>(j % 17 + 1), 20};
  }
  m.Facilities[1].ImageRank = 1;  // the ranks are kept, so every pass prints the same profile
  WorkerPool pool(3);
  NullProgress progress;
  CalcMarket(m, s->calc, s->run, progress, pool);
  QuietReportUi ui;
  RunMktTotals(*s, ui);
  s->selection.DesignationText = "*";
  if (ParseSecGrp(*s, ui, 0)) std::abort();  // "*" always parses
  return s;
}

Session& Market() {
  static std::unique_ptr<Session> s = MakeMarket();
  return *s;
}

template <class Table>
void RunTable(benchmark::State& state, Table table) {
  Session& s = Market();
  QuietReportUi ui;
  WorkerPool pool(1);
  size_t bytes = 0;
  for (auto _ : state) {
    CountingSink sink;
    ReportText out(sink);
    WriterRun run{s, ui, pool, out};
    table(run);
    bytes = sink.bytes;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_StoreProfileRadius2(benchmark::State& state) {
  RunTable(state, [](WriterRun& run) { ReptB20(run, 2); });
}
BENCHMARK(BM_StoreProfileRadius2)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_TractTable(benchmark::State& state) {
  RunTable(state, [](WriterRun& run) { ReptB10(run); });
}
BENCHMARK(BM_TractTable)->Unit(benchmark::kMillisecond);

void BM_ShareByDistance(benchmark::State& state) {
  RunTable(state, [](WriterRun& run) { ReptB7(run, 1); });
}
BENCHMARK(BM_ShareByDistance)->Unit(benchmark::kMillisecond);

void BM_Correlation(benchmark::State& state) {
  RunTable(state, [](WriterRun& run) {
    run.s.selection.FacilityList[1] = 1;
    run.s.selection.Count = 1;
    ReptB8(run);
  });
}
BENCHMARK(BM_Correlation)->Unit(benchmark::kMillisecond);

void BM_SectorParameters(benchmark::State& state) {
  RunTable(state, [](WriterRun& run) {
    run.s.selection.DesignationText = "*";
    (void)ParseSecGrp(run.s, run.ui, 0);
    ReptB16(run);
  });
}
BENCHMARK(BM_SectorParameters)->Unit(benchmark::kMillisecond);

void BM_ProfileStores(benchmark::State& state) {
  RunTable(state, [](WriterRun& run) { ReptB11(run); });
}
BENCHMARK(BM_ProfileStores)->Unit(benchmark::kMillisecond);

void BM_ProfileChains(benchmark::State& state) {
  RunTable(state, [](WriterRun& run) { ReptB13(run); });
}
BENCHMARK(BM_ProfileChains)->Unit(benchmark::kMillisecond);

}  // namespace
