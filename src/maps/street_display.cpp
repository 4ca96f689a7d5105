/*
 * Guards the opening of a map display and resets map state when the model changes. The two checks
 * answer whether a display may open, and the remaining functions clear flags, street stores or
 * view data in MapState. Street layers are numbered from 1, so slot 0 of Layers is passed over.
 */
#include "maps/street_display.h"

#include "base/ui.h"
#include "maps/map_state.h"
#include "maps/street_layers.h"
#include "session/session.h"

namespace tavri {

bool ChooseStreetLayers(const Session& s, MapState& maps, StreetLayerDialogs& dialogs) {
  // Cleared first, because a cancel left over from an earlier dialog would end this one at the
  // test below.
  maps.MapDialogCancelled = false;
  dialogs.ShowMarketDialog();
  if (maps.MapDialogCancelled) return false;
  // MultiMarket is read only now, so a change made during the market dialog counts.
  dialogs.ShowLayerDialog(s.run.MultiMarket);
  return !maps.MapDialogCancelled;
}

bool CheckLatLongForMaps(const Session& s, Ui& ui) {
  if (s.model.Header.Coordinates != kCoordinatesPlanar) return true;
  ui.MsgBox(kLatLongNeededMessage);
  return false;
}

void SetPathWithMapFlags(MapFlags& f) {
  f.FacMKOn = true;
  f.SecMKOn = true;
  f.BarriersOn = true;
  f.GridOn = true;
  f.WithMap = true;
  f.SectorSelectionMode = false;
  f.ThematicMode = false;
}

void ForgetStreetsOnLoad(MapState& maps) {
  for (int k = 1; k <= kStreetLayerCount; ++k) {
    StreetLayer& L = maps.Layers[static_cast<size_t>(k)];
    // The arrays stay allocated; a count of 0 is what makes the file readers set up the store
    // afresh.
    L.Count = 0;
    L.Cached.fill(false);
  }
}

void ReinitStreetLayers(MapState& maps) {
  for (int k = 1; k <= kStreetLayerCount; ++k) {
    StreetLayer& L = maps.Layers[static_cast<size_t>(k)];
    if (L.Count <= 0) continue;
    ClearStreetStore(L);
    L.Use = false;
  }
}

void ForgetModelOnMaps(MapState& maps) {
  // The picture's size in pixels stays: it is the window's, not the model's.
  maps.View.Top = maps.View.Bottom = maps.View.Right = maps.View.Left = 0;
  maps.MapWidth = 0;
  maps.DataBounds = {};
  MapFlags& f = maps.Flags;
  f.LifestyleMode = f.SectorSelectionMode = f.ThematicMode = f.LifestyleProfile = false;
  maps.ZoomMode = false;
  maps.Chains = {};
  // The class colours are the user's; the limits and the field name the last model's figures.
  maps.Thematic.Limits = ThematicInputs{}.Limits;
  maps.Thematic.FieldCaption.clear();
  maps.SelSec = {};
  maps.ThematicDialog = {};
  maps.Legend = {};
}

// The steps keep a reference to maps, so it must outlive the list.
void RegisterStreetLayerResets(ModelReplacedList& list, MapState& maps) {
  list.Add(ModelReplacedStep::Loaded, [&maps](Session&, MainWindowPort&) { ForgetStreetsOnLoad(maps); });
  list.Add(ModelReplacedStep::Layers, [&maps](Session&, MainWindowPort&) { ReinitStreetLayers(maps); });
}

}  // namespace tavri
