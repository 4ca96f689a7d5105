// Group building on the Groups window over a generated market of 1,000 facilities and 20,000
// sectors, drawing on a 1,000 x 1,000 picture: a 500-member sector group marked, extended by a
// rectangle and a click and saved; MarkGrp of a group of every sector, a rectangle taking them
// all and saving that group; a ring group with the distances current; a 500-member facility
// group extended by a ring size and saved as a new group.

// all and saving that group; a ring group with the distances current. Beside them, the Crossover
// window's drawing of a pair on the same picture, with the market calculated.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/canvas.h"
#include "base/worker_pool.h"
#include "calc/distance_matrix.h"
#include "calc/geometry.h"
#include "calc/market_calc.h"
#include "grids/group_creation.h"
#include "grids/group_grids.h"
#include "grids/main_grids.h"
#include "maps/chain_table.h"
#include "maps/crossover_window.h"
#include "maps/full_view.h"
#include "maps/group_building.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/overrides_window.h"
#include "marketgen/market_generator.h"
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

class BenchGroupsHost : public GroupsBuildHost {
 public:
  void RedrawWithLabels() override {}
  void FullView() override {}
  void DisarmPan() override {}
  void ShowRingDialog(RingGroupSpec& spec) override { spec = ring; }
  RingGroupSpec ring;
};

Session& Market() {
  static std::unique_ptr<Session> s = [] {
    auto p = std::make_unique<Session>();
    MarketSpec spec;
    spec.facilities = 1000;
    spec.sectors = 20000;
    spec.chains = 12;
    spec.barriers = 50;
    GenerateMarket(spec, *p);
    p->maps.Chains = BuildChainTable(p->model, kPathChainPalette);
    QuietReportUi ui;
    WorkerPool pool;
    CalcDistances(p->model, p->calc, ui, pool);
    return p;
  }();
  return *s;
}

#ifdef TAVRI_BENCH_QT
void App() {
  static std::unique_ptr<QGuiApplication> app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_groups_b";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
}

struct Picture {
  Picture() : image(1000, 1000, QImage::Format_RGB32), painter(&image), canvas(painter, QRectF(0, 0, 1000, 1000)) {}
  QImage image;
  QPainter painter;
  QtCanvas canvas;
};
#else
void App() {}
struct Picture {
  NullCanvas canvas{0.001, 0.002};
};
#endif

struct Window {
  Window() : pic(p.canvas) {
    Notices notices;
    SetFullView(s.model, s.maps, notices);
    const MapView& v = s.maps.View;
    pic.Scale(v.Left, v.Top, v.Right, v.Bottom);
    SetUpGroupGrids(grids.spsecgrp, grids.spfacgrp);
    g.Activate();
    g.optSectorClick();
  }
  // The sector group `group` made of the first `members` sectors, saved.
  void SavedGroup(int group, int members) {
    const size_t n = static_cast<size_t>(s.model.Header.SectorCount);
    std::vector<bool> marked(n + 1, false);
    std::vector<int32_t> keys(n + 1, 0);
    for (size_t k = 1; k <= n; ++k) {
      keys[k] = s.model.Sectors[k].MapKey;
      marked[k] = static_cast<int>(k) <= members;
    }
    s.model.SectorGroupDefs[static_cast<size_t>(group)].set(BuildGroupText(marked, keys, true).text);
  }
  Session& s = Market();
  Picture p;
  MapPicture pic;
  MainGrids grids;
  QuietReportUi ui;
  BenchGroupsHost host;
  WorkerPool pool;
  GroupBuilder g{s, s.maps, grids, ui, pic, host, pool};
};

// The box round the sectors from..to (1-based), grown by half a mile.
struct Box {
  double x1, y1, x2, y2;
};
Box Around(const Session& s, int from, int to) {
  Box b{1e30, 1e30, -1e30, -1e30};
  for (int k = from; k <= to; ++k) {
    const SectorRec& r = s.model.Sectors[static_cast<size_t>(k)];
    b = {std::min<double>(b.x1, r.X), std::min<double>(b.y1, r.Y), std::max<double>(b.x2, r.X),
         std::max<double>(b.y2, r.Y)};
  }
  return {b.x1 - 0.5, b.y1 - 0.5, b.x2 + 0.5, b.y2 + 0.5};
}

