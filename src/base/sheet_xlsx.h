// A Sheet written as an .xlsx workbook, with a log of the export.
#pragma once

#include <string>

#include "base/sheet.h"

namespace tavri {

// Writes the used range as the workbook's only worksheet: a shown heading row first, numbers as
// numbers in a format of their decimals and separators, texts as strings, formulas as their
// values; fonts, alignment, colours, borders, widths, heights, hidden rows and columns and
// frozen panes as the sheet has them. An empty sheet name gives "Sheet1". The workbook is
// written beside the target and renamed over it when whole, so a failure leaves nothing new
// there. With a log path, the log records the time, the workbook, the rows and columns written
// and the outcome. True when the workbook was written; never throws; the sheet is left as it
// was (no lock or setting of it changes). When it was not written, whyNot (if given) takes the
// reason the log gives ("Permission denied").
bool ExportToExcel(const Sheet& sheet, const std::string& workbookPath, const std::string& sheetName,
                   const std::string& logPath, std::string* whyNot = nullptr);

// The number format a workbook gets for a number shown with these decimals: "0", "#,##0.00";
// a money cell's picture as the sheet shows it ("$#,##0").
std::string ExcelNumberFormat(int decimals, bool separator, bool dollarSign = false);

}  // namespace tavri
