// The print preview: one page of a 12,000-row formatted report (mixed fonts, shaded and bordered
// blocks, page breaks) drawn at 100 % as the preview draws it (goal under 20 ms), and the
// pagination the preview runs when it is activated.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/sheet_pages.h"
#include "output/format_report.h"
#include "ui/qt_canvas.h"
#include "ui/qt_text_measure.h"

namespace {

using namespace tavri;

// The application is built on the first call and kept for the rest of the run. Qt holds on to argc
// and argv, so both are static too. The 0 given to setenv leaves a platform already set in the
// environment in force.
void EnsureApp() {
  static std::unique_ptr<QGuiApplication> app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_print_preview";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
}

// The measure is declared before the grid that is given its address, so it is destroyed after it.
struct Report {
  Report() {
    EnsureApp();
    grid.SetTextMeasure(&measure);
    SetUpFormatGrid(grid);
    std::vector<std::string> lines;
    char line[160];
    for (int i = 1; i <= 12000; ++i) {
      std::snprintf(line, sizeof line, "  %6d    %10d    %8.2f    %12d    %6.2f   Riverton North %d", i, i * 37,
                    i * 0.25, i * 1201, 35.0, i % 50);
      lines.emplace_back(line);
    }
    SetReportRows(grid, lines);
    // Blocks start at rows 1, 61, 121 and so on: row 1 takes Times New Roman, row 61 Arial. Breaks
    // fall only at rows 1, 601, 1201 and so on.
    for (int r = 1; r <= 12000; r += 60) {
      const Block title = Block::Range(1, r, 1, r + 1);
      grid.SetFontName(title, r % 120 == 1 ? "Times New Roman" : "Arial");
      grid.SetFontSize(title, 12);
      grid.SetBold(title, true);
      grid.SetBackColor(Block::Range(1, r + 2, 1, r + 6), Rgb{240, 240, 240});
      grid.SetOutline(Block::Range(1, r + 2, 1, r + 6), BorderLine::Thin, kRgbBlack);
      if (r % 600 == 1) grid.SetPageBreakBefore(r, true);
    }
    HeaderFooterLine h;
    h.center = {HeaderFooterRun::Text("Riverton market report")};
    h.right = {HeaderFooterRun::Text("Page "), HeaderFooterRun::PageNumber()};
    grid.Print().header.lines = {h};
    grid.Print().footer.lines = {HeaderFooterLine{{HeaderFooterRun::Date()}, {}, {}}};
  }
  QtTextMeasure measure;
  Sheet grid;
};

// The report is static because the library may call this function several times while settling the
// iteration count. Pagination stays outside the timed loop.
void BM_PreviewPageAt100(benchmark::State& state) {
  static Report report;
  const SheetPages pages(report.grid);
  // From 1440 to 96 units an inch: a width of 12240 becomes 816 pixels. The extra pixel below
  // covers a fraction.
  const double w = pages.paginator().paperWidth() / 1440.0 * 96;
  const double h = pages.paginator().paperHeight() / 1440.0 * 96;
  QImage image(static_cast<int>(w + 1), static_cast<int>(h + 1), QImage::Format_RGB32);
  const int page = pages.pageCount() / 2;
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    QtCanvas canvas(painter, QRectF(0, 0, w, h));
    pages.DrawPage(canvas, page, Date{2026, 12, 17});
    // Painting must end before the image's bits are read and the next pass fills it.
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["pages"] = pages.pageCount();
}
BENCHMARK(BM_PreviewPageAt100)->Unit(benchmark::kMillisecond);

void BM_PreviewRepaginate(benchmark::State& state) {
  static Report report;
  for (auto _ : state) {
    // Built anew each pass, since the construction is part of what is timed.
    const SheetPages pages(report.grid);
    benchmark::DoNotOptimize(pages.pageCount());
  }
}
BENCHMARK(BM_PreviewRepaginate)->Unit(benchmark::kMillisecond);

}  // namespace
