/*
 * Keeps two ordered tables of named steps, one that prepares the grids at start-up and one that
 * refills them from the model. Small adapters give set-ups and loaders with differing parameter
 * lists one common signature, so that a table can hold them as plain function pointers.
 * ReloadModelGrids walks the reload table and then resets the session flags that described the
 * replaced rows. The history grid's set-up stays out of the start-up table and is handed out on
 * its own.
 */
#include "mainwindow/grid_setups.h"

#include <array>

#include "grids/barrier_grid.h"
#include "grids/facility_grid.h"
#include "grids/forecast_grid.h"
#include "grids/group_grids.h"
#include "grids/history_grid.h"
#include "grids/main_grids.h"
#include "grids/override_grid.h"
#include "grids/sector_grid.h"
#include "grids/sister_grid.h"
#include "grids/site_grid.h"
#include "grids/survey_grid.h"
#include "mainwindow/header_fields.h"
#include "session/session.h"

namespace tavri {

namespace {

void SetUpFacGridStep(Session& s, MainGrids& g, Ui&) { SetUpFacGrid(s, g.spfacil1); }
void SetUpSecGridStep(Session& s, MainGrids& g, Ui&) { SetUpSecGrid(s, g.spsector1); }
void SetUpGroupGridsStep(Session&, MainGrids& g, Ui&) { SetUpGroupGrids(g.spsecgrp, g.spfacgrp); }
void SetUpCorrGridStep(Session&, MainGrids& g, Ui&) { SetUpCorrGrid(g.spcorr); }
void SetUpBarGridStep(Session& s, MainGrids& g, Ui&) { SetUpBarGrid(s, g.spbarr); }
void SetUpOvrGridsStep(Session& s, MainGrids& g, Ui&) { SetUpOvrGrids(s, g.spImgOvr, g.spCurOvr, g.spRadOvr); }
void SetUpSisGridStep(Session&, MainGrids& g, Ui&) { SetUpSisGrid(g.spSister); }
void SetUpSiteGridStep(Session&, MainGrids& g, Ui&) { SetUpSiteGrid(g.spSite); }
void SetUpForecastGridStep(Session&, MainGrids& g, Ui&) { SetUpForecastGrid(g.spForecast); }
void SetUpHistoryGridRun(Session&, MainGrids& g, Ui&) { SetUpHistoryGrid(g.spHistory); }

// The array has static storage, so the span handed out stays valid for the whole run. Keep the
// written size in step with the entries: a size larger than the list would compile and leave a
// last step with a null run pointer.
constexpr std::array<GridStep, 9> kSetUps{{
    {"SetUpFacGrid", SetUpFacGridStep},
    {"SetUpSecGrid", SetUpSecGridStep},
    {"SetUpGroupGrids", SetUpGroupGridsStep},
    {"SetUpCorrGrid", SetUpCorrGridStep},
    {"SetUpBarGrid", SetUpBarGridStep},
    {"SetUpOvrGrids", SetUpOvrGridsStep},
    {"SetUpSisGrid", SetUpSisGridStep},
    {"SetUpSiteGrid", SetUpSiteGridStep},
    {"SetUpForecastGrid", SetUpForecastGridStep},
}};

}  // namespace

std::span<const GridStep> StartupGridSetUps() { return kSetUps; }
GridStep SetUpHistoryGridStep() { return {"SetUpHistoryGrid", SetUpHistoryGridRun}; }

namespace {

// "Reg" is the load mode for an unsorted grid, which agrees with the sorted flags ReloadModelGrids
// clears at its end.
void LoadFacGridReg(Session& s, MainGrids& g, MainWindowPort&, Ui&) { LoadFacGrid(s, g.spfacil1, "Reg"); }
void LoadSecGridReg(Session& s, MainGrids& g, MainWindowPort&, Ui&) { LoadSecGrid(s, g.spsector1, "Reg"); }
void LoadGroupGrids(Session& s, MainGrids& g, MainWindowPort&, Ui& ui) {
  LoadGroupGrid(s.model, g.spfacgrp, g.spsecgrp, ui);
}
void LoadBarGridStep(Session& s, MainGrids& g, MainWindowPort&, Ui& ui) { LoadBarGrid(s.model, g.spbarr, ui); }
void LoadOverGridStep(Session& s, MainGrids& g, MainWindowPort&, Ui& ui) {
  LoadOverGrid(s.model, g.spCurOvr, g.spImgOvr, g.spRadOvr, ui);
}
void LoadSisGridStep(Session& s, MainGrids& g, MainWindowPort&, Ui& ui) { LoadSisGrid(s.model, g.spSister, ui); }
void LoadCorrStep(Session& s, MainGrids& g, MainWindowPort& port, Ui& ui) { LoadCorr(s, g.spcorr, port, ui); }
void LoadHistoryGridStep(Session& s, MainGrids& g, MainWindowPort&, Ui& ui) {
  LoadHistoryGrid(s.model, g.spHistory, ui);
}
void LoadSiteStep(Session& s, MainGrids& g, MainWindowPort& port, Ui& ui) { LoadSite(s, g.spSite, port, ui); }

// SetHeadTxt goes first because it sets the coordinate decimals, cell types and headings from the
// new header before the loaders write rows into the grids.
constexpr std::array<ReloadStep, 10> kReloadSteps{{
    {"SetHeadTxt", SetHeadTxt},
    {"LoadFacGrid", LoadFacGridReg},
    {"LoadSecGrid", LoadSecGridReg},
    {"LoadBarGrid", LoadBarGridStep},
    {"LoadOverGrid", LoadOverGridStep},
    {"LoadSisGrid", LoadSisGridStep},
    {"LoadGroupGrid", LoadGroupGrids},
    {"LoadCorr", LoadCorrStep},
    {"LoadHistoryGrid", LoadHistoryGridStep},
    {"LoadSite", LoadSiteStep},
}};

}  // namespace

std::span<const ReloadStep> ReloadModelGridSteps() { return kReloadSteps; }

void ReloadModelGrids(Session& s, MainGrids& grids, MainWindowPort& port, Ui& ui) {
  for (const ReloadStep& step : ReloadModelGridSteps()) step.run(s, grids, port, ui);
  // The flags change only after the last step. An exception that leaves a step skips these lines,
  // so the flags then still describe the former rows.
  s.run.FacColumnSorted = false;
  s.run.SecColumnSorted = false;
  // Grids shown anew from the model hold no rows an import left to be stored.
  s.grid.FacStorePending = s.grid.SecStorePending = false;
}

}  // namespace tavri
