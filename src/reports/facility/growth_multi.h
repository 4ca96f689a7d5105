// Growth Pattern - multiple facilities ("F10"): each chosen facility's forecast volume and volume
// per area in the three years from the market date under one forecast strategy, with an average
// row and the inflation rate.
#pragma once

#include <string>

#include "base/notice.h"

namespace tavri {

class Progress;
struct Session;
struct ReportContext;
class Sheet;
class WorkerPool;

inline constexpr const char* kGrowthFacilityPrompt =
    "Please designate all facilities (with an asterisk - *), a facility group (ex. FG1) or a group of facilities "
    "(ex. 2,6-9,My Chain Name,20,22-45)";

// "The forecast choice of <n> does not have a 3 year forecast".
std::string NoThreeYearForecastMessage(int forecast);

// The report for the SelectionList under strategy `forecast` (1..ForecastCount, at least 3
// years) into the sheet. Outside the factor method the projected populations and PCE are worked
// out once per year for all facilities; their notices come back in the order they arose.
Notices RptGrowthMulti(const Session& s, int forecast, Sheet& sheet, WorkerPool& pool, Progress& progress);

// The menu command (mnuRptGrowthMulti).
void MnuRptGrowthMulti(ReportContext& ctx);

}  // namespace tavri
