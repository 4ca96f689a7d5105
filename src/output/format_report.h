// The Format Report document: the grid spFormat of frmFormatReport, one report line a row, its
// text in column 1. The grid is the document: bold, fonts and the print settings are the Sheet's
// own, and the formatted report file (.SS7, output/ss7_file.h) saves the grid.
//
// Design note: the window is loaded on first use and its load step sets the grid up before the
// report writer puts a report into it; a report that cannot be read leaves the grid as it was,
// so every loader reads the whole file first and only then fills the grid.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/sheet.h"
#include "base/sheet_pages.h"

namespace tavri {

inline constexpr int kFormatColTwips = 11300;      // column 1
inline constexpr int kFormatGridExtraTwips = 720;  // the grid control beyond column 1
inline constexpr int kFormatMaxChars = 154;        // typed into column 1
inline constexpr std::string_view kFormatFontName = "Courier New";

// The window as the report writer uses it. The program's window creates frmFormatReport on
// Load; tests keep a FormatReportDoc.
class FormatReportWindow {
 public:
  virtual ~FormatReportWindow() = default;
  // Loads the window when it is not loaded (its load step run on the grid) and gives its grid.
  virtual Sheet& Load() = 0;
  // Shown modeless and maximised, or hidden.
  virtual void ShowMaximized() = 0;
  virtual void Hide() = 0;
};

// The window as plain data, for runs without a screen.
class FormatReportDoc : public FormatReportWindow {
 public:
  Sheet& Load() override;
  void ShowMaximized() override { shown = true; }
  void Hide() override { shown = false; }

  Sheet spFormat;
  bool loaded = false;
  bool shown = false;
};

// The load step: column 1 11,300 twips wide in "Courier New", typing held to 154 characters, and
// the print options of a new formatted report.
void SetUpFormatGrid(Sheet& spFormat);
// The print settings a formatted report starts with: no headings, border, grid lines or
// shadows, colours printed, every row printed; portrait, margins unset.
PrintSettings FormatPrintSettings();
// The width of the grid control, in twips: column 1 and 720 more.
int FormatGridWidthTwips(const Sheet& spFormat);

// The report's lines as rows, one line a row in column 1; the formats of earlier rows go, the
// column's font and typing limit and the print settings stay.
void SetReportRows(Sheet& spFormat, const std::vector<std::string>& lines);
// A report text file's lines (the program's UTF-8 tab files, older Windows-1252 texts; CR LF or
// LF). Raises RuntimeError when the file
// cannot be read or holds more lines than a grid has rows.
std::vector<std::string> ReadReportText(const std::string& path);

// The document's header and footer code texts turned into the print header and footer that the
// pages draw and measure.
void ApplyHeaderFooterCodes(Sheet& spFormat);
// The document's printed pages: its codes applied first, on its own paper (Letter until Printer
// Setup chooses another), so every count, mark, preview and printout of it agrees. Every
// pagination of the document goes through here.
SheetPages FormatReportPages(Sheet& spFormat);

// The report's rows as they stand.
std::vector<std::string> ReportRows(const Sheet& spFormat);

// Every row whose text begins with "$" made bold, its text from the second character on.
void BoldCommentRows(Sheet& spFormat);

}  // namespace tavri
