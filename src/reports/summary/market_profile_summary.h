// Marketplace Profile Summary ("MPS"): for eleven measures of the market the trade-area figure,
// the highest and the lowest value and the sector (for store volume the facility) holding each.
#pragma once

#include <string_view>

namespace tavri {

struct Model;
struct Session;
struct ReportContext;
class Sheet;

inline constexpr std::string_view kNoSectorsForProfile = "You must have sedtors for the Market Profile Report.";

// The refusal of a model the summary cannot cover, or empty: no facilities, then no sectors.
std::string_view MktProSummaryRefusal(const Model& m);

// The sheet, over every sector and facility; reads the model only.
void BuildMktProSummary(const Session& s, Sheet& sheet);

// Its own checks and preamble, "MPS", then the sheet.
void RptMktProSummary(ReportContext& ctx);

}  // namespace tavri
