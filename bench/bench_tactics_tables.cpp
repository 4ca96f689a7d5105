// The Tactics tables on the generated market of 1,000 facilities and 20,000 sectors, one core.
// Goals: T2 for every facility under 50 ms; T14 with one census tract per sector under 100 ms;
// T17 with 99 tactics under 300 ms; T16 with "*" under 50 ms; T24 under a ten-year pull-factor
// strategy under 100 ms; T10 with "*" under that strategy under 1 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "base/records.h"
#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "counting_sink.h"
#include "marketgen/market_generator.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "writer/tactics/tactics_chain_tables.h"
#include "writer/tactics/tactics_growth_tables.h"
#include "writer/tactics/tactics_market_tables.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace {

using namespace tavri;

// Times single Tactics tables by calling their functions directly, without rows or an editor grid.
// All benchmarks share one Bench, whose constructor prepares the selection, census tracts and
// forecast strategy, then runs CalcMarket followed by CalcMktTotals. Each benchmark hands Write a
// callable; Write sets up the sink, text and WriterRun around it and returns the bytes counted.
// The dialogs return nothing and message boxes answer OK, so no table waits for input.
class QuietUi : public Ui {
 public:
  Answer MsgBox(const std::string&, MsgStyle, const std::string&) override { return Answer::OK; }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&,
                                      tavri::InputPlacement) override {
    return std::nullopt;
  }
  std::optional<std::string> FileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> FolderDialog(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<PrintChoice> PrinterDialog(const PrintDialogRequest&) override { return std::nullopt; }
};

