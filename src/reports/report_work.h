// A report command as one piece of long work: the progress it shows ends with it, and a report
// the user cancelled is never left on show as the current report.
#pragma once

#include <functional>

namespace tavri {

struct ReportContext;
struct Session;
class Sheet;
class ReportWindow;

// Runs a command that builds a report on the Report tab. False when the user cancelled it: the
// half-built report is then taken off the tab, no report is current (the calculations rewrite
// none, ReDo has nothing to redo) and the ReDo button is hidden.
bool BuildReport(ReportContext& ctx, const std::function<void()>& build);

// The report on show taken off the Report tab: the sheet emptied, no report current (nothing for
// the calculations to rewrite, nothing for ReDo) and the ReDo button hidden.
void TakeReportOff(Session& s, Sheet& report, ReportWindow& window);

// Runs a command that writes the report on show somewhere else (printer, PDF, a file). False when
// the user cancelled it; the report on show stays, and the command leaves no file half written.
bool OutputReport(ReportContext& ctx, const std::function<void()>& output);

}  // namespace tavri
