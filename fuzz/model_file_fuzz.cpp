// The model-file reader, both layouts: any bytes are read or refused with a message, never crash,
// hang or leak; a model that was read writes a file that reads back to the same model.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "calc/read_model.h"
#include "fuzz_support.h"
#include "model/model_file.h"
#include "session/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavri::Session s;
  tavri::StartFuzzSession(s);
  tavri::AnsweringUi ui;
  if (tavri::ReadModelBytes(s, ui, std::span(data, size), "/fuzz/model.bal")) {
    tavri::CheckCounts(s);
    // The older layout puts its sectors in key order only when the file holds their
    // demographics; the current layout always does, so such a model is in order once read again.
    static constexpr char kCurrent[4] = {'V', 'e', 's', 'k'};
    const bool current =
        std::equal(s.model.Header.FormatWord.bytes().begin(), s.model.Header.FormatWord.bytes().end(), kCurrent);
    tavri::CheckWritesAndReadsBack(s, ui, /*afterOneRead=*/!current);
  }
  return 0;
}
