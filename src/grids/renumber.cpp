#include "grids/renumber.h"

#include <algorithm>

#include "base/sheet.h"
#include "base/ui.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "session/session.h"

namespace tavri {

namespace {

// Keys 1 to n down the rows. The index column keeps naming each row's record until the store has
// read it, so what no column shows stays with its record; the store then numbers it 1 to n.
void RenumberKeys(Sheet& g, int n) {
  for (int r = 1; r <= n; ++r) g.SetNumber(kFirstCol, r, r);
}

}  // namespace

void EGRenumber(Session& s, MainGrids& grids, GridTabs& tabs, Ui& ui) {
  if (ui.MsgBox(kRenumberQuestion, MsgButtons::YesNo, kRenumberTitle) == Answer::No) return;
  const int tab = tabs.ShownTab();
  if (tab != kTabFacilities && tab != kTabSectors) {
    ui.MsgBox("This renumber function is available only for the facility and sector grids");
    return;
  }
  // The grid now differs from the model until the store succeeds; a refused store leaves it to
  // be stored again at the next commit.
  s.run.GridChanged = true;
  {
    GridEventsOff off(s.run);
    if (tab == kTabFacilities) {
      Sheet& g = grids.spfacil1;
      RenumberKeys(g, std::min<int>(s.model.Header.FacilityCount, g.RowCount()));
      s.run.FacColumnSorted = false;
      s.grid.FacRowsChanged = false;
      StoreFacGrid(s, g, grids.spSister, tabs, ui);
    } else {
      Sheet& g = grids.spsector1;
      RenumberKeys(g, std::min<int>(s.model.Header.SectorCount, g.RowCount()));
      s.run.SecColumnSorted = false;
      s.grid.SecRowsChanged = false;
      StoreSecGrid(s, g, tabs, ui);
    }
  }
  s.calc.DistancesCalculated = false;
}

}  // namespace tavri
