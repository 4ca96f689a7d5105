// The chain graphs' figures on a market of 10,000 facilities, each in a chain of its own, with
// all chains chosen: the choice, the aggregate, its sort and the chart model of each chain chart.
// Beside them a pie of 2,000 slices drawn into a 1,600 x 1,200 PNG (with Qt) and into a metafile,
// and the lifestyle pies G12, G11 and G13 on 20,000 sectors under lifestyle scheme 1. The graph
// window's repaint of that pie at 1,600 x 1,200: /0 from the picture the chart area keeps, /1 the
// chart drawn again on every paint, the cost the kept picture saves.
#include <benchmark/benchmark.h>

#include <memory>

#include "graphs/chain_graphs.h"
#include "graphs/graph_window.h"
#include "graphs/lifestyle_graphs.h"
#include "graphs/wmf_writer.h"
#include "marketgen/market_extras.h"
#include "marketgen/market_generator.h"
#include "report_ports.h"
#include "session/session.h"
#include "session/vocabulary.h"

#ifdef TAVRI_BENCH_QT
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "graphs/forms/chart_widget.h"
#endif

namespace tavri {
namespace {

class ModelOnlyWindow : public GraphWindow {
 public:
  void ShowMaximized() override {}
  double ClientWidth() const override { return 24000; }
  double ClientHeight() const override { return 15000; }
  void Redraw(int) override {}
  void Arrange() override {}
  void FocusEntry() override {}
  TwipRect PrintableArea(const PrintChoice&) override { return {}; }
  bool Print(const std::vector<std::vector<PrintedChart>>&, const PrintChoice&) override { return true; }
  bool WritePicture(int, const std::string&, PictureKind) override { return true; }
};

Session& Market() {
  static std::unique_ptr<Session> s = [] {
    auto session = std::make_unique<Session>();
    MarketSpec spec;
    spec.facilities = 10000;
    spec.sectors = 2000;
    spec.chains = 10000;
    spec.closedShare = 0;
    GenerateMarket(spec, *session);
    // Every facility a chain of its own.
    for (int f = 1; f <= session->model.Header.FacilityCount; ++f) {
      session->model.FacilityTexts[static_cast<size_t>(f)].Chain.set("C" + std::to_string(f));
    }
    session->run.Vocabulary = MakeVocabularyWords(1);
    session->calc.MarketTotals.Potential = 1e9;
    session->calc.MarketTotals.Float = 1e8;
    for (int k = 1; k <= 5; ++k) session->model.Header.IpaWeights[static_cast<size_t>(k)] = 20;
    return session;
  }();
  return *s;
}

void BM_ChainChart(benchmark::State& state) {
  Session& s = Market();
  QuietReportUi ui;
  ModelOnlyWindow window;
  void (*commands[])(GraphContext&) = {GraphChainMSpie, GraphFVPie,  GraphChainMSbar,
                                       GraphImageBar,   GraphVolPer, GraphFacilRatBar};
  auto* command = commands[state.range(0)];
  GraphContext c{s, ui, [&]() -> GraphWindow& { return window; }, {}, [] { return std::vector<std::string>{"*"}; }, {}};
  for (auto _ : state) {
    command(c);
    benchmark::DoNotOptimize(window.state.Graph(1).numPoints);
  }
  state.SetLabel("G" + std::to_string(state.range(0) + 1));
}
BENCHMARK(BM_ChainChart)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

Session& LifestyleMarket() {
  static std::unique_ptr<Session> s = [] {
    auto session = std::make_unique<Session>();
    MarketSpec spec;
    spec.facilities = 100;
    spec.sectors = 20000;
    GenerateMarket(spec, *session);
    PullExtras extras;
    extras.lifestyleScheme1 = true;
    AddPullExtras(extras, *session);
    Model& m = session->model;
    MarketTotalsRec& t = session->calc.MarketTotals;
    t = {};
    for (int k = 1; k <= m.Header.SectorCount; ++k) {
      const SectorRec& r = m.Sectors[static_cast<size_t>(k)];
      t.Population += r.CurrentPop;
      t.Potential += static_cast<double>(r.CurrentPop) * r.Pce;
    }
    // Facility 1's distances: about a third of the sectors within the radius.
    for (int k = 1; k <= m.Header.SectorCount; ++k) {
      session->calc.DistanceMatrix(1, static_cast<size_t>(k)) = static_cast<float>(k % 30) / 10;
    }
    session->theme.ThemeFacIndex = 1;
    session->theme.ThemeRadius = 1;
    session->theme.ThemeLimits[1] = 149;
    session->theme.ThemeLimits[2] = 99;
    session->theme.ThemeLimits[3] = 59;
    return session;
  }();
  return *s;
}

// The whole command, from the gate (passed) to the chart model: range 0 G12, 1 G11, 2 G13.
void BM_LifestylePie(benchmark::State& state) {
  Session& s = LifestyleMarket();
  QuietReportUi ui;
  ModelOnlyWindow window;
  GraphContext c{s, ui, [&]() -> GraphWindow& { return window; }, {}, {}, {}};
  const ThemeFacilChooser ok = [] { return true; };
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0: GraphLifestylePop(c); break;
      case 1: GraphLifestylePot(c); break;
      default: GraphFacLifestylePop(c, ok); break;
    }
    benchmark::DoNotOptimize(window.state.Graph(1).numPoints);
  }
  state.SetLabel(s.run.ReportCode + ", " + std::to_string(window.state.Graph(1).numPoints) + " slices");
}
BENCHMARK(BM_LifestylePie)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

ChartArea BigPie() {
  ChartArea g("Graph1");
  g.type = ChartType::Pie;
  g.title = "Market Shares by Chain   6/2009";
  g.textSize = {150, 150, -95, 100};
  g.SetNumPoints(2000);
  for (int i = 1; i <= 2000; ++i) {
    g.SetValue(i, static_cast<float>(1 + i % 17));
    g.SetLabel(i, std::to_string(i % 17) + ".5  Chain " + std::to_string(i));
  }
  return g;
}

void BM_PieMetafile(benchmark::State& state) {
  const ChartArea g = BigPie();
  for (auto _ : state) benchmark::DoNotOptimize(ChartMetafile(g, 1600, 1200, {}).size());
}
BENCHMARK(BM_PieMetafile)->Unit(benchmark::kMillisecond);

#ifdef TAVRI_BENCH_QT
void App() {
  static std::unique_ptr<QApplication> app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_graphs";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
  }();
}

void BM_PiePng(benchmark::State& state) {
  App();
  const ChartArea g = BigPie();
  for (auto _ : state) {
    QImage image = ChartImage(g, 1600, 1200);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    benchmark::DoNotOptimize(buffer.size());
  }
}
BENCHMARK(BM_PiePng)->Unit(benchmark::kMillisecond);

void BM_PieRepaint(benchmark::State& state) {
  App();
  const ChartArea g = BigPie();
  ChartWidget widget(g, nullptr);
  widget.resize(1600, 1200);
  QImage screen(widget.size(), QImage::Format_RGB32);
  widget.render(&screen);  // the first paint draws the chart
  for (auto _ : state) {
    if (state.range(0) == 0) {
      widget.render(&screen);
    } else {
      QPainter painter(&screen);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::TextAntialiasing);
      QtChartPainter p(&painter, &widget);
      DrawChart(g, p, widget.width(), widget.height());
    }
    benchmark::DoNotOptimize(screen.bits());
  }
}
BENCHMARK(BM_PieRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace tavri
