// What a view is told: a sheet observer that counts the changes of cells and of layout.
#pragma once

#include <string>

#include "base/sheet.h"

namespace tavri {

struct Told : SheetObserver {
  std::string EditorText() override { return {}; }
  void CellsChanged(const Block&) override { ++cells; }
  void LayoutChanged() override { ++layouts; }
  int cells = 0;
  int layouts = 0;
};

}  // namespace tavri
