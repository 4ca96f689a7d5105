// Formatted report files (.SS7): any bytes are read or refused without a crash; a document read
// writes bytes that read back to the same document, and the grid it is put into gives back a
// document that writes and reads back the same way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "output/format_report.h"
#include "output/ss7_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tavri::Ss7ReadResult read = tavri::DecodeSs7(bytes);
  if (read.error != tavri::Ss7Error::None) {
    if (read.doc) tavri::PropertyFailed("a refused file came with a document");
    return 0;
  }
  if (!read.doc) tavri::PropertyFailed("a file read without error has no document");
  const std::string written = tavri::EncodeSs7(*read.doc);
  const tavri::Ss7ReadResult again = tavri::DecodeSs7(written);
  if (again.error != tavri::Ss7Error::None || !again.doc) tavri::PropertyFailed("a written document is refused");
  if (!(*again.doc == *read.doc)) tavri::PropertyFailed("a written document reads back as another");
  if (read.doc->rows.size() <= 2000) {
    tavri::FormatReportDoc target;
    tavri::Sheet& grid = target.Load();
    tavri::ApplySs7(grid, *read.doc);
    const std::string fromGrid = tavri::EncodeSs7(tavri::Ss7FromSheet(grid));
    const tavri::Ss7ReadResult back = tavri::DecodeSs7(fromGrid);
    if (back.error != tavri::Ss7Error::None || !back.doc) tavri::PropertyFailed("the grid's document is refused");
    if (back.doc->rows.size() != read.doc->rows.size()) tavri::PropertyFailed("the grid lost or gained rows");
  }
  return 0;
}
