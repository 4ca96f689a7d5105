// The setting lists (combo boxes) of the Header Info and Project Info tabs. An entry's position
// is the stored value it stands for, so the lists are filled once and never sorted.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace tavri {

struct SettingList {
  std::string_view control;
  std::span<const std::string_view> entries;
};

namespace setting_lists {
inline constexpr std::array<std::string_view, 2> kLatL{"0 - x, y", "1 - lat,long"};
inline constexpr std::array<std::string_view, 2> kDist{"0 - kilometers", "1 - miles"};
inline constexpr std::array<std::string_view, 2> kSizM{"0 - Sq. Mt.", "1 - Sq. Ft."};
inline constexpr std::array<std::string_view, 2> kSizK{"0 - Total Area", "1 - Sales Area"};
inline constexpr std::array<std::string_view, 13> kMonths{" ", "1", "2", "3",  "4",  "5", "6",
                                                          "7", "8", "9", "10", "11", "12"};
inline constexpr std::array<std::string_view, 9> kPop2{"", "1", "2", "3", "4", "5", "6", "7", "8"};
// Ten entries: position 1 is empty too, so that a position is always the years it reads.
inline constexpr std::array<std::string_view, 10> kPop3{"", "", "2", "3", "4", "5", "6", "7", "8", "9"};
inline constexpr std::array<std::string_view, 5> kFacilRat{" ", "1-Grocery", "2-Other", "3-Natural Food", "4-Liquor"};
inline constexpr std::array<std::string_view, 2> kInclAddr{"No", "Yes"};
inline constexpr std::array<std::string_view, 4> kLifestyles{"0 - OFF- Lifestyles A1-O8", "1 - ON - Lifestyles A1-O8",
                                                             "2 - OFF - Lifestyles 00-89", "3 - ON - Lifestyles 00-89"};
inline constexpr std::array<std::string_view, 3> kTimePeriod{"0-Weekly", "1-Monthly", "2-Annual"};
}  // namespace setting_lists

// In the order the start-up fills them.
inline constexpr std::array<SettingList, 12> kSettingLists{{
    {"cmbLatL", setting_lists::kLatL},
    {"cmbDist", setting_lists::kDist},
    {"cmbSizM", setting_lists::kSizM},
    {"cmbSizK", setting_lists::kSizK},
    {"CmbMktMonth", setting_lists::kMonths},
    {"CmbFldMo", setting_lists::kMonths},
    {"cmbPop2", setting_lists::kPop2},
    {"cmbPop3", setting_lists::kPop3},
    {"cmbFacilRat", setting_lists::kFacilRat},
    {"cmbInclAddr", setting_lists::kInclAddr},
    {"cmbLifestyles", setting_lists::kLifestyles},
    {"cmbTimePeriod", setting_lists::kTimePeriod},
}};

// The list's entry count, or 0 for a control that is no setting list.
int SettingListSize(std::string_view control);

}  // namespace tavri
