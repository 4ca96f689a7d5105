// Formatted report files (.SS7): any bytes are read or refused without a crash; a document read
// writes bytes that read back to the same document, and the grid it is put into gives back the
// same document.
#include <cstddef>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "output/format_report.h"
#include "output/ss7_file.h"

namespace {

// What differs between two documents first, so that a report names it.
std::string Difference(const tavri::Ss7Document& a, const tavri::Ss7Document& b) {
  if (a.columnTwips != b.columnTwips) return "the column width";
  if (!(a.print == b.print)) return "the print settings";
  if (a.rows.size() != b.rows.size()) return "the row count";
  for (size_t i = 0; i < a.rows.size(); ++i) {
    const tavri::Ss7Row& x = a.rows[i];
    const tavri::Ss7Row& y = b.rows[i];
    const std::string row = " of row " + std::to_string(i + 1);
    if (x.text != y.text) return "the text" + row;
    if (!(x.font == y.font)) return "the font" + row;
    if (x.align != y.align) return "the alignment" + row;
    if (!(x.back == y.back) || !(x.fore == y.fore) || !(x.borderColor == y.borderColor)) return "a colour" + row;
    if (x.borderLeft != y.borderLeft || x.borderTop != y.borderTop || x.borderRight != y.borderRight ||
        x.borderBottom != y.borderBottom)
      return "a border" + row;
    if (x.height != y.height) return "the height" + row;
    if (x.pageBreak != y.pageBreak) return "the page break" + row;
    if (!(x == y)) return "the picture" + row;
  }
  return {};
}

// The document as the grid can hold it: a column between nothing and 255 characters (none: the
// load step's width stays).
tavri::Ss7Document AsTheGridHoldsIt(tavri::Ss7Document doc, const tavri::Sheet& grid) {
  const int widest = static_cast<int>(std::lround(255 * grid.CharUnitTwips()));
  doc.columnTwips = doc.columnTwips <= 0 ? tavri::kFormatColTwips : std::min(doc.columnTwips, widest);
  return doc;
}

}  // namespace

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
    if (const std::string what = Difference(AsTheGridHoldsIt(*read.doc, grid), *back.doc); !what.empty()) {
      static std::string failure;  // lives on into the report
      failure = "the grid gives back another document: " + what;
      tavri::PropertyFailed(failure.c_str());
    }
  }
  return 0;
}
