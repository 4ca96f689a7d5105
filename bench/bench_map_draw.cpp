// The full map redraw without street layers on a generated market of 1,000 facilities, 20,000
// sectors, 50 barriers with crosspoints and 100 sister pairs: on a 1,000 x 1,000 picture with and
// without map keys, and on a canvas that draws nothing (the drawing's own cost).
#include <benchmark/benchmark.h>

#include <memory>

#include "base/canvas.h"
#include "marketgen/market_generator.h"
#include "maps/chain_table.h"
#include "maps/display_model.h"
#include "maps/full_view.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "null_canvas.h"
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

class QuietHost : public MapHost {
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

// The market and the map state the main window would hold beside it.
struct MapMarket {
  Session s;
  MapState maps;
};

MapMarket& Market() {
  static std::unique_ptr<MapMarket> m = [] {
    auto p = std::make_unique<MapMarket>();
    MarketSpec spec;
    spec.facilities = 1000;
    spec.sectors = 20000;
    spec.barriers = 50;
    spec.crosspointShare = 1;
    spec.sisterPairs = 100;
    spec.chains = 12;
    GenerateMarket(spec, p->s);
    p->maps.Chains = BuildChainTable(p->s.model, kPathChainPalette);
    Notices notices;
    SetFullView(p->s.model, p->maps, notices);
    return p;
  }();
  return *m;
}

void Keys(MapState& maps, bool on) {
  maps.Flags.FacMKOn = on;
  maps.Flags.SecMKOn = on;
}

void Draw(benchmark::State& state, Canvas& canvas, bool keys) {
  MapMarket& m = Market();
  Keys(m.maps, keys);
  MapPicture pic(canvas);
  const MapView& v = m.maps.View;
  pic.Scale(v.Left, v.Top, v.Right, v.Bottom);
  QuietHost host;
  for (auto _ : state) DisplayModel(m.s, m.maps, MapWindow::Path, pic, host);
  Keys(m.maps, true);
}

void BM_DisplayModelNullCanvas(benchmark::State& state) {
  NullCanvas canvas(0.01);
  Draw(state, canvas, true);
}
BENCHMARK(BM_DisplayModelNullCanvas)->Unit(benchmark::kMillisecond);

#ifdef TAVRI_BENCH_QT
void BM_DisplayModelPicture(benchmark::State& state) {
  static std::unique_ptr<QGuiApplication> app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_map_draw";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
  QImage image(1000, 1000, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  QtCanvas canvas(painter, QRectF(0, 0, 1000, 1000));
  Draw(state, canvas, state.range(0) != 0);
}
BENCHMARK(BM_DisplayModelPicture)->Arg(1)->Arg(0)->ArgName("keys")->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace tavri
