/*
 * Finds a setting list's entry count by its exact, case-sensitive control name.
 */
#include "mainwindow/setting_lists.h"

namespace tavri {

int SettingListSize(std::string_view control) {
  for (const SettingList& l : kSettingLists)
    if (l.control == control) return static_cast<int>(l.entries.size());
  return 0;
}

}  // namespace tavri
