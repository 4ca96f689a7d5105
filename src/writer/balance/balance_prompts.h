// The questions behind the Balance window's "Add Bn" and "Insert Bn" buttons (BalAddRptRow, in
// writer/editor/fi_command.h): each report's parameters asked one after the other, each answer
// checked as it comes, and one row written only when every answer was taken.
#pragma once

#include <string>
#include <string_view>

namespace tavri {

struct FICommandContext;
struct VocabularyWords;

// B4, B15 and B17 in vocabulary set 2: the sectors ("Enter Sectors"), then the facilities
// ("Enter Facilities"), written as two designations.
void QuillonX(FICommandContext& c, std::string_view aOrI, int irept);

// The B6 sort question's prompt: "Sort by ", then each column after a carriage return, with an
// empty line before the first.
std::string SortColumnPrompt(const VocabularyWords& words);

inline constexpr std::string_view kBalSectorPrompt =
    "Please designate all sectors (with an asterisk - *), a sector group (ex. SG1) or a group of sectors (ex. "
    "1-4,7,9,12-14)";
inline constexpr std::string_view kBalFacilityPrompt =
    "Please designate all facilities (with an asterisk - *), a facility group (ex. FG1) or a group of facilities "
    "(ex. 2,6-9,My Chain Name,20,22-45)";
inline constexpr std::string_view kBalWriterTitle = "Balance Report Writer";
inline constexpr std::string_view kGroupPairPrompt =
    "Please enter the sector group number, a comma and the facility group number. (ex. 4,3)";
inline constexpr std::string_view kGroupPairAllHint = "  Use *,* for all sectors and all facilities.";
inline constexpr std::string_view kGroupPairTitle = "Select the sector group AND facility group for this report.";
inline constexpr std::string_view kNbhdTitle = "Neighborhood Report";
inline constexpr std::string_view kRowTooLong = "The resulting record is longer than the current 90 character maximum.";

}  // namespace tavri
