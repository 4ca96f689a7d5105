// District Stores in Operation ("N1", Balance): every facility whose sales from the district's
// sectors reach the low-volume setting, with its volume there, size, draw, image, curve and
// radius, override marks and an average row.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavri {

class Progress;
struct Model;
struct CalcState;
struct ReportContext;
struct Session;
class Sheet;
class ReportWindow;

inline constexpr std::string_view kDistrictStoresNoFacilities =
    "You must have facilities for the District Stores In Operation Report.";
inline constexpr std::string_view kDistrictPrompt =
    "Please  a sector group (ex. SG1) or a group of sectors (ex. 1-4,7,9,12-14)";

// Every facility's sales from the sectors, taken to the nearest whole number (halves to even)
// after each sector, in list order; [0] unused.
std::vector<int32_t> DistrictVolumes(const Model& m, const CalcState& c, const std::vector<int16_t>& sectors);

// The menu command (mnuRptDistrictStoresInOper), and the report it writes for the district in
// the sector SelectionList.
void MnuRptDistrictStoresInOper(ReportContext& ctx);
void RptDistrictStoresInOper(const Session& s, Sheet& sheet, ReportWindow& window, Progress& progress);

}  // namespace tavri
