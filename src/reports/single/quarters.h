// Quarters ("1F7"): one facility's sales under a forecast strategy for the four quarters before
// the market date and then for each forecast year, each also per unit of its size.
#pragma once

#include "base/notice.h"

namespace tavri {

struct ReportContext;
struct Session;
class Sheet;
class ReportWindow;

// The menu command (mnuRptQuarters).
void MnuRptQuarters(ReportContext& ctx);
// The sheet for the facility index and the strategy number; the notices are FindPop's.
Notices RptQuarters(const Session& s, Sheet& sheet, ReportWindow& window, int facility, int forecast);

}  // namespace tavri
