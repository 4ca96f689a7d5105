// The what-if dialog's rules: the facility and tactics boxes, the tactics grid (spWhatIf) and the
// run and cancel buttons, with the two answers handed back in WhatIfResult and WhatIfFacility.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/sheet.h"

namespace tavri {

struct Session;
class Sheet;
class Ui;

inline constexpr std::string_view kWhatIfCaption = "Tavri Professional  - What if";
inline constexpr std::string_view kWhatIfRunCaption = "Run Report";
inline constexpr std::string_view kNotValidWhatIfKey = " is not a valid facillity map key";
inline constexpr std::string_view kNotValidTactics = " is not a valid number of tactics (1-99).";

// The window's own state; cleared each time it is shown.
struct WhatIfState {
  bool FacilityValid = false;
  bool TacticsValid = false;
  int16_t NumTactics = 0;
  int16_t facility = 0;  // the accepted facility's index
};

enum class BoxCheck {
  Empty,     // nothing typed: nothing happens
  Accepted,  // the grid was refilled when `filled`
  Refused,   // the message was shown: empty the box and keep the focus in it
};

struct BoxOutcome {
  BoxCheck check = BoxCheck::Empty;
  bool filled = false;
  std::string shown;  // what the box is to show instead of the text read (a count taken whole); empty: as it is
};

// Activate: the state cleared, the grid's headings and kinds written; boxes and rows stay.
void ActivateWhatIf(const Session& s, WhatIfState& state, Sheet& spWhatIf);
void SetUpWhatIfGrid(const Session& s, Sheet& spWhatIf);

// Leaving txtFacility: a map key (taken to the nearest hundredth) of a facility.
BoxOutcome CheckWhatIfFacility(Session& s, Ui& ui, WhatIfState& state, Sheet& spWhatIf, const std::string& text);
// Leaving txtNumOfTac: a whole number of tactics from 1 to 99.
BoxOutcome CheckWhatIfTactics(Session& s, Ui& ui, WhatIfState& state, Sheet& spWhatIf, const std::string& text);
// NumTactics rows, each with the facility's size, draw, image, curve and radius and a blank note.
void FillWhatIfGrid(Session& s, const WhatIfState& state, Sheet& spWhatIf);

// "Run Report": true when the window closes with WhatIfResult 1. It stays open (false) until a
// valid facility and number of tactics are accepted and every value of the grid is one its column
// takes (however it came in); a refused box or cell has shown its message, and a refused cell is
// the grid's active cell.
struct RunOutcome {
  bool close = false;
  bool refuseFacility = false;  // empty the facility box and give it the focus
  bool refuseTactics = false;
  bool refuseCell = false;  // a value of the grid refused: the grid takes the focus at its cell
};
RunOutcome RunWhatIf(Session& s, Ui& ui, WhatIfState& state, Sheet& spWhatIf, const std::string& facilityText,
                     const std::string& tacticsText);
void CancelWhatIf(Session& s);

// A tactic's size, draw, image, curve and radius stand for the facility columns of the same name and
// take their rules and words, as a typed cell of the facility grid does; the size is the area
// column of the size basis. The What If grid holds them in columns 1 to 5.
enum class TacticValue : uint8_t { Size, Draw, Image, Curve, Radius };
inline constexpr std::array<TacticValue, 5> kWhatIfValueCols{TacticValue::Size, TacticValue::Draw, TacticValue::Image,
                                                             TacticValue::Curve, TacticValue::Radius};
int TacticValueColumn(const Session& s, TacticValue v);
// The refusal of `text` typed for v, as the map windows' dialogs word it ("\"500\": draw is out of
// range (1 to 99)"); nothing when it is taken.
std::optional<std::string> TacticEntryRefusal(const Session& s, TacticValue v, std::string_view text);

// The What If grid's typed cells: a value its facility column refuses is refused with the column's
// words, and the cell keeps its value and the focus, as in the facility grid.
class WhatIfGridRules : public SheetEvents {
 public:
  WhatIfGridRules(const Session& s, Ui& ui, Sheet& spWhatIf) : s_(s), ui_(ui), grid_(spWhatIf) {}
  bool AcceptsEntry(int c, int r, std::string_view text) override;
  void EntryRefused(int c, int r, std::string_view text) override;

 private:
  const Session& s_;
  Ui& ui_;
  Sheet& grid_;
};

// The chain dialog's list: each facility's chain name (trimmed) once, in facility order, compared
// exactly; a facility without a chain gives an empty name.
std::vector<std::string> DistinctChains(const Session& s);

}  // namespace tavri
