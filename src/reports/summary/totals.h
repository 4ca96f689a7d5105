// Totals ("G1"): the trade area's population, potential, facility volume, float and per-capita
// expenditure; a Balance model at the field date, a Tactics model at both dates with the change.
// The Summary menu's one handler also starts the Primary Trade Area Potential report ("G2").
#pragma once

namespace tavri {

struct Session;
struct ReportContext;
class Sheet;

// "CURRENT MARKET SIMULATION" from the market totals, dated by the field date.
void RptCurMktSim(const Session& s, Sheet& sheet);
// Field date against market date, summed afresh over every sector and facility.
void RptTotalsTactics(const Session& s, Sheet& sheet);

// The Summary menu (mnuRptSum_1, mnuRptSum_2): index 1 Totals, any other index the Primary Trade
// Area Potential report.
void MnuRptSum(ReportContext& ctx, int index);

}  // namespace tavri
