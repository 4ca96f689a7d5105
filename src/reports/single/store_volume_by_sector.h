// Store Volume by Sector ("1F2"): for one facility and the sectors a designation chooses, each
// sector where its share reaches the market-share cutoff with its volume, population, potential,
// float, route distance and up to two demographic columns; the totals and the facility's sales.
#pragma once

#include <string_view>

#include "base/notice.h"
#include "reports/extra_columns.h"

namespace tavri {

class Progress;
struct ReportContext;
struct Session;
class Sheet;
class ReportWindow;

inline constexpr std::string_view kStoreVolBySecTitle = "Store Volume by Sector";

// The menu command (mnuRptStVolBySec): the key, the extra columns, the sectors, the commas.
void MnuRptStVolBySec(ReportContext& ctx);
// The sheet for the facility index, over the sectors of the SelectionList, with separators as
// the run's comma answer says.
Notices RptStoreVolBySec(const Session& s, Sheet& sheet, ReportWindow& window, int facility, ExtraCols cols,
                         Progress& progress);

}  // namespace tavri
