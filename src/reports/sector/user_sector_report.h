// The User Defined Sector Report and its dialog's rules. The dialog offers a title and up to ten
// columns of the sector grid; in sector mode ("S4") the report copies the chosen columns as the
// grid shows them, a row per sector in the grid's order; in lifestyle mode ("LS5") it aggregates
// them per lifestyle segment, each column by its rule (sum, average, or average weighted by the
// current population).
//
// Design note: the dialog keeps the mode it was last opened or activated in, and Create Report
// writes that report with ReportCode set to it, whatever another report has left in ReportCode
// while the dialog was open. The reports read the sector grid as it stands when Create Report is
// pressed; nothing is recalculated then.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

struct ReportContext;
class Sheet;
class Ui;

enum class SecRptMode { Sector, Lifestyle };

inline constexpr std::string_view kSecRptCaption = " User Defined Sector Report";
inline constexpr std::string_view kSecRptSectorLabel = "Column 1 is the sector map key";
inline constexpr std::string_view kSecRptLifestyleLabel = "Column1 contains the Lifestyle Segment";
inline constexpr std::string_view kSecRptNoColumns = " The column heads must be chosen to create the report";
inline constexpr std::string_view kSecRptNonNumeric =
    "You have chosen a non-numeric item - lifestyle values cannot be calculated";
inline constexpr std::string_view kSecRptCannotAggregate =
    "Unable to aggregate this information to a lifestyle segment number";
inline constexpr std::string_view kSecRptOptionCaptions[3] = {"Sum", "Average", "Average weighted by cur pop"};

// Report columns 2 to 11 are chosen; column 1 is the key or the segment.
inline constexpr int kSecRptChoiceCount = 10;

// "S4" or "LS5".
std::string_view SecRptCode(SecRptMode mode);
// The mode a report code names; nothing for any other code.
std::optional<SecRptMode> SecRptModeOf(std::string_view code);
// What Label2 says in the mode.
std::string_view SecRptLabel(SecRptMode mode);
// The mode after the dialog is activated: the one ReportCode names, else the one it had.
SecRptMode ActivatedSecRptMode(SecRptMode current, std::string_view reportCode);

// Each combo box's list: the headings of sector grid columns 2 to the last (hidden ones too);
// list position k stands for grid column k + 2.
std::vector<std::string> SecRptColumnList(const Sheet& spsector1);
// Whether list position k stands for a column the grid hides: the list keeps its place, so that
// the positions still name the columns, but does not offer it (an empty entry among the headings).
bool SecRptListHides(const Sheet& spsector1, int listPos);

// What a column choice asks of the dialog.
enum class SecRptChoiceOutcome {
  Keep,       // the choice stands
  ShowFrame,  // the choice stands and its frame of rules is shown
  Refused,    // the choice is removed and its combo box gets the focus
};
// A combo box's choice (list position, its text) checked in the mode, with the messages.
SecRptChoiceOutcome CheckSecRptChoice(SecRptMode mode, const Sheet& spsector1, int listPos, std::string_view text,
                                      Ui& ui);

// The rule of a column in lifestyle mode.
enum class AggRule : int16_t { None = 0, Sum = 1, Average = 2, Weighted = 3 };

struct SecRptChoice {
  int listPos = -1;  // no choice
  std::string text;  // the chosen item's text
  bool frameShown = false;
  AggRule option = AggRule::None;  // the frame's selected option
};

struct SecRptChoices {
  std::string title;
  std::array<SecRptChoice, kSecRptChoiceCount> columns;  // report columns 2 to 11
};

// ColAggType: the rule of each sector grid column 1 to the last ([0] unused), the fixed ones with
// the frames' options applied (a shown frame without an option weighs by population; a column
// chosen twice takes the later frame's option).
std::vector<AggRule> ColAggTypes(const SecRptChoices& choices);

// Create Report: ReportCode set to the mode's code, then its report (or the refusal when no
// column is chosen).
void CreateSecRpt(ReportContext& ctx, SecRptMode mode, const SecRptChoices& choices);
void RptUserSector(ReportContext& ctx, const SecRptChoices& choices);
void RptUserLifestyle(ReportContext& ctx, const SecRptChoices& choices);

// mnuRptSecCreate: the preamble, "S4", and the dialog opened in sector mode.
void MnuRptSecCreate(ReportContext& ctx);

}  // namespace tavri
