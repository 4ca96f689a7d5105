// The dBase table reader: any bytes are read whole or refused with a reason, never a crash or a
// read outside the bytes; a table read holds one value per field of each record, within the
// 16-bit counts of the import.
#include <cstdlib>
#include <string_view>

#include "imports/dbf_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavri;
  try {
    const DbfTable t = DbfReader::ReadBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (t.fields.empty() || t.records < 1 || t.records > kMaxDbfRecords ||
        t.values.size() != static_cast<size_t>(t.records) * t.fields.size())
      std::abort();
  } catch (const DbfError&) {
  }
  return 0;
}
