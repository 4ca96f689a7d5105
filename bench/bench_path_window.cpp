// The Path window's route and zoom on a generated market of 1,000 facilities, 20,000 sectors and
// 50 barriers with crosspoints, on a 1,000 x 1,000 picture: showpath and a zoom release whole
// (the full redraw included), and the window's own steps alone (the redraw skipped: route, legs,
// labels, the zoom's arithmetic). On the picture, showpath /0 puts the model's kept drawing back
// as the map window's picture does, /1 draws the model again under every route.
// New Facil on 10,000 facilities with the main window's facility grid.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/canvas.h"
#include "base/sheet.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "marketgen/grid_market.h"
#include "marketgen/market_generator.h"
#include "maps/chain_table.h"
#include "maps/display_model.h"
#include "maps/full_view.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/path_edits.h"
#include "maps/path_window.h"
#include "model/redim_model.h"
#include "null_canvas.h"
#include "report_ports.h"
#include "session/session.h"

#ifdef TAVRI_BENCH_QT
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "ui/qt_canvas.h"
#endif

namespace tavri {
namespace {

// A window host; with `skipRedraw` the redraw finds the main window active and draws nothing.
class BenchHost : public FullViewHost {
 public:
  void Yield() override {}
  bool MainWindowActive() override { return skipRedraw; }
  void SetPointer(MapPointer) override {}
  void SetKeyPreview(bool) override {}
  void SetGridCaption(int, const std::string&) override {}
  StreetReaders& Streets() override { return streets_; }
  void ShowWindow() override {}
  void PlaceLabels() override {}
  bool skipRedraw = false;

