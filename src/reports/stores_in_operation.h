// Stores in Operation ("F3"): the chosen facilities with volume, volume per area, size, draw,
// image, curve and radius, override marks and an average row. ReDo rewrites its values into the
// layout of its last run.
#pragma once

#include <string_view>

namespace tavri {

struct Session;
struct ReportContext;
class Sheet;
class ReportWindow;

inline constexpr std::string_view kFacilityDesignationPrompt =
    "Please designate all facilities with an asterisk (*), a facility group (ex. FG1) or a group of facilities "
    "(ex. 2,6-9,My Chain Name,20,22-45)";
// The menu command (mnuRptStores).
void MnuRptStores(ReportContext& ctx);
// The writer over the SelectionList, laid out afresh unless ReDoActive is set.
void RptStoresInOper(Session& s, Sheet& spReport, ReportWindow& window);

}  // namespace tavri
