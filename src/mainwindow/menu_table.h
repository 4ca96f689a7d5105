// The main window's menu bar as data: every item with its parent, objectName, caption ("&" marks
// the access key), shortcut and the state it has when the window opens. The window builds its
// bar from this table; the commands that own an item enable, hide and rename it later.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace tavri {

struct MenuEntry {
  std::string_view parent;         // empty for the items of the bar itself
  std::string_view name;           // objectName; an element of a menu array is name_index
  std::string_view caption;        // "-" for a separator
  std::string_view shortcut = {};  // "F9", "Ctrl+M"; empty for none
  bool enabled = true;
  bool visible = true;

  bool separator() const { return caption == "-"; }
};

// In menu order: a parent comes before its children, siblings in the order they are shown.
std::span<const MenuEntry> MainMenuTable();

const MenuEntry* FindMenuEntry(std::string_view name);
// Items with no children of their own (commands), counted under a menu and all its submenus.
size_t CountMenuCommands(std::string_view menu);

// The recent-model items: mnuFModelFile_0 is in the table; the window creates _1 and _2.
inline constexpr std::string_view kRecentItemName = "mnuFModelFile";

}  // namespace tavri
