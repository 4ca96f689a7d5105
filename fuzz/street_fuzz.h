// What the two street-layer fuzz targets share: a small planar market round which the readers
// clip, a canvas and a host that draw and yield nowhere, and one reading of the bytes as a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/canvas.h"
#include "fuzz_support.h"
#include "maps/display_model.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/street_layers.h"
#include "session/session.h"
#include "support/model_builder.h"
#include "support/temp_dir.h"

namespace tavri {

class FuzzCanvas : public Canvas {
 public:
  void SetScale(double, double, double, double) override {}
  void SetPen(Rgb, double, PenStyle) override {}
  void SetFill(FillStyle, Rgb) override {}
  void SetDrawMode(DrawMode) override {}
  void SetFont(const FontSpec&) override {}
  void SetTextColour(Rgb) override {}
  void Line(double, double, double, double) override {}
  void Box(double, double, double, double) override {}
  void FillBox(double, double, double, double, Rgb) override {}
  void Circle(double, double, double) override {}
  void Text(double, double, const std::string&) override {}
  double TextWidth(const std::string&) override { return 1; }
  double TextHeight() override { return 1; }
  void SetClip(double, double, double, double) override {}
  void ClearClip() override {}
};

class FuzzHost : public MapHost {
 public:
  explicit FuzzHost(Ui& ui) : readers(ui) {}
  void Yield() override {}
  bool MainWindowActive() override { return false; }
  void SetPointer(MapPointer) override {}
  void SetKeyPreview(bool) override {}
  void SetGridCaption(int, const std::string&) override {}
  StreetReaders& Streets() override { return readers; }
  FileStreetReaders readers;
};

// Reads the bytes as a street file of layer 4 with the chosen reader; the store may hold no more
// vertices than the file could give.
inline void ReadStreetBytes(const uint8_t* data, size_t size, bool binary) {
  static Session* s = [] {
    auto* session = new Session;
    BuildSmallModel(*session);
    return session;
  }();
  static TempDir dir;
  const std::string path = dir.File(binary ? "f.qxb" : "f.qxm");
  dir.Write(binary ? "f.qxb" : "f.qxm", std::string(reinterpret_cast<const char*>(data), size));
  MapState maps;
  maps.MapWidth = 10;
  maps.StreetCutoff = 100;
  AnsweringUi ui;
  FuzzHost host(ui);
  FuzzCanvas canvas;
  MapPicture pic(canvas);
  int16_t err = 0;
  if (binary)
    host.readers.DrawRoadMap(*s, maps, path, err, Rgb{}, 4, pic, host);
  else
    host.readers.DrawRoadMap2(*s, maps, path, err, Rgb{}, 4, pic, host);
  const StreetLayer& L = maps.Layers[4];
  if (L.Count < 0 || static_cast<size_t>(L.Count) > size / 4 + 2) PropertyFailed("more vertices than the file holds");
  if (L.X.size() < static_cast<size_t>(L.Count) + 1 || L.Y.size() < static_cast<size_t>(L.Count) + 1)
    PropertyFailed("the store's arrays are shorter than its count");
  if (err != 0 && err != -1) PropertyFailed("an error flag other than 0 and -1");
}

}  // namespace tavri
