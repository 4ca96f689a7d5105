// The map displays' shared state: the view and its extent, the display flags, the chain table
// and palettes, the thematic inputs and the street layers' files, cache flags and kept vertices.
//
// One value, which the main window holds beside the session, serves every map window: the last
// window opened decides the chain colours and a zoom starts from the view any window left. DataBounds here is the map's
// own extent (its largest X grown by 5 %), never CalcState::DataBounds, which only the calculation writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/arrays.h"
#include "base/sheet_types.h"
#include "calc/route_types.h"
#include "base/map_view.h"
#include "maps/map_legend.h"
#include "maps/sector_dialog_state.h"

namespace tavri {

// The flags the map drawing reads; the display commands and the windows' buttons set them.
struct MapFlags {
  bool GridOn = true;    // coordinate grid, else distance lines
  bool WithMap = false;  // street layers drawn
  bool BarriersOn = true;
  bool SisBarsOn = true;
  bool FacMKOn = true;  // facility map keys
  bool SecMKOn = true;  // sector map keys
  bool ShowClosedFacils = false;
  bool LifestyleMode = false;
  bool SectorSelectionMode = false;
  bool ThematicMode = false;
  bool LifestyleProfile = false;   // the market share display's lifestyle-profile colouring
  bool ShowSisterBarKeys = false;  // sister bars labelled with their key
};

// Chains of the facilities and their colours; sized to the facility maximum whoever builds it,
// so that a facility added later reads inside the table (it has chain 0 and is drawn black).
struct ChainTable {
  int16_t ChainCount = 0;
  Vec1<std::string> ChainName;
  Vec1<int16_t> ChainFacCount;
  Vec1<int16_t> FacChainIndx;  // per facility; 0: no chain
  Vec1<Rgb> ChainColor;
};

// What the thematic colouring draws with: the class colours, the limit texts and the field's
// caption, kept in step by the thematic dialog.
struct ThematicInputs {
  std::array<Rgb, 5> ClassColours{Rgb{255, 0, 0}, Rgb{255, 128, 255}, Rgb{255, 255, 0}, Rgb{0, 255, 255},
                                  Rgb{0, 0, 255}};
  std::array<std::string, 4> Limits{" ", " ", " ", " "};  // txtGT(0..3) as typed
  std::string FieldCaption;                               // CmbTheFld
};

inline constexpr int kStreetLayerCount = 7;
inline constexpr int kStreetMarketCount = 4;

// One street layer: its file per market, which markets are present and which are kept in
// memory, whether it is drawn now, and its kept vertices ((0, 0) breaks a line).
struct StreetLayer {
  bool Use = false;
  std::array<std::string, kStreetMarketCount> File;
  std::array<bool, kStreetMarketCount> Present{};
  std::array<bool, kStreetMarketCount> Cached{};
  std::vector<float> X;  // [0] unused, as the vertices are numbered from 1
  std::vector<float> Y;
  int32_t Count = 0;
  int32_t Capacity = 0;
  int16_t LimitWarned = 0;
  // While new files wait to be read (SetStreetsAside): the files they replace, which a refused
  // file gives back to the layer.
  bool HasAside = false;
  std::array<std::string, kStreetMarketCount> AsideFile;
  std::array<bool, kStreetMarketCount> AsidePresent{};
};

struct MapState {
  MapView View;
  float MapWidth = 0;      // miles across the view
  ModelBounds DataBounds;  // the map's extent, MaxX grown by 5 %
  MapFlags Flags;
  bool ZoomMode = false;  // shared with the dirt-value window
  ChainTable Chains;
  std::array<Rgb, 10> ChainPalette{};
  std::array<Rgb, 15> LifestylePalette{};
  ThematicInputs Thematic;
  SelSecChoice SelSec;            // the sector selection dialog's choices
  ThematicChoice ThematicDialog;  // the thematic dialog's field and range
  // Street layers 1..7 (index 0 unused); their colours and widths are RunFlags::LayerTable's.
  std::array<StreetLayer, kStreetLayerCount + 1> Layers;
  float StreetCutoff = 0;  // layer 4 is not drawn from memory on views this wide or wider
  bool DrawingStreets = false;
  bool StopDrawing = false;
  bool MapDialogCancelled = false;  // the market or street-layer dialog was cancelled
  LegendRoom Legend;                // the view last moved beside a legend, and the one it came from
};

}  // namespace tavri
