// The market share display on a generated market of 1,000 facilities x 20,000 sectors with a
// 500-row survey for the facility shown: the facility view's computation (goal under 20 ms), its
// whole drawing on a 1,000-pixel picture (under 300 ms), the sector view (under 100 ms) and
// Create District over 5,000 marked sectors (under 50 ms). A sector click, each on another sector,
// on the window's pictures that keep the sector view's underlay and the overview's dots as layers
// (/0) beside pictures that draw everything every time with a text cache of 20,000 (/1).
// The gate a window passes before it reads calculated figures: nothing to do when every result is
// current (BM_WindowGateWhenCurrent, goal under a microsecond, beside the facility view it guards);
// after a typed size, the calculation it runs with its bar and status (BM_WindowGateRecalculates);
// and a Cancel once the pull pass is under way, which stops it with every result it had begun left stale
// (BM_WindowGateCancelled).
#include <benchmark/benchmark.h>

#include <memory>

#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "calc/prepare_display.h"
#include "grids/group_grids.h"
#include "grids/main_grids.h"
#include "marketgen/market_generator.h"
#include "maps/display_model.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/mktshare/mkt_share_display.h"
#include "null_canvas.h"
#include "report_ports.h"
#include "session/session.h"
#include "session/main_window_port.h"
#include "session/vocabulary.h"

#ifdef TAVRI_BENCH_QT
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <optional>

#include "maps/forms/map_picture_widget.h"
#include "ui/qt_canvas.h"
#endif

namespace tavri {
namespace {

class BenchHost : public MapHost {
 public:
  void Yield() override {}
  bool MainWindowActive() override { return false; }
  void SetPointer(MapPointer) override {}
  void SetKeyPreview(bool) override {}
  void SetGridCaption(int, const std::string&) override {}
  StreetReaders& Streets() override { return streets_; }

