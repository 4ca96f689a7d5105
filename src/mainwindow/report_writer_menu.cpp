#include "mainwindow/report_writer_menu.h"

#include <optional>
#include <string>

#include "mainwindow/calc_commands.h"
#include "session/session.h"
#include "writer/editor/fi_editor.h"

namespace tavri {

bool PrepareReportWriter(CalcCommandContext& c) {
  PrepareDisplayCommand(c);
  // TotalsFailed keeps the last totals' outcome when the gate had nothing to recompute.
  return !c.s.run.AbortFlag && !c.s.run.TotalsFailed;
}

void StartNewFIFile(CalcCommandContext& c, FIWindows& windows) {
  if (!PrepareReportWriter(c)) return;
  StartNewFI(windows.ForModel(c.s.run.ModelKind));
}

void RetrieveFIFile(CalcCommandContext& c, FIWindows& windows) {
  if (!PrepareReportWriter(c)) return;
  const std::optional<std::string> path = AskFIFileToRetrieve(c.s, c.ui);
  if (!path || path->empty()) return;
  RetrieveFI(c.ui, windows.ForModel(c.s.run.ModelKind), *path);
}

}  // namespace tavri
