// FI files and the report output file: an FI file of 10,000 rows of 200 characters retrieved into
// the Tactics window's grid and saved back (goal under 100 ms each), and Execute - Append Output
// onto a 50 MB report, which copies the old bytes into the new file (goal under 1 s).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/worker_pool.h"
#include "report_ports.h"
#include "session/session.h"
#include "writer/editor/execute_output.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"
#include "writer/editor/report_out_file.h"

namespace {

using namespace tavri;

// Answers every file dialog with one path.
class PathUi : public QuietReportUi {
 public:
  explicit PathUi(std::string path) : path_(std::move(path)) {}
  // Returns the path whatever the request asks, so no dialog ever counts as cancelled.
  std::optional<std::string> FileDialog(const FileDialogRequest&) override { return path_; }

 private:
  std::string path_;
};

std::string TempPath(const char* name) { return std::string("/tmp/tavri_bench_fi_") + name; }

// Binary mode keeps the \r\n pairs as given, and trunc replaces whatever an earlier run left.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> BigFI() {
  std::vector<std::string> rows;
  for (int i = 0; i < 10'000; ++i) {
    std::string row = "T5 " + std::to_string(i) + " ";
    // Pads the short prefix to exactly 200 characters with a letter that cycles through the
    // alphabet: row 27 is "T5 27 " followed by 194 times 'b'.
    row.resize(200, static_cast<char>('a' + i % 26));
    rows.push_back(row);
  }
  return rows;
}

void BM_RetrieveFI(benchmark::State& state) {
  const std::string path = TempPath("retrieve.FI");
  // The file is encoded and written once, before the loop, so only the retrieval is timed.
  WriteBytes(path, EncodeFIFile(BigFI()));
  PathUi ui(path);
  ReportWriterState writer;
  FIWindows fi(writer);
  FIEditor& ed = fi.tac;
  for (auto _ : state) {
    RetrieveFI(ui, ed, path);
    benchmark::DoNotOptimize(ed.spFI.RowCount());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_RetrieveFI)->Unit(benchmark::kMillisecond);

void BM_SaveFI(benchmark::State& state) {
  const std::string path = TempPath("save.FI");
  PathUi ui(path);
  ReportWriterState writer;
  FIWindows fi(writer);
  FIEditor& ed = fi.tac;
  fi.writer.FIFilePath = path;
  // The grid is filled once, and each iteration saves these same rows over the same file.
  SetFIRows(ed.spFI, BigFI());
  for (auto _ : state) SaveFI(ui, ed);
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveFI)->Unit(benchmark::kMillisecond);

void BM_AppendOutputOnto50MB(benchmark::State& state) {
  const std::string path = TempPath("report.txt");
  // 98 characters plus \r\n make 100 bytes, so the loop below stops after 524,288 lines at exactly
  // 52,428,800 bytes, the reserved size.
  std::string line(98, 'x');
  line += "\r\n";
  std::string old;
  old.reserve(50u << 20);
  while (old.size() < (50u << 20)) old += line;
  Session s;
  PathUi ui(path);
  WorkerPool pool(1);
  FIWindows fi(s.writer);
  FICommandContext c{s, ui, pool, fi.tac, {}};
  // Stands in for a real command run: it writes 1,000 short lines through the writer's report file
  // and then closes it.
  const FIRun run = [](FICommandContext& cx) {
    for (int i = 0; i < 1000; ++i) ReportOut(cx.ed.writer)->Line("T1 report line");
    CloseReportOut(cx.ed.writer);
  };
  for (auto _ : state) {
    // Each append lengthens the file, so it is put back to the old bytes with the clock stopped;
    // otherwise every iteration would copy more than the last.
    state.PauseTiming();
    WriteBytes(path, old);
    state.ResumeTiming();
    ExecuteAppendOutput(c, run);
  }
  // Counts only the old bytes, not the 1,000 added lines.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(old.size()));
  std::remove(path.c_str());
}
BENCHMARK(BM_AppendOutputOnto50MB)->Unit(benchmark::kMillisecond);

}  // namespace