 private:
  NoStreetReaders streets_;
};

class NullPort : public MainWindowPort {
 public:
  void ShowMaximized() override {}
  void ProcessPendingEvents() override {}
  void CloseWithoutQuit() override {}
  void SetText(std::string_view, std::string_view, const std::string&) override {}
  void SetTabCaption(int, const std::string&) override {}
  void SetEnabled(std::string_view, std::string_view, bool) override {}
  void SetVisible(std::string_view, std::string_view, bool) override {}
  void SetChecked(std::string_view, bool) override {}
  void SetListEntries(std::string_view, std::span<const std::string_view>) override {}
  void SetListIndex(std::string_view, int) override {}
  void ShowRecentItems(const RecentModels&) override {}
};

Session& Market() {
  static std::unique_ptr<Session> s = [] {
    auto p = std::make_unique<Session>();
    GenerateMarket(MarketSpec{.seed = 5, .facilities = 1000, .sectors = 20'000, .surveys = 1}, *p);
    WorkerPool pool(3);
    NullProgress progress;
    CalcMarket(p->model, p->calc, p->run, progress, pool);
    p->run.Vocabulary = MakeVocabularyWords(1);
    return p;
  }();
  return *s;
}

struct Window {
  explicit Window(Canvas& canvas) : own(std::in_place, canvas), own2(std::in_place, canvas), pic(*own), pic2(*own2) {
    Open();
  }
  Window(MapPicture& main, MapPicture& overview) : pic(main), pic2(overview) { Open(); }
  void Open() {
    d.Activate();
    d.WholeModelView();
    const int32_t key = s.model.Surveys[1].FacilityKey;
    for (int f = 1; f <= s.model.Header.FacilityCount; ++f)
      if (s.model.Facilities[static_cast<size_t>(f)].MapKey == key) facility = f;
    d.FacHasSurvey = true;
    d.FacSurveyIndex = 1;
    d.DisplayCutoff = 0.5f;
  }
  Session& s = Market();
  MapState maps;
  QuietReportUi ui{std::string("chain 1")};
  std::optional<MapPicture> own;
  std::optional<MapPicture> own2;
  MapPicture& pic;
  MapPicture& pic2;
  BenchHost host;
  MktShrDisplay d{s, maps, ui, pic, pic2, host};
  int facility = 1;
};

void BM_FacilityViewValues(benchmark::State& state) {
  NullCanvas canvas(0.001, 0.002);
  Window w(canvas);
  for (auto _ : state) {
    const FacilityValues v = ComputeFacilityValues(w.s, w.facility, "MS");
    benchmark::DoNotOptimize(v.rings[11]);
    const SurveyIndex index(w.s, 1);
    SurveySums sums;
    for (int k = 1; k <= w.s.model.Header.SectorCount; ++k) {
      const SurveyMatch m = index.Match(w.s, w.facility, k);
      if (m.matched) sums.Add(m.sales, 1, m.share, 1);
    }
    benchmark::DoNotOptimize(sums.n);
  }
}
BENCHMARK(BM_FacilityViewValues)->Unit(benchmark::kMillisecond);

void BM_SectorViewOwnSteps(benchmark::State& state) {
  NullCanvas canvas(0.001, 0.002);
  Window w(canvas);
  w.d.DisplayCutoff = 0;
  for (auto _ : state) w.d.DrawSecMktShr(100, 0, 0);
}
BENCHMARK(BM_SectorViewOwnSteps)->Unit(benchmark::kMillisecond);

void BM_CreateDistrict(benchmark::State& state) {
  NullCanvas canvas(0.001, 0.002);
  Window w(canvas);
  MainGrids grids;
  SetUpGroupGrids(grids.spsecgrp, grids.spfacgrp);
  NullPort port;
  w.d.facsav = 1;
  w.d.ShownSectors.assign(20'001, 0);
  for (size_t k = 1; k <= 20'000; k += 4) w.d.ShownSectors[k] = -1;  // 5,000 sectors, no runs
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t g = 1; g <= 75; ++g) {
      w.s.model.SectorGroupDefs[g].set("");
      w.s.model.FacilityGroupDefs[g].set("");
    }
    state.ResumeTiming();
    w.d.cmdCreateDistrictClick(grids, port);
  }
}
BENCHMARK(BM_CreateDistrict)->Unit(benchmark::kMillisecond);

// The bar and the status lines a recalculation shows, and a Cancel after `cancelAt` looks.
class ProgressUi : public QuietReportUi {
 public:
  void SetStatus(const std::string&) override { ++statuses; }
  void SetProgressBusy(const std::string&) override { ++bars; }
  bool Cancelled() override { return cancelAt > 0 && ++looks >= cancelAt; }
  int statuses = 0;
  int bars = 0;
  int looks = 0;
  int cancelAt = 0;
};

void BM_WindowGateWhenCurrent(benchmark::State& state) {
  Session& s = Market();
  WorkerPool pool(3);
  ProgressUi ui;
  s.mainEdit.SetFigures([&] { return FiguresOf(FiguresForWindow(s, ui, pool)); });
  for (auto _ : state) benchmark::DoNotOptimize(s.mainEdit.CurrentFigures());
  s.mainEdit.SetFigures({});
  if (ui.bars != 0 || ui.statuses != 0) state.SkipWithError("the gate calculated a current market");
}
BENCHMARK(BM_WindowGateWhenCurrent);

void BM_WindowGateRecalculates(benchmark::State& state) {
  Session& s = Market();
  WorkerPool pool(3);
  ProgressUi ui;
  for (auto _ : state) {
    s.calc.PullCalculated = false;  // a typed size
    benchmark::DoNotOptimize(FiguresForWindow(s, ui, pool).gate);
  }
  state.counters["bars"] = ui.bars;
  state.counters["statusLines"] = ui.statuses;
  if (!ResultsCurrent(s) || ui.bars < 1 || ui.statuses < 1) state.SkipWithError("no calculation with progress");
}
BENCHMARK(BM_WindowGateRecalculates)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_WindowGateCancelled(benchmark::State& state) {
  Session& s = Market();
  WorkerPool pool(3);
  bool stale = true;
  for (auto _ : state) {
    ProgressUi ui;
    ui.cancelAt = 8;  // once the pull pass has done its first block
    s.calc.PullCalculated = false;
    const PrepareDisplayResult out = FiguresForWindow(s, ui, pool);
    stale = stale && out.gate == DisplayGate::Stop && !s.calc.PullCalculated && !s.calc.MarketCalculated;
    state.PauseTiming();
    NullProgress quiet;
    CalcMarket(s.model, s.calc, s.run, quiet, pool);
    state.ResumeTiming();
  }
  if (!stale) state.SkipWithError("a cancelled calculation was left marked current");
}
BENCHMARK(BM_WindowGateCancelled)->Iterations(3)->Unit(benchmark::kMillisecond);

#ifdef TAVRI_BENCH_QT
struct Picture {
  Picture() : image(1000, 1000, QImage::Format_RGB32), painter(&image), canvas(painter, QRectF(0, 0, 1000, 1000)) {}
  QImage image;
  QPainter painter;
  QtCanvas canvas;
};

void App() {
  static std::unique_ptr<QApplication> app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_market_share";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
  }();
}

void BM_FacilityViewDrawn(benchmark::State& state) {
  App();
  Picture p;
  Window w(p.canvas);
  for (auto _ : state) w.d.DrawFacMktShr(w.facility, 0, 0);
}
BENCHMARK(BM_FacilityViewDrawn)->Unit(benchmark::kMillisecond);

void BM_SectorViewDrawn(benchmark::State& state) {
  App();
  Picture p;
  Window w(p.canvas);
  w.d.DisplayCutoff = 0;
  for (auto _ : state) w.d.DrawSecMktShr(100, 0, 0);
}
BENCHMARK(BM_SectorViewDrawn)->Unit(benchmark::kMillisecond);

MapPictureWidget& Shown(std::optional<MapPictureWidget>& w, int size) {
  w.emplace();
  w->setAttribute(Qt::WA_DontShowOnScreen);
  w->resize(size, size);
  w->show();
  QApplication::processEvents();
  if (w->Image().size() != QSize(size, size)) std::abort();
  return *w;
}

void BM_SectorClick(benchmark::State& state) {
  App();
  std::optional<Picture> old;
  std::optional<MapPictureWidget> main;
  std::optional<MapPictureWidget> overview;
  std::optional<Window> w;
  if (state.range(0) == 1) {
    old.emplace();
    old->canvas.SetLaidOutLimit(20000);
    w.emplace(old->canvas);
  } else {
    w.emplace(Shown(main, 1000).Picture(), Shown(overview, 500).Picture());
  }
  w->d.DisplayCutoff = 0;
  int sector = 100;
  for (auto _ : state) {
    w->d.DrawSecMktShr(sector, 0, 0);
    sector = sector < 150 ? sector + 1 : 100;
  }
}
BENCHMARK(BM_SectorClick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace tavri
