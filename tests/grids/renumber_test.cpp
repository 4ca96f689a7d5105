/*
 * Checks EGRenumber, which turns the order shown on the facility or sector grid into the order of
 * the records in the model and gives them new whole map keys from 1 upward. The current tab
 * chooses the grid, and a Yes is needed first. RecordingTabs and ScriptedUi supply the tab and the
 * answer, so Run sets both before it calls the command.
 */
#include "grids/renumber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sheet.h"
#include "grid_test_support.h"
#include "grids/facility_grid.h"
#include "grids/grid_sorts.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "grids/sister_grid.h"
#include "support/model_builder.h"

namespace tavri {
namespace {

struct Renumber : ::testing::Test {
  Renumber() {
    BuildSmallModel(s, {.facilities = 4, .sectors = 3, .sisterPairs = 0});
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    LoadSecGrid(s, grids.spsector1, "Reg");
    SetUpSisGrid(grids.spSister);
    s.run.GridChanged = false;
    // Set to true so that a test can see the renumbering clear it.
    s.calc.DistancesCalculated = true;
  }
  void Run(Answer answer, int tab) {
    tabs.current = tab;
    ui.Answer(answer);
    EGRenumber(s, grids, tabs, ui);
  }
  Session s;
  MainGrids grids;
  ScriptedUi ui;
  RecordingTabs tabs;
};

TEST_F(Renumber, TheShownOrderBecomesTheModelsOrder) {
  Sheet& g = grids.spfacil1;
  g.SetActiveCell(kFacObsVolCol, 1);
  SortGrid(s, {&g, "spfacil1"}, "D", ui);
  // Read before the command, since the record moves from place 4 to place 1.
  const float volume4 = s.model.Facilities[4].ObservedVolume;
  const auto draw4 = s.model.Facilities[4].BaseDraw;
  Run(Answer::Yes, kTabFacilities);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Are you certain you want to renumber the map keys in the current order?");
  EXPECT_EQ(ui.boxes[0].title, "No changes will be made to groups, overrides, etc.!");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
  // Keys are held in hundredths: facility 4 gets 400, which stands for 4.00.
  for (int f = 1; f <= 4; ++f) EXPECT_EQ(s.model.Facilities[static_cast<size_t>(f)].MapKey, f * 100);
  // The facility shown first (the largest volume) is now facility 1, with what no column shows.
  EXPECT_EQ(s.model.Facilities[1].ObservedVolume, volume4);
  EXPECT_EQ(s.model.Facilities[1].BaseDraw, draw4);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(g.Number(kFacIndexCol, r), r);
  EXPECT_FALSE(s.run.FacColumnSorted);
  EXPECT_FALSE(s.grid.FacRowsChanged);
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_FALSE(s.calc.DistancesCalculated);
}

TEST_F(Renumber, SectorsOnTheSectorTab) {
  Sheet& g = grids.spsector1;
  // In falling order the sector with the highest key comes first and so becomes sector 1.
  g.SortRows(1, 3, SortKey{kSecKeyCol, false});
  Run(Answer::Yes, kTabSectors);
  EXPECT_EQ(s.model.Sectors[1].MapKey, 100);
  EXPECT_EQ(s.model.Sectors[3].MapKey, 300);
  EXPECT_EQ(g.DisplayText(kSecKeyCol, 3), "3.00");
  EXPECT_FALSE(s.calc.DistancesCalculated);
}

TEST_F(Renumber, NoOrAnotherTabChangesNothing) {
  Run(Answer::No, kTabFacilities);
  EXPECT_EQ(s.model.Facilities[1].MapKey, SmallFacilityKey(1));
  // Queued ahead of the Yes that Run adds, for the refusal box.
  ui.Answer(Answer::OK);
  Run(Answer::Yes, kTabBarriers);
  EXPECT_EQ(ui.boxes.back().text, "This renumber function is available only for the facility and sector grids");
  EXPECT_EQ(s.model.Facilities[1].MapKey, SmallFacilityKey(1));
  EXPECT_TRUE(s.calc.DistancesCalculated);
}

}  // namespace
}  // namespace tavri
