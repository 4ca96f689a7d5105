// FI files: any bytes load as rows into an FI window's grid; the rows write an FI file that reads
// back to the same rows, and writing that again gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> rows = tavri::DecodeFIFile(bytes);
  tavri::ReportWriterState writer;
  tavri::FIWindows windows(writer);
  tavri::FIEditor& ed = size % 2 == 0 ? windows.bal : windows.tac;
  tavri::SetFIRows(ed.spFI, rows);
  if (tavri::FIRows(ed.spFI) != rows) tavri::PropertyFailed("the grid does not hold the rows read");
  const std::string written = tavri::EncodeFIFile(rows);
  if (tavri::DecodeFIFile(written) != rows) tavri::PropertyFailed("written rows read back as other rows");
  if (tavri::EncodeFIFile(tavri::DecodeFIFile(written)) != written) tavri::PropertyFailed("rows write other bytes");
  if (!rows.empty()) {
    tavri::PlaceFIRow(ed, "I", "$");
    tavri::DeleteFIRows(ed);
    if (tavri::FIRows(ed.spFI) != rows) tavri::PropertyFailed("insert and delete changed the rows");
  }
  return 0;
}
