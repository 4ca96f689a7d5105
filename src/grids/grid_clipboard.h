// Copy and Paste of the Edit Grid menu: blocks of the focused grid through the clipboard as the
// Sheet's tab-separated text. The window moves the text to and from the system clipboard.
//
// A paste into any input grid is all or nothing: every cell of the text is checked by its column's
// rule (column_rules.h) first, and one that cannot be taken (or a block reaching past the grid's
// last row or column) leaves the grid as it was and says how many and which is the first. What it
// writes clears and keeps in step what typing the same values would.
#pragma once

#include <string>
#include <string_view>

#include "grids/focused_grid.h"

namespace tavri {

struct Session;
class Sheet;
class Ui;

// The grid's last selected block, or its active cell when nothing is selected.
std::string EGCopy(const Sheet& grid);

// The text pasted at the grid's active cell; GridChanged set, and the staleness flags of the
// columns from the active column to the last column pasted cleared. No grid: nothing. Changed
// draws ask once about their facilities' surveys; spcorr is the survey grid.
void EGPaste(Session& s, const FocusedGrid& grid, std::string_view clipboard, Ui& ui, Sheet* spcorr = nullptr);

}  // namespace tavri
