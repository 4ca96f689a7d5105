// The preamble every report command passes: the last edit committed, the facility grid's size
// column in line with the size basis, the market totals, the market calculation when stale and
// the computed facility columns, and the Report grid back to its default print settings.
#pragma once

namespace tavri {

struct ReportContext;

// False when the command must end silently: the commit failed (AbortFlag) or the market totals
// failed (TotalsFailed, their message shown), also when they fail after a recalculation.
// What was done before the stop stays. It clears no report and asks nothing.
bool PrepareReport(ReportContext& ctx);

}  // namespace tavri
