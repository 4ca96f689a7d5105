/*
 * Checks what choosing a tab in the main window does: which control receives the focus, which grid
 * is stored on leaving, and when the market totals are calculated and shown. Each test prepares
 * the session and grids, calls ChooseTab through the fixture, then reads the result back from the
 * TabChoice, the session flags and the recording fakes. Grids report focus and scrolling to their
 * probes, while other controls are recorded by name in the window. The recordings accumulate
 * within a test, so a test that makes several choices either clears them or expects the running
 * total.
 */
#include "mainwindow/tab_change.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/sheet.h"
#include "base/worker_pool.h"
#include "grids/edit_cycle_support.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "support/hand_market.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

using Strings = std::vector<std::string>;

// Where a grid was asked to scroll to and whether it was asked for the focus.
class ViewProbe : public SheetObserver {
 public:
  std::string EditorText() override { return {}; }
  void ScrollIntoView(int, int r) override { rows.push_back(r); }
  void FocusRequested() override { ++focus; }
  std::vector<int> rows;
  int focus = 0;
};

struct TabChangeTest : ::testing::Test {
  TabChangeTest() {
    // The map never moves its elements, so a probe's address stays valid while later places are
    // added.
    BuildHandMarket(s);
    for (const MainGridPlace& place : kMainGridPlaces) grids.ByName(place.name)->SetObserver(&probes[place.name]);
  }
  ~TabChangeTest() override {
    // The probes are destroyed before the grids, being declared after them, so the grids must let
    // go of their observers first.
    for (const MainGridPlace& place : kMainGridPlaces) grids.ByName(place.name)->SetObserver(nullptr);
  }
  TabChoice Choose(int from, int to) { return ChooseTab(cx, pool, from, to); }

  Session s;
  MainGrids grids;
  RecordingCycleWindow window;
  EnablingPort port;
  ScriptedUi ui;
  StoreLog stores;
  WorkerPool pool{1};
  std::map<std::string_view, ViewProbe> probes;
  // Declared last because it is built from the members above, which are initialised in declaration
  // order.
  EditCycleContext cx{s, grids, window, port, ui, stores.Runner()};
};

TEST_F(TabChangeTest, EachTabGivesItsControlTheFocus) {
  struct Case {
    int tab;
    const char* control;
  };
  const Case cases[] = {{0, "cmbLatL"},   {8, "txtProjBillNo"}, {11, "cmbFac"},     {14, "cmdPrint"}, {3, "spbarr"},
                        {4, "spCurOvr"},  {5, "spImgOvr"},      {6, "spRadOvr"},    {7, "spSister"},  {9, "spfacgrp"},
                        {10, "spsecgrp"}, {12, "cmbSite"},      {15, "spForecast"}, {1, "spfacil1"},  {2, "spsector1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    window.focused.clear();
    for (auto& [name, probe] : probes) probe.focus = 0;
    Choose(13, c.tab);
    // Only grids have a probe; count() is used because operator[] would add one for a plain
    // control such as cmbFac.
    if (probes.count(c.control)) {
      EXPECT_EQ(probes[c.control].focus, 1);
      EXPECT_TRUE(window.focused.empty());
    } else {
      EXPECT_EQ(window.focused, Strings{c.control});
    }
  }
  EXPECT_TRUE(stores.stored.empty());
}

TEST_F(TabChangeTest, TheFacilityGridShowsItsActiveRowWithFifteenRowsAbove) {
  struct Case {
    int16_t facilities;
    int row;
    std::vector<int> scrolls;
  };
  // With 38 facilities, row 30 first scrolls to 30 - 15 = 15 and row 20 to 5, but row 19 goes to
  // 1, not 4. With 37 facilities even row 30 starts from 1. The second scroll is to the active row
  // itself.
  const Case cases[] = {
      {37, 30, {1, 30}},
      {38, 30, {15, 30}},
      {38, 19, {1, 19}},
      {38, 20, {5, 20}},
  };
  Sheet& g = grids.spfacil1;
  g.SetRowCount(60);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.facilities) + " " + std::to_string(c.row));
    s.model.Header.FacilityCount = c.facilities;
    ASSERT_TRUE(g.SetActiveCell(7, c.row));
    // Drops scrolls from the previous case and from placing the cell, leaving only those of the
    // tab change.
    probes["spfacil1"].rows.clear();
    Choose(0, 1);
    EXPECT_EQ(probes["spfacil1"].rows, c.scrolls);
    EXPECT_EQ(g.ActiveCol(), 7);
    EXPECT_EQ(g.ActiveRow(), c.row);
  }
}