// A calculated Tactics market at its market date, every facility in the SelectionList ("*"), one
// census tract per sector, and a ten-year strategy by pull (Calc Meth 3).
struct Bench {
  Bench() {
    GenerateMarket(MarketSpec{.seed = 11, .facilities = 1000, .sectors = 20'000, .chains = 40}, s);
    s.run.Vocabulary = MakeVocabularyWords(1);
    s.sys.SysHeader.VocabularySet = 1;
    s.sys.SysSettings.LowDraw = 75;
    s.run.ModelKind = "Tactics";
    s.run.MarketDate = {3, 2009};
    // Sector i gets tract i / 100, from 0.01 for sector 1 to 200.00 for sector 20,000. No two
    // sectors share a value, which gives T14 as many tracts as there can be for this market.
    for (int i = 1; i <= s.model.Header.SectorCount; ++i)
      s.model.Sectors[static_cast<size_t>(i)].CensusTract = static_cast<float>(i) / 100.0f;
    // The list counts from 1 like the facilities, so entry f holds facility f and slot 0 stays
    // unused. Count below has to match the entries filled here.
    for (int f = 1; f <= s.model.Header.FacilityCount; ++f)
      s.selection.FacilityList[static_cast<size_t>(f)] = static_cast<int16_t>(f);
    s.selection.Count = s.model.Header.FacilityCount;
    ForecastStrategy& fc = s.model.Forecasts[1];
    fc.Name.set("Ten years");
    fc.Years = 10;
    fc.CalcMethod = 3;
    // The average factor carries half the growth of the end factor: year 1 has 1.01 and 1.02, year
    // 10 has 1.10 and 1.20.
    for (size_t y = 1; y <= 10; ++y) {
      fc.AvgFactors[y] = 1.0f + 0.01f * static_cast<float>(y);
      fc.EndFactors[y] = 1.0f + 0.02f * static_cast<float>(y);
    }
    s.model.ForecastCount = 1;
    NullProgress progress;
    // The totals on the next line work from the results this leaves in s.calc, so the order
    // matters.
    CalcMarket(s.model, s.calc, s.run, progress, pool);
    CalcMktTotals(s.model, s.calc, s.run, progress);
  }
  // The first open facility.
  int Open() const {
    // When every facility is closed the result falls back to 1, so callers can index the
    // facilities without a check.
    for (int f = 1; f <= s.model.Header.FacilityCount; ++f)
      if (!s.model.ClosedFlag[static_cast<size_t>(f)]) return f;
    return 1;
  }
  // Accepts whatever can be called with a WriterRun&, so a benchmark can capture its own
  // arguments. The sink starts empty on each call, which makes the result the size of one table
  // and not a running sum.
  template <typename Table>
  size_t Write(Table table) {
    CountingSink sink;
    ReportText out(sink);
    WriterRun run{s, ui, pool, out};
    table(run);
    return sink.bytes;
  }

  Session s;
  QuietUi ui;
  // One worker serves both the setup calculation and the tables, in keeping with the single-core
  // goals.
  WorkerPool pool{1};
};

Bench& Market() {
  // Built on the first call, which each benchmark makes before its loop, so the setup is never
  // timed.
  static std::unique_ptr<Bench> b = std::make_unique<Bench>();
  return *b;
}

void BM_TableT2AllFacilities(benchmark::State& state) {
  Bench& b = Market();
  for (auto _ : state) benchmark::DoNotOptimize(b.Write([](WriterRun& run) { ReptT2(run, 'Y'); }));
}
BENCHMARK(BM_TableT2AllFacilities)->Unit(benchmark::kMillisecond);

void BM_TableT14TractPerSector(benchmark::State& state) {
  Bench& b = Market();
  // Looked up ahead of the loop to keep the search out of the timing.
  const int f = b.Open();
  for (auto _ : state) benchmark::DoNotOptimize(b.Write([f](WriterRun& run) { ReptT14(run, f); }));
}
BENCHMARK(BM_TableT14TractPerSector)->Unit(benchmark::kMillisecond);

void BM_TableT17NinetyNineTactics(benchmark::State& state) {
  Bench& b = Market();
  const int f = b.Open();
  const FacilityRec& r = b.s.model.Facilities[static_cast<size_t>(f)];
  // Holds the facility and the number of tactics, then the fields of each tactic. The 99 here, the
  // loop bound and the argument to ReptT17 belong together and have to change together.
  std::string request = "T17 " + std::to_string(r.MapKey / 100) + ",99,";
  // Tactic 1 adds "1050,61,81,20,1,," and tactic 10 adds "1500,70,90,20,2,{Tactic 10},". Only
  // every tenth tactic has a name; the others leave that field empty, so each tactic still takes
  // six fields.
  for (int t = 1; t <= 99; ++t) {
    request += std::to_string(1000 + 50 * t) + "," + std::to_string(60 + t % 30) + "," + std::to_string(80 + t) +
               ",20," + std::to_string(t % 4) + (t % 10 == 0 ? ",{Tactic " + std::to_string(t) + "}," : ",,");
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.Write([&](WriterRun& run) { ReptT17(run, request, f, 99, 'Y'); }));
  }
}
BENCHMARK(BM_TableT17NinetyNineTactics)->Unit(benchmark::kMillisecond);

void BM_TableT16AllChains(benchmark::State& state) {
  Bench& b = Market();
  for (auto _ : state) benchmark::DoNotOptimize(b.Write([](WriterRun& run) { ReptT16(run, 10, {}); }));
}
BENCHMARK(BM_TableT16AllChains)->Unit(benchmark::kMillisecond);

void BM_TableT24TenYearsByPull(benchmark::State& state) {
  Bench& b = Market();
  const int f = b.Open();
  for (auto _ : state) benchmark::DoNotOptimize(b.Write([f](WriterRun& run) { ReptT24(run, f, 1); }));
}
BENCHMARK(BM_TableT24TenYearsByPull)->Unit(benchmark::kMillisecond);

void BM_TableT10AllFacilitiesByPull(benchmark::State& state) {
  Bench& b = Market();
  // No facility is passed in: the table depends on the selection filled in the constructor, so
  // changing that list changes what is timed.
  for (auto _ : state) benchmark::DoNotOptimize(b.Write([](WriterRun& run) { ReptT10(run, 1); }));
}
BENCHMARK(BM_TableT10AllFacilitiesByPull)->Unit(benchmark::kMillisecond);

}  // namespace
