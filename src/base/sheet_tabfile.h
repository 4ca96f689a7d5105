// Tab files of a Sheet: each line a row of display texts separated by tabs, CR LF line ends,
// UTF-8, the used range only, no headings.
#pragma once

#include <string>
#include <string_view>

namespace tavri {

class Progress;
class Sheet;

struct TabFileResult {
  bool ok = false;
  std::string reason;      // why not, when not ok
  bool cancelled = false;  // stopped at the progress's Cancel: nothing was written

  explicit operator bool() const { return ok; }
};

// The file's text: rows 1 to the last used row, every line as wide as the used columns. Tabs and
// line breaks inside a cell's text become blanks, so each cell stays one field.
std::string TabFileText(const Sheet& sheet);

// Writes a temporary file and renames it over `path`; a failure leaves what was there. With a
// progress port the writing shows how far it is (0 to 100, then -1) and stops at its Cancel, the
// file there before left whole.
TabFileResult SaveTabFile(const Sheet& sheet, const std::string& path, Progress* progress = nullptr);

// A line a row, tabs between columns; UTF-8 (a byte order mark is skipped), else Windows-1252;
// CR LF, LF or CR line ends, no row for a final line end. The sheet takes the file's row and
// column counts and texts (number cells store numbers); its kinds and styles stay. Nothing
// changes unless the whole file reads: missing, unreadable, a NUL byte or more rows or columns
// than a sheet holds give false and the reason.
TabFileResult LoadTabFile(Sheet& sheet, const std::string& path);
// The same from bytes already read.
TabFileResult LoadTabText(Sheet& sheet, std::string_view bytes);

}  // namespace tavri
