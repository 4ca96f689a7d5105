// The commands of the sector selection dialog (FrmShowSelSec) and the thematic dialog
// (frmThematic), and the opening steps of the windows that show them.
//
// The dialogs read their controls into plain values and call these; whatever a command decides
// (the marks, the classes, the modes, the messages) is decided here.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

struct Session;
struct MapState;
struct MapFlags;
struct RunFlags;
class Ui;

inline constexpr const char* kOnlyNumeric = "Only numeric values are accepted";
inline constexpr const char* kChooseFieldFirstCombo = "you must choose a field from the first combo box";
inline constexpr const char* kChooseCompare = "you must choose a comparison symbol from the second combo box";
inline constexpr const char* kFutureGrowthRefused =
    "Future Growth is not available because Market Date exceeds forecast date";
inline constexpr const char* kChooseFieldCombo = "you must choose a field from the combo box";

inline constexpr std::array<const char*, 4> kCompareSymbols{" ", "<", "=", ">"};

enum class DialogStep { StayOpen, Hide };

// The index to select again after a list was refilled with `count` entries: the remembered one
// when it lies in 1 .. count - 1, else none (-1).
int ReselectedIndex(int remembered, int count);

// ---- FrmShowSelSec

// txtValue changed. A number in single precision becomes the comparison value; anything else is
// refused with its message and the text goes back to "0" (false: the dialog shows "0").
bool SelSecValueChanged(MapState& maps, Ui& ui, std::string_view text);
// OK with the two lists' indexes (-1: no entry).
DialogStep SelSecOk(Session& s, MapState& maps, Ui& ui, int field, int compare);
// Cancel, and the title bar's close.
void SelSecCancel(MapState& maps);
// The condition as the windows caption it: field, comparison and value, each trimmed.
std::string SelSecConditionText(const Session& s, const MapState& maps);

// ---- frmThematic

// A field chosen (-1: none). Sets the range text; Hide when Future Growth had to be refused.
DialogStep ThematicFieldChosen(Session& s, MapState& maps, Ui& ui, int field);
// A limit box changed: the legend shows the limits as typed.
void ThematicLimitChanged(MapState& maps, int box, std::string_view text);

struct ThematicOkResult {
  DialogStep step = DialogStep::StayOpen;
  int focusBox = -1;  // the limit box that takes the focus after a refusal
};
// OK with the list's index (-1: none) and the four limit boxes' texts.
ThematicOkResult ThematicOk(Session& s, MapState& maps, Ui& ui, int field, const std::array<std::string, 4>& limits);
// Cancel, and the title bar's close: the colourings off, the opener asked to go back to
// "Regular".
void ThematicCancel(MapState& maps);
// Legend On / Legend Off, at once.
void SetThematicLegend(RunFlags& run, bool on);

// ---- Opening the dialogs

// What the openers need of the two dialogs, which the window layer makes once and keeps.
class SectorDialogPort {
 public:
  virtual ~SectorDialogPort() = default;
  // The field lists refilled (vocabulary and Future Growth as they are now), the choice kept.
  virtual void LoadSelSecFields() = 0;
  virtual void LoadThematicFields() = 0;
  // Modal; they return when the dialog has hidden itself.
  virtual void ShowSelSec() = 0;
  virtual void ShowThematic() = 0;
  // Selects the thematic dialog's "Legend On".
  virtual void SelectLegendOn() = 0;
};

// The Path window's "Show Selected Sectors": thematic and lifestyle colouring off, the dialog;
// the condition's text when sectors were marked, else empty. The caller redraws the map.
std::string ShowSelectedSectors(const Session& s, MapState& maps, SectorDialogPort& dialogs);
// The Groups window's sector group by condition: the dialog; true when SectorShowFlags hold the
// marks of a condition.
bool ChooseSectorsByCondition(MapState& maps, SectorDialogPort& dialogs);
// The Path window's "Thematic Sector Nodes": every sector mode off, Legend On selected while the
// legend is on, the dialog, pending events. The caller redraws the map.
void ShowThematicFromPath(Session& s, MapState& maps, SectorDialogPort& dialogs, Ui& ui);
// The Market share display's "Thematic": its lifestyle-profile colouring off and ThematicMode
// on, Legend On selected while the legend is on, the dialog. True when the dialog was
// cancelled and the display is to select "Regular". The caller redraws its map.
bool ShowThematicFromMarketShare(Session& s, MapState& maps, SectorDialogPort& dialogs);

}  // namespace tavri
