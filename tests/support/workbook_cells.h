// The cells of a written workbook's first worksheet, read back from its XML, so tests see what a
// spreadsheet program reads: which cells are numbers, the exact digits stored, the texts.
#pragma once

#include <map>
#include <string>

namespace tavri {

struct WorkbookCell {
  bool number = false;
  std::string text;    // a number's digits as stored, or the string
  std::string format;  // the cell's number format ("#,##0.00"); empty for General
};

// By reference ("A1", "B12"); empty when the file holds no worksheet. Reads the zip with unzip.
std::map<std::string, WorkbookCell> ReadWorkbookCells(const std::string& path);

// One member of a zip file, or "" (unzip, which scripts/install-deps.sh installs).
std::string ZipMember(const std::string& zip, const std::string& member);

}  // namespace tavri
