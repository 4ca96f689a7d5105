/*
 * Builds and reads the one-column grid that holds a report, one line of text per row. A text file
 * is read into lines, and SetReportRows fills the grid with them, repeating the column set-up
 * after each clearing. Pages are worked out from the grid's own print settings, so a refill
 * carries those over.
 */
#include "output/format_report.h"

#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/file_values.h"
#include "base/text_lines.h"
#include "output/header_footer_code.h"

namespace tavri {

namespace {

void SetUpColumn1(Sheet& g) {
  if (g.ColCount() != 1) g.SetColCount(1);
  const Block col1 = Block::Cols(1, 1);
  g.SetFontName(col1, std::string(kFormatFontName));
  g.SetFormat(col1, CellFormat::Text(kFormatMaxChars));
  // The Sheet counts widths in characters of its font.
  g.SetColWidth(1, kFormatColTwips / g.CharUnitTwips());
}

}  // namespace

Sheet& FormatReportDoc::Load() {
  // The flag is set last, so a set-up that throws is started afresh by the next call. Once it is
  // set, later calls return the same grid with its contents.
  if (!loaded) {
    spFormat = Sheet();
    SetUpFormatGrid(spFormat);
    loaded = true;
  }
  return spFormat;
}

PrintSettings FormatPrintSettings() {
  PrintSettings ps;
  ps.colHeaders = false;
  ps.rowHeaders = false;
  ps.border = false;
  ps.color = true;
  ps.gridLines = false;
  ps.shadows = false;
  ps.usedRangeOnly = false;
  ps.orientation = PrintOrientation::Portrait;
  return ps;
}

void SetUpFormatGrid(Sheet& spFormat) {
  SetUpColumn1(spFormat);
  spFormat.Print() = FormatPrintSettings();
}

int FormatGridWidthTwips(const Sheet& spFormat) { return spFormat.ColWidthTwips(1) + kFormatGridExtraTwips; }

void SetReportRows(Sheet& spFormat, const std::vector<std::string>& lines) {
  // Held as a copy so that the caller's page set-up outlasts the clearing.
  const PrintSettings print = spFormat.Print();
  spFormat.ClearAll();
  spFormat.SetRowCount(0);
  spFormat.SetRowCount(static_cast<int>(lines.size()));
  SetUpColumn1(spFormat);
  spFormat.Print() = print;
  for (size_t i = 0; i < lines.size(); ++i)
    if (!lines[i].empty()) spFormat.SetText(1, static_cast<int>(i) + 1, lines[i]);
}

std::vector<std::string> ReadReportText(const std::string& path) {
  const std::string text = TextFileText(ReadWholeFile(path), path);
  std::vector<std::string> lines;
  // Each line is copied into its own string, since text ends with this function.
  for (std::string_view line : TextFileLines(text)) lines.emplace_back(line);
  if (lines.size() > static_cast<size_t>(kSheetMaxRows)) throw RuntimeError(kErrSubscript);
  return lines;
}

void ApplyHeaderFooterCodes(Sheet& spFormat) {
  PrintSettings& print = spFormat.Print();
  // The codes are the source: header and footer are overwritten on each call, so a lasting change
  // must be made in the codes.
  print.header = ParseHeaderFooterCode(print.headerCode);
  print.footer = ParseHeaderFooterCode(print.footerCode);
}

SheetPages FormatReportPages(Sheet& spFormat) {
  ApplyHeaderFooterCodes(spFormat);
  return SheetPages(spFormat, spFormat.Print().paper);
}

std::vector<std::string> ReportRows(const Sheet& spFormat) {
  std::vector<std::string> rows;
  rows.reserve(static_cast<size_t>(spFormat.RowCount()));
  for (int r = 1; r <= spFormat.RowCount(); ++r) rows.push_back(spFormat.DisplayText(1, r));
  return rows;
}

void BoldCommentRows(Sheet& spFormat) {
  const int rows = spFormat.RowCount();
  for (int r = 1; r <= rows; ++r) {
    std::string text = spFormat.DisplayText(1, r);
    // A row "$Note" becomes a bold "Note". One "$" is taken off per run, so "$$Note" would lose
    // its second on another call.
    if (text.empty() || text[0] != '$') continue;
    spFormat.SetBold(Block::Cell(1, r), true);
    spFormat.SetText(1, r, std::string_view(text).substr(1));
  }
}

}  // namespace tavri
