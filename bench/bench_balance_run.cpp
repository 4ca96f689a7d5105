// The Balance report writer's check and run of a 2,000-row FI file over 32,767 facilities in
// 10,000 chains: designations, facility keys, group pairs and chain lists of 100 names. Goals: the
// check under 1 s (a chain name is looked up, not searched for among the facilities), and the run's
// own work, the tables left out, under 1 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/records.h"
#include "base/ui.h"
#include "base/worker_pool.h"
#include "counting_sink.h"
#include "marketgen/market_generator.h"
#include "reports/what_if.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "writer/balance/balance_check.h"
#include "writer/balance/balance_run.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace {

using namespace tavri;

// Stands in for the user: message boxes are counted and answered OK at once, and the dialogs
// return no value, so nothing waits for input while the clock runs.
class QuietUi : public Ui {
 public:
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
  // Grows for the life of the object; each benchmark function starts with a fresh one and reports
  // it as "messages".
  int boxes = 0;
};

// Every table a no-op: what remains is the run's reading of the rows.
class NoTables : public BalanceTables {
 public:
  // The overrides here read none of their arguments and write nothing to the run's text; those
  // that must return a number give 0.
  void ReptB1(WriterRun&) override {}
  void ReptB2(WriterRun&) override {}
  void WriteSectorSummary(WriterRun&) override {}
  int16_t WriteFacMSBySec(WriterRun&, std::string_view, std::string_view) override { return 0; }
  void WriteStVolBySec(WriterRun&, int, const StVolRow&) override {}
  void WriteChainSummary(WriterRun&, int16_t, std::span<const std::string>) override {}
  void ReptB7(WriterRun&, int) override {}
  void ReptB8(WriterRun&) override {}
  void WriteChainMSBySec(WriterRun&, std::span<const std::string>) override {}
  void ReptB10(WriterRun&) override {}
  void ReptB11(WriterRun&) override {}
  void ReptB12(WriterRun&) override {}
  void ReptB13(WriterRun&) override {}
  int16_t WriteNbhdVolMS(WriterRun&, int16_t, int16_t, char) override { return 0; }
  int16_t WriteFacVolBySec(WriterRun&, std::string_view, std::string_view) override { return 0; }
  void ReptB16(WriterRun&) override {}
  int16_t WriteFacDistToSec(WriterRun&, std::string_view, std::string_view) override { return 0; }
  void WriteNbhdChainVol(WriterRun&, std::string&) override {}
  void ReptB20(WriterRun&, float) override {}
};

struct Bench {
  Bench() {
    GenerateMarket(MarketSpec{.seed = 7, .facilities = 32'767, .sectors = 300, .chains = 10'000}, s);
    s.run.Vocabulary = MakeVocabularyWords(1);
    s.sys.SysHeader.VocabularySet = 1;
    // The rows below refer to these definitions as FG1 and SG1, so both are set before any
    // benchmark reads the rows.
    s.model.FacilityGroupDefs[1].set("1-500");
    s.model.SectorGroupDefs[1].set("*");
    const std::vector<std::string> chains = DistinctChains(s);
    std::string list;
    // The step of 97 spreads the names over the list: with 10,000 chains the last index is 99 * 97
    // = 9,603, so nothing wraps and no chain is taken twice. The modulo keeps the index in range
    // if there are fewer.
    for (size_t k = 0; k < 100; ++k) list += (k ? "," : "") + chains[(k * 97) % chains.size()];
    std::vector<std::string> rows;
    // The size is tested only between passes of 12 rows: after 166 passes there are 1,992 rows, so
    // a 167th runs and leaves 2,004.
    for (int i = 0; rows.size() < 2000; ++i) {
      // The keys stay within 1 to 32,767 and differ from pass to pass: i = 1 gives 132, and the
      // last pass, i = 166, gives 21,747.
      const std::string key = std::to_string(1 + (i * 131) % 32'767);
      // Three of the 12 rows carry the full chain list, which makes 501 such rows and 50,100 chain
      // names in the finished file.
      const std::vector<std::string> some = {"$ Row " + std::to_string(i),
                                             "B9 " + list,
                                             "B6 3 " + list,
                                             "B18 SG1 " + list,
                                             "B7 " + key,
                                             "B5 " + key + " 4 8 *",
                                             "B3 1-50",
                                             "B1 SG1",
                                             "B2 FG1",
                                             "B4 1,1",
                                             "B14 Y 1,1",
                                             "B20 2.5"};
      for (const std::string& r : some) rows.push_back(r);
    }
    // Drops the last four rows of the final pass, from "B2 FG1" on.
    rows.resize(2000);
    SetUpFIGrid(ed);
    SetFIRows(ed.spFI, rows);
  }
  Session s;
  // Must stay declared above ed, whose initialiser takes it: members are initialised in
  // declaration order.
  ReportWriterState writer;
  FIEditor ed{FIKind::Balance, writer};
};

// Built on the first call and then shared by both benchmarks, so whatever one run changes in the
// session is still there for the next. Both call it before their timing loop, which keeps the
// market's generation out of the times.
Bench& Fixture() {
  static std::unique_ptr<Bench> b = std::make_unique<Bench>();
  return *b;
}

void BM_BalCheckFI(benchmark::State& state) {
  Bench& b = Fixture();
  QuietUi ui;
  for (auto _ : state) benchmark::DoNotOptimize(BalCheckFI(b.s, ui, b.ed.spFI));
  // A total over all the iterations, not a count per check.
  state.counters["messages"] = ui.boxes;
}
BENCHMARK(BM_BalCheckFI)->Unit(benchmark::kMillisecond);

void BM_BalanceRunRows(benchmark::State& state) {
  Bench& b = Fixture();
  QuietUi ui;
  WorkerPool pool(1);
  NoTables tables;
  for (auto _ : state) {
    // Sink, text and run are made anew in each iteration, so no output carries over; their
    // construction is part of the measured time. The order matters, as each is built from the one
    // before.
    CountingSink sink;
    ReportText out(sink);
    WriterRun run{b.s, ui, pool, out};
    benchmark::DoNotOptimize(RunFIRows(run, b.ed.spFI, false, tables));
  }
  state.counters["messages"] = ui.boxes;
}
BENCHMARK(BM_BalanceRunRows)->Unit(benchmark::kMillisecond);

}  // namespace
