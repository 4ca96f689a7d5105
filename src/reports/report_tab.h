// The Report tab's six buttons: Del Col, Print, Write to xls File, Write to tab File, Add blank
// columns and ReDo. Only ReDo commits the last edit (it runs the whole preamble).
#pragma once

#include <string>
#include <string_view>

#include "base/trapped_error.h"

namespace tavri {

struct Block;
struct ReportContext;
struct SelectedBlock;
struct Session;
struct PrintSettings;
class Sheet;

inline constexpr std::string_view kReDoWarning =
    "Report ReDo's may be faulty when facilities or sectors are added or deleted";
inline constexpr std::string_view kReportWritten = "Report written to file ";
inline constexpr std::string_view kExcelSaveFailed = " error saving excel report file  ";
inline constexpr std::string_view kTabSaveFailed = " error saving tab report file  ";

// The log of a workbook export: beside the model (its path without extension, ReportCode and
// ".log") or "log.log" in the workbook's folder for a model never saved.
std::string ReportLogPath(const Session& s, const std::string& workbookPath);

// Whether the user's selection has a second corner, and the selection as a print block.
bool HasBlock(const SelectedBlock& b);
Block BlockOf(const SelectedBlock& b);

void CmdPrint(ReportContext& ctx);
void CmdWriteToXLSFile(ReportContext& ctx);
void CmdWriteToTabFile(ReportContext& ctx);
// n columns become 2n - 1: a blank column 0.2 characters wide between every two.
void CmdAddCols(Sheet& spReport);
// Deletes the first column of the selected block; nothing without a block.
void CmdDelCol(Session& s, Sheet& spReport);
void CmdReDo(ReportContext& ctx);

}  // namespace tavri
