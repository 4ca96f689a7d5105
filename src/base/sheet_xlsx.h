// A Sheet written as an .xlsx workbook, with a log of the export.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/sheet.h"

namespace tavri {

class Progress;

// Writes the used range as the workbook's only worksheet: a shown heading row first, numbers as
// numbers in a format of their decimals and separators, texts as strings, formulas as their
// values; fonts, alignment, colours, borders, widths, heights, hidden rows and columns and
// frozen panes as the sheet has them. An empty sheet name gives "Sheet1". The workbook is
// written beside the target and renamed over it when whole, so a failure leaves nothing new
// there. With a log path, the log records the time, the workbook, the rows and columns written
// and the outcome. True when the workbook was written; never throws; the sheet is left as it
// was (no lock or setting of it changes). When it was not written, whyNot (if given) takes the
// reason the log gives ("Permission denied").
//
// The rows stream out as they are read, so the memory taken does not grow with the sheet. With a
// progress port the writing shows how far it is (0 to 100, then -1; the zipping at the end as a
// busy bar named kClosingWorkbookStep) and stops at its Cancel, also one pressed while it zips: the
// workbook is then not written (whyNot is kExportCancelled) and the file that was there stays whole.
//
// With FigureTexts::AsNumbers a text cell that shows a figure (FigureOfText) goes out as that
// number in the format that shows it so, as the reports write many of their figures as texts.
enum class FigureTexts { AsTexts, AsNumbers };
bool ExportToExcel(const Sheet& sheet, const std::string& workbookPath, const std::string& sheetName,
                   const std::string& logPath, FigureTexts figures = FigureTexts::AsTexts,
                   std::string* whyNot = nullptr, Progress* progress = nullptr);
inline constexpr const char* kExportCancelled = "cancelled";
// The step the bar names while the workbook is zipped, which gives no count.
inline constexpr const char* kClosingWorkbookStep = "Compressing the workbook...";

// A text that shows a figure, blanks around it aside: the number it stands for and the workbook
// format that shows that number as the text shows it ("1,234.5" is 1234.5 in "#,##0.0", "$45,000"
// is 45000 in "$#,##0", "12.5%" is 0.125 in "0.0%", ".48" is 0.48 in "#.00"). Nothing for any
// other text, nor where a spreadsheet would show the number otherwise ("0101", "1,23", "-0"), nor
// for more digits than a workbook number holds.
struct TextFigure {
  double value = 0;
  std::string format;
};
std::optional<TextFigure> FigureOfText(std::string_view text);

// The number format a workbook gets for a number shown with these decimals: "0", "#,##0.00";
// a money cell's picture as the sheet shows it ("$#,##0").
std::string ExcelNumberFormat(int decimals, bool separator, bool dollarSign = false);

}  // namespace tavri
