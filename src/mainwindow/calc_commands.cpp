/*
 * Runs the engine's calculation commands for the main window and copies their results from the
 * model into the grids. Each engine call returns an outcome that says what changed, and the code
 * here refreshes just those columns, then the report table where the outcome names one. Direct
 * writes to cells are made under GridEventsOff so that they do not count as the user's edits. A
 * report hidden behind another tab is noted in the session as due and rewritten when its tab is
 * shown.
 */
#include "mainwindow/calc_commands.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "base/sheet.h"
#include "base/ui.h"
#include "calc/calc_snapshot.h"
#include "calc/curve_calibration.h"
#include "calc/float_calibration.h"
#include "calc/float_release.h"
#include "calc/image_calibration.h"
#include "calc/lifestyle_command.h"
#include "calc/pce.h"
#include "calc/population.h"
#include "calc/prepare_display.h"
#include "calc/sector_radius.h"
#include "calc/sister_pairs.h"
#include "grids/column_rules.h"
#include "grids/fac_calc_cols.h"
#include "grids/facility_grid.h"
#include "grids/grid_cells.h"
#include "grids/grid_write_back.h"
#include "grids/highlighted_facil.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "grids/sister_grid.h"
#include "reports/nbhd_selection.h"
#include "reports/report_work.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

// Without a focusedGrid callback the answer is no, so commands that need the focus in the facility
// grid refuse.
bool FacilityGridFocused(const CalcCommandContext& c) { return c.focusedGrid && c.focusedGrid() == "spfacil1"; }

// Tactics current populations brought to the market date by the market calculation.
void ShowCurrentPopulations(CalcCommandContext& c) {
  // The headings are set together with the figures, as they belong to the same change of
  // populations. The inner block ends the event guard before the column is written.
  Sheet& g = c.grids.spsector1;
  {
    GridEventsOff off(c.s.run);
    SetPopHeaders(c.s, g);
  }
  const Model& m = c.s.model;
  WriteSectorColumn(c.s, g, kSecCurPopCol, [&](int i) { return m.Sectors[static_cast<size_t>(i)].CurrentPop; });
}

// Shared by the market command and both display gates, so that a calculation started by a display
// leaves the grids as the menu command would.
void RefreshAfterMarket(CalcCommandContext& c, bool populationsChanged) {
  if (populationsChanged) ShowCurrentPopulations(c);
  RefillFacCalcCols(c.s, c.grids.spfacil1);
}

}  // namespace

void RewriteShownReport(CalcCommandContext& c, const std::string& code) {
  // An empty code means the outcome names no table. The callback may also return an empty function
  // for a code it has no rewrite for, which is checked before anything is marked due.
  if (code.empty() || !c.reportRewrite) return;
  std::function<void()> rewrite = c.reportRewrite(code);
  if (!rewrite) return;
  // Behind another tab even the parse of its designations waits: on a large market it costs a
  // fifth of the calculation, and its messages belong with the table they are about.
  if (c.tabs.ShownTab() != kTabReport) {
    // One code is remembered, the latest; RunDueReportRewrite drops it if the report on show has
    // changed by then.
    c.s.reports.DueRewrite = code;
    return;
  }
  // This rewrite replaces one still waiting, which would otherwise run again at the next showing
  // of the tab.
  c.s.reports.DueRewrite.clear();
  // A true result from parsing the groups ends the rewrite, and the table stays as it was.
  if (SetCalcGroups(c.s, c.ui)) return;
  // Written over the table on show, so that only the figures that changed cost anything.
  SheetRewrite over(c.grids.spReport);
  rewrite();
}