void BM_ExtendGroupOf500(benchmark::State& state) {
  App();
  Window w;
  w.SavedGroup(1, 500);
  const Box box = Around(w.s, 501, 501);
  for (auto _ : state) {
    w.g.CmbGrpClick(1);
    w.g.cmdRectClick();  // over the saved group: the question is answered No, the rectangle adds
    w.g.Press(box.x1, box.y1);
    w.g.Move(box.x2, box.y2);
    w.g.Release(box.x2, box.y2);
    w.g.cmdAddItemClick();
    w.g.Press(box.x1, box.y1);
    w.g.cmdSaveClick();
    benchmark::DoNotOptimize(w.s.selection.Count);
    state.PauseTiming();
    w.SavedGroup(1, 500);
    state.ResumeTiming();
  }
  state.counters["members"] = w.s.selection.Count;
}
BENCHMARK(BM_ExtendGroupOf500)->Unit(benchmark::kMillisecond);

void BM_MarkGrpEverySector(benchmark::State& state) {
  App();
  Window w;
  w.SavedGroup(2, w.s.model.Header.SectorCount);
  w.g.controls.CmbGrp = 2;
  for (auto _ : state) {
    w.g.MarkGrp();
    benchmark::DoNotOptimize(w.s.selection.Count);
  }
  state.counters["members"] = w.s.selection.Count;
}
BENCHMARK(BM_MarkGrpEverySector)->Unit(benchmark::kMillisecond);

void BM_RectangleEverySector(benchmark::State& state) {
  App();
  Window w;
  w.g.CmbGrpClick(3);
  w.g.cmdRectClick();
  const Box box = Around(w.s, 1, w.s.model.Header.SectorCount);
  for (auto _ : state) {
    state.PauseTiming();
    w.g.secMarked.assign(w.g.secMarked.size(), false);
    w.s.selection.Count = 0;
    state.ResumeTiming();
    w.g.Press(box.x1, box.y1);
    w.g.Release(box.x2, box.y2);
    benchmark::DoNotOptimize(w.s.selection.Count);
  }
  state.counters["members"] = w.s.selection.Count;
}
BENCHMARK(BM_RectangleEverySector)->Unit(benchmark::kMillisecond);

void BM_SaveEverySector(benchmark::State& state) {
  App();
  Window w;
  w.g.CmbGrpClick(4);
  w.g.secMarked.assign(w.g.secMarked.size(), true);
  for (auto _ : state) {
    w.g.secGrpChanged = true;
    w.g.cmdSaveClick();
  }
}
BENCHMARK(BM_SaveEverySector)->Unit(benchmark::kMillisecond);

void BM_RingGroup(benchmark::State& state) {
  App();
  Window w;
  w.g.CmbGrpClick(5);
  w.host.ring = {1, 1, 3};
  for (auto _ : state) {
    w.s.model.SectorGroupDefs[5].set("");
    w.g.cmdRingClick();
    benchmark::DoNotOptimize(w.s.selection.Count);
  }
  state.counters["members"] = w.s.selection.Count;
}
BENCHMARK(BM_RingGroup)->Unit(benchmark::kMillisecond);

// Create Extended Fac Grp on the first 500 facilities, ring size 1 mile: every other facility
// measured against the members until one is near enough; the new group saved and chosen.
void BM_ExtendFacilityGroup(benchmark::State& state) {
  App();
  Window w;
  QuietReportUi ringUi("1");
  GroupBuilder g{w.s, w.s.maps, w.grids, ringUi, w.pic, w.host, w.pool};
  g.Activate();
  const size_t n = static_cast<size_t>(w.s.model.Header.FacilityCount);
  std::vector<bool> marked(n + 1, false);
  std::vector<int32_t> keys(n + 1, 0);
  for (size_t k = 1; k <= n; ++k) {
    keys[k] = w.s.model.Facilities[k].MapKey;
    marked[k] = k <= 500;
  }
  const std::string members = BuildGroupText(marked, keys, false).text;
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t k = 1; k <= 75; ++k) w.s.model.FacilityGroupDefs[k].set("");
    w.s.model.FacilityGroupDefs[6].set(members);
    g.CmbGrpClick(6);
    state.ResumeTiming();
    g.cmdExtFacGrpClick();
    benchmark::DoNotOptimize(w.s.selection.Count);
  }
  state.counters["members"] = w.s.selection.Count;
}
BENCHMARK(BM_ExtendFacilityGroup)->Unit(benchmark::kMillisecond);

