// Opening a map display with street layers, and keeping the street layers in step with the model.
#pragma once

namespace tavri {

struct Session;
struct MapState;
struct MapFlags;
class ModelReplacedList;
class Ui;

inline constexpr const char* kLatLongNeededMessage =
    "You must have lat-long coordinate system (on header info) to utilize maps";

// The dialogs a "with Map" display command shows, modal.
class StreetLayerDialogs {
 public:
  virtual ~StreetLayerDialogs() = default;
  virtual void ShowMarketDialog() = 0;
  // FrmMultiMap when `multiMarket`, else FrmMap.
  virtual void ShowLayerDialog(bool multiMarket) = 0;
};

// The market dialog, then the street-layer dialog that fits the markets chosen; false when
// either was cancelled (the display does not open).
bool ChooseStreetLayers(const Session& s, MapState& maps, StreetLayerDialogs& dialogs);

// A display with map needs latitude and longitude; false after the message.
bool CheckLatLongForMaps(const Session& s, Ui& ui);

// Display > Path with Map: map keys, barriers, the coordinate grid and the street layers on, no
// sector selection and no thematic colouring; the sister bars stay as they were.
void SetPathWithMapFlags(MapFlags& f);

// Every layer's streets are read again after a model was read (counts and cache flags cleared).
void ForgetStreetsOnLoad(MapState& maps);
// Layers that hold vertices are emptied and no longer used (a model opened or imported).
void ReinitStreetLayers(MapState& maps);
// What the map windows share about the model on show, forgotten when another replaces it: the
// view and its extent, the chain table, the zoom, the selection, thematic and lifestyle modes
// and the sector dialogs' choices and limits. The palettes, the drawing preferences and the
// street layers' files are the program's and stay.
void ForgetModelOnMaps(MapState& maps);
// Both, on the model-replaced steps that run them.
void RegisterStreetLayerResets(ModelReplacedList& list, MapState& maps);

}  // namespace tavri
