// The Tactics window's scenario buttons (CmdOpenFacil .. CmdReleaseFloat, in
// writer/editor/fi_command.h): each asks its values and appends one command row that a Tactics run
// carries out on the model instead of printing a table.
//
// The rows, one command word, a blank and its values:
//   O <facilities>         open the facilities (a key, "*", FGn or a list of keys, ranges, chains)
//   C <facilities>         close them
//   M <month>              the market month, 1 to 12
//   Y <year>               the market year, from the field year to 2100
//   F <sectors> <percent>  the sectors' float changed by a percentage, -99 to 99
//   RF <amount>            float released from the market
// The buttons never insert: a scenario row always goes after the last row.
#pragma once

#include <string_view>

namespace tavri {

inline constexpr std::string_view kScenarioFacilityPrompt =
    "Please enter one facility , a facility group (ex. FG1) or a group of facilities (ex. 2,6-9,My Chain "
    "Name,20,22-45)";
inline constexpr std::string_view kOpenFacilityTitle = "Tavri Professional Report Writer Open Facility";
inline constexpr std::string_view kCloseFacilityTitle = "Tavri Professional Report Writer Close Facility";
inline constexpr std::string_view kMarketMonthPrompt = "Please enter the new market month (1-12)";
inline constexpr std::string_view kMarketYearPrompt = "Please enter the new market year (2000-2100)";
inline constexpr std::string_view kFloatSectorPrompt =
    "Please designate all sectors with an asterisk (*), a sector group (ex. SG1) or a group of sectors (ex. "
    "1-4,7,9,12-14)";

}  // namespace tavri
