// The report writer's text tables on the generated 1,000 facilities x 20,000 sectors, one core,
// written to a file: the facility-by-sector share, sales and distance tables with "*,*" (20
// million cells, about 2.9 million lines; goal under 4 s each), the other tables (goal under
// 150 ms each), and the chain rows of 32,767 facilities in 10,000 chains (goal under 100 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/file_helpers.h"
#include "base/records.h"
#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "marketgen/market_generator.h"
#include "model/designations.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "writer/tables/chain_tables.h"
#include "writer/tables/fac_sec_tables.h"
#include "writer/tables/nbhd_tables.h"
#include "writer/tables/sector_summary.h"
#include "writer/tables/store_volume.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace {

using namespace tavri;

// Times the report writer's tables all the way into a stdio file. MakeMarket generates and
// calculates a session and selects its sectors with "*"; Market keeps one such session for nearly
// all the benchmarks, and the chain-row benchmark keeps a larger one of its own. RunTable gives
// each iteration a new file, text and WriterRun, calls the table, and takes the sizes with the
// clock stopped. Tables receive the session by reference, so a selection changed in one run is
// still there in the next.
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

// The report file as the run holds it open: a temporary file through stdio's buffer.
class FileSink : public ByteSink {
 public:
  // The temporary file is deleted when it is closed, so the millions of lines do not pile up on
  // disk from one iteration to the next.
  FileSink() : file_(std::tmpfile()) {}
  ~FileSink() override {
    if (file_) std::fclose(file_);
  }
  void Write(const void* data, size_t n) override { std::fwrite(data, 1, n, file_); }
  // The file is written from its start and never repositioned, so the position is its size. The
  // flush can write to disk, which is why RunTable calls this with the clock stopped.
  long Size() {
    std::fflush(file_);
    return std::ftell(file_);
  }

 private:
  std::FILE* file_;
};

std::unique_ptr<Session> MakeMarket(int facilities, int sectors, int chains) {
  auto s = std::make_unique<Session>();
  GenerateMarket(MarketSpec{.seed = 5, .facilities = facilities, .sectors = sectors, .chains = chains}, *s);
  s->run.Vocabulary = MakeVocabularyWords(1);
  InitMonthNames(s->run.MonthNames);
  s->sys.SysHeader.VocabularySet = 1;
  s->sys.SysSettings.MarketShareCutoff = 0;
  s->model.FacilityGroupDefs[1].set("*");
  s->model.SectorGroupDefs[1].set("*");
  // Three workers only shorten the setup; the tables themselves run with RunTable's pool of one.
  WorkerPool pool(3);
  NullProgress progress;
  CalcMarket(s->model, s->calc, s->run, progress, pool);
  QuietUi ui;
  // Needs the results of CalcMarket, so it comes after it.
  RunMktTotals(*s, ui);
  // ParseSecGrp reads its text from the session, so this has to be set before the call. A true
  // result means failure, and aborting is better than timing tables over a wrong selection.
  s->selection.DesignationText = "*";
  if (ParseSecGrp(*s, ui, 0)) std::abort();  // "*" always parses
  return s;
}

