// File > Open Prj File: any bytes are imported or refused with a message, leaving no count beyond
// its array; an imported model writes a model file that reads back to the same model.
#include <cstddef>
#include <cstdint>

#include "fuzz_grids.h"
#include "mainwindow/project_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavri;
  CommandHarness h;
  h.ChooseFile("market.prj", data, size);
  OpenPrjFile(h.c);
  CheckCounts(h.s);
  if (h.s.run.ModelLoaded) CheckWritesAndReadsBack(h.s, h.ui, /*afterOneRead=*/true);
  return 0;
}
