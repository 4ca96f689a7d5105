// Copy and Paste of the Edit Grid menu: blocks of the focused grid through the clipboard as the
// Sheet's tab-separated text. The window moves the text to and from the system clipboard.
//
// Paste runs none of the cell checks (the grid's store tests the rows later) but marks stale what
// the pasted columns feed, as typing into those columns would: keys mark the rows changed, sizes,
// draws, positions and populations clear the calculations that read them.
#pragma once

#include <string>
#include <string_view>

#include "grids/focused_grid.h"

namespace tavri {

struct Session;
class Sheet;

// The grid's last selected block, or its active cell when nothing is selected.
std::string EGCopy(const Sheet& grid);

// The text pasted at the grid's active cell; GridChanged set, and the staleness flags of the
// columns from the active column to the last column pasted cleared. No grid: nothing.
void EGPaste(Session& s, const FocusedGrid& grid, std::string_view clipboard);

}  // namespace tavri