Session& Market() {
  static std::unique_ptr<Session> s = MakeMarket(1000, 20'000, 40);
  return *s;
}

template <class Table>
void RunTable(benchmark::State& state, Session& s, Table table) {
  QuietUi ui;
  WorkerPool pool(1);
  long bytes = 0;
  for (auto _ : state) {
    // Opening the file is part of the timing, and so is closing it, since ResumeTiming comes
    // before the end of this scope.
    FileSink sink;
    ReportText out(sink);
    WriterRun run{s, ui, pool, out};
    table(run);
    // Whatever is still in the stdio buffer at this point is flushed by Size and so is not timed.
    state.PauseTiming();
    bytes = sink.Size();
    // Read while the text still exists. Each pass overwrites the counter, so it shows the lines of
    // one run, not the sum.
    state.counters["lines"] = static_cast<double>(out.LinesWritten());
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_FacMSBySec(benchmark::State& state) {
  RunTable(state, Market(), [](WriterRun& run) { WriteFacMSBySec(run, "*", "*"); });
}
// The count is fixed at two because a single pass already writes millions of lines.
BENCHMARK(BM_FacMSBySec)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FacVolBySec(benchmark::State& state) {
  RunTable(state, Market(), [](WriterRun& run) { WriteFacVolBySec(run, "*", "*"); });
}
BENCHMARK(BM_FacVolBySec)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FacDistToSec(benchmark::State& state) {
  RunTable(state, Market(), [](WriterRun& run) { WriteFacDistToSec(run, "*", "*"); });
}
BENCHMARK(BM_FacDistToSec)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SectorSummary(benchmark::State& state) {
  RunTable(state, Market(), [](WriterRun& run) { WriteSectorSummary(run); });
}
BENCHMARK(BM_SectorSummary)->Unit(benchmark::kMillisecond);

void BM_StVolBySec(benchmark::State& state) {
  RunTable(state, Market(), [](WriterRun& run) { WriteStVolBySec(run, 1, StVolRow{1, 12, "*"}); });
}
BENCHMARK(BM_StVolBySec)->Unit(benchmark::kMillisecond);

void BM_ChainSummary(benchmark::State& state) {
  RunTable(state, Market(), [](WriterRun& run) { WriteChainSummary(run, 3, {}); });
}
BENCHMARK(BM_ChainSummary)->Unit(benchmark::kMillisecond);

void BM_ChainMSBySec(benchmark::State& state) {
  RunTable(state, Market(), [](WriterRun& run) {
    // Selects all sectors again, so the result does not depend on which benchmarks ran earlier;
    // the parse is therefore timed too. Its result can be dropped because MakeMarket has already
    // aborted if "*" does not parse.
    run.s.selection.DesignationText = "*";
    (void)ParseSecGrp(run.s, run.ui, 0);
    WriteChainMSBySec(run, {});
  });
}
BENCHMARK(BM_ChainMSBySec)->Unit(benchmark::kMillisecond);

void BM_NbhdVolMS(benchmark::State& state) {
  RunTable(state, Market(), [](WriterRun& run) { WriteNbhdVolMS(run, 1, 1, 'Y'); });
}
BENCHMARK(BM_NbhdVolMS)->Unit(benchmark::kMillisecond);

void BM_NbhdChainVol(benchmark::State& state) {
  RunTable(state, Market(), [](WriterRun& run) {
    // Parsed on each iteration for the same reason as in BM_ChainMSBySec.
    run.s.selection.DesignationText = "*";
    (void)ParseSecGrp(run.s, run.ui, 0);
    WriteNbhdChainVol(run, "*");
  });
}
BENCHMARK(BM_NbhdChainVol)->Unit(benchmark::kMillisecond);

// Chain rows over the most facilities a model holds, in 10,000 chains: nothing quadratic.
void BM_ChainRowsOfManyChains(benchmark::State& state) {
  // The lambda runs once, so the market and its chain names are not made again when the library
  // calls this function repeatedly.
  static std::unique_ptr<Session> s = [] {
    // Ten sectors keep the calculation down to 327,670 pairs while the facilities stay at their
    // limit.
    auto market = MakeMarket(32'767, 10, 1);
    // The generator names at most 26 chains.
    for (int f = 1; f <= 32'767; ++f) {
      // The names run from Chain 0 to Chain 9999. Facilities 1, 10,001, 20,001 and 30,001 share
      // Chain 1; chains 1 to 2767 have four members and the others three.
      market->model.FacilityTexts[static_cast<size_t>(f)].Chain.set("Chain " + std::to_string(f % 10'000));
    }
    return market;
  }();
  RunTable(state, *s, [](WriterRun& run) { WriteChainSummary(run, 1, {}); });
}
BENCHMARK(BM_ChainRowsOfManyChains)->Unit(benchmark::kMillisecond);

}  // namespace
