// What every Single Facility Reports command shares: its row of the command table, the gate that
// runs the report preamble, and the facility map-key prompt.
//
// Design note: a bad key answer's Retry starts the command again from the preamble, so the
// commands run the gate and the prompt in a loop (StartSingleFacilityReport), never by calling
// themselves.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/field_bounds.h"

namespace tavri {

struct ReportContext;
struct Session;
class Ui;

enum class ReportMode { Both, Balance, Tactics };

struct SingleFacilityCommand {
  std::string_view menuItem;     // the menu item's objectName
  std::string_view caption;      // as the menu shows it, "&" before the access key
  std::string_view code;         // ReportCode
  ReportMode mode;               // the model mode whose Reports menu shows it
  std::string_view promptTitle;  // title of the facility prompt
  bool stopsOnTotalsFailed;
  bool upperLimit;  // answers of 99999.99 or more are refused before the lookup
};

inline constexpr std::array<SingleFacilityCommand, 11> kSingleFacilityCommands{{
    {"mnuRptMktShrByDist", "Market Share By &Distance", "1F1", ReportMode::Both, "Market Shares By Distance", true,
     false},
    {"mnuRptMSVolDist", "Market Share, Volume and Distance", "1F1b", ReportMode::Both, "Market Shares By Distance",
     true, false},
    {"mnuRptStVolBySec", "Store &Vol By Sector", "1F2", ReportMode::Both, "Store Volume by Sector", true, false},
    {"mnuRptGrowthPattern", "&Growth Pattern", "1F3", ReportMode::Tactics, "Growth Pattern Report", false, true},
    {"mnuRptGrowthTotalSales", "Growth Pattern - Total and Sales", "1F4", ReportMode::Tactics,
     "Growth Pattern - Total & Sales", false, true},
    {"mnuRptQuarters", "&Quarters", "1F7", ReportMode::Tactics, "Growth Pattern Report", true, false},
    {"mnuRptDistComp", "Direct Distance to Competitors", "1F9", ReportMode::Tactics, "Market Shares By Distance", false,
     false},
    {"mnuRptDistCompOpen", "Direct Distance to Open Competitors", "1F10", ReportMode::Tactics,
     "Market Shares By Distance", false, false},
    {"mnuRptDistCompWO", "Direct Distance to Competitors - no lines", "1F11", ReportMode::Tactics,
     "Market Shares By Distance", false, false},
    {"mnuRptStoreVolByCensusTract", "Store Volume by Census Tract", "1F12", ReportMode::Balance,
     "Store Volume by Census Tract", true, false},
    {"mnuRptSalesByCensusTract", "Sales Forecast by Census Tract", "1F13", ReportMode::Tactics,
     "Market Shares By Distance", true, false},
}};

// The table's row for a ReportCode; a code not in the table is a caller's bug and throws.
const SingleFacilityCommand& SingleFacilityCommandFor(std::string_view code);

inline constexpr std::string_view kFacilityKeyPrompt = "For which facility?  (please put in the facility map key)";
inline constexpr std::string_view kKeyNotNumber = " The facility map key must be a number";
inline constexpr std::string_view kKeyNotValid = " is not a valid facilty number.";
inline constexpr std::string_view kKeyNotFound = " cannot be found";
inline constexpr double kFacilityKeyLimit = kKeyBounds.max;

// The preamble and the stops of the command's row: false when the command must end silently
// (the commit failed, or the totals failed in a command that stops on them). Otherwise sets
// ReportCode, so a prompt cancelled later leaves the new code over the old sheet.
bool ReportGate(ReportContext& ctx, const SingleFacilityCommand& command);

enum class KeyOutcome { Found, Retry, End };
struct FacilityKeyAnswer {
  KeyOutcome outcome = KeyOutcome::End;
  int facility = 0;  // the index of the first facility with the key, when Found
};

// Asks for a map key; a refused answer shows its message with Retry and Cancel.
FacilityKeyAnswer AskFacilityKey(const Session& s, Ui& ui, std::string_view title, bool upperLimit);

// Gate and key prompt until a facility is found (its index) or the command ends (nothing).
std::optional<int> StartSingleFacilityReport(ReportContext& ctx, const SingleFacilityCommand& command);

}  // namespace tavri
