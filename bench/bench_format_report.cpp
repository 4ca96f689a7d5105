// The Format Report document: a report text of 100,000 lines read into spFormat (goal under
// 300 ms), the page check of a 30,000-line report on the grid's own pages (goal under 50 ms), and
// Hilght Each Page Top on a formatted 12,000-row report, pagination included (goal under 50 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include "base/ui.h"
#include "output/format_editor.h"
#include "output/format_report.h"
#include "output/page_check.h"
#include "report_ports.h"
#include "base/sheet_pages.h"

namespace {

using namespace tavri;

// Lines as the report writer's tables write them: fixed-width columns, a title now and then.
std::string ReportBytes(int lines) {
  std::string bytes;
  char line[128];
  for (int i = 0; i < lines; ++i) {
    if (i % 40 == 0)
      std::snprintf(line, sizeof line, "$ Table %d of the report\r\n", i / 40 + 1);
    else
      std::snprintf(line, sizeof line, "  %6d    %10d    %8.2f    %12d    %6.2f\r\n", i, i * 37, i * 0.25, i * 1201,
                    35.0);
    bytes += line;
  }
  return bytes;
}

void BM_LoadReportText(benchmark::State& state) {
  const std::string path = "/tmp/tavri_bench_format_report.txt";
  {
    const std::string bytes = ReportBytes(static_cast<int>(state.range(0)));
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  FormatReportDoc doc;
  Sheet& g = doc.Load();
  for (auto _ : state) {
    SetReportRows(g, ReadReportText(path));
    BoldCommentRows(g);
    benchmark::DoNotOptimize(g.RowCount());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadReportText)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PageCheck(benchmark::State& state) {
  FormatReportDoc doc;
  Sheet& g = doc.Load();
  std::vector<std::string> lines(static_cast<size_t>(state.range(0)), "  189             851   43.72        37,206");
  SetReportRows(g, lines);
  for (auto _ : state) {
    const SheetPages pages(g);
    const PageCount count = CountReportPages(32000, [&pages](int row) { return pages.nextPageTop(row); });
    benchmark::DoNotOptimize(count.pages);
  }
}
BENCHMARK(BM_PageCheck)->Arg(30000)->Unit(benchmark::kMillisecond);

// A formatted report of `rows` rows: a title font every 40 rows, shaded blocks, 20 picture rows
// and a page break every 500 rows, marked up to 200 page tops.
void BM_HilghtEachPageTop(benchmark::State& state) {
  FormatReportDoc doc;
  Sheet& g = doc.Load();
  const int rows = static_cast<int>(state.range(0));
  SetReportRows(g, std::vector<std::string>(static_cast<size_t>(rows), "  189             851   43.72        37,206"));
  for (int r = 1; r <= rows; r += 40) {
    g.SetFontName(Block::Cell(1, r), "Arial");
    g.SetFontSize(Block::Cell(1, r), 12);
    g.SetBold(Block::Cell(1, r), true);
    g.SetBackColor(Block::Range(1, r + 1, 1, std::min(rows, r + 3)), kShadeColour);
  }
  for (int i = 0; i < 20; ++i) {
    const int r = 17 + i * (rows / 20);
    g.SetPicture(Block::Cell(1, r), SheetPicture{std::string(3000, 'x'), 640, 480});
    g.SetRowHeight(r, kPhotoRowTwips);
  }
  for (int r = 500; r <= rows; r += 500) g.SetPageBreakBefore(r, true);
  QuietReportUi ui;  // every box OK, every dialog Cancel
  FormatEditorState st;
  FormatEditor e{g, ui, st, 200, nullptr};
  int marked = 0;
  for (auto _ : state) {
    HilghtEachPageTop(e);
    marked = st.PageTopCount();
    RestorePageTopColours(g, st);
  }
  state.counters["pageTops"] = marked;
}
BENCHMARK(BM_HilghtEachPageTop)->Arg(12000)->Unit(benchmark::kMillisecond);

}  // namespace
