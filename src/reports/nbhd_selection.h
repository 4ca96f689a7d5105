// The neighbourhood dialog's rules: its two lists of designations, the parse of each combo box
// into the SelectionList and the four neighbourhood globals, "Produce Report" and Cancel, and
// SetCalcGroups, which parses the kept designations again before a facility-by-sector table is
// rebuilt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

struct Session;
class Ui;

inline constexpr std::string_view kNbhdCaption = "Choose the sectors and the facilities for the report";
inline constexpr std::string_view kNbhdSectorLabel =
    "Please designate all sectors (with an asterisk - * ), a sector group (ex. SG1) or a group of sectors (ex. "
    "1-4,7,9,12-14)\"";
inline constexpr std::string_view kNbhdFacilityLabel =
    "Please designate all facilities (with an asterisk - * ), a facility group (ex. FG1) or a group of facilities "
    "(ex. 1-4,7,9,12-14)\"";
inline constexpr std::string_view kNbhdNothingChosen = "you must have sectors and facilities for this report";

// A choice that begins with the prefix ("FG", "SG", any letter case) names a group by the number in
// the one or two characters after it; `group` is empty when they are no number.
struct PrefixedGroup {
  bool prefixed = false;
  std::optional<int16_t> group;
};
PrefixedGroup GroupAfterPrefix(std::string_view text, std::string_view prefix);

// " ", "*", then "SG<n> - <definition>" ("FG" for facilities) for every group defined.
std::vector<std::string> NbhdListItems(const Session& s, bool sectors);

enum class NbhdParse {
  Parsed,     // the count and text are set
  Failed,     // the parser refused it, or Retry at the prefix message: focus back to the box
  Cancelled,  // Cancel at the prefix message
};

// A cancelled or failed parse sets that half's count to 0, so no caller runs on an older selection.
NbhdParse ParseNbhdSectors(Session& s, Ui& ui, const std::string& comboText);
NbhdParse ParseNbhdFacils(Session& s, Ui& ui, const std::string& comboText);

enum class NbhdProduce { Close, FocusSectors, FocusFacilities, StayOpen };
// "Produce Report": both parses, then closes when both counts are set.
NbhdProduce ProduceNbhdReport(Session& s, Ui& ui, const std::string& sectorText, const std::string& facilityText);
// Cancel and the close box: both counts 0.
void CancelNbhd(Session& s);
// The dialog's load: both counts 0.
void LoadNbhd(Session& s);

// Parses NbhdFacilityText and NbhdSectorText again into the SelectionList and the two counts.
// True when a parser refused one (its message shown); the caller then keeps the old report.
bool SetCalcGroups(Session& s, Ui& ui);

}  // namespace tavri