void RunDueReportRewrite(CalcCommandContext& c, ReportWindow& window) {
  // The due code is taken and cleared in one step, so each way out below leaves nothing due and a
  // failed rewrite is not repeated at every showing of the tab.
  const std::string code = std::exchange(c.s.reports.DueRewrite, {});
  // A report written since, or another model, has taken the table off.
  const CalcState& k = c.s.calc;
  if (code.empty() || code != c.s.run.ReportCode || !c.reportRewrite) return;
  // An edit since has put the calculation the table was due for out of force: the sheet still
  // holds the calculation before that one, which nothing on screen may show as the model's.
  if (!k.PullCalculated || !k.DistancesCalculated || !k.MarketCalculated) {
    TakeReportOff(c.s, c.grids.spReport, window);
    return;
  }
  std::function<void()> rewrite = c.reportRewrite(code);
  if (!rewrite || SetCalcGroups(c.s, c.ui)) return;
  // The guard has to live until rewrite() returns, because it covers the writes made in between.
  SheetRewrite over(c.grids.spReport);
  rewrite();
}

// Applies the outcome flag by flag, each independent of the others. The report comes last, after
// the grids show the new figures.
void ShowCalibrationOutcome(CalcCommandContext& c, const CalibrationOutcome& outcome) {
  Session& s = c.s;
  Sheet& fac = c.grids.spfacil1;
  if (outcome.facilityCalcColumns) RefillFacCalcCols(s, fac);
  if (outcome.facilityImages) WriteFacilityImages(s, fac);
  if (outcome.sectorFloats) WriteSectorFloats(s, c.grids.spsector1);
  if (outcome.ipaColumns) WriteIpaColumns(s, fac);
  const int16_t f = outcome.curveFacility;
  // A facility number outside 1 to the count means that no curve cell is to be shown.
  if (f >= 1 && f <= s.model.Header.FacilityCount) {
    const int row = fac.ActiveRow();
    GridEventsOff off(s.run);
    if (row >= 1 && row <= fac.RowCount()) {
      // The value goes into the active row, without a search for the facility. This relies on
      // AdjustCurveCommand having read the facility number from that same row.
      fac.SetNumber(kFacCurveCol, row, s.model.Facilities[static_cast<size_t>(f)].Curve);
      fac.SetActiveCell(kFacCurveCol, row);
    }
  }
  RewriteShownReport(c, outcome.rebuildReport);
}

void CalcMarketCommand(CalcCommandContext& c) {
  CalculateMarketOutcome out = CalculateMarket(c.s, c.ui, c.pool, c.checkLast);
  // Even when the facility columns need no refresh, the populations may have been brought to the
  // market date and must be shown. The cursor and the report are then left alone.
  if (!out.refreshFacilityColumns) {
    if (out.populationsChanged) ShowCurrentPopulations(c);
    return;
  }
  RefreshAfterMarket(c, out.populationsChanged);
  Sheet& fac = c.grids.spfacil1;
  if (fac.RowCount() >= 1) {
    GridEventsOff off(c.s.run);
    // Keeps the user's row and moves to the calculated volume. An active row of 0 becomes 1 and a
    // row past the end becomes the last; the check for at least one row keeps the clamp's bounds
    // in order.
    fac.SetActiveCell(kFacCalcVolCol, std::clamp(fac.ActiveRow(), 1, fac.RowCount()));
  }
  RewriteShownReport(c, out.rebuildReport);
}

bool PrepareDisplayCommand(CalcCommandContext& c) {
  PrepareDisplayResult out = PrepareDisplay(c.s, c.ui, c.pool, c.checkLast);
  // Cells are refreshed only after a recalculation; with the other gate results there are no new
  // figures to show.
  if (out.gate == DisplayGate::Recalculated) RefreshAfterMarket(c, out.populationsChanged);
  return out.gate != DisplayGate::Stop;
}

FiguresNow FiguresForWindowCommand(CalcCommandContext& c) {
  // No checkLast is passed, unlike in PrepareDisplayCommand, since the pending edit must already
  // be committed when this is called.
  const PrepareDisplayResult out = FiguresForWindow(c.s, c.ui, c.pool);
  if (out.gate == DisplayGate::Recalculated) RefreshAfterMarket(c, out.populationsChanged);
  return FiguresOf(out);
}

