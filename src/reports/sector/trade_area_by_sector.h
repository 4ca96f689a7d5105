// Trade Area Data by Sector ("S3"): for the designated sectors the census tract, the census,
// current and third populations with their growth, the census mix, household size and income
// (and the potential in Tactics), then a totals row and an averages row: shares weighted by
// current population, household figures by households.
#pragma once

#include <string_view>

namespace tavri {

class Progress;
struct ReportContext;
struct Session;
class Sheet;
class ReportWindow;

inline constexpr std::string_view kTradeAreaSectorTitle = "Sectors included in report";

// The menu command (mnuRptTradeAreaDataSector): preamble, "S3", the designation, the report.
void MnuRptTradeAreaDataSector(ReportContext& ctx);

// The report for the sectors of the SelectionList's first `count` entries, in their order.
void RptTradeAreaDataSector(const Session& s, Sheet& sheet, ReportWindow& window, int count, Progress& progress);

}  // namespace tavri
