/*
 * Decides whether the groups, overrides and crossover displays may open and sets the map flags
 * they start with. Each opening checks the model first, then lets the port finish pending work,
 * sets the flags and only then shows the window, so the window finds its flags ready. A failed
 * check leaves without showing anything. The two Prepare functions at the end build the chain
 * colours for their window.
 */
#include "maps/display_openings.h"

#include "base/ui.h"
#include "calc/geometry.h"
#include "maps/chain_table.h"
#include "maps/map_state.h"
#include "maps/street_display.h"
#include "session/session.h"

namespace tavri {

namespace {

bool HasFacilitiesAndSectors(const Model& m) { return FacilitiesInUse(m) > 0 && SectorsInUse(m) > 0; }

// The palette is stored first because the chain table is built from the stored copy.
void PrepareChains(const Model& m, MapState& maps, const std::array<Rgb, 10>& palette) {
  maps.ChainPalette = palette;
  maps.Chains = BuildChainTable(m, maps.ChainPalette);
  maps.ZoomMode = false;
  maps.Flags.ShowSisterBarKeys = true;
}

}  // namespace

// Lifestyle mode and the closed-facility flag are not touched and keep their last setting.
void SetGroupsDisplayFlags(MapFlags& f, bool withMap) {
  f.SisBarsOn = true;
  f.FacMKOn = true;
  f.SecMKOn = true;
  f.BarriersOn = true;
  f.GridOn = true;
  f.WithMap = withMap;
  f.SectorSelectionMode = false;
  f.ThematicMode = false;
}

void SetOverridesDisplayFlags(MapFlags& f) {
  SetGroupsDisplayFlags(f, false);
  f.ShowSisterBarKeys = true;
}

// Grid, street map, barrier and key flags stay as the previous display left them.
void SetCrossoverDisplayFlags(MapFlags& f) {
  f.SisBarsOn = true;
  f.SectorSelectionMode = false;
  f.ThematicMode = false;
}

void DisplayGroups(Session& s, MapState& maps, Ui& ui, DisplayOpeningPort& port, bool withMap) {
  if (!HasFacilitiesAndSectors(s.model)) {
    ui.MsgBox(kNoGroupDisplayMessage);
    return;
  }
  if (!withMap) {
    if (!port.PrepareDisplay()) {
      port.NormalPointer();
      return;
    }
    SetGroupsDisplayFlags(maps.Flags, false);
    port.PrepareGroupsWindow(false);
    port.ShowGroupsMap();
    return;
  }
  // With the map the last edit is committed, but the calculation is not brought up to date.
  if (!port.CheckLast() || !CheckLatLongForMaps(s, ui)) {
    port.NormalPointer();
    return;
  }
  port.PrepareGroupsWindow(true);
  SetGroupsDisplayFlags(maps.Flags, true);
  // Cleared before the choice of layers, so an earlier cancel is not taken for this one.
  maps.MapDialogCancelled = false;
  if (!port.ChooseStreetLayers()) return;
  port.ShowGroupsMap();
}

void DisplayOverrides(Session& s, MapState& maps, Ui& ui, DisplayOpeningPort& port) {
  const ModelHeader& h = s.model.Header;
  if (!HasFacilitiesAndSectors(s.model)) {
    ui.MsgBox(kNoOverrideDisplayMessage);
    return;
  }
  // One kind of override above zero is enough to open the display.
  if (h.CurveOverrideCount <= 0 && h.ImageOverrideCount <= 0 && h.RadiusOverrideCount <= 0) {
    ui.MsgBox(kNoOverridesMessage);
    return;
  }
  if (!port.CheckLast()) {
    port.NormalPointer();
    return;
  }
  SetOverridesDisplayFlags(maps.Flags);
  port.ShowOverDisplay();
}

void DisplayCrossover(MapState& maps, DisplayOpeningPort& port) {
  if (!port.PrepareDisplay()) {
    port.NormalPointer();
    return;
  }
  SetCrossoverDisplayFlags(maps.Flags);
  port.ShowCrossover();
}

void PrepareGroupsMap(const Model& m, MapState& maps) { PrepareChains(m, maps, kGroupsChainPalette); }

void PrepareOverDisplay(const Model& m, MapState& maps) { PrepareChains(m, maps, kOverridesChainPalette); }

}  // namespace tavri
