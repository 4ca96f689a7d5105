// The block the user last selected in any grid of the main window: one for all grids, in single
// precision as the commands that read it keep it. All four are -1 when nothing is selected.
#pragma once

namespace tavri {

struct SelectedBlock {
  float BlockCol = -1;
  float BlockRow = -1;
  float BlockCol2 = -1;
  float BlockRow2 = -1;

  void Reset() { *this = SelectedBlock{}; }
  bool Empty() const { return BlockCol < 0 || BlockRow < 0; }
};

}  // namespace tavri
