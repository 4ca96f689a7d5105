/*
 * Starts the two facility-by-sector tables: FS2 goes wholly through a shared runner, while FS3
 * sets its code after the preamble has passed.
 */
#include "reports/sector/fac_sector_commands.h"

#include "reports/fac_by_sec_tables.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "session/session.h"

namespace tavri {

void MnuRptFacilVolBySec(ReportContext& ctx) { RunFacBySecCommand(ctx, "FS2", RptFacSalesBySec); }

void MnuRptFacDistToSec(ReportContext& ctx) {
  if (!PrepareReport(ctx)) return;
  ctx.s.run.ReportCode = "FS3";
  RptFacDistToSec(ctx);
}

}  // namespace tavri
