/*
 * Puts the questions that come before the two Projected Marketplace reports and starts the
 * matching writer only when they are all answered. Either asking function returns an empty
 * optional as soon as one stage stops, which ends the command without a report. The facilities are
 * not part of the returned struct; they are left in the session's selection.
 */
#include "reports/facility/projected_marketplace_commands.h"

#include "base/ui.h"
#include "model/designation_prompt.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/stores_in_operation.h"
#include "reports/summary/projected_marketplace.h"
#include "session/session.h"

namespace tavri {

namespace {

// False covers both a cancelled prompt and a refused designation, which the callers treat alike.
bool AskFacilities(ReportContext& ctx, InputPlacement placement) {
  DesignationPrompt prompt;
  prompt.prompt = kFacilityDesignationPrompt;
  prompt.defaultText = "*";
  prompt.placement = placement;
  return AskDesignation(ctx.s, ctx.ui, DesignationKind::Facility, prompt).has_value();
}

}  // namespace

std::optional<ProjMktHandOver> AskProjMktSelFacil(ReportContext& ctx) {
  if (!PrepareReport(ctx)) return std::nullopt;
  ctx.s.run.ReportCode = "F1";
  // Asked once: Retry after a bad designation asks only for the facilities again.
  const bool totals = ctx.ui.MsgBox(kReportTotalsQuestion, MsgButtons::YesNo) == Answer::Yes;
  if (!AskFacilities(ctx, InputPlacement::HalfWindowDown)) return std::nullopt;
  return ProjMktHandOver{false, totals};
}

std::optional<ProjMktHandOver> AskProjMktMatrix(ReportContext& ctx) {
  if (!PrepareReport(ctx)) return std::nullopt;
  ctx.s.run.ReportCode = "F2";
  if (!AskFacilities(ctx, InputPlacement::System)) return std::nullopt;
  return ProjMktHandOver{true, false};
}

void MnuRptProjMktSelFacil(ReportContext& ctx) {
  if (const std::optional<ProjMktHandOver> handOver = AskProjMktSelFacil(ctx)) RptProjMkt(ctx, handOver->totals);
}

void MnuRptProjMktMatrix(ReportContext& ctx) {
  // The matrix takes no totals answer, so the hand-over only tells whether to go on.
  if (AskProjMktMatrix(ctx)) RptProjMktMatrix(ctx);
}

}  // namespace tavri
