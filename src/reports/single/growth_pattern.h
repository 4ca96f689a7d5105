// Growth Pattern ("1F3") and Growth Pattern - Total and Sales ("1F4"): one facility's sales year by
// year under a forecast strategy, the first as average and ending sales with their per-area
// figures, the second as the year's sales with its per-area figures, market share and the part
// from beyond the trade area.
#pragma once

#include "base/notice.h"

namespace tavri {

struct ReportContext;
struct Session;
class Sheet;
class ReportWindow;

// The menu commands (mnuRptGrowthPattern, mnuRptGrowthTotalSales).
void MnuRptGrowthPattern(ReportContext& ctx);
void MnuRptGrowthTotalSales(ReportContext& ctx);

// The sheets for the facility index and the strategy number; the notices are FindPop's.
Notices RptGrowthPattern(const Session& s, Sheet& sheet, ReportWindow& window, int facility, int forecast);
Notices RptGrowthTotalSales(const Session& s, Sheet& sheet, ReportWindow& window, int facility, int forecast);

}  // namespace tavri
