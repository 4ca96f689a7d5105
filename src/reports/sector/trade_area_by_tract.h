// Trade Area Data by Census Tract ("TA1"): every sector of the model merged by census tract, one
// row per tract in ascending tract number with its populations, change, race and age shares,
// household-weighted median income and household size, then totals and averages.
#pragma once

#include <string_view>

namespace tavri {

class Progress;
struct ReportContext;
struct Session;
class Sheet;
class ReportWindow;

inline constexpr std::string_view kTractZeroHouseholdSize =
    "There are sectors with zero household size.  You cannot run the Trade Area Data by Census Tract report.";

// The menu command (mnuRptTrdAreaDataByCensusTract). The two refusals (no sectors, a household
// size of 0) come before the preamble; the household sizes are checked again after it, since
// the edit it commits may have set one to 0.
void MnuRptTrdAreaDataByCensusTract(ReportContext& ctx);

// The report over every sector; expects no household size of 0.
void RptTrdAreaDataByCensusTract(const Session& s, Sheet& sheet, ReportWindow& window, Progress& progress);

}  // namespace tavri
