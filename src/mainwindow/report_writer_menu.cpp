/*
 * Runs the two Report Writer commands: each passes the recalculation gate first, and the FI window
 * is then looked up by ModelKind as it stands after that gate.
 */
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

bool StartNewFIFile(CalcCommandContext& c, FIWindows& windows) {
  if (!PrepareReportWriter(c)) return false;
  StartNewFI(windows.ForModel(c.s.run.ModelKind));
  return true;
}

bool RetrieveFIFile(CalcCommandContext& c, FIWindows& windows) {
  if (!PrepareReportWriter(c)) return false;
  const std::optional<std::string> path = AskFIFileToRetrieve(c.s, c.ui);
  // Cancel and an empty path both stop here, before RetrieveFI is given the window.
  if (!path || path->empty()) return false;
  return RetrieveFI(c.ui, windows.ForModel(c.s.run.ModelKind), *path);
}

}  // namespace tavri