// The Overrides window's gathering for one facility: 30,000 curve, 30,000 image and 30,000
// radius rows (30 sectors for each of the 1,000 facilities), stored out of key order as a
// model from elsewhere may hold them.
void BM_FindOverInfo(benchmark::State& state) {
  Model m = Market().model;
  const size_t facilities = static_cast<size_t>(m.Header.FacilityCount);
  const size_t sectors = static_cast<size_t>(m.Header.SectorCount);
  auto fill = [&](Vec1<OverrideRec>& rows, int16_t& count, int16_t& max, size_t salt) {
    constexpr size_t kRows = 30000;
    rows = Vec1<OverrideRec>(kRows);
    for (size_t r = 1; r <= kRows; ++r) {
      // Facilities in turn, each with sectors spread over the whole array in no order.
      const size_t f = 1 + (r * 7919 + salt) % facilities;
      const size_t k = 1 + (r * 104729 + salt * 31) % sectors;
      rows[r].FacilityKey = m.Facilities[f].MapKey;
      rows[r].SectorKey = m.Sectors[k].MapKey;
      rows[r].Value = static_cast<float>(1 + r % 50);
    }
    count = max = static_cast<int16_t>(kRows);
  };
  ModelHeader& h = m.Header;
  fill(m.CurveOverrides, h.CurveOverrideCount, h.MaxCurveOverrides, 1);
  fill(m.ImageOverrides, h.ImageOverrideCount, h.MaxImageOverrides, 2);
  fill(m.RadiusOverrides, h.RadiusOverrideCount, h.MaxRadiusOverrides, 3);
  const int32_t key = m.Facilities[facilities / 2].MapKey;
  Vec1<float> curve, image, radius;
  for (auto _ : state) {
    FindFacilityOverrides(m, key, curve, image, radius);
    benchmark::DoNotOptimize(curve.size());
  }
  size_t found = 0;
  for (size_t k = 1; k <= curve.size(); ++k) found += (curve[k] > 0) + (image[k] > 0) + (radius[k] > 0);
  state.counters["values"] = static_cast<double>(found);
}
BENCHMARK(BM_FindOverInfo)->Unit(benchmark::kMillisecond);

// DrawMktShare of two neighbouring facilities at a cutoff of 5 % (a view of a few miles) and of 0 %
// (every sector in both trade areas: the whole market on the picture): the map fitted and drawn
// whole, the outline moved on the overview.
void BM_DrawMktShare(benchmark::State& state) {
  App();
  Session& s = Market();
  static const bool calculated = [&] {
    WorkerPool pool(3);
    NullProgress progress;
    CalcMarket(s.model, s.calc, s.run, progress, pool);
    return true;
  }();
  benchmark::DoNotOptimize(calculated);
  Picture p;
  Picture overview;
  MapPicture pic(p.canvas);
  MapPicture pic2(overview.canvas);
  QuietReportUi ui;
  MapState maps;
  maps.Flags.SisBarsOn = true;
  s.sys.SysSettings.MarketShareCutoff = static_cast<float>(state.range(0));
  CrossoverWindow w(s, maps, ui, pic, pic2);
  w.Activate();
  w.BeginShow();
  w.OpenViews();
  // The facility nearest the first one makes the pair.
  const FacilityRec& a = s.model.Facilities[1];
  int nearest = 2;
  double best = 1e300;
  for (size_t f = 2; f <= FacilitiesInUse(s.model); ++f) {
    const FacilityRec& b = s.model.Facilities[f];
    const double d = (static_cast<double>(b.X) - a.X) * (b.X - a.X) + (static_cast<double>(b.Y) - a.Y) * (b.Y - a.Y);
    if (d < best) {
      best = d;
      nearest = static_cast<int>(f);
    }
  }
  for (auto _ : state) {
    w.DrawMktShare(1, nearest);
    benchmark::ClobberMemory();
  }
  state.counters["miles"] = maps.MapWidth;
}
BENCHMARK(BM_DrawMktShare)->Arg(5)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavri
