// Opening a model of 2,000 facilities and 20,000 sectors as the File menu does it, without a
// window: the read, the mode set-up and every input grid loaded (goal: under 2 s); the same model
// calculated, so that the file holds its distances; the read alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/distance_matrix.h"
#include "calc/read_model.h"
#include "grids/main_grids.h"
#include "mainwindow/grid_setups.h"
#include "mainwindow/model_commands.h"
#include "mainwindow/open_model.h"
#include "mainwindow/startup.h"
#include "marketgen/grid_market.h"
#include "marketgen/market_extras.h"
#include "marketgen/market_generator.h"
#include "model/lifestyle.h"
#include "model/model_file.h"
#include "model/redim_model.h"
#include "model/system_file.h"
#include "session/session.h"

namespace {

using namespace tavri;

class SilentUi : public Ui {
 public:
  Answer MsgBox(const std::string& text, MsgStyle, const std::string&) override {
    last = text;
    return Answer::OK;
  }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&, tavri::InputPlacement) override {
    return std::nullopt;
  }
  std::optional<std::string> FileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> FolderDialog(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<PrintChoice> PrinterDialog(const PrintDialogRequest&) override { return std::nullopt; }
  std::string last;
};

std::string TempPath() { return std::string(P_tmpdir) + "/tavri-bench-open.bal"; }

// calculated: the distances computed and stored with the model, as a saved working model has them.
void WriteMarket(const std::string& path, SilentUi& ui, bool calculated = false) {
  auto w = std::make_unique<Session>();
  MarketSpec spec;
  spec.seed = 17;
  spec.facilities = 2000;
  spec.sectors = 20000;
  spec.barriers = 40;
  spec.sisterPairs = 20;
  spec.latLong = true;
  GenerateMarket(spec, *w);
  PullExtras extras;
  extras.lifestyleScheme1 = true;
  extras.curveOverrides = extras.imageOverrides = extras.radiusOverrides = 100;
  AddPullExtras(extras, *w);
  w->env.programPath = "/nonexistent/tavri";
  w->env.today = FixedClock(Date{2010, 4, 27});
  w->model.Header.LowImage = 1;
  w->model.Header.FitTolerance = 0.005f;
  if (calculated) {
    WorkerPool pool(0);
    NullProgress progress;
    CalcDistances(w->model, w->calc, progress, pool);
  }
  WriteData(*w, ui, path);
}

// Arguments: calculated (0 or 1).
void BM_OpenModel(benchmark::State& state) {
  SilentUi ui;
  const std::string path = TempPath();
  WriteMarket(path, ui, state.range(0) != 0);

  auto s = std::make_unique<Session>();
  s->sys.SysHeader = DefaultSysHeader();
  s->sys.SysSettings = DefaultSysSettings();
  s->sys.SysFolder = "/nonexistent/";
  s->model.Header = s->sys.SysHeader;
  SetLifestyleDims(s->model.Lifestyle, s->model.Header);
  RedimModel(*s);
  auto grids = std::make_unique<MainGrids>();
  for (const GridStep& step : StartupGridSetUps()) step.run(*s, *grids, ui);
  QuietWindowPort port;
  ModelWindowView view;
  ModelCommandContext c{*s, ui, port, *grids, view, {}};
  for (auto _ : state) {
    if (!LoadModelFile(c, path, s->run.ModelLoaded)) state.SkipWithError(("open failed: " + ui.last).c_str());
  }
  state.counters["facility_rows"] = grids->spfacil1.RowCount();
  state.counters["sector_rows"] = grids->spsector1.RowCount();
  std::remove(path.c_str());
}
BENCHMARK(BM_OpenModel)->ArgName("calculated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The read alone, for comparison: what the open adds is the difference.
void BM_ReadOnly(benchmark::State& state) {
  SilentUi ui;
  const std::string path = TempPath();
  WriteMarket(path, ui);
  auto s = std::make_unique<Session>();
  s->sys.SysFolder = "/nonexistent/";
  for (auto _ : state) {
    if (!ReadDataVesk(*s, ui, path)) state.SkipWithError(("read failed: " + ui.last).c_str());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