TEST_F(TabChangeTest, MarketTotalsFromFacilitiesAlwaysStoresThenShowsTheTotals) {
  // An abort flag left over from earlier must not count as a refusal of this store.
  s.run.AbortFlag = true;
  const TabChoice out = Choose(1, 13);
  EXPECT_EQ(stores.stored, Strings{"spfacil1"});
  EXPECT_TRUE(out.totalsShown);
  EXPECT_EQ(port.texts["lbltot_24"], "35,000");
  EXPECT_EQ(port.texts["lblhead_34"], "January 2007");
  EXPECT_TRUE(window.focused.empty());
  EXPECT_FALSE(s.calc.MarketCalculated);  // Balance never calculates here
}

TEST_F(TabChangeTest, ARefusedStoreLeavesTheTotalsAlone) {
  // Raised during the store itself, unlike a flag already set beforehand, so this one does hold
  // the totals back.
  stores.onStore = [&](std::string_view) { s.run.AbortFlag = true; };
  EXPECT_FALSE(Choose(1, 13).totalsShown);
  EXPECT_TRUE(port.texts.empty());

  s.run.GridChanged = true;
  grids.spsector1.SetRowCount(4);
  EXPECT_FALSE(Choose(2, 13).totalsShown);
  EXPECT_EQ(stores.stored, (Strings{"spfacil1", "spsector1"}));
}

// The sector grid's cell stays where the user left it (the description moves it a column right).
TEST_F(TabChangeTest, FromSectorsTheCellStaysAndTheGridIsStoredOnlyWhenChanged) {
  Sheet& g = grids.spsector1;
  g.SetRowCount(4);
  g.SetColCount(44);
  ASSERT_TRUE(g.SetActiveCell(3, 2));
  Choose(2, 13);
  EXPECT_EQ(g.ActiveCol(), 3);
  EXPECT_TRUE(stores.stored.empty());
  // Column 44 is the last, so a step to the right has nowhere to go; the cell must still end where
  // it was.
  ASSERT_TRUE(g.SetActiveCell(44, 2));
  s.run.GridChanged = true;
  Choose(2, 13);
  EXPECT_EQ(g.ActiveCol(), 44);
  EXPECT_EQ(stores.stored, Strings{"spsector1"});
  // From any other tab nothing is stored.
  Choose(3, 13);
  EXPECT_EQ(stores.stored.size(), 1u);
}

TEST_F(TabChangeTest, TacticsCalculatesAStaleMarketUnderTheHourglass) {
  s.run.ModelKind = "Tactics";
  s.run.MarketDate = MonthOfYear{3, 2008};
  // Marked current while the distances are not, so a calculation run needlessly would show up in
  // DistancesCalculated.
  s.calc.MarketCalculated = true;
  Choose(3, 13);
  EXPECT_FALSE(s.calc.DistancesCalculated);  // current: not run

  s.calc.MarketCalculated = false;
  const TabChoice out = Choose(3, 13);
  EXPECT_TRUE(s.calc.MarketCalculated);
  EXPECT_TRUE(s.calc.DistancesCalculated);
  EXPECT_TRUE(out.totalsShown);
  EXPECT_EQ(ui.BusyDepth(), 0);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(TabChangeTest, TacticsMarketShowsTheCurrentPopulationsItBroughtAlong) {
  s.run.ModelKind = "Tactics";
  // Without growth the current population could equal the base one, and the comparison below would
  // prove nothing.
  s.model.Sectors[2].SecondPop = s.model.Sectors[2].BasePop * 2;  // grows towards the market date
  SetUpSecGrid(s, grids.spsector1);
  LoadSecGrid(s, grids.spsector1, "Reg");
  // Cleared after loading, so the check at the end shows that writing the populations does not
  // count as a user's edit.
  s.run.GridChanged = false;
  s.run.MarketDate = MonthOfYear{3, 2010};
  // March 2010 is 38 months after January 2007: three years and two months.
  s.model.Header.MonthsToMarket = 38;
  s.calc.MarketCalculated = false;
  s.calc.CurPopCalculated = false;

  const TabChoice out = Choose(3, 13);
  ASSERT_TRUE(out.populationsChanged);
  const Sheet& g = grids.spsector1;
  EXPECT_EQ(g.DisplayText(kSecCurPopCol, 0), "3/10 Cur Pop");
  EXPECT_GT(s.model.Sectors[2].CurrentPop, s.model.Sectors[2].BasePop);
  // Sectors count from 1 and row 0 holds the headings, so row and sector index agree.
  for (int r = 1; r <= s.model.Header.SectorCount; ++r)
    EXPECT_EQ(g.Number(kSecCurPopCol, r), s.model.Sectors[static_cast<size_t>(r)].CurrentPop) << r;
  EXPECT_FALSE(s.run.GridChanged);

  // A market already current brings nothing along and writes nothing.
  grids.spsector1.SetNumber(kSecCurPopCol, 1, -1);
  EXPECT_FALSE(Choose(3, 13).populationsChanged);
  // The planted -1 survives only if the column was not written again.
  EXPECT_EQ(g.Number(kSecCurPopCol, 1), -1);
}

}  // namespace
}  // namespace tavri
