/*
 * Checks the set-up and reload of the main window's input grids. One part covers the guard that
 * holds grid events off and the table of grid sizes; the Coordinates fixture follows the number of
 * decimals from the session into the formats of the coordinate columns. The last tests run the
 * reload and start-up steps, whose order is fixed, and look at what they leave in the grids and in
 * the session's sort flags.
 */
#include "grids/input_grids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sheet.h"
#include "grids/facility_grid.h"
#include "grids/sector_grid.h"
#include "mainwindow/grid_setups.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

TEST(GridEventsOff, ClearsTheFlagAndPutsBackWhatItWas) {
  RunFlags run;
  run.GridEventsOn = true;
  {
    GridEventsOff outer(run);
    EXPECT_FALSE(run.GridEventsOn);
    {
      // The inner guard puts back the false it found, not true, so events stay off until the outer
      // one ends.
      GridEventsOff inner(run);
      EXPECT_FALSE(run.GridEventsOn);
    }
    EXPECT_FALSE(run.GridEventsOn);
  }
  EXPECT_TRUE(run.GridEventsOn);
}

TEST(InputGrids, TheMainWindowCreatesEachGridWithItsSize) {
  MainGrids grids;
  for (const InputGridSize& size : kInputGridSizes) {
    Sheet* g = grids.ByName(size.name);
    ASSERT_NE(g, nullptr) << size.name;
    EXPECT_EQ(g->ColCount(), size.cols) << size.name;
    EXPECT_EQ(g->RowCount(), size.rows) << size.name;
  }
}

struct Coordinates : ::testing::Test {
  Coordinates() {
    BuildSmallModel(s);
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    LoadSecGrid(s, grids.spsector1, "Reg");
    // Columns 8 to 10 are no coordinates; their own format must survive the change of decimals.
    grids.spbarr.SetFormat(Block::Cols(8, 10), CellFormat::Number(2, false, 0, 10));
    grids.spbarr.SetRowCount(1);
    for (int c = 2; c <= 30; ++c) grids.spbarr.SetNumber(c, 1, 1.2345678);
  }

  void ExpectDecimals(int decimals) {
    struct Column {
      Sheet* grid;
      int col;
      double limit;
    };
    std::vector<Column> columns{
        {&grids.spfacil1, 17, 360}, {&grids.spfacil1, 18, 90}, {&grids.spsector1, 31, 360}, {&grids.spsector1, 32, 90}};
    for (int c = 2; c <= 7; ++c) columns.push_back({&grids.spbarr, c, c % 2 == 0 ? 360.0 : 90.0});
    // The three columns between shift the parity: up to column 7 the even ones have the limit 360,
    // from column 11 the odd ones.
    for (int c = 11; c <= 30; ++c) columns.push_back({&grids.spbarr, c, c % 2 == 1 ? 360.0 : 90.0});
    for (const Column& k : columns) {
      Sheet& g = *k.grid;
      // The last row is read so that a later call also tests rows added after the formats were
      // set.
      const int last = g.RowCount();
      EXPECT_EQ(g.Format(k.col, last), RequiredNumber(CellFormat::Number(decimals, false, -k.limit, k.limit))) << k.col;
    }
    EXPECT_EQ(grids.spbarr.Format(8, 1), CellFormat::Number(2, false, 0, 10));
  }

  Session s;
  MainGrids grids;
};

TEST_F(Coordinates, SetGridCellTypesShowsTheCoordinateSystemsDecimalsAtOnce) {
  const double x = *grids.spfacil1.Number(17, 1);
  s.run.CoordDecimals = 6;
  SetGridCellTypes(s, grids);
  ExpectDecimals(6);
  // The display is rounded; the stored number stays as it was.
  EXPECT_EQ(grids.spfacil1.Number(17, 1), x);
  EXPECT_EQ(grids.spbarr.DisplayText(2, 1), "1.234568");
  EXPECT_EQ(grids.spbarr.DisplayText(8, 1), "1.23");

  // Rows added later take the column's decimals.
  grids.spfacil1.InsertRows(2);
  grids.spsector1.SetRowCount(4);
  grids.spbarr.SetRowCount(2);
  ExpectDecimals(6);

  s.run.CoordDecimals = 2;
  SetGridCellTypes(s, grids);
  ExpectDecimals(2);
  EXPECT_EQ(grids.spbarr.DisplayText(2, 1), "1.23");
}

TEST(ReloadModelGrids, RunsItsStepsInOrder) {
  std::vector<std::string_view> names;
  for (const ReloadStep& step : ReloadModelGridSteps()) names.push_back(step.name);
  EXPECT_EQ(names,
            (std::vector<std::string_view>{"SetHeadTxt", "LoadFacGrid", "LoadSecGrid", "LoadBarGrid", "LoadOverGrid",
                                           "LoadSisGrid", "LoadGroupGrid", "LoadCorr", "LoadHistoryGrid", "LoadSite"}));
}

TEST(ReloadModelGrids, LeavesBothRecordGridsInEntryOrder) {
  Session s;
  BuildSmallModel(s);
  MainGrids grids;
  SetUpRecordGrids(s, grids);
  // Sorted state for the reload to undo: the orders are not 1, 2, 3 and both sorted flags are set.
  s.model.FacilityOrder.assign({3, 2, 1});
  s.model.SectorOrder.assign({2, 3, 1});
  s.run.FacColumnSorted = true;
  s.run.SecColumnSorted = true;
  s.grid.FacGroupRows = 1;
  LoadFacGrid(s, grids.spfacil1, "Srt");
  LoadSecGrid(s, grids.spsector1, "Srt");
  s.model.Header.FacilityGroupCount = 1;
  s.model.FacilityGroupDefs[1].set("1,2");
  // The unit and the coordinate system reach the grids through the reload: the heading of column 8
  // becomes sqmt and column 17 gets 6 decimals.
  s.model.Header.AreaUnit = kAreaSquareMetres;
  s.model.Header.Coordinates = kCoordinatesLatLong;

  NullWindowPort port;
  ScriptedUi ui;
  ReloadModelGrids(s, grids, port, ui);
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(grids.spfacil1.Number(kFacIndexCol, r), r);
    EXPECT_EQ(grids.spsector1.Number(kSecIndexCol, r), r);
  }
  EXPECT_FALSE(s.run.FacColumnSorted);
  EXPECT_FALSE(s.run.SecColumnSorted);
  EXPECT_EQ(s.grid.FacGroupRows, 0);
  EXPECT_EQ(grids.spfacgrp.Value(1, 1).text, "1,2");
  EXPECT_EQ(grids.spfacil1.Value(8, 0).text, " sqmt");
  EXPECT_EQ(grids.spfacil1.Format(17, 1).decimals, 6);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST(StartupGridSetUps, SetUpTheFacilityAndSectorGrids) {
  Session s;
  BuildSmallModel(s);
  MainGrids grids;
  ScriptedUi ui;
  auto steps = StartupGridSetUps();
  // Stops the test before a list that is too short is indexed.
  ASSERT_GE(steps.size(), 2u);
  EXPECT_EQ(steps[0].name, "SetUpFacGrid");
  EXPECT_EQ(steps[1].name, "SetUpSecGrid");
  steps[0].run(s, grids, ui);
  steps[1].run(s, grids, ui);
  EXPECT_EQ(grids.spfacil1.Value(1, 0).text, "key");
  EXPECT_EQ(grids.spsector1.Value(1, 0).text, "Key");
}

}  // namespace
}  // namespace tavri
