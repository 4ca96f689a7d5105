#include "reports/summary/projected_marketplace.h"

#include "base/ui.h"
#include "reports/report_context.h"

namespace tavri {

// The writers come in a later version; until then each says so and leaves the Report tab alone.
void RptProjMkt(ReportContext& ctx, bool totals) {
  (void)totals;
  ctx.ui.MsgBox("The Projected Marketplace report comes in a later version.");
}

void RptProjMktMatrix(ReportContext& ctx) {
  ctx.ui.MsgBox("The Projected Marketplace - Matrix report comes in a later version.");
}

}  // namespace tavri
