// The sector reports' commands that start two facility-by-sector tables: Facility Volume By
// Sector ("FS2") and Direct Distance to Sectors ("FS3").
#pragma once

namespace tavri {

struct ReportContext;

// mnuRptFacilVolBySec: the preamble, FrmNbhd, then the sales table.
void MnuRptFacilVolBySec(ReportContext& ctx);
// mnuRptFacDistToSec: the preamble, the report code, then the distance table, which shows FrmNbhd.
void MnuRptFacDistToSec(ReportContext& ctx);

}  // namespace tavri
