// The formatted report file: a 12,000-row document with mixed fonts, alignment, borders,
// shading, twenty picture rows, page breaks and a two-line header saved to .SS7 and loaded back into the
// grid (goal under 200 ms each).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "output/format_report.h"
#include "output/ss7_file.h"

namespace {

using namespace tavri;

// Measures writing a filled report grid to disk and reading it back into another grid.
// FillDocument builds the same content for both directions; the load benchmark writes its own copy
// first, so it doesn't depend on the save having run. Both use this one path, so they must not run
// at the same time.
constexpr const char* kPath = "/tmp/tavri_bench_ss7_file.SS7";

void FillDocument(Sheet& g, int rows) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(rows));
  char line[160];
  for (int i = 0; i < rows; ++i) {
    std::snprintf(line, sizeof line, "  %6d    %10d    %8.2f    %12d    C:/data/r%d.txt", i, i * 37, i * 0.25, i * 1201,
                  i);
    lines.emplace_back(line);
  }
  SetReportRows(g, lines);
  // Formats the first rows of each block of 40; the min calls stop a block at the last row when
  // the document ends inside it.
  for (int r = 1; r <= rows; r += 40) {
    g.SetBold(Block::Cell(1, r), true);
    g.SetFontName(Block::Range(1, r + 1, 1, std::min(rows, r + 3)), "Arial");
    g.SetFontSize(Block::Cell(1, r + 1 <= rows ? r + 1 : r), 10);
    g.SetHAlign(Block::Cell(1, r), HAlign::Center);
    g.SetOutline(Block::Range(1, r, 1, std::min(rows, r + 4)), BorderLine::Thin);
    g.SetBackColor(Block::Range(1, r, 1, std::min(rows, r + 4)), {240, 240, 240});
  }
  // Twenty picture rows of 20 KB each.
  const std::string bytes(20000, '\x5a');
  // Needs at least 600 rows to place a picture; 12,000 rows give the twenty.
  for (int r = 600; r <= rows; r += 600) {
    g.SetRowHeight(r, 1925);
    g.SetPicture(Block::Cell(1, r), SheetPicture{bytes, 320, 240});
  }
  for (int r = 300; r <= rows; r += 300) g.SetPageBreakBefore(r, true);
  g.Print().headerCode = "/fn\"Courier New\"/fz\"10\"/fb1/fi0/fu0/fk0/cRiverton 6//1//2010/n/r/date/n";
  g.Print().footerCode = "/rPage /p/n";
}

void BM_SaveSs7(benchmark::State& state) {
  FormatReportDoc doc;
  Sheet& g = doc.Load();
  FillDocument(g, static_cast<int>(state.range(0)));
  for (auto _ : state) WriteSs7File(kPath, g);
}
BENCHMARK(BM_SaveSs7)->Arg(12000)->Unit(benchmark::kMillisecond);

// The inner scope frees the source document before timing starts, leaving the file as the only
// input.
void BM_LoadSs7(benchmark::State& state) {
  {
    FormatReportDoc doc;
    Sheet& g = doc.Load();
    FillDocument(g, static_cast<int>(state.range(0)));
    WriteSs7File(kPath, g);
  }
  FormatReportDoc target;
  Sheet& t = target.Load();
  for (auto _ : state) {
    const Ss7ReadResult read = ReadSs7File(kPath);
    // SkipWithError ends the measuring loop, but the code after it still runs, so the file is
    // removed on failure too.
    if (!read.doc)
      state.SkipWithError("not read");
    else
      ApplySs7(t, *read.doc);
    benchmark::DoNotOptimize(t.RowCount());
  }
  std::remove(kPath);
}
BENCHMARK(BM_LoadSs7)->Arg(12000)->Unit(benchmark::kMillisecond);

}  // namespace
