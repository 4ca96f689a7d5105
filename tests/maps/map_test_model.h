// A small planar market for the map tests: facilities and sectors placed at chosen points, and
// a host that records what the redraw asks of its window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "maps/display_model.h"
#include "maps/map_picture.h"
#include "support/recording_canvas.h"
#include "maps/full_view.h"
#include "maps/map_state.h"
#include "support/model_builder.h"

namespace tavri {

struct MapPoint {
  float x;
  float y;
};

// Facilities and sectors at the points, no barriers and no sister pairs, every facility open; the
// maxima as the small model's (spareRows above the counts, none in a full-arrays run by default).
void BuildMapModel(Session& s, const std::vector<MapPoint>& facilities, const std::vector<MapPoint>& sectors,
                   std::optional<int> spareRows = {});
// Appends a barrier from (x1, y1) to (x2, y2) with its key x 100.
BarrierRec& AddBarrier(Session& s, int32_t key, float x1, float y1, float x2, float y2);

struct StreetCall {
  std::string kind;  // "saved", "binary", "dxf"
  int layer = 0;
  std::string path;
  bool drawingStreets = false;
};

class FakeStreets : public StreetReaders {
 public:
  void DrawSavedMap(Session&, MapState& maps, int layer, Rgb, MapPicture&, MapHost&) override {
    Log(maps, "saved", layer, "");
  }
  void DrawRoadMap(Session&, MapState& maps, const std::string& path, int16_t&, Rgb, int layer, MapPicture&,
                   MapHost&) override {
    Log(maps, "binary", layer, path);
  }
  void DrawRoadMap2(Session&, MapState& maps, const std::string& path, int16_t&, Rgb, int layer, MapPicture&,
                    MapHost&) override {
    Log(maps, "dxf", layer, path);
  }
  std::vector<StreetCall> calls;
  // Run after each call: a test sets StopDrawing or switches windows here.
  std::function<void(MapState&, const StreetCall&)> after;

 private:
  void Log(MapState& maps, const char* kind, int layer, const std::string& path) {
    calls.push_back({kind, layer, path, maps.DrawingStreets});
    if (after) after(maps, calls.back());
  }
};

class FakeMapHost : public FullViewHost {
 public:
  void Yield() override { ++yields; }
  void RedrawStarted() override { ++started; }
  bool MainWindowActive() override { return mainActive && mainActive(); }
  void SetPointer(MapPointer p) override { pointers.push_back(p); }
  void SetKeyPreview(bool on) override { keyPreview.push_back(on); }
  void SetGridCaption(int index, const std::string& text) override { captions.at(static_cast<size_t>(index)) = text; }
  StreetReaders& Streets() override { return streets; }
  void LayerStarted(MapLayer layer) override { layers.push_back(layer); }
  void ShowWindow() override { ++shown; }
  void PlaceLabels() override { ++placed; }

  int yields = 0;
  int started = 0;
  int shown = 0;
  int placed = 0;
  std::function<bool()> mainActive;
  std::vector<MapPointer> pointers;
  std::vector<bool> keyPreview;
  std::vector<std::string> captions = std::vector<std::string>(10, "unset");
  std::vector<MapLayer> layers;
  FakeStreets streets;
};

// A picture's store over a recording: Take keeps the calls so far, Put brings them back.
class LogStore : public PixelStore {
 public:
  explicit LogStore(RecordingCanvas& canvas) : canvas_(canvas) {}
  void Take() override;
  bool Put() override;
  int puts = 0;

 private:
  RecordingCanvas& canvas_;
  std::vector<CanvasCall> kept_;
  bool taken_ = false;
};

// Pixels from the picture's upper-left corner.
struct Px {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Meets(const Px& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  void Add(const Px& o);
};

// What a call covers on the device: a text by the recording canvas's fixed-pitch measure (a
// recording made with one unit a point), a disc by its radius, a box by its corners. Nothing for
// the other calls.
std::optional<Px> DeviceCover(const CanvasCall& c);

// What the picture shows: every call from its last clearing on with the state it drew in (with
// `drawingOnly`, the calls that put pixels down, whatever set the state between them).
std::string Shown(const std::vector<CanvasCall>& calls, bool drawingOnly);

}  // namespace tavri
