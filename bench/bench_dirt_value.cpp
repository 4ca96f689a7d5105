// The dirt value on 1,000 facilities and 20,000 sectors: a full recalculation of the market as
// the yardstick, G8 over all chains (two image-100 passes) and G9 for every facility, and the
// chart of 1,000 labelled points drawn into a QImage through the Qt canvas the window uses.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/notice.h"
#include "base/worker_pool.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "graphs/dirt_value.h"
#include "maps/map_picture.h"
#include "marketgen/market_generator.h"
#include "report_ports.h"
#include "session/session.h"
#include "session/vocabulary.h"

#ifdef TAVRI_BENCH_QT
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "ui/qt_canvas.h"
#endif

namespace tavri {
namespace {

// All three overrides are empty, so the timed graph calls spend nothing on a window.
class NoDirtWindow : public DirtValueWindow {
 public:
  void Open() override {}
  void ShowColorChains(bool) override {}
  void Draw() override {}
};

// Built on the first call and kept until the program ends, so every benchmark here works on the
// same session and sees whatever the previous one left in it. The benchmarks call this before
// their loops, which keeps the generation out of the timings.
Session& Market() {
  static std::unique_ptr<Session> s = [] {
    auto session = std::make_unique<Session>();
    MarketSpec spec;
    spec.facilities = 1000;
    spec.sectors = 20000;
    spec.chains = 12;
    GenerateMarket(spec, *session);
    session->run.Vocabulary = MakeVocabularyWords(1);
    return session;
  }();
  return *s;
}

WorkerPool& Pool() {
  static WorkerPool pool;
  return pool;
}

void BM_FullRecalculation(benchmark::State& state) {
  Session& s = Market();
  QuietReportUi ui;
  for (auto _ : state) {
    // The session outlives the iteration, so both flags are cleared to start each pass from the
    // uncalculated state.
    s.calc.PullCalculated = false;
    s.calc.MarketCalculated = false;
    RunMktTotals(s, ui);
    MarketRun run = CalcMarket(s.model, s.calc, s.run, ui, Pool());
    benchmark::DoNotOptimize(run);
  }
}
BENCHMARK(BM_FullRecalculation)->Unit(benchmark::kMillisecond);

void BM_DirtValueChain(benchmark::State& state) {
  Session& s = Market();
  QuietReportUi ui;
  NoDirtWindow window;
  // The window callback returns a reference to the local above, which must therefore outlive this
  // context. The next callback supplies the "*" directly.
  DirtValueContext c{
      s, ui, Pool(), [&]() -> DirtValueWindow& { return window; }, [] { return std::vector<std::string>{"*"}; }, {}};
  for (auto _ : state) GraphDirtValueChain(c);
}
BENCHMARK(BM_DirtValueChain)->Unit(benchmark::kMillisecond);

void BM_DirtValueFacility(benchmark::State& state) {
  Session& s = Market();
  // Here the "*" is handed to the ui, and the context's list callback stays empty.
  QuietReportUi ui(std::string("*"));
  NoDirtWindow window;
  DirtValueContext c{s, ui, Pool(), [&]() -> DirtValueWindow& { return window; }, {}, {}};
  for (auto _ : state) GraphDirtValueFac(c);
}
BENCHMARK(BM_DirtValueFacility)->Unit(benchmark::kMillisecond);

#ifdef TAVRI_BENCH_QT
void BM_DrawDirtValue(benchmark::State& state) {
  // Qt allows one application object per process, while the benchmark library may call this
  // function several times, hence the static.
  static std::unique_ptr<QGuiApplication> app = [] {
    // The final 0 keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QGuiApplication holds on to argc and argv by reference, so they must live as long as it
    // does.
    static int argc = 1;
    static char name[] = "bench_dirt_value";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
  Session& s = Market();
  QuietReportUi ui(std::string("*"));
  NoDirtWindow window;
  DirtValueContext c{s, ui, Pool(), [&]() -> DirtValueWindow& { return window; }, {}, {}};
  // Runs once, untimed, to fill the s.dirtValue that the loop draws repeatedly.
  GraphDirtValueFac(c);
  QImage image(1200, 1000, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  QtCanvas canvas(painter, QRectF(0, 0, 1200, 1000));
  MapPicture pic(canvas);
  state.counters["points"] = s.dirtValue.PointCount;
  for (auto _ : state) DrawDirtValue(s.dirtValue, pic);
}
BENCHMARK(BM_DrawDirtValue)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace tavri
