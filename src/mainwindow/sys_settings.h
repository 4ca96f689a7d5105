// The system file's settings on the main window: ApplySysSettings repairs what was read,
// derives the run-time values and applies the vocabulary; ShowHeaderInfo shows the system
// header and SysSettings on the Header Info and Project Info tabs (while no model is open).
//
// Both change the session and return what the windows are to show; ApplyToWindow puts that on
// the windows through the port, so the rules stay testable without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/vocabulary.h"

namespace tavri {

struct Session;
struct MainGrids;
class MainWindowPort;

struct SysSettingsApplied {
  int ratingOption = 0;         // OptRating(0) "Ratings 1 - 5" or OptRating(1) "Ratings 1 - 10"
  std::string priceAdjustText;  // txtPrcAdj
  bool scaleEnabled = true;     // txtScale: only planar coordinates take a typed scale
  std::vector<ControlText> vocabulary;
  // A model is open: its header is on show, so only the vocabulary of the system file is shown.
  bool modelShown = false;
};

// While no model is open, selects the rating-range option (running its click) and copies the
// repaired system header into the model's header; an open model keeps its own header whole.
SysSettingsApplied ApplySysSettings(Session& s, MainGrids& grids);

struct ShownText {
  std::string control;
  std::string text;
  friend bool operator==(const ShownText&, const ShownText&) = default;
};
struct ShownChoice {
  std::string control;
  int position = -1;  // the list entry shown; -1 when the stored value has none
  friend bool operator==(const ShownChoice&, const ShownChoice&) = default;
};
struct HeaderInfoShown {
  std::vector<ShownText> texts;
  std::vector<ShownChoice> choices;
  // Helpers for tests and the window: nothing when the control is not shown.
  const std::string* Text(std::string_view control) const;
  std::optional<int> Choice(std::string_view control) const;
};

HeaderInfoShown ShowHeaderInfo(Session& s);

// The rating-range options' click: RatingsScale 5 (option 0) or 10 (option 1) in both headers,
// and the largest number the facility grid's rating columns accept.
void OptRatingClick(Session& s, MainGrids& grids, int index);

// Puts the results on the windows and the grid headings.
void ApplyToWindow(const SysSettingsApplied& applied, MainGrids& grids, MainWindowPort& port);
void ApplyToWindow(const HeaderInfoShown& shown, MainWindowPort& port);
// One vocabulary text on its window, tab or grid heading.
void ApplyControlText(const ControlText& t, MainGrids& grids, MainWindowPort& port);

}  // namespace tavri
