// The street-layer dialogs without their windows: FrmMap (one market: each layer's file, which
// the analyst may replace, and "Use now") and FrmMultiMap (several markets: which layers have
// files, and "Use now"). Both set the layer-4 cut-off. The windows gather their controls into
// these structs, index 1..7 for layers 1..7 (0 unused).
#pragma once

#include <array>
#include <string>

namespace tavri {

struct Session;
struct MapState;
class Ui;

inline constexpr const char* kOpenMapFileTitle = "Open Map File";
inline constexpr const char* kStreetFileFilter = "qxb files (*.qxb)|*.qxb |qxm files (*.qxm)|*.qxm";
inline constexpr const char* kSectorDrawingFilter = "dxf files (*.dxf)|*.dxf";
inline constexpr const char* kCutoffDefaultText = "100";
inline constexpr float kCutoffDefault = 100;

// The row label of layer 1..7 and its colour.
struct LayerRowLabel {
  const char* text;
  unsigned char r, g, b;
};
extern const std::array<LayerRowLabel, 7> kLayerRowLabels;

struct LayerFileControls {
  std::array<std::string, 8> txtMapFile;
  std::array<bool, 8> yes{};  // optYes, else optNo
  std::string txtPrintMin;
  std::string MapBase;  // the folder "set file" opens in
};

struct MultiLayerControls {
  std::array<bool, 8> check{};  // files found for the layer
  std::array<bool, 8> yes{};
  std::string txtPrintMin;
};

// FrmMap.
void LayerFilesLoad(LayerFileControls& c, MapState& maps);
void LayerFilesActivate(LayerFileControls& c, const Session& s, const MapState& maps);
void LayerFilesSetFile(LayerFileControls& c, int layer, const Session& s, Ui& ui);
// Save: true when the dialog hides; a "yes" without a file refuses, the layers before it stored.
bool LayerFilesSave(LayerFileControls& c, Session& s, MapState& maps, Ui& ui);

// FrmMultiMap.
void MultiLayersLoad(MultiLayerControls& c, MapState& maps);
void MultiLayersActivate(MultiLayerControls& c, const Session& s);
bool MultiLayersSave(MultiLayerControls& c, MapState& maps, Ui& ui);

// The cut-off box changed (typing included): its number becomes the cut-off; any other text is
// refused and the box gets back "100" (the text it must show is returned).
std::string CutoffChanged(const std::string& text, MapState& maps, Ui& ui);

// Cancel, both dialogs.
void LayerDialogCancel(MapState& maps);

}  // namespace tavri
