// A grid's view read back as a person reads it, and the table of pastes a window's grid refuses.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/sheet.h"
#include "support/scripted_ui.h"

namespace tavri {

class SheetView;

// Columns c1..c2 of rows r1..r2 as the view shows them: tabs between cells, "\n" after each row.
std::string ShownTexts(const SheetView& view, const Block& b);

// A block put on the clipboard and pasted (`paste`: the window's menu item or Ctrl+V) at cell
// (col, row), and the one message its refusal says.
struct RefusedPaste {
  int col;
  int row;
  std::string text;
  std::function<void()> paste;
  std::string message;
};

// Each paste says its message alone, and leaves the grid's cells, what `shown` of the view shows
// and the active cell as they were. OK answers every message.
void ExpectPastesRefused(ScriptedUi& ui, Sheet& g, const SheetView& view, const Block& shown,
                         const std::vector<RefusedPaste>& pastes);

}  // namespace tavri
