// Street layers: the binary reader over 2 million records and the DXF reader over 200,000
// vertices (both on a canvas that draws nothing, with yields that do nothing), the redraw of 2
// million kept vertices on a 1,000 x 1,000 map picture (/0 one polyline per run, as the program
// draws them; /1 one line call per segment, the cost that one polyline saves), and
// appending 10 million vertices.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "base/canvas.h"
#include "base/ui.h"
#include "maps/display_model.h"
#include "maps/full_view.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/street_file_writer.h"
#include "maps/street_layers.h"
#include "model/model.h"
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

class SilentUi : public Ui {
 public:
  Answer MsgBox(const std::string&, MsgStyle, const std::string&) override { return Answer::OK; }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&,
                                      InputPlacement) override {
    return std::nullopt;
  }
  std::optional<std::string> FileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> FolderDialog(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<PrintChoice> PrinterDialog(const PrintDialogRequest&) override { return std::nullopt; }
};

// Owns the readers that Streets() returns; the benchmarks also call them directly through the
// public member. The Ui has to be constructed first, as the readers are built from it.
class QuietHost : public MapHost {
 public:
  explicit QuietHost(Ui& ui) : readers(ui) {}
  void Yield() override {}
  bool MainWindowActive() override { return false; }
  void SetPointer(MapPointer) override {}
  void SetKeyPreview(bool) override {}
  void SetGridCaption(int, const std::string&) override {}
  StreetReaders& Streets() override { return readers; }
  FileStreetReaders readers;
};

// A planar market of 0..100 x 0..100 (two facilities, two sectors) and street files over it:
// polylines of 20 vertices, most of them near the model.
struct StreetMarket {
  Session s;
  std::string folder;
  std::string binary;
  std::string dxf;
  StreetMarket() {
    ModelHeader& h = s.model.Header;
    h.MaxFacilities = h.FacilityCount = 2;
    h.MaxSectors = h.SectorCount = 2;
    h.MapScale = 1;
    h.DistanceFactor = 1;
    // Subscripts start at 1 in these arrays: after resize(2) the valid entries are 1 and 2.
    s.model.Facilities.resize(2);
    s.model.Sectors.resize(2);
    s.model.ClosedFlag.resize(2);
    s.model.Facilities[1].X = 0;
    s.model.Facilities[1].Y = 1;
    s.model.Facilities[2].X = 100;
    s.model.Facilities[2].Y = 100;
    s.model.Sectors[1].X = 50;
    s.model.Sectors[1].Y = 50;
    s.model.Sectors[2].X = 60;
    s.model.Sectors[2].Y = 40;
    folder = (std::filesystem::temp_directory_path() / "tavri_bench_streets").string() + "/";
    std::filesystem::create_directories(folder);
    binary = folder + "streets.qxb";
    dxf = folder + "streets.qxm";
    // 95,238 polylines, counted as 21 records each: 20 vertices and one more to end the line,
    // 1,999,998 in all. The DXF file below gets 10,000 polylines of 20 vertices.
    WriteStreetFile(binary, EncodeBinaryStreets(Lines(2000000 / 21)));
    WriteStreetFile(dxf, EncodeDxfStreets(Lines(200000 / 20)));
  }
  // Runs at program exit, since Market() keeps the object in a static; the street files stay in
  // place for all benchmarks until then.
  ~StreetMarket() { std::filesystem::remove_all(folder); }
  // The 1 + keeps both coordinates within 1 to 150, never 0, which would read as a break in the
  // line. Polyline 0 starts (1, 1), (4, 6), (7, 11); values above 100 fall outside the model's own
  // extent.
  static std::vector<StreetPolyline> Lines(int n) {
    std::vector<StreetPolyline> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < 20; ++k)
        out[static_cast<size_t>(i)].push_back(
            {static_cast<float>(1 + (i * 7 + k * 3) % 150), static_cast<float>(1 + (i * 13 + k * 5) % 150)});
    return out;
  }
};

// Built on the first call, which the benchmarks make before their loops, so writing the files is
// not timed.
StreetMarket& Market() {
  static std::unique_ptr<StreetMarket> m = std::make_unique<StreetMarket>();
  return *m;
}

void Read(benchmark::State& state, bool binary) {
  StreetMarket& m = Market();
  SilentUi ui;
  QuietHost host(ui);
  NullCanvas canvas;
  MapPicture pic(canvas);
  int64_t items = 0;
  for (auto _ : state) {
    // A new state for each pass, so the layer starts empty and every pass stores the same number
    // of vertices.
    MapState maps;
    maps.MapWidth = 10;
    maps.StreetCutoff = 100;
    int16_t err = 0;
    if (binary)
      host.readers.DrawRoadMap(m.s, maps, m.binary, err, Rgb{}, 1, pic, host);
    else
      host.readers.DrawRoadMap2(m.s, maps, m.dxf, err, Rgb{}, 1, pic, host);
    benchmark::DoNotOptimize(maps.Layers[1].Count);
    // One item for each eight bytes of the binary file. For the DXF file the sum is plain bytes,
    // and it is not reported.
    items += static_cast<int64_t>(std::filesystem::file_size(binary ? m.binary : m.dxf) / (binary ? 8 : 1));
  }
  if (binary) state.SetItemsProcessed(items);
}

