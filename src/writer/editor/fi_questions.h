// The questions the request buttons of both report-writer windows share: designations, a
// facility's map key, group numbers, a sector group and the chain dialog. Each asks until the
// answer is taken (Retry asks again) and gives nothing when the user gave up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavri {

struct FICommandContext;
struct Model;

inline constexpr std::string_view kSectorDesignationPrompt =
    "Please designate all sectors (with an asterisk - *), a sector group (ex. SG1) or a group of sectors (ex. "
    "1-4,7,9,12-14)";
inline constexpr std::string_view kFacilityDesignationPrompt =
    "Please designate all facilities (with an asterisk - *), a facility group (ex. FG1) or a group of facilities "
    "(ex. 2,6-9,My Chain Name,20,22-45)";
inline constexpr std::string_view kGroupPairPrompt =
    "Please enter the sector group number, a comma and the facility group number. (ex. 4,3)";
inline constexpr std::string_view kGroupPairAllHint = "  Use *,* for all sectors and all facilities.";
inline constexpr std::string_view kSectorGroupPrompt =
    "Please enter the sector group number or * for all sectors. (ex. 4 )";

// A refused answer: Retry asks again (true); Cancel or closing the box ends the command.
bool RetryAnswer(FICommandContext& c, const std::string& message, std::string_view title = {});

// A sector or facility designation ("*" the default), parsed into the SelectionList: the answer
// without blanks around it.
std::optional<std::string> AskSectors(FICommandContext& c, std::string_view title = {});
std::optional<std::string> AskFacilities(FICommandContext& c, std::string_view title = {});

// A facility's map key, as typed; open and closed facilities count.
std::optional<std::string> AskFacilityKey(FICommandContext& c, std::string_view prompt, std::string_view title);

// The message that refuses a group number typed as `part`, or nothing when the group is defined.
std::optional<std::string> GroupFault(const Model& m, const std::string& part, bool facility);

// A sector group for one facility's table: "*" or a defined group, as typed.
std::optional<std::string> AskSectorGroup(FICommandContext& c, std::string_view prompt);

// A sort code 0 to `last`: the code its answer rounds to ("Choose a sort column", default "0").
std::optional<int> AskSortCode(FICommandContext& c, const std::string& prompt, int last);

// The group pair of the group-pair reports in vocabulary set 1: a sector group or "*", a comma, a
// facility group or "*", as typed. A sector part that is no number names itself in its message
// when `nameSectorPart`, else the whole answer is "not a valid response".
std::optional<std::string> AskGroupPair(FICommandContext& c, std::string_view title, bool nameSectorPart);

// B5/T6: a facility's map key, the two extra columns and a sector group, as the row holds them
// ("key c1 c2 group").
std::optional<std::string> AskColumnsRow(FICommandContext& c, std::string_view keyPrompt, std::string_view keyTitle,
                                         std::string_view groupPrompt);

inline constexpr std::string_view kNbhdTitle = "Neighborhood Report";
// How B14 and T19 refuse the sector part of their group pair: B14 names the part in every refusal
// ("is not a valid sector group", "is not defined"); T19 refuses a part that is no number as a
// response and an undefined group as not valid.
enum class NbhdPairWording { B14, T19 };
// B14/T19: the sort question, then two defined groups (no "*"): what the row holds after its
// request code, " Y 4,3" or " N 4,3" with the pair as typed.
std::optional<std::string> AskNbhdRow(FICommandContext& c, NbhdPairWording wording);

// The chain dialog's choice joined by ","; nothing when the chosen list was emptied.
std::optional<std::string> ChooseChainList(FICommandContext& c);

// The designation pair of the group-pair reports in vocabulary set 2: the sectors ("Enter
// Sectors"), then the facilities ("Enter Facilities"); the row is the window's report letter and
// number, then the two designations.
void QuillonX(FICommandContext& c, std::string_view aOrI, int irept);

}  // namespace tavri
