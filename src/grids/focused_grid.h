// Which of the main window's grids the Edit Grid commands act on: the one that has the focus.
// A menu or a message box taking the focus does not count as the grid losing it, so the grid
// stays focused while its pop-up menu or the menu bar is open.
#pragma once

#include <string_view>

namespace tavri {

struct MainGrids;
class Sheet;

struct FocusedGrid {
  Sheet* sheet = nullptr;
  std::string_view name;  // the grid's control name, "spfacil1", ...

  explicit operator bool() const { return sheet != nullptr; }
  bool Is(std::string_view n) const { return sheet && name == n; }
  bool IsGroupGrid() const { return Is("spfacgrp") || Is("spsecgrp"); }
};

// Nothing when no grid of the main window has the focus.
FocusedGrid FindFocusedGrid(MainGrids& grids);

}  // namespace tavri
