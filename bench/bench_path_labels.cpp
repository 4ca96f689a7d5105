// The Path window's sector value labels on a generated market of 1,000 facilities and 20,000
// sectors, on a 1,000 x 1,000 picture: ShowSecInfo with bars (labels, maximum and bars) and its
// eraser, each alone; and the facility labels with their eraser. Without Qt the picture draws
// nothing, which times the labels' own work. The option clicks as a person makes them: labels on,
// off, and from one option to another, on a map window's picture that keeps them as layers (/0)
// beside a picture that draws them every time with a text cache of 20,000 (/1).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "base/canvas.h"
#include "marketgen/market_generator.h"
#include "maps/chain_table.h"
#include "maps/full_view.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/path_labels.h"
#include "maps/path_window.h"
#include "null_canvas.h"
#include "report_ports.h"
#include "session/session.h"

#ifdef TAVRI_BENCH_QT
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "maps/display_model.h"
#include "maps/forms/map_picture_widget.h"
#include "ui/qt_canvas.h"
#endif

namespace tavri {
namespace {

class BenchHost : public FullViewHost {
 public:
  void Yield() override {}
  bool MainWindowActive() override { return true; }
  void SetPointer(MapPointer) override {}
  void SetKeyPreview(bool) override {}
  void SetGridCaption(int, const std::string&) override {}
  StreetReaders& Streets() override { return streets_; }
  void ShowWindow() override {}
  void PlaceLabels() override {}

 private:
  NoStreetReaders streets_;
};

Session& Market() {
  static std::unique_ptr<Session> s = [] {
    auto p = std::make_unique<Session>();
    MarketSpec spec;
    spec.facilities = 1000;
    spec.sectors = 20000;
    spec.barriers = 0;
    spec.sisterPairs = 0;
    spec.chains = 12;
    GenerateMarket(spec, *p);
    p->maps.Chains = BuildChainTable(p->model, kPathChainPalette);
    return p;
  }();
  return *s;
}

struct Window {
  explicit Window(Canvas& canvas) : own(std::in_place, canvas), pic(*own) { Fit(); }
  explicit Window(MapPicture& picture) : pic(picture) { Fit(); }
  void Fit() {
    Notices notices;
    SetFullView(s.model, s.maps, notices);
    const MapView& v = s.maps.View;
    pic.Scale(v.Left, v.Top, v.Right, v.Bottom);
    w.VarIconSize = true;
  }
  Session& s = Market();
  QuietReportUi ui;
  std::optional<MapPicture> own;
  MapPicture& pic;
  BenchHost host;
  PathWindow w{s, s.maps, ui, pic, host};
  PathLabels labels{s, s.maps, w, pic};
};

// Option 2, "Potential $": every sector a label and a bar.
constexpr int kSectorOption = 2;
constexpr int kFacilityOption = 5;

void ShowSecInfo(benchmark::State& state, Canvas& canvas) {
  Window x(canvas);
  for (auto _ : state) {
    x.labels.ShowSecInfo(kSectorOption);
    benchmark::DoNotOptimize(x.w.maxSecInfo);
  }
  state.counters["sectors"] = static_cast<double>(x.s.model.Header.SectorCount);
}

void EraseSecInfo(benchmark::State& state, Canvas& canvas) {
  Window x(canvas);
  x.labels.OptSecClick(kSectorOption);
  for (auto _ : state) x.labels.EraseSecInfo();
}

void FacilityLabels(benchmark::State& state, Canvas& canvas) {
  Window x(canvas);
  for (auto _ : state) {
    x.labels.OptFacClick(kFacilityOption);
    x.labels.OptFacClick(0);
  }
}

void BM_ShowSecInfoOwnSteps(benchmark::State& state) {
  NullCanvas canvas(0.001, 0.002);
  ShowSecInfo(state, canvas);
}
BENCHMARK(BM_ShowSecInfoOwnSteps)->Unit(benchmark::kMillisecond);

void BM_EraseSecInfoOwnSteps(benchmark::State& state) {
  NullCanvas canvas(0.001, 0.002);
  EraseSecInfo(state, canvas);
}
BENCHMARK(BM_EraseSecInfoOwnSteps)->Unit(benchmark::kMillisecond);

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
    static char name[] = "bench_path_labels";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
  }();
}

void BM_ShowSecInfo(benchmark::State& state) {
  App();
  Picture p;
  ShowSecInfo(state, p.canvas);
}
BENCHMARK(BM_ShowSecInfo)->Unit(benchmark::kMillisecond);

void BM_EraseSecInfo(benchmark::State& state) {
  App();
  Picture p;
  EraseSecInfo(state, p.canvas);
}
BENCHMARK(BM_EraseSecInfo)->Unit(benchmark::kMillisecond);

void BM_FacilityLabelsShownAndErased(benchmark::State& state) {
  App();
  Picture p;
  FacilityLabels(state, p.canvas);
}
BENCHMARK(BM_FacilityLabelsShownAndErased)->Unit(benchmark::kMillisecond);

// A map window's picture (/0) or the picture as it was, drawing everything (/1); the model drawn.
struct MapWindowPicture {
  explicit MapWindowPicture(bool old) {
    if (old) {
      plain.emplace();
      plain->canvas.SetLaidOutLimit(20000);
      window.emplace(plain->canvas);
    } else {
      widget.emplace();
      widget->setAttribute(Qt::WA_DontShowOnScreen);
      widget->resize(1000, 1000);
      widget->show();
      QApplication::processEvents();
      if (widget->Image().size() != QSize(1000, 1000)) std::abort();
      window.emplace(widget->Picture());
    }
    Window& x = *window;
    x.w.SetRedrawTails(&x.labels);
    DisplayModel(x.s, x.s.maps, MapWindow::Path, x.pic, x.host);
  }
  std::optional<Picture> plain;
  std::optional<MapPictureWidget> widget;
  std::optional<Window> window;
};

// The click timed after `before` (not timed); both run every round.
void Clicks(benchmark::State& state, int before, int click) {
  App();
  MapWindowPicture p(state.range(0) == 1);
  Window& x = *p.window;
  for (auto _ : state) {
    state.PauseTiming();
    x.labels.OptSecClick(before);
    state.ResumeTiming();
    x.labels.OptSecClick(click);
  }
}

void BM_SecLabelsOn(benchmark::State& state) { Clicks(state, 0, kSectorOption); }
BENCHMARK(BM_SecLabelsOn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SecLabelsOff(benchmark::State& state) { Clicks(state, kSectorOption, 0); }
BENCHMARK(BM_SecLabelsOff)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// "Potential $" to "Future Growth" (values below 0 in red).
void BM_SecLabelsChanged(benchmark::State& state) { Clicks(state, kSectorOption, 22); }
BENCHMARK(BM_SecLabelsChanged)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace tavri
