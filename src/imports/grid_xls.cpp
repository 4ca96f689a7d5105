#include "imports/grid_xls.h"

#include <array>
#include <string_view>

#include "base/sheet_xlsx.h"
#include "base/ui.h"
#include "grids/focused_grid.h"
#include "grids/input_grids.h"
#include "imports/import_context.h"
#include "reports/report_tab.h"
#include "session/session.h"

namespace tavri {
namespace {

// By tab: Header Info, Facilities ... Forecast; the Report tab's code comes from its report.
constexpr std::array<std::string_view, 16> kTabCodes{"", "FA", "SE", "BA", "CO", "IO", "RO", "SI",
                                                     "", "FG", "SG", "CR", "",   "",   "",   "FC"};

constexpr const char* kClickOnGrid = " Click on a grid before selecting Save Grid to XLS File.";

}  // namespace

std::string GridXlsCode(const Session& s, int tab) {
  if (tab == kTabReport) {
    std::string code = s.run.ReportCode.substr(0, 2);
    code.resize(2, ' ');
    return code;
  }
  if (tab < 0 || static_cast<size_t>(tab) >= kTabCodes.size()) return {};
  return std::string(kTabCodes[static_cast<size_t>(tab)]);
}

void MnuFSaveGridXLS(ImportContext& c) {
  Session& s = c.s;
  Ui& ui = c.ui;
  if (!ImportCommitLastEdit(c)) return;
  const FocusedGrid grid = FindFocusedGrid(c.grids);
  const std::string code = grid ? GridXlsCode(s, c.tabs.ShownTab()) : std::string();
  if (code.empty()) {
    ui.MsgBox(kClickOnGrid);
    return;
  }
  const std::string& base = s.run.ModelBasePath;
  if (base.empty()) {
    ui.MsgBox("Model must be saved before you can write grid to a file.");
    return;
  }
  const std::string workbook = base + code + ".xlsx";
  s.reports.ReportOutFile = workbook;
  bool written = false;
  std::string whyNot;
  {
    BusyCursor busy(ui);
    ui.Yield();
    written = ExportToExcel(*grid.sheet, workbook, "", base + code + ".log", FigureTexts::AsTexts, &whyNot, &ui);
    ui.Yield();
  }
  // Stopped at its Cancel: the workbook there before is whole, and nothing more is said.
  if (!written && whyNot == kExportCancelled) {
    s.reports.ReportOutFile.clear();
    return;
  }
  // A refusal names the workbook and why, as the log does.
  ui.MsgBox(written ? std::string(kReportWritten) + workbook
                    : std::string(kExcelSaveFailed) + workbook + "\r" + whyNot);
}

}  // namespace tavri