void BM_BinaryReader2MRecords(benchmark::State& state) { Read(state, true); }
BENCHMARK(BM_BinaryReader2MRecords)->Unit(benchmark::kMillisecond);

void BM_DxfReader200kVertices(benchmark::State& state) { Read(state, false); }
BENCHMARK(BM_DxfReader200kVertices)->Unit(benchmark::kMillisecond);

void BM_Append10MVertices(benchmark::State& state) {
  SilentUi ui;
  for (auto _ : state) {
    MapState maps;
    InitStreetStore(maps.Layers[1]);
    // The mask cycles x through 0 to 1023 at almost no cost, so the time goes into appending and
    // into growing the store from its initial size.
    for (int i = 0; i < 10000000; ++i) AddRoadVertex(maps, 1, static_cast<float>(i & 1023), 5, ui);
    benchmark::DoNotOptimize(maps.Layers[1].Count);
  }
}
BENCHMARK(BM_Append10MVertices)->Unit(benchmark::kMillisecond);

// The redraw as it was: one line call per segment.
void DrawSavedLines(const StreetLayer& L, Rgb colour, MapPicture& pic) {
  // Slot 0 is unused, so the last valid subscript is size - 1. An empty array gives -1 and the
  // loop doesn't run.
  const int64_t n = std::min<int64_t>(L.Count, static_cast<int64_t>(L.X.size()) - 1);
  for (int64_t i = 2; i <= n; ++i) {
    const float x1 = L.X[static_cast<size_t>(i - 1)], y1 = L.Y[static_cast<size_t>(i - 1)];
    const float x2 = L.X[static_cast<size_t>(i)], y2 = L.Y[static_cast<size_t>(i)];
    // A zero in either end means a break, so no segment joins two polylines. Twenty vertices give
    // 19 calls, about 1.8 million for the whole layer.
    if (x1 != 0 && y1 != 0 && x2 != 0 && y2 != 0) pic.Line(x1, y1, x2, y2, colour);
  }
}

void RedrawSaved(benchmark::State& state, Canvas& canvas) {
  StreetMarket& m = Market();
  SilentUi ui;
  QuietHost host(ui);
  MapState maps;
  Notices notices;
  // Must come before pic.Scale, which takes its bounds from the view set here.
  SetFullView(m.s.model, maps, notices);
  MapPicture pic(canvas);
  pic.Scale(maps.View.Left, maps.View.Top, maps.View.Right, maps.View.Bottom);
  for (const StreetPolyline& l : StreetMarket::Lines(2000000 / 21)) {
    for (const StreetVertex& v : l) AddRoadVertex(maps, 1, v.x, v.y, ui);
    // Ends the polyline; without it the last vertex would be joined to the first one of the next.
    AddRoadVertex(maps, 1, 0, 0, ui);
  }
  const bool perSegment = state.range(0) != 0;
  for (auto _ : state) {
    if (perSegment)
      DrawSavedLines(maps.Layers[1], Rgb{144, 144, 144}, pic);
    else
      host.readers.DrawSavedMap(m.s, maps, 1, Rgb{144, 144, 144}, pic, host);
  }
}

void BM_DrawSavedMap2MNullCanvas(benchmark::State& state) {
  NullCanvas canvas;
  RedrawSaved(state, canvas);
}
BENCHMARK(BM_DrawSavedMap2MNullCanvas)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef TAVRI_BENCH_QT
void BM_DrawSavedMap2MPicture(benchmark::State& state) {
  // Qt allows one application object per process, and the library calls this function several
  // times, hence the static. argc and argv are static too, because QGuiApplication keeps referring
  // to them while it lives. The 0 given to setenv leaves a platform already chosen in the
  // environment as it is.
  static std::unique_ptr<QGuiApplication> app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_street_layers";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
  // Declared before the painter so that it is destroyed after it; a QPainter must not outlive the
  // image it paints on.
  QImage image(1000, 1000, QImage::Format_RGB32);
  QPainter painter(&image);
  QtCanvas canvas(painter, QRectF(0, 0, 1000, 1000));
  RedrawSaved(state, canvas);
}
BENCHMARK(BM_DrawSavedMap2MPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace tavri