 private:
  NoStreetReaders streets_;
};

Session& Market() {
  static std::unique_ptr<Session> s = [] {
    auto p = std::make_unique<Session>();
    MarketSpec spec;
    spec.facilities = 1000;
    spec.sectors = 20000;
    spec.barriers = 50;
    spec.crosspointShare = 1;
    spec.sisterPairs = 0;
    spec.chains = 12;
    GenerateMarket(spec, *p);
    p->maps.Chains = BuildChainTable(p->model, kPathChainPalette);
    return p;
  }();
  return *s;
}

struct Window {
  explicit Window(Canvas& canvas) : pic(canvas) {
    Notices notices;
    SetFullView(s.model, s.maps, notices);
    const MapView& v = s.maps.View;
    pic.Scale(v.Left, v.Top, v.Right, v.Bottom);
  }
  Session& s = Market();
  QuietReportUi ui;
  MapPicture pic;
  BenchHost host;
  PathWindow w{s, s.maps, ui, pic, host};
};

// The pair whose route has the most legs among a sample of sectors, so that it crosses barriers.
void Choose(Window& x) {
  static int16_t best = 0;
  if (best == 0) {
    const bool skip = x.host.skipRedraw;
    x.host.skipRedraw = true;
    int most = -1;
    for (int k = 1; k <= x.s.model.Header.SectorCount; k += 97) {
      x.w.PathFac = 1;
      x.w.PathSec = static_cast<int16_t>(k);
      x.w.showpath();
      if (x.w.PathLegCount > most) {
        most = x.w.PathLegCount;
        best = static_cast<int16_t>(k);
      }
    }
    x.host.skipRedraw = skip;
  }
  x.w.PathFac = 1;
  x.w.PathSec = best;
}

void ShowPath(benchmark::State& state, Canvas& canvas, bool redraw, PixelStore* store = nullptr) {
  Window x(canvas);
  x.pic.SetPixelStore(store);
  x.host.skipRedraw = !redraw;
  // The pair is chosen and the model drawn (and kept) once before the clock starts: under load a
  // first run slower than the minimum time would otherwise be the only one measured.
  Choose(x);
  x.w.showpath();
  for (auto _ : state) {
    Choose(x);
    x.w.showpath();
    benchmark::DoNotOptimize(x.w.PathLegCount);
  }
  state.counters["legs"] = x.w.PathLegCount;
}

void ZoomRelease(benchmark::State& state, Canvas& canvas, bool redraw) {
  Window x(canvas);
  Choose(x);
  x.w.showpath();
  x.host.skipRedraw = !redraw;
  const MapView full = x.s.maps.View;
  const float width = x.s.maps.MapWidth;
  const double cx = (static_cast<double>(full.Left) + full.Right) / 2;
  const double cy = (static_cast<double>(full.Top) + full.Bottom) / 2;
  const double dx = full.ScaleWidth() / 8;
  const double dy = (static_cast<double>(full.Top) - full.Bottom) / 10;
  for (auto _ : state) {
    state.PauseTiming();
    x.s.maps.View = full;
    x.s.maps.MapWidth = width;
    x.pic.Scale(full.Left, full.Top, full.Right, full.Bottom);
    x.w.cmdZoomClick();
    x.w.Press(cx - dx, cy - dy, true);
    state.ResumeTiming();
    x.w.Release(cx + dx, cy + dy, true);
  }
}

void BM_ShowPathOwnSteps(benchmark::State& state) {
  NullCanvas canvas(0.001, 0.002);
  ShowPath(state, canvas, false);
}
BENCHMARK(BM_ShowPathOwnSteps)->Unit(benchmark::kMillisecond);

void BM_ZoomReleaseOwnSteps(benchmark::State& state) {
  NullCanvas canvas(0.001, 0.002);
  ZoomRelease(state, canvas, false);
}
BENCHMARK(BM_ZoomReleaseOwnSteps)->Unit(benchmark::kMillisecond);

// Path window > New Facil on 10,000 facilities with the main window's facility grid (174
// columns, widths and colours): /0 the new facility's row loaded alone, /1 the model's step with
// the whole grid loaded again for the one new row.
void BM_NewFacility(benchmark::State& state) {
  Session s;
  GenerateGridMarket(10000, 20, s);
  const int16_t had = s.model.Header.FacilityCount;
  ResizeFacilityArrays(s, static_cast<int16_t>(had + 1));
  s.maps.Chains = BuildChainTable(s.model, kPathChainPalette);
  MainGrids grids;
  SetUpFacilitySheet(s, grids);
  Sheet& g = grids.spfacil1;
  LoadFacGrid(s, g, "Reg");

  NullCanvas canvas(0.001, 0.002);
  MapPicture pic(canvas);
  Notices notices;
  SetFullView(s.model, s.maps, notices);
  const MapView& v = s.maps.View;
  pic.Scale(v.Left, v.Top, v.Right, v.Bottom);
  QuietReportUi ui;
  BenchHost host;
  host.skipRedraw = true;
  PathWindow w{s, s.maps, ui, pic, host};
  PathEdits e{w, s, s.maps, ui, pic};
  w.SetEditTools(&e);
  const bool whole = state.range(0) == 1;
  e.SetLinks({whole ? nullptr : &grids, nullptr, nullptr, {}});
  const double x = (static_cast<double>(v.Left) + v.Right) / 2;
  const double y = (static_cast<double>(v.Top) + v.Bottom) / 2;
  for (auto _ : state) {
    state.PauseTiming();
    s.model.Header.FacilityCount = had;
    g.SetRowCount(had);
    w.SetArmed(DPMode::NewFac, true);
    state.ResumeTiming();
    w.Press(x, y, true);
    w.Release(x, y, true);
    w.Click(x, y);
    if (whole) {
      GridEventsOff off(s.run);
      LoadFacGrid(s, g, "Reg");
    }
  }
  if (g.RowCount() != had + 1) state.SkipWithError("the new facility has no row");
  state.counters["rows"] = g.RowCount();
  state.counters["columns"] = g.ColCount();
}
BENCHMARK(BM_NewFacility)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef TAVRI_BENCH_QT
struct Picture {
  Picture() : image(1000, 1000, QImage::Format_RGB32), painter(&image), canvas(painter, QRectF(0, 0, 1000, 1000)) {}
  QImage image;
  QPainter painter;
  QtCanvas canvas;
};

// The map window's store: a copy of the image, put back whole.
class ImageStore : public PixelStore {
 public:
  explicit ImageStore(Picture& p) : p_(p) {}
  void Take() override { kept_ = p_.image.copy(); }
  bool Put() override {
    if (kept_.isNull()) return false;
    p_.painter.save();
    p_.painter.setCompositionMode(QPainter::CompositionMode_Source);
    p_.painter.drawImage(0, 0, kept_);
    p_.painter.restore();
    return true;
  }

 private:
  Picture& p_;
  QImage kept_;
};

void App() {
  static std::unique_ptr<QGuiApplication> app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_path_window";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
}

void BM_ShowPath(benchmark::State& state) {
  App();
  Picture p;
  ImageStore store(p);
  ShowPath(state, p.canvas, true, state.range(0) == 0 ? &store : nullptr);
}
BENCHMARK(BM_ShowPath)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ZoomRelease(benchmark::State& state) {
  App();
  Picture p;
  ZoomRelease(state, p.canvas, true);
}
BENCHMARK(BM_ZoomRelease)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace tavri
