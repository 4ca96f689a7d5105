/*
 * Runs its steps in a fixed order: the pending edit is committed before the totals are worked, and
 * the size column is aligned before the calculation flags are tested, since a corrected cell
 * clears one of them and so forces a market calculation.
 */
#include "reports/prepare_report.h"

#include "base/notice.h"
#include "base/sheet.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "grids/fac_calc_cols.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "reports/report_context.h"
#include "session/session.h"

namespace tavri {

namespace {

// Column 8 follows sales area (basis 1) or total area (basis 0), compared as the cells show.
void AlignSizeColumn(Session& s, Sheet& spfacil1) {
  int source = 0;
  if (s.model.Header.SizeBasis == 1)
    source = kFacSalesAreaCol;
  else if (s.model.Header.SizeBasis == 0)
    source = kFacTotalAreaCol;
  else
    return;
  for (int r = 1; r <= spfacil1.RowCount(); ++r) {
    const std::string text = spfacil1.DisplayText(source, r);
    if (text == spfacil1.DisplayText(kFacSizeCol, r)) continue;
    // A cell that shows something other than a number is carried over as its text.
    if (const std::optional<double> v = spfacil1.Number(source, r)) {
      spfacil1.SetNumber(kFacSizeCol, r, *v);
    } else {
      spfacil1.SetText(kFacSizeCol, r, text);
    }
    s.calc.PullCalculated = false;
  }
}

}  // namespace

bool PrepareReport(ReportContext& ctx) {
  Session& s = ctx.s;
  Ui& ui = ctx.ui;
  s.block.Reset();
  BusyCursor busy(ui);
  ui.Yield();
  // Cleared before the commit, so that a flag left by an earlier command cannot end this one.
  s.run.AbortFlag = false;
  if (ctx.checkLast) ctx.checkLast();
  if (s.run.AbortFlag) return false;

  AlignSizeColumn(s, ctx.grids.spfacil1);
  if (!RunMktTotals(s, ui)) return false;

  const CalcState& c = s.calc;
  // One flag down is enough; c refers to the live state, so a flag AlignSizeColumn cleared counts
  // here.
  if (!c.PullCalculated || !c.DistancesCalculated || !c.MarketCalculated) {
    ui.Yield();
    MarketRun run = CalcMarket(s.model, s.calc, s.run, ui, ctx.pool);
    ShowNotices(ui, run.notices);
    ui.Yield();
    // The report would otherwise divide by totals that just failed.
    if (!RunMktTotals(s, ui)) return false;
    GridEventsOff quiet(s.run);
    ui.Yield();
    FillFacCalcCols(s, ctx.grids.spfacil1, s.run.FacColumnSorted ? "Srt" : "Reg");
  }

  Sheet& spReport = ctx.grids.spReport;
  spReport.Print().orientation = PrintOrientation::Portrait;
  // The value of kCommaYes: separators show unless AskCommaFormat later gets a No.
  s.run.CommaFormat = 6;
  const int col = spReport.CurrentCol();
  if (col >= 1 && spReport.RowCount() >= 1)
    spReport.SetMultiLine(Block::Range(col, 1, col, spReport.RowCount()), false);
  return true;
}

}  // namespace tavri
