// Opening a model of 2,000 facilities and 20,000 sectors as the File menu does it, without a
// window: the read, the mode set-up and every input grid loaded (goal: under 2 s); the same model
// calculated, so that the file holds its distances; the read alone; and the first calculation
// after an open of a calculated 1,000 x 20,000 model beside the next one (goal: within 1.5x).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/distance_matrix.h"
#include "calc/market_calc.h"
#include "calc/read_model.h"
#include "grids/main_grids.h"
#include "mainwindow/grid_setups.h"
#include "mainwindow/model_commands.h"
#include "mainwindow/open_model.h"
#include "mainwindow/startup.h"
#include "marketgen/grid_market.h"
#include "marketgen/market_extras.h"
#include "marketgen/market_generator.h"
#include "marketgen/vector_path_env.h"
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
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&,
                                      tavri::InputPlacement) override {
    return std::nullopt;
  }
  std::optional<std::string> FileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> FolderDialog(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<PrintChoice> PrinterDialog(const PrintDialogRequest&) override { return std::nullopt; }
  std::string last;
};

std::string TempPath() { return std::string(P_tmpdir) + "/tavri-bench-open.bal"; }

// 2,000 x 20,000, lat/long, with barriers and sister pairs.
MarketSpec LargeMarket() {
  MarketSpec spec;
  spec.seed = 17;
  spec.facilities = 2000;
  spec.sectors = 20000;
  spec.barriers = 40;
  spec.sisterPairs = 20;
  spec.latLong = true;
  return spec;
}

// calculated: the distances computed and stored with the model, as a saved working model has them.
void WriteMarket(const std::string& path, SilentUi& ui, bool calculated = false, MarketSpec spec = LargeMarket()) {
  auto w = std::make_unique<Session>();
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

// The program as it stands after start-up, without a window, ready for File > Open.
struct StartedProgram {
  explicit StartedProgram(SilentUi& ui) {
    s->sys.SysHeader = DefaultSysHeader();
    s->sys.SysSettings = DefaultSysSettings();
    s->sys.SysFolder = "/nonexistent/";
    s->model.Header = s->sys.SysHeader;
    SetLifestyleDims(s->model.Lifestyle, s->model.Header);
    RedimModel(*s);
    for (const GridStep& step : StartupGridSetUps()) step.run(*s, *grids, ui);
  }
  std::unique_ptr<Session> s = std::make_unique<Session>();
  std::unique_ptr<MainGrids> grids = std::make_unique<MainGrids>();
  QuietWindowPort port;
  ModelWindowView view;
};

// Arguments: calculated (0 or 1).
void BM_OpenModel(benchmark::State& state) {
  SilentUi ui;
  const std::string path = TempPath();
  WriteMarket(path, ui, state.range(0) != 0);

  StartedProgram program(ui);
  Session* s = program.s.get();
  MainGrids* grids = program.grids.get();
  ModelCommandContext c{*s, ui, program.port, *grids, program.view, {}, {}};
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

// The process's memory in large pages, in MB (0 where the system does not tell): the four matrices
// of a 1,000 x 20,000 model hold 320 MB.
double LargePageMb() {
  std::ifstream in("/proc/self/smaps_rollup");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("AnonHugePages:", 0) == 0) return std::strtod(line.c_str() + 14, nullptr) / 1024;
  }
  return 0;
}

// Page faults of the process so far that did not read a file.
long MinorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// The first calculation after opening a calculated model (the distances as the open leaves them,
// then pulls, shares and sales, into the matrices the open allocated, whose pages they touch
// first) beside the next: the same steps again on the same matrices. large_page_mb: the memory in
// large pages when the first calculation starts; first_faults, next_faults: the page faults each
// calculation took. Arguments: workers (0: all), pause (ms
// between the open and the first calculation, as a person takes before choosing Calculate).
// Only the first calculation is the benchmark's time; first_per_next is the goal's ratio.
void BM_FirstCalculationAfterOpen(benchmark::State& state) {
  SilentUi ui;
  const std::string path = TempPath();
  // The market of the engine's benchmarks: the distances are quick, the matrices' pages are not.
  WriteMarket(path, ui, true, MarketSpec{.seed = 3, .facilities = 1000, .sectors = 20000});
  StartedProgram program(ui);
  Session* s = program.s.get();
  MainGrids* grids = program.grids.get();
  ModelCommandContext c{*s, ui, program.port, *grids, program.view, {}, {}};
  WorkerPool pool(static_cast<unsigned>(state.range(0)));
  tavri::UseForcedVectorPath(pool);
  NullProgress progress;
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
  double first = 0, next = 0, largeMb = 0, firstFaults = 0, nextFaults = 0;
  for (auto _ : state) {
    if (!LoadModelFile(c, path, s->run.ModelLoaded)) state.SkipWithError(("open failed: " + ui.last).c_str());
    const bool distances = s->calc.DistancesCalculated;
    std::this_thread::sleep_for(std::chrono::milliseconds(state.range(1)));
    largeMb += LargePageMb();
    const long f0 = MinorFaults();
    const auto t0 = Clock::now();
    CalcMarket(s->model, s->calc, s->run, progress, pool);
    const auto t1 = Clock::now();
    const long f1 = MinorFaults();
    s->calc.DistancesCalculated = distances;
    s->calc.PullCalculated = false;
    s->calc.MarketCalculated = false;
    CalcMarket(s->model, s->calc, s->run, progress, pool);
    const auto t2 = Clock::now();
    firstFaults += static_cast<double>(f1 - f0);
    nextFaults += static_cast<double>(MinorFaults() - f1);
    state.SetIterationTime(seconds(t0, t1));
    first += seconds(t0, t1);
    next += seconds(t1, t2);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["workers"] = pool.Workers();
  state.counters["first_ms"] = 1000 * first / n;
  state.counters["next_ms"] = 1000 * next / n;
  state.counters["first_per_next"] = first / next;
  state.counters["large_page_mb"] = largeMb / n;
  state.counters["first_faults"] = firstFaults / n;
  state.counters["next_faults"] = nextFaults / n;
  std::remove(path.c_str());
}
BENCHMARK(BM_FirstCalculationAfterOpen)
    ->ArgNames({"workers", "pause_ms"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1000})
    ->Args({0, 1000})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
