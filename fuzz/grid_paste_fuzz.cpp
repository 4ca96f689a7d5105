// Edit Grid > Paste into any main-window grid at any cell, then the grid's store as it loses the
// focus: nothing non-finite or out of bounds reaches the model, and the model then writes a file
// that reads back to the same model.
#include <cstddef>
#include <cstdint>

#include "fuzz_grids.h"
#include "grids/grid_clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavri;
  FuzzInput in(data, size);
  GridHarness& h = RestoredGridHarness();
  Sheet& g = h.Focus(in.Byte());
  const auto [c, r] = h.Cell(g, in.Byte(), in.Byte());
  g.SetActiveCell(c, r);
  EGPaste(h.s, FocusedGrid{&g, h.focused}, in.Rest(), h.ui, &h.grids.spcorr);
  g.FocusOut();
  CheckNumbersFinite(h.s);
  CheckWritesAndReadsBack(h.s, h.ui, /*afterOneRead=*/true);
  return 0;
}
