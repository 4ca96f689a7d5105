// Trade Area Data by Facility ("F5") and its form restricted by lifestyle weights ("F13"): one
// row per open facility of the chosen ones describing its trade area, the sectors whose centre
// lies within a radius of it: volume per area and per head, competitors within the radius,
// populations and their growth, the make-up of the population, households, in Tactics mode the
// potential, and the largest lifestyle segments.
#pragma once

#include "base/notice.h"

namespace tavri {

class Progress;
struct ReportContext;
struct Session;
class Sheet;
class ReportWindow;

// The menu array mnuRptTradeAreaDataFacility: 1 counts every sector within the radius, 2 only
// those whose segment the facility weights within the limits.
inline constexpr int kTradeAreaAllSectors = 1;
inline constexpr int kTradeAreaWeightRange = 2;

struct TradeAreaRequest {
  int index = kTradeAreaAllSectors;
  double radius = 0;
  double lo = 0;  // index 2: the weights lo <= w <= hi count
  double hi = 0;
};

// The menu command: the preamble, the ReportCode, FrmRadiusLSWtRange, then the report.
void MnuRptTradeAreaDataFacility(ReportContext& ctx, int index);

// The report for the facilities of the SelectionList. Reads the session only; the notices are
// what the command shows afterwards (a latitude beyond the distance tables, once).
Notices RptTradeAreaDataFacility(const Session& s, Sheet& sheet, ReportWindow& window, const TradeAreaRequest& request,
                                 Progress& progress);

}  // namespace tavri
