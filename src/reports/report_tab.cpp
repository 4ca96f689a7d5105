#include "reports/report_tab.h"

#include "base/runtime_error.h"
#include "base/sheet.h"
#include "base/sheet_pages.h"
#include "base/sheet_tabfile.h"
#include "base/sheet_xlsx.h"
#include "grids/main_grids.h"
#include "model/designations.h"
#include "model/save_as_file_name.h"
#include "reports/facility_sales.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/stores_in_operation.h"
#include "session/session.h"

namespace tavri {

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool HasBlock(const SelectedBlock& b) { return !(b.BlockRow2 == -1 && b.BlockCol2 == -1); }

Block BlockOf(const SelectedBlock& b) {
  return Block::Range(static_cast<int>(b.BlockCol), static_cast<int>(b.BlockRow), static_cast<int>(b.BlockCol2),
                      static_cast<int>(b.BlockRow2));
}

std::string ReportLogPath(const Session& s, const std::string& workbookPath) {
  if (!s.run.ModelBasePath.empty()) return s.run.ModelBasePath + s.run.ReportCode + ".log";
  return FolderOf(workbookPath) + "log.log";
}

void CmdPrint(ReportContext& ctx) {
  Session& s = ctx.s;
  Sheet& sheet = ctx.grids.spReport;
  PrintSettings& ps = sheet.Print();
  const bool block = HasBlock(s.block);
  PrintDialogRequest rq;
  rq.hidePrintToFile = true;
  rq.copies = 1;
  rq.landscape = ps.orientation == PrintOrientation::Landscape;
  if (block) {
    rq.selection = SelectionChoice::Chosen;
    ps.block = BlockOf(s.block);
  }
  const std::optional<PrintChoice> choice = PrinterDialogOnPaperInForce(ctx.ui, rq, s.paper);
  if (!choice) return;
  ps.usedRangeOnly = true;
  // Only the choice to print all gives up the block; a page range prints within it.
  if (choice->range == PrintDialogRange::All || !block) {
    ps.range = choice->range == PrintDialogRange::Pages ? PrintRange::Pages : PrintRange::All;
    ps.firstPage = choice->fromPage;
    ps.lastPage = choice->toPage;
  } else {
    ps.range = PrintRange::Block;
  }
  ps.copies = std::max(1, choice->copies);
  // The dialog opened on the report's orientation: only a change made there turns the page.
  if (choice->landscape != rq.landscape)
    ps.orientation = choice->landscape ? PrintOrientation::Landscape : PrintOrientation::Portrait;
  ps.marginLeft = 310;
  ps.marginRight = 110;
  ps.marginTop = 400;
  ps.gridLines = false;
  ps.border = false;
  ps.colHeaders = false;
  ps.rowHeaders = false;
  ps.smartFit = false;
  ps.header = {};
  ps.footer = ModelFooter(s.run.ModelPath);
  if (!ctx.printer.PrintSheet(sheet, *choice)) {
    ctx.ui.MsgBox(TrappedErrorText(" Print Report- Error # ", kErrPrinter, kErrPrinterText), MsgButtons::OK,
                  "Error in cmdPrint_Click ");
  }
}

void CmdWriteToXLSFile(ReportContext& ctx) {
  Session& s = ctx.s;
  BusyCursor busy(ctx.ui);
  s.reports.ReportOutFile.clear();
  const std::string name = GetSaveAsFileName(s, ctx.ui, kSaveAsExcel, "");
  if (name.empty()) return;
  s.reports.ReportOutFile = name;
  ctx.ui.Yield();
  std::string whyNot;
  const bool ok =
      ExportToExcel(ctx.grids.spReport, name, "", ReportLogPath(s, name), FigureTexts::AsNumbers, &whyNot, &ctx.ui);
  ctx.ui.Yield();
  // Stopped at its Cancel: nothing was written, and nothing more is said.
  if (!ok && whyNot == kExportCancelled) {
    s.reports.ReportOutFile.clear();
    return;
  }
  // A refusal names the workbook and why, as Save Grid to XLS File does.
  ctx.ui.MsgBox(ok ? std::string(kReportWritten) + name : std::string(kExcelSaveFailed) + name + "\r" + whyNot);
}

void CmdWriteToTabFile(ReportContext& ctx) {
  Session& s = ctx.s;
  BusyCursor busy(ctx.ui);
  s.reports.ReportOutFile.clear();
  const int16_t kind = s.run.CommaFormat == 7 ? kSaveAsText : kSaveAsTab;
  const std::string name = GetSaveAsFileName(s, ctx.ui, kind, "");
  if (name.empty()) return;
  s.reports.ReportOutFile = name;
  ctx.ui.Yield();
  const TabFileResult saved = SaveTabFile(ctx.grids.spReport, name, &ctx.ui);
  // Stopped at its Cancel: the file there before is whole, and nothing more is said.
  if (saved.cancelled) {
    s.reports.ReportOutFile.clear();
    return;
  }
  ctx.ui.MsgBox(saved ? std::string(kReportWritten) + name : std::string(kTabSaveFailed));
}

void CmdAddCols(Sheet& sheet) {
  const int n = sheet.ColCount();
  for (int c = n; c >= 2; --c) {
    sheet.InsertCols(c, 1);
    sheet.SetColWidth(c, 0.2);
  }
  // Long texts are laid out anew over the changed columns.
  const bool overflow = sheet.Overflow();
  sheet.SetOverflow(!overflow);
  sheet.SetOverflow(overflow);
}

void CmdDelCol(Session& s, Sheet& sheet) {
  const int col = static_cast<int>(s.block.BlockCol);
  if (col < 1) return;
  sheet.SetCurrentCell(col, std::max(sheet.CurrentRow(), 0));
  if (col <= sheet.ColCount()) sheet.DeleteCols(col, 1);
}

void CmdReDo(ReportContext& ctx) {
  Session& s = ctx.s;
  if (!PrepareReport(ctx)) return;
  if (s.model.Header.FacilityCount != s.reports.ReDoFacilityCount ||
      s.model.Header.SectorCount != s.reports.ReDoSectorCount) {
    s.run.ReDoActive = false;
    if (ctx.ui.MsgBox(std::string(kReDoWarning), MsgStyle(MsgButtons::OKCancel)) == Answer::Cancel) return;
  }
  if (s.run.ReDoType == 5) {
    // The list is rebuilt from the report's own designation: the commit, or any command since,
    // may have parsed another one into the shared list.
    s.selection.DesignationText = s.reports.StoresDesignation;
    if (ParseFacGrp(s, ctx.ui, s.reports.StoresGroup)) return;
    s.run.ReDoActive = true;
    RptStoresInOper(s, ctx.grids.spReport, ctx.window, ctx.ui);
  } else if (s.run.ReDoType == 6) {
    s.run.ReDoActive = true;
    MnuRptListFacSales(ctx);
  }
}

}  // namespace tavri
