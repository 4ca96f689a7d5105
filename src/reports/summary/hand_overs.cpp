#include "reports/summary/hand_overs.h"

#include "base/ui.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "session/session.h"

namespace tavri {

namespace {

// The gate, then the code, so the code is set even when the report refuses or is cancelled.
bool Gate(ReportContext& ctx, const char* code) {
  if (!PrepareReport(ctx)) return false;
  ctx.s.run.ReportCode = code;
  return true;
}

}  // namespace

void MnuRptChainSummary(ReportContext& ctx, ChainSummaryReport report) {
  if (Gate(ctx, "C1")) report(ctx, 1);
}

void MnuRptChainSummaryP(ReportContext& ctx, ChainSummaryReport report) {
  if (Gate(ctx, "C2")) report(ctx, 3);
}

void MnuRptNeighborhood(ReportContext& ctx, NbhdReport report) {
  if (Gate(ctx, "N3")) report(ctx);
}

}  // namespace tavri