void CalcPceCommand(CalcCommandContext& c) {
  if (!CalculatePce(c.s, c.ui, c.checkLast)) return;
  Sheet& g = c.grids.spsector1;
  const Model& m = c.s.model;
  WriteSectorColumn(c.s, g, kSecPceCol, [&](int i) { return m.Sectors[static_cast<size_t>(i)].Pce; });
  GridEventsOff off(c.s.run);
  // The width is measured after the new values are in the column, so the longest of them fits.
  g.SetColWidth(kSecPceCol, g.MaxTextColWidth(kSecPceCol));
}

void CalcPopCommand(CalcCommandContext& c) {
  if (!CalculateIntermediatePopulation(c.s.model, c.s.run, c.ui, c.checkLast)) return;
  const Model& m = c.s.model;
  WriteSectorColumn(c.s, c.grids.spsector1, kSecSecondPopCol,
                    [&](int i) { return m.Sectors[static_cast<size_t>(i)].SecondPop; });
}

void CreateSisterPairsCommand(CalcCommandContext& c) {
  // The engine gets WriteSisterPairs as a callback. Reloading the grid and bringing its tab
  // forward are separate results, so either can happen without the other.
  SisterPairsOutcome out = CreateSisterPairs(c.s, c.ui, c.checkLast, WriteSisterPairs);
  if (out.pairsChanged) {
    GridEventsOff off(c.s.run);
    LoadSisGrid(c.s.model, c.grids.spSister, c.ui);
  }
  if (out.showSisterPairs) {
    c.tabs.ShowTab(kTabSisterPairs);
    c.grids.spSister.GiveFocus();
  }
}

// The calibrations that run pass after pass: a cancelled one has nothing to show, the model and
// its flags being as they were.
void RunCalibration(CalcCommandContext& c, const std::function<CalibrationOutcome(const std::function<void()>&)>& run) {
  // The engine function receives its commit step from RunCancellable and must use that one, not
  // checkLast directly.
  if (const std::optional<CalibrationOutcome> out = RunCancellable(c.s, c.ui, c.checkLast, run)) {
    ShowCalibrationOutcome(c, *out);
  }
}

// Called directly, not through RunCalibration, so the engine takes checkLast itself and its
// outcome is always shown.
void EvenFloatCommand(CalcCommandContext& c) { ShowCalibrationOutcome(c, EvenFloat(c.s, c.ui, c.checkLast)); }

void ModifiedFloatCommand(CalcCommandContext& c) {
  RunCalibration(c, [&](const std::function<void()>& commit) { return ModifiedFloat(c.s, c.ui, c.pool, commit); });
}

void LogFloatCommand(CalcCommandContext& c) {
  RunCalibration(c, [&](const std::function<void()>& commit) { return LogFloat(c.s, c.ui, c.pool, commit); });
}

void NeighborhoodLogFloatCommand(CalcCommandContext& c) {
  // Handed to the engine as a callback, so the dialog opens when the engine asks for it. A missing
  // or declined dialog gives an empty neighborhood.
  auto choose = [&c]() {
    Neighborhood n;
    if (!c.chooseNeighborhood || !c.chooseNeighborhood()) return n;
    // The dialog's two parses share the SelectionList's one count; its own counts say how many
    // entries of each list the choice filled.
    const Selection& sel = c.s.selection;
    const ReportState& r = c.s.reports;
    // The count is held between 0 and the length of the list before the loop reads it: -1 gives no
    // entries. The lists are numbered from 1.
    const size_t facs = std::min<size_t>(std::max<int16_t>(r.NbhdFacilityCount, 0), sel.FacilityList.size());
    const size_t secs = std::min<size_t>(std::max<int16_t>(r.NbhdSectorCount, 0), sel.SectorList.size());
    for (size_t k = 1; k <= facs; ++k) n.facilities.push_back(sel.FacilityList[k]);
    for (size_t k = 1; k <= secs; ++k) n.sectors.push_back(sel.SectorList[k]);
    return n;
  };
  RunCalibration(
      c, [&](const std::function<void()>& commit) { return NeighborhoodLogFloat(c.s, c.ui, c.pool, commit, choose); });
}

void AdjustFloatCommand(CalcCommandContext& c) { ShowCalibrationOutcome(c, AdjustFloat(c.s, c.ui, c.checkLast)); }

