// Image Performance Alignment ("F9"): every facility in image order with its five performance
// measures, their indices, totals and averages, its image rank and its rank by the weighted index;
// both ranks are then stored in the records and the facility grid.
#pragma once

#include <string_view>

namespace tavri {

struct ReportContext;

inline constexpr std::string_view kIpaNoFacilities = "You must have facilities for the Image Performance Report.";
inline constexpr std::string_view kIpaWeightsNot100 =
    "Performance Alignment Weights (Project Info Tab)must total to 100";

// The menu command (mnuRptImagePerform, F7).
void MnuRptImagePerform(ReportContext& ctx);

}  // namespace tavri
