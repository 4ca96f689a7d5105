// The Format Report document: a report text of 100,000 lines read into spFormat (goal under
// 300 ms) and the page check of a 30,000-line report on the grid's own pages (goal under 50 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "output/format_report.h"
#include "output/page_check.h"
#include "base/sheet_pages.h"

namespace {

using namespace tavri;

// Lines as the report writer's tables write them: fixed-width columns, a title now and then.
std::string ReportBytes(int lines) {
  std::string bytes;
  char line[128];
  for (int i = 0; i < lines; ++i) {
    if (i % 40 == 0) std::snprintf(line, sizeof line, "$ Table %d of the report\r\n", i / 40 + 1);
    else std::snprintf(line, sizeof line, "  %6d    %10d    %8.2f    %12d    %6.2f\r\n", i, i * 37, i * 0.25, i * 1201, 35.0);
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

}  // namespace
