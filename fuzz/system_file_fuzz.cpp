// The system file, as Read Alternate .sys File reads it (the start-up reads it the same way): any
// bytes are refused with a message or applied to the window; a file that was accepted writes back
// to bytes that decode to the same records, and over an open model it leaves a model that saves
// and reads back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_grids.h"
#include "mainwindow/system_file_commands.h"
#include "model/system_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavri;
  const SysFileRead read = DecodeSystemFile(std::span(data, size));
  if (read.ok()) {
    // Compared as bytes: a number field may hold any bit pattern, NaN among them.
    const std::vector<uint8_t> written = EncodeSystemFile(read.SysHeader, read.SysSettings);
    const SysFileRead again = DecodeSystemFile(written);
    if (!again.ok() || EncodeSystemFile(again.SysHeader, again.SysSettings) != written) {
      PropertyFailed("an accepted system file does not write back to the same records");
    }
  }

  // Read with no model open (the system header becomes the model's), then over an open model.
  CommandHarness none;
  none.ChooseFile("alt.sys", data, size);
  ReadAltSysFile(none.c);
  GridHarness& open = RestoredGridHarness();
  open.ChooseFile("alt.sys", data, size);
  ReadAltSysFile(open.c);
  CheckCounts(open.s);
  CheckWritesAndReadsBack(open.s, open.ui);
  return 0;
}
