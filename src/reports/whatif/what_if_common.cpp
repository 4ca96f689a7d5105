/*
 * Holds two helpers for the what-if reports: a preamble that brings stale results up to date where
 * the ordinary one gave up, and the lookup of a typed map key.
 */
#include "reports/whatif/what_if_common.h"

#include "base/notice.h"
#include "base/numeric_text.h"
#include "calc/geometry.h"
#include "calc/market_calc.h"
#include "calc/what_if_market.h"
#include "grids/cell_checks.h"
#include "grids/fac_calc_cols.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "session/session.h"

namespace tavri {

bool PrepareGoingOn(ReportContext& ctx) {
  if (PrepareReport(ctx)) return true;
  Session& s = ctx.s;
  // Only a stale market is recalculated; the facility grid is then refilled to match, with its
  // events held off meanwhile.
  if (s.run.AbortFlag) return false;
  // The totals failed, and the preamble stopped before its recalculation.
  if (!MarketCurrent(s.calc)) {
    MarketRun run = CalcMarket(s.model, s.calc, s.run, ctx.ui, ctx.pool);
    ShowNotices(ctx.ui, run.notices);
    GridEventsOff quiet(s.run);
    FillFacCalcCols(s, ctx.grids.spfacil1, s.run.FacColumnSorted ? "Srt" : "Reg");
  }
  return true;
}

TypedFacility LookUpTypedFacility(const Session& s, std::string_view text) {
  const NumResult<int32_t> key = ParseMapKey(text);
  // A number that fails to parse as a key is reported as not found, so the user is not told that
  // it is no number.
  if (!key.ok()) return {IsNumber(text) ? TypedFacility::NotFound : TypedFacility::NotNumber, 0};
  const int f = FindFacilityByKey(s, key.value);
  if (f < 1) return {TypedFacility::NotFound, 0};
  return {TypedFacility::Found, static_cast<int16_t>(f)};
}

}  // namespace tavri
