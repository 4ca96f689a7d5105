// The two reports by census tract of one facility: Sales Forecast by Census Tract ("1F13", shown
// as "T14" once written) and Store Volume by Census Tract ("1F12").
#pragma once

#include <string_view>

#include "base/notice.h"

namespace tavri {

class Progress;
struct ReportContext;
struct Session;
class Sheet;
class ReportWindow;

inline constexpr std::string_view kNeedSectors = "You must have sector information to create this report";

// The menu commands (mnuRptSalesByCensusTract, mnuRptStoreVolByCensusTract).
void MnuRptSalesByCensusTract(ReportContext& ctx);
void MnuRptStoreVolByCensusTract(ReportContext& ctx);

// The sheets for the facility index; the notices are the distances' (latitudes out of range).
// The forecast expects at least one sector.
Notices RptSalesByCensusTract(const Session& s, Sheet& sheet, ReportWindow& window, int facility, Progress& progress);
Notices RptStoreVolByCensusTract(const Session& s, Sheet& sheet, ReportWindow& window, int facility,
                                 Progress& progress);

}  // namespace tavri
