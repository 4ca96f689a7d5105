// The Tactics run on the generated market of 1,000 facilities and 20,000 sectors, one core.
// Goals: a C or O row (one re-share, no pull recomputed) under 20 ms; 50 C rows and 50 O rows,
// each followed by T5, under 3 s; T1 and T7 under 20 ms; T8 under a ten-year pull-factor strategy
// under 100 ms; the facility grid's refresh after a run on 32,767 facilities under 100 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/records.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "counting_sink.h"
#include "grids/fac_calc_cols.h"
#include "marketgen/market_generator.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"
#include "writer/tactics/tactics_run.h"
#include "writer/tactics/tactics_tables.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace {

using namespace tavri;

// Times Tactics command rows and one grid refresh on generated markets. The row benchmarks share a
// single Bench, built on first use, so generating and calculating the market stay outside their
// timed loops, and what a run changes in the session carries over to the next run. Run puts the
// rows into the editor's grid and lets RunTacFIRows work through it, with the text going to a
// counting sink. The benchmarks that close facilities therefore reopen the same ones within the
// iteration. The grid refresh builds its own Bench and fills in the volumes by hand.
class QuietUi : public Ui {
 public:
  // Answers at once so that no box can stall a run, and counts it, so that rows which raise boxes
  // show up in the messages counter.
  Answer MsgBox(const std::string&, MsgStyle, const std::string&) override {
    ++boxes;
    return Answer::OK;
  }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&,
                                      tavri::InputPlacement) override {
    return std::nullopt;
  }
  std::optional<std::string> FileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> FolderDialog(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<PrintChoice> PrinterDialog(const PrintDialogRequest&) override { return std::nullopt; }
  // Nothing resets this, so on the shared Bench it adds up over iterations and over the benchmarks
  // run earlier.
  int boxes = 0;
};

// A calculated Tactics market at its market date; facility keys are their numbers.
struct Bench {
  explicit Bench(int facilities, int sectors, bool calculate) {
    GenerateMarket(MarketSpec{.seed = 11, .facilities = facilities, .sectors = sectors, .chains = 40}, s);
    s.run.Vocabulary = MakeVocabularyWords(1);
    s.sys.SysHeader.VocabularySet = 1;
    s.run.ModelKind = "Tactics";
    s.run.MarketDate = {3, 2009};
    ForecastStrategy& f = s.model.Forecasts[1];
    f.Name.set("Ten years");
    f.Years = 10;
    f.CalcMethod = 3;
    // The end factors rise by 0.02 a year: 1.02 in year 1, 1.10 in year 5, 1.20 in year 10.
    for (size_t y = 1; y <= 10; ++y) f.EndFactors[y] = 1.0f + 0.02f * static_cast<float>(y);
    s.model.ForecastCount = 1;
    if (calculate) {
      NullProgress progress;
      CalcMarket(s.model, s.calc, s.run, progress, pool);
      // Follows CalcMarket because the totals are built from the results that call leaves in
      // s.calc.
      CalcMktTotals(s.model, s.calc, s.run, progress);
    }
    SetUpFIGrid(ed);
  }
  // The first `count` open facilities.
  std::vector<int> Open(size_t count) const {
    std::vector<int> out;
    // The list is shorter than count when too few facilities are open; callers that take front()
    // rely on at least one.
    for (int f = 1; f <= s.model.Header.FacilityCount && out.size() < count; ++f) {
      if (!s.model.ClosedFlag[static_cast<size_t>(f)]) out.push_back(f);
    }
    return out;
  }
  // Integer division drops the last two digits, so a MapKey of 1200 is written in a row as 12.
  std::string Key(int f) const { return std::to_string(s.model.Facilities[static_cast<size_t>(f)].MapKey / 100); }

  TacRunEnd Run(const std::vector<std::string>& rows) {
    SetFIRows(ed.spFI, rows);
    // Sink and text last for one run, so no output piles up between iterations.
    CountingSink sink;
    ReportText out(sink);
    WriterRun run{s, ui, pool, out};
    TacticsRun t{run, nullptr, tables};
    return RunTacFIRows(t, ed.spFI);
  }

