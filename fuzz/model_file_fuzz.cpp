// The model-file reader, both layouts: any bytes are read or refused with a message, never crash,
// hang or leak; a model that was read writes a file that reads back to the same model.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_support.h"
#include "model/model_file.h"
#include "session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavri::Session s;
  tavri::StartFuzzSession(s);
  tavri::AnsweringUi ui;
  if (tavri::ReadModelBytes(s, ui, std::span(data, size), "/fuzz/model.bal")) {
    tavri::CheckCounts(s);
    tavri::CheckWritesAndReadsBack(s, ui);
  }
  return 0;
}
