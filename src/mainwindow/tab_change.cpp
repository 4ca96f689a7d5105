#include "mainwindow/tab_change.h"

#include <algorithm>

#include "base/notice.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "grids/edit_cycle.h"
#include "grids/grid_cells.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "session/main_window_port.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kPositionMinRecords = 38;
constexpr int kPositionMinRow = 20;
constexpr int kRowsAbove = 15;

// The current populations the market calculation has just brought to the market date: the
// sector grid's population headings and column 5, written as the program's own (no edit).
void ShowCurrentPopulations(Session& s, Sheet& g) {
  GridEventsOff off(s.run);
  SetPopHeaders(s, g);
  const Model& m = s.model;
  const size_t rows = std::min({static_cast<size_t>(std::max(g.RowCount(), 0)),
                                static_cast<size_t>(std::max<int16_t>(m.Header.SectorCount, 0)), m.Sectors.size()});
  const bool sorted = s.run.SecColumnSorted && grid_cells::IsRowOrder(m.SectorOrder, rows);
  for (size_t r = 1; r <= rows; ++r) {
    const size_t sec = sorted ? static_cast<size_t>(m.SectorOrder[r]) : r;
    g.SetNumber(kSecCurPopCol, static_cast<int>(r), m.Sectors[sec].CurrentPop);
  }
}

// The Market Totals tab: the facility grid always stored, the sector grid when changed, the
// Tactics market when stale, then the totals.
TabChoice MarketTotals(EditCycleContext& cx, WorkerPool& pool, int previousTab) {
  Session& s = cx.s;
  TabChoice out;
  if (previousTab == kTabFacilities) {
    s.run.AbortFlag = false;
    cx.Store("spfacil1");
    if (s.run.AbortFlag) return out;
  }
  if (previousTab == kTabSectors) {
    // An edit still open ends where it stands: the user comes back to the cell they left.
    cx.grids.spsector1.CommitInPlace();
    if (s.run.GridChanged || s.grid.SecStorePending) {
      s.run.AbortFlag = false;
      cx.Store("spsector1");
      if (s.run.AbortFlag) return out;
    }
  }
  if (IsTactics(s.run) && !s.calc.MarketCalculated) {
    BusyCursor busy(cx.ui);
    MarketRun run = CalcMarket(s.model, s.calc, s.run, cx.ui, pool);
    out.populationsChanged = run.curPopComputed;
    if (out.populationsChanged) ShowCurrentPopulations(s, cx.grids.spsector1);
    ShowNotices(cx.ui, run.notices);
  }
  RunMktTotals(s, cx.ui);
  ShowTotalsLabels(s.calc, cx.port);
  out.totalsShown = true;
  return out;
}

}  // namespace

void ShowTotalsLabels(const CalcState& calc, MainWindowPort& port) {
  for (const auto& [label, text] : calc.TotalsLabels) port.SetText(kMainWindow, label, text);
}

void PositionRecordGrid(EditCycleContext& cx, Sheet& g, int16_t count) {
  const int row = g.ActiveRow();
  const int col = g.ActiveCol();
  if (row < kPositionMinRow || count < kPositionMinRecords) {
    g.SetActiveCell(col, 1);
  } else {
    g.SetActiveCell(col, row - kRowsAbove);
  }
  g.GiveFocus();
  cx.ui.Yield();
  g.SetActiveCell(col, row);
}

TabChoice ChooseTab(EditCycleContext& cx, WorkerPool& pool, int previousTab, int newTab) {
  const ModelHeader& h = cx.s.model.Header;
  switch (newTab) {
    case kTabHeaderInfo: cx.window.FocusControl(kHeaderInfoFirstBox); return {};
    case kTabFacilities: PositionRecordGrid(cx, cx.grids.spfacil1, h.FacilityCount); return {};
    case kTabSectors: PositionRecordGrid(cx, cx.grids.spsector1, h.SectorCount); return {};
    case kTabProjectInfo: cx.window.FocusControl("txtProjBillNo"); return {};
    case kTabSurvey: cx.window.FocusControl("cmbFac"); return {};
    // The site list, as the survey tab's list, rather than the grid: in the grid Tab walks the
    // cells and the tab keys change the tab, so the year and the buttons above it were never
    // reached by keys.
    case kTabSiteEvaluation: cx.window.FocusControl("cmbSite"); return {};
    case kTabMarketTotals: return MarketTotals(cx, pool, previousTab);
    case kTabReport: cx.window.FocusControl("cmdPrint"); return {};
    default:
      for (const MainGridPlace& place : kMainGridPlaces) {
        if (place.tab == newTab) cx.grids.ByName(place.name)->GiveFocus();
      }
      return {};
  }
}

}  // namespace tavri