  Session s;
  QuietUi ui;
  WorkerPool pool{0};
  ReportWriterState writer;
  // Built from writer, and members are constructed in the order declared, so writer has to stand
  // above it.
  FIEditor ed{FIKind::Tactics, writer};
  TacticsTables tables;
};

Bench& Engine() {
  // The library may call a benchmark function several times to settle its iteration count; the
  // static keeps the market from being rebuilt each time.
  static std::unique_ptr<Bench> b = std::make_unique<Bench>(1000, 20'000, true);
  return *b;
}

// One iteration: a C row, then an O row of the same facility (two re-shares).
void BM_CloseThenOpenRow(benchmark::State& state) {
  Bench& b = Engine();
  // Picked before the loop, because Open passes over facilities flagged closed and could return
  // another one after the C row.
  const std::string key = b.Key(b.Open(1).front());
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.Run({"C " + key}));
    benchmark::DoNotOptimize(b.Run({"O " + key}));
  }
  // An inverted rate over two rows per iteration gives the time per row: an iteration of 30 ms
  // reads as 15 ms.
  state.counters["rows"] =
      benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["messages"] = b.ui.boxes;
}
BENCHMARK(BM_CloseThenOpenRow)->Unit(benchmark::kMillisecond);

void BM_FiftyClosedFiftyOpenedWithT5(benchmark::State& state) {
  Bench& b = Engine();
  std::vector<std::string> rows;
  // Both halves use this one list, so each facility closed is also reopened; 50 facilities make
  // 200 rows.
  const std::vector<int> open = b.Open(50);
  for (int f : open) {
    rows.push_back("C " + b.Key(f));
    rows.push_back("T5");
  }
  for (int f : open) {
    rows.push_back("O " + b.Key(f));
    rows.push_back("T5");
  }
  for (auto _ : state) benchmark::DoNotOptimize(b.Run(rows));
  state.counters["messages"] = b.ui.boxes;
}
BENCHMARK(BM_FiftyClosedFiftyOpenedWithT5)->Unit(benchmark::kMillisecond);

void BM_TableT1(benchmark::State& state) {
  Bench& b = Engine();
  for (auto _ : state) benchmark::DoNotOptimize(b.Run({"T1"}));
}
BENCHMARK(BM_TableT1)->Unit(benchmark::kMillisecond);

void BM_TableT7(benchmark::State& state) {
  Bench& b = Engine();
  const std::string row = "T7 " + b.Key(b.Open(1).front()) + " 1";
  for (auto _ : state) benchmark::DoNotOptimize(b.Run({row}));
}
BENCHMARK(BM_TableT7)->Unit(benchmark::kMillisecond);

void BM_TableT8TenYearsByPull(benchmark::State& state) {
  Bench& b = Engine();
  const std::string row = "T8 " + b.Key(b.Open(1).front()) + " 1";
  for (auto _ : state) benchmark::DoNotOptimize(b.Run({row}));
}
BENCHMARK(BM_TableT8TenYearsByPull)->Unit(benchmark::kMillisecond);

void BM_RefreshFacGridAfterRun(benchmark::State& state) {
  // Skips the calculation, which would cover 32,767 x 300 pairs and is not what is timed here.
  Bench b(32'767, 300, false);
  Session& s = b.s;
  // Volumes run from 1000 to 1996 and repeat: facility 997 gets 1000, facility 998 gets 1001.
  for (int f = 1; f <= 32'767; ++f)
    s.calc.FacilityVolume[static_cast<size_t>(f)] = 1000.0f + static_cast<float>(f % 997);
  s.calc.MarketTotals.Potential = 5e8;
  Sheet spfacil1;
  spfacil1.SetColCount(48);
  spfacil1.SetRowCount(32'767);
  for (auto _ : state) {
    TacRefreshFacGrid(s, spfacil1, "Reg");
    benchmark::DoNotOptimize(spfacil1.ColWidth(5));
  }
}
BENCHMARK(BM_RefreshFacGridAfterRun)->Unit(benchmark::kMillisecond);

}  // namespace
