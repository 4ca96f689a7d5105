// The neighbourhood reports: Neighborhood Volume and Mkt Shr ("N3", whose entry ShowNbhdReport
// is declared with the commands that hand over to it) and Neighborhood Chain Volumes ("N2").
#pragma once

#include <string_view>

namespace tavri {

struct ReportContext;

inline constexpr std::string_view kNbhdChainPrompt =
    "Please designate all sectors (with an asterisk - *), a sector group (ex. SG1) or a group of sectors (ex. "
    "1-4,7,9,12-14)";

// The sectors and facilities FrmNbhd left, each facility's volume and share of the neighbourhood
// against the market-share cutoff. Leaves the ReDo button as it is.
void RptNbhdVolMS(ReportContext& ctx);

// The menu command (mnuRptNbhdChainVolBal) and the report it runs after its refusals.
void MnuRptNbhdChainVolBal(ReportContext& ctx);
void RptNbhdChainVol(ReportContext& ctx);

}  // namespace tavri
