// The Display menu's Crossover, Groups, Groups with Map and Overrides commands: their checks, the
// display flags they set, and the shared state the Groups and Overrides windows' openings prepare
// (the chain table with each window's palette).
#pragma once

#include <array>

#include "base/sheet_types.h"

namespace tavri {

struct Session;
struct Model;
struct MapState;
struct MapFlags;
class Ui;

inline constexpr const char* kNoGroupDisplayMessage =
    "You must have facilities and sectors to display group information.";
inline constexpr const char* kNoOverrideDisplayMessage =
    "You must have facilities and sectors to display override information.";
inline constexpr const char* kNoOverridesMessage = "You must have overrides to display override information.";

// The Groups chain palette (slot 5 green) and the Overrides one (slot 2 cyan as well).
inline constexpr std::array<Rgb, 10> kGroupsChainPalette{
    Rgb{0, 0, 255},   Rgb{176, 112, 0}, Rgb{255, 0, 0},     Rgb{255, 0, 255}, Rgb{0, 255, 0},
    Rgb{255, 128, 0}, Rgb{200, 200, 0}, Rgb{192, 192, 255}, Rgb{0, 200, 200}, Rgb{255, 192, 255}};
inline constexpr std::array<Rgb, 10> kOverridesChainPalette{
    Rgb{0, 0, 255},   Rgb{0, 255, 255}, Rgb{255, 0, 0},     Rgb{255, 0, 255}, Rgb{0, 255, 0},
    Rgb{255, 128, 0}, Rgb{200, 200, 0}, Rgb{192, 192, 255}, Rgb{0, 200, 200}, Rgb{255, 192, 255}};

// The flags Display > Groups (withMap false), Display > Groups with Map and Display > Overrides
// set; ShowSisterBarKeys is set by the Groups window's opening and by Display > Overrides.
void SetGroupsDisplayFlags(MapFlags& f, bool withMap);
void SetOverridesDisplayFlags(MapFlags& f);
// The flags Display > Crossover sets: sister bars on, no sector filter and no thematic colouring.
void SetCrossoverDisplayFlags(MapFlags& f);

// What the opening commands need of the main window and of the two windows.
class DisplayOpeningPort {
 public:
  virtual ~DisplayOpeningPort() = default;
  // The display gate (commit of the last edit, recalculation when stale); false: AbortFlag.
  virtual bool PrepareDisplay() = 0;
  // The commit of the last edit alone; false: AbortFlag.
  virtual bool CheckLast() = 0;
  // The main window's pointer back to normal.
  virtual void NormalPointer() = 0;
  // The Groups window's group number choice cleared and Mod Map shown (withMap) or hidden.
  virtual void PrepareGroupsWindow(bool withMap) = 0;
  // The market dialog and the street-layer dialog; false when either was cancelled.
  virtual bool ChooseStreetLayers() = 0;
  // ShowGroupsMap and ShowOverDisplay: the window shown maximised and laid out, the chain table
  // (PrepareGroupsMap, PrepareOverDisplay) and the full view.
  virtual void ShowGroupsMap() = 0;
  virtual void ShowOverDisplay() = 0;
  // ShowCrossover: its own checks, the window shown and laid out and the overview drawn.
  virtual void ShowCrossover() = 0;
};

// Display > Groups (withMap false) and Display > Groups with Map.
void DisplayGroups(Session& s, MapState& maps, Ui& ui, DisplayOpeningPort& port, bool withMap);
// Display > Overrides.
void DisplayOverrides(Session& s, MapState& maps, Ui& ui, DisplayOpeningPort& port);
// Display > Crossover: the display gate, the flags, then ShowCrossover, which checks the model.
void DisplayCrossover(MapState& maps, DisplayOpeningPort& port);

// The openings' part on the shared state: the chain table built with the window's palette over
// the facility maximum, ZoomMode cleared and ShowSisterBarKeys set.
void PrepareGroupsMap(const Model& m, MapState& maps);
void PrepareOverDisplay(const Model& m, MapState& maps);

}  // namespace tavri
