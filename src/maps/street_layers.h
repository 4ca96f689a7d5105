// Street layers under the map: the two file readers (binary records and DXF text), the vertex
// store they fill and the redraw of a layer from that store.
//
// A reader draws the segments near the model (one end inside the box round the whole model) and
// keeps their vertices in the layer's store, (0, 0) standing between lines, so that later redraws
// at any zoom come from memory. Both yield through the map host; a stop request
// (MapState::StopDrawing) ends them at their next yield point. Street files come from anywhere:
// every failure ends in a message, and what was stored before it stays.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "maps/display_model.h"

namespace tavri {

class Ui;
struct StreetLayer;

// The store never holds more vertices than this per layer.
inline constexpr int32_t kStreetVertexLimit = 2147483000;
// The store grows its bound in steps of this many vertices.
inline constexpr int32_t kStreetCapacityStep = 1000;
// A DXF line longer than this is read past and counts as other text.
inline constexpr size_t kDxfLineLimit = 4096;

// The layer codes in the street files' names, layers 1..6 (layer 7 has none).
inline constexpr std::array<std::string_view, 6> kStreetLayerCodes{"ltd", "hwy", "maj", "sr", "rlr", "wt"};

// The store of a layer made new: no vertices, bound 1000.
void InitStreetStore(StreetLayer& layer);
// Empties a layer's store: no vertices, bound 0.
void ClearStreetStore(StreetLayer& layer);

// AddRoadVertex: appends (x, y) to the layer's store. At `limit` the vertex is refused and the
// first refusal of the layer in the run says so. False when refused.
bool AddRoadVertex(MapState& maps, int layer, float x, float y, Ui& ui, int32_t limit = kStreetVertexLimit);

// The messages of the readers.
std::string FileNotFoundMessage(const std::string& path);
inline constexpr const char* kFileNotFoundTitle = "File Not Found";

// The street readers of the program, drawing on the picture they are given and reporting
// through the Ui. `Opens()` counts the street files opened, so that a redraw from memory can be
// seen to read none.
class FileStreetReaders : public StreetReaders {
 public:
  explicit FileStreetReaders(Ui& ui) : ui_(ui) {}
  void DrawSavedMap(Session& s, MapState& maps, int layer, Rgb colour, MapPicture& pic, MapHost& host) override;
  void DrawRoadMap(Session& s, MapState& maps, const std::string& path, int16_t& err, Rgb colour, int layer,
                   MapPicture& pic, MapHost& host) override;
  void DrawRoadMap2(Session& s, MapState& maps, const std::string& path, int16_t& err, Rgb colour, int layer,
                    MapPicture& pic, MapHost& host) override;

  int Opens() const { return opens_; }
  // The most vertices a layer keeps (tests lower it).
  void SetVertexLimit(int32_t limit) { limit_ = limit; }

 private:
  Ui& ui_;
  int opens_ = 0;
  int32_t limit_ = kStreetVertexLimit;
};

}  // namespace tavri
