/*
 * Runs report commands through RunUntilCancelled and passes on whether they ran to the end. A
 * cancelled build also goes through TakeReportOff, which clears the run's report state and then
 * lays the sheet out from a default spec; a cancelled output leaves both alone.
 */
#include "reports/report_work.h"

#include "base/progress_steps.h"
#include "base/sheet.h"
#include "grids/main_grids.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "session/session.h"

namespace tavri {

void TakeReportOff(Session& s, Sheet& report, ReportWindow& window) {
  s.reports.DueRewrite.clear();
  RunFlags& run = s.run;
  run.ReportCode.clear();
  run.ReDoType = 0;
  run.ReDoActive = false;
  window.SetReDoVisible(false);
  LayOutReportSheet(report, ReportSheetSpec{});
}

bool BuildReport(ReportContext& ctx, const std::function<void()>& build) {
  // The report written now replaces the one a rewrite was due for.
  ctx.s.reports.DueRewrite.clear();
  if (RunUntilCancelled(ctx.ui, build)) return true;
  TakeReportOff(ctx.s, ctx.grids.spReport, ctx.window);
  return false;
}

bool OutputReport(ReportContext& ctx, const std::function<void()>& output) { return RunUntilCancelled(ctx.ui, output); }

}  // namespace tavri
