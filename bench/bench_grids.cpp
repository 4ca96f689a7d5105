// The facility and sector grids' loaders and stores on the largest markets they meet: 10,000
// facilities under a letter scheme (174 columns, widths and colours included) and 30,000 sectors.
// Goal: each operation under 0.5 s. Fitting every column of a 20,000-sector grid to its widest
// text, measured as the program's windows measure it (Qt's font metrics), stays under 300 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "base/sheet.h"
#include "base/ui.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "marketgen/grid_market.h"
#include "session/session.h"
#ifdef TAVRI_BENCH_QT
#include <QGuiApplication>

#include "ui/qt_text_measure.h"
#endif

namespace {

using namespace tavri;

// Times loading and storing the facility and sector grids and, with Qt, fitting column widths.
// Each benchmark builds its own market before the timed loop, so only the grid operation is
// counted. Market holds the session, the sheets and the silent message and tab objects that the
// stores are given. A store benchmark loads its grid first, and learns of a rejection through
// AbortFlag and the last message kept.
class QuietUi : public Ui {
 public:
  // Answers at once, so no benchmark waits for a person. The text is kept because the store
  // benchmarks quote it when a market is rejected; a later box overwrites it.
  Answer MsgBox(const std::string& text, MsgStyle = {}, const std::string& = {}) override {
    last = text;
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
  int boxes = 0;
  std::string last;
};

class StillTabs : public GridTabs {
 public:
  void ShowTab(int tab) override { shown = tab; }
  int ShownTab() const override { return shown; }
  int shown = 0;
};

struct Market {
  Market(int facilities, int sectors) {
    // The market comes first, since both set-ups are given the session it fills.
    GenerateGridMarket(facilities, sectors, s);
    SetUpFacilitySheet(s, grids);
    SetUpSecGrid(s, grids.spsector1);
  }

  Session s;
  MainGrids grids;
  QuietUi ui;
  StillTabs tabs;
};

void BM_LoadFacGrid(benchmark::State& state) {
  Market m(10000, 20);
  // The same sheet is loaded again on each pass, so from the second pass on the load meets a grid
  // that is already filled.
  for (auto _ : state) LoadFacGrid(m.s, m.grids.spfacil1, "Reg");
  state.counters["columns"] = m.grids.spfacil1.ColCount();
}
BENCHMARK(BM_LoadFacGrid)->Unit(benchmark::kMillisecond);

void BM_StoreFacGrid(benchmark::State& state) {
  Market m(10000, 20);
  LoadFacGrid(m.s, m.grids.spfacil1, "Reg");
  for (auto _ : state) {
    // Cleared on each pass, so a flag left by an earlier one isn't taken for a rejection now.
    m.s.run.AbortFlag = false;
    StoreFacGrid(m.s, m.grids.spfacil1, m.grids.spSister, m.tabs, m.ui);
    if (m.s.run.AbortFlag) state.SkipWithError(("the generated market was rejected: " + m.ui.last).c_str());
  }
}
BENCHMARK(BM_StoreFacGrid)->Unit(benchmark::kMillisecond);

void BM_LoadSecGrid(benchmark::State& state) {
  Market m(20, 30000);
  for (auto _ : state) LoadSecGrid(m.s, m.grids.spsector1, "Reg");
}
BENCHMARK(BM_LoadSecGrid)->Unit(benchmark::kMillisecond);

void BM_StoreSecGrid(benchmark::State& state) {
  Market m(20, 30000);
  LoadSecGrid(m.s, m.grids.spsector1, "Reg");
  for (auto _ : state) {
    m.s.run.AbortFlag = false;
    StoreSecGrid(m.s, m.grids.spsector1, m.tabs, m.ui);
    if (m.s.run.AbortFlag) state.SkipWithError(("the generated market was rejected: " + m.ui.last).c_str());
  }
}
BENCHMARK(BM_StoreSecGrid)->Unit(benchmark::kMillisecond);

#ifdef TAVRI_BENCH_QT
void BM_FitSecGridQt(benchmark::State& state) {
  // Set before the application is made, which reads it then. The final 0 leaves a platform already
  // chosen in the environment as it is.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // QGuiApplication keeps references to argc and argv, so both are declared before it and outlive
  // it.
  int argc = 1;
  char name[] = "tavri_bench_grids";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  Market m(20, 20000);
  LoadSecGrid(m.s, m.grids.spsector1, "Reg");
  Sheet& g = m.grids.spsector1;
  QtTextMeasure measure;
  measure.SetMargins(6, 9);
  g.SetTextMeasure(&measure);
  for (auto _ : state) {
    for (int c = 1; c <= g.ColCount(); ++c) g.FitColWidth(c);
  }
  state.counters["columns"] = g.ColCount();
  state.counters["rows"] = g.RowCount();
  // measure is declared after m and is destroyed first, so the sheet must let go of its pointer
  // here.
  g.SetTextMeasure(nullptr);
}
BENCHMARK(BM_FitSecGridQt)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