void ReleaseFloatCommand(CalcCommandContext& c) { ShowCalibrationOutcome(c, ReleaseFloat(c.s, c.ui, c.checkLast)); }

void ImageCommand(CalcCommandContext& c) {
  RunCalibration(c, [&](const std::function<void()>& commit) { return CalculateImage(c.s, c.ui, c.pool, commit); });
}

// The checks run from the model's kind to the cell and then the records, and the first that fails
// shows its message. All of them come before the commit, so a refusal leaves the pending edit
// untouched.
void AdjustCurveCommand(CalcCommandContext& c) {
  Session& s = c.s;
  Ui& ui = c.ui;
  Sheet& fac = c.grids.spfacil1;
  if (IsTactics(s.run)) {
    ui.MsgBox(kCurveTacticsOnly);
    return;
  }
  if (!FacilityGridFocused(c)) {
    ui.MsgBox(kCurveNeedsFacilityGrid);
    return;
  }
  if (fac.ActiveCol() != kFacCurveCol) {
    ui.MsgBox(kCurveNeedsCurveColumn);
    return;
  }
  if (fac.ActiveRow() < 1) {
    ui.MsgBox(kCurveNeedsRow);
    return;
  }
  if (s.model.Header.SectorCount < 1 || s.model.Header.FacilityCount < 1) {
    ui.MsgBox(kImageNeedsModel);
    return;
  }
  // The facility is read from the hidden entry-order column after the commit, which may have
  // stored the grid and renumbered that column.
  if (c.checkLast) c.checkLast();
  // The commit reports failure through AbortFlag, not through a result, so the flag must be read
  // right after it.
  if (s.run.AbortFlag) return;
  const int row = fac.ActiveRow();
  // The row is read again because the commit may have moved it or changed the number of rows.
  // Facility 0 stands for no valid row.
  const int16_t f = row >= 1 && row <= fac.RowCount() ? grid_cells::Whole16(fac, kFacIndexCol, row) : int16_t{0};
  // AdjustCurve gets an empty commit function: the edit was committed above, and f was read from
  // the grid as that commit left it.
  RunCalibration(c, [&](const std::function<void()>&) { return AdjustCurve(s, ui, c.pool, {}, f); });
}

void CalcSectorRadiusCommand(CalcCommandContext& c) {
  SectorRadiusOutcome out = CalcSectorRadius(c.s, c.ui, c.checkLast, WriteSectorRadii);
  const Model& m = c.s.model;
  // Only the sectors listed in the outcome are rewritten, with radii read from the model after the
  // engine has finished.
  WriteSectorCells(c.s, c.grids.spsector1, kSecRadiusCol, out.sectors,
                   [&](int i) { return m.Sectors[static_cast<size_t>(i)].Radius; });
}

void UpdateSectorRadiusCommand(CalcCommandContext& c) {
  SectorRadiusOutcome out = UpdateSectorRadius(c.s, c.ui, c.checkLast, WriteSectorRadii);
  const Model& m = c.s.model;
  WriteSectorCells(c.s, c.grids.spsector1, kSecRadiusCol, out.sectors,
                   [&](int i) { return m.Sectors[static_cast<size_t>(i)].Radius; });
}

void LifestyleCommand(CalcCommandContext& c) {
  // The engine decides whether the dialog opens and under which heading; without a showLifestyle
  // callback nothing opens.
  LifestyleChoice choice = Lifestyle(c.s, c.ui, c.checkLast);
  if (choice.show && c.showLifestyle) c.showLifestyle(choice.heading);
}

void CloseHighlightedFacilCommand(CalcCommandContext& c) {
  // The focus is asked for here and passed on as a plain flag, so the engine command needs no
  // window.
  CloseHighlightedFacil(c.s, c.ui, c.grids.spfacil1, c.grids.spSister, c.tabs, FacilityGridFocused(c));
}

void OpenHighlightedFacilCommand(CalcCommandContext& c) {
  OpenHighlightedFacil(c.s, c.ui, c.grids.spfacil1, c.grids.spSister, FacilityGridFocused(c));
}

}  // namespace tavri
