// The DXF street-layer reader: any text is drawn and kept or ends with a message, never a crash,
// a hang or a store larger than the file.
#include "street_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavri::ReadStreetBytes(data, size, /*binary=*/false);
  return 0;
}
