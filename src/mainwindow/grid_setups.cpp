#include "mainwindow/grid_setups.h"

#include <array>

#include "grids/facility_grid.h"
#include "grids/sector_grid.h"
#include "mainwindow/main_grids.h"
#include "session.h"

namespace tavri {

namespace {

// A set-up whose grid subsystem has not landed yet: the grid keeps its created size.
void Pending(Session&, MainGrids&, Ui&) {}

void SetUpFacGridStep(Session& s, MainGrids& g, Ui&) { SetUpFacGrid(s, g.spfacil1); }
void SetUpSecGridStep(Session& s, MainGrids& g, Ui&) { SetUpSecGrid(s, g.spsector1); }

constexpr std::array<GridStep, 9> kSetUps{{
    {"SetUpFacGrid", SetUpFacGridStep},
    {"SetUpSecGrid", SetUpSecGridStep},
    {"SetUpGroupGrids", Pending},
    {"SetUpCorrGrid", Pending},
    {"SetUpBarGrid", Pending},
    {"SetUpOvrGrids", Pending},
    {"SetUpSisGrid", Pending},
    {"SetUpSiteGrid", Pending},
    {"SetUpForecastGrid", Pending},
}};

}  // namespace

std::span<const GridStep> StartupGridSetUps() { return kSetUps; }
GridStep LoadForecastGridStep() { return {"LoadForecastGrid", Pending}; }
GridStep SetUpHistoryGridStep() { return {"SetUpHistoryGrid", Pending}; }

}  // namespace tavri
