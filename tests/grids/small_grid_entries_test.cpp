// What the barrier, override, sister-pair, survey and forecast grids take from a person, whichever
// way it comes in: typed, pasted or by Edit Grid arithmetic, and what their stores refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sheet.h"
#include "grids/barrier_grid.h"
#include "grids/edit_cycle.h"
#include "grids/edit_cycle_support.h"
#include "grids/forecast_grid.h"
#include "grids/grid_stores.h"
#include "grids/group_arithmetic.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/override_grid.h"
#include "grids/sister_grid.h"
#include "grids/survey_grid.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

using Strings = std::vector<std::string>;

// A small model with two rows in each of the smaller grids, all filled, and the edit cycle
// listening.
struct SmallGridEntries : ::testing::Test {
  SmallGridEntries() {
    BuildSmallModel(s, {.facilities = 3, .sectors = 3, .sisterPairs = 2});
    SetUpBarGrid(s, grids.spbarr);
    grids.spbarr.SetRowCount(2);
    for (int r = 1; r <= 2; ++r) InitBarRow(grids.spbarr, r);
    grids.spbarr.SetNumber(kBarCrossCountCol, 2, 3);
    SetUpOvrGrids(s, grids.spImgOvr, grids.spCurOvr, grids.spRadOvr);
    for (Sheet* g : {&grids.spCurOvr, &grids.spImgOvr, &grids.spRadOvr}) {
      g->SetRowCount(2);
      for (int r = 1; r <= 2; ++r) {
        g->SetText(kOvrFacilityCol, r, "1.25");
        g->SetText(kOvrSectorCol, r, r == 1 ? "1.5" : "2.5");
        g->SetNumber(kOvrValueCol, r, 5);
      }
    }
    SetUpSisGrid(grids.spSister);
    LoadSisGrid(s.model, grids.spSister, ui);
    SetUpCorrGrid(grids.spcorr);
    grids.spcorr.SetRowCount(2);
    for (int r = 1; r <= 2; ++r) {
      grids.spcorr.SetText(kCorrSectorCol, r, r == 1 ? "1.5" : "2.5");
      grids.spcorr.SetNumber(kCorrCustomersCol, r, 10);
      grids.spcorr.SetNumber(kCorrAvgPurchaseCol, r, 20);
    }
    SetUpForecastGrid(grids.spForecast);
    grids.spForecast.SetRowCount(2);
    for (int r = 1; r <= 2; ++r) InitForecastRow(grids.spForecast, r);
    s.model.ForecastCount = 2;
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
    cycle.Attach();
  }

  Session s;
  MainGrids grids;
  RecordingCycleWindow window;
  EnablingPort port;
  ScriptedUi ui;
  StoreLog stores;
  EditCycle cycle{EditCycleContext{s, grids, window, port, ui, stores.Runner()}};
};

// Each number cell refuses an emptied cell, letters, a number outside its range and, where it
// holds a count or a code, a fraction, in the words of the facility grid's cells; a key cell of
// the survey and sister grids names the entry that names no sector or facility. The old value
// stays either way, so an emptied key can never be stored as key 0.
TEST_F(SmallGridEntries, ATypedEntryTheCellDoesNotTakeIsRefusedWithItsWordsAndTheOldValueStays) {
  struct Case {
    const char* grid;
    int col;
    const char* entry;
    const char* message;
  };
  const Case cases[] = {
      {"spbarr", kBarCrossCountCol, "a5b", "\"a5b\": # crosspts must be a number (0 to 10)"},
      {"spbarr", kBarCrossCountCol, "1.5", "\"1.5\": # crosspts must be a whole number (0 to 10)"},
      {"spbarr", kBarCrossCountCol, "11", "\"11\": # crosspts is out of range (0 to 10)"},
      {"spbarr", kBarKeyCol, "", "A blank: map key must be a number (0 to 99999.99)"},
      {"spbarr", kBarWeight1Col, "x", "\"x\": wt 1 must be a number (0 to 10)"},
      {"spCurOvr", kOvrValueCol, "abc", "\"abc\": Curve Override must be a number (1 to 99.99)"},
      {"spCurOvr", kOvrValueCol, "", "A blank: Curve Override must be a number (1 to 99.99)"},
      {"spImgOvr", kOvrValueCol, "9x5", "\"9x5\": Image Override must be a number (0 to 1000)"},
      {"spRadOvr", kOvrValueCol, "0", "\"0\": radius override is out of range (0.1 to 99.99)"},
      {"spSister", kSisPairCol, "0", "\"0\": sister id is out of range (0.01 to 99999.99)"},
      {"spSister", kSisPairCol, "-1", "\"-1\": sister id is out of range (0.01 to 99999.99)"},
      {"spSister", kSisPairCol, "", "A blank: sister id must be a number (0.01 to 99999.99)"},
      {"spSister", kSisStrength2Col, "", "A blank: strength 2 must be a number (0 to 10)"},
      {"spSister", kSisFacility1Col, "", "A blank is not a valid facility id"},
      {"spSister", kSisFacility2Col, "77", "77 is not a valid facility id"},
      {"spcorr", kCorrSectorCol, "", "A blank is not a valid sector id"},
      {"spcorr", kCorrSectorCol, " ", "A blank is not a valid sector id"},
      {"spcorr", kCorrSectorCol, "abc", "abc is not a valid sector id"},
      {"spcorr", kCorrSectorCol, "9", "9 is not a valid sector id"},
      {"spcorr", kCorrSectorCol, "100000", "100000 is not a valid sector id"},
      {"spcorr", kCorrCustomersCol, "12.5", "\"12.5\": Customer cnt (dot cnt) must be a whole number (0 to 99999)"},
      {"spForecast", kFcstYearsCol, "", "A blank: Years must be a number (0 to 10)"},
      {"spForecast", kFcstYearsCol, "4.5", "\"4.5\": Years must be a whole number (0 to 10)"},
      {"spForecast", FcstQuarterCol(1), "", "A blank: Qtr 1 must be a number (0 to 2)"},
      {"spForecast", kFcstFormatCol, "2", "\"2\": Rpt Fmt is out of range (0 to 1)"},
      {"spForecast", kFcstMethodCol, "x", "\"x\": Calc Meth must be a number (0 to 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grid) + " column " + std::to_string(c.col) + " entry '" + c.entry + "'");
    Sheet& g = *grids.ByName(c.grid);
    g.FocusIn();
    s.run.GridChanged = false;
    const std::string before = g.DisplayText(c.col, 2);
    ASSERT_TRUE(g.UserMoveTo(c.col, 2));
    ASSERT_TRUE(g.BeginEdit());
    ui.Answer(Answer::OK);
    EXPECT_EQ(g.CommitEdit(c.entry), EditOutcome::Refused);
    EXPECT_EQ(ui.TakeTexts(), Strings{c.message});
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.DisplayText(c.col, 2), before);
    EXPECT_FALSE(s.run.GridChanged);
    EXPECT_FALSE(s.run.CellErrorPending);
  }
}

TEST_F(SmallGridEntries, WhatTheCellTakesIsWrittenWithoutAWord) {
  struct Case {
    const char* grid;
    int col;
    const char* entry;
    const char* shown;
  };
  const Case cases[] = {
      {"spbarr", kBarCrossCountCol, "4", "4"},        {"spSister", kSisPairCol, "0.01", "0.01"},
      {"spSister", kSisFacility2Col, "3.25", "3.25"}, {"spcorr", kCorrSectorCol, "3.5", "3.50"},
      {"spcorr", kCorrSectorCol, "1.504", "1.50"},    {"spForecast", kFcstYearsCol, "10", "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grid) + " entry '" + c.entry + "'");
    Sheet& g = *grids.ByName(c.grid);
    g.FocusIn();
    ASSERT_TRUE(g.UserMoveTo(c.col, 2));
    ASSERT_TRUE(g.BeginEdit());
    EXPECT_EQ(g.CommitEdit(c.entry), EditOutcome::Accepted);
    EXPECT_EQ(g.DisplayText(c.col, 2), c.shown);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(s.run.GridChanged);
  }
}

// A paste writes no cell the cell would refuse typed: a sister id of 0 or a fraction of a count.
TEST_F(SmallGridEntries, APasteLeavesACellItWouldRefuseTyped) {
  Sheet& sis = grids.spSister;
  ASSERT_TRUE(sis.SetActiveCell(kSisPairCol, 1));
  sis.PasteText("0\t3.25\r\n");
  EXPECT_EQ(sis.DisplayText(kSisPairCol, 1), "1.00");
  EXPECT_EQ(sis.DisplayText(kSisFacility1Col, 1), "3.25");
  Sheet& bar = grids.spbarr;
  ASSERT_TRUE(bar.SetActiveCell(kBarCrossCountCol, 2));
  bar.PasteText("1.5\r\n");
  EXPECT_EQ(bar.DisplayText(kBarCrossCountCol, 2), "3");
}

struct SmallGridArithmetic : SmallGridEntries {
  SmallGridArithmetic() {
    s.calc.DistancesCalculated = s.calc.PullCalculated = true;
    ui.AnswerAllWith(Answer::OK);
  }
  void Multiply(const char* grid, Block block, const std::string& operand) {
    Sheet& g = *grids.ByName(grid);
    g.ClearSelection();
    g.AddSelection(block);
    ui.Input(operand);
    EGGroupMultiply(s, FocusedGrid{&g, grid}, ui);
  }
  std::vector<std::string> Column(const char* grid, int c) {
    const Sheet& g = *grids.ByName(grid);
    std::vector<std::string> out;
    for (int r = 1; r <= g.RowCount(); ++r) out.push_back(g.DisplayText(c, r));
    return out;
  }
};

// A refused cell stops Edit Grid arithmetic with every cell as it was, the cells before it too; an
// empty value cell is refused, never worked on as 0, also where 0 is in the column's range.
TEST_F(SmallGridArithmetic, ARefusedCellLeavesEveryCellAsItWas) {
  struct Case {
    const char* grid;
    int col;
    const char* operand;
    bool emptyRow2;
    const char* message;
  };
  const Case cases[] = {
      {"spCurOvr", kOvrValueCol, "2", true,
       "Row 2, column 3 error.  The  data in Curve Override is empty.  Operation Aborted row-2 col-3"},
      {"spImgOvr", kOvrValueCol, "2", true,
       "Row 2, column 3 error.  The  data in Image Override is empty.  Operation Aborted row-2 col-3"},
      {"spCurOvr", kOvrValueCol, "20", false,
       "Row 1, column 3 error.  The  data in Curve Override would be 100.  The range for Curve Override is 1 to "
       "99.99.  Operation Aborted row-1 col-3"},
      {"spSister", kSisPairCol, "0", false,
       "Row 1, column 1 error.  The  data in sister id would be 0.  The range for sister id is 0.01 to 99999.99.  "
       "Operation Aborted row-1 col-1"},
      {"spbarr", kBarCrossCountCol, "1.5", false,
       "Row 2, column 10 error.  The  data in # crosspts would be 4.5.  The range for # crosspts is 0 to 10, whole "
       "numbers.  Operation Aborted row-2 col-10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grid) + " times " + c.operand);
    Sheet& g = *grids.ByName(c.grid);
    if (c.emptyRow2) g.ClearCell(c.col, 2);
    const std::vector<std::string> before = Column(c.grid, c.col);
    s.run.GridChanged = false;
    Multiply(c.grid, Block::Range(c.col, 1, c.col, 2), c.operand);
    EXPECT_EQ(ui.TakeTexts(), Strings{c.message});
    EXPECT_EQ(Column(c.grid, c.col), before);
    EXPECT_FALSE(s.run.GridChanged);
    EXPECT_TRUE(s.calc.DistancesCalculated);
    EXPECT_TRUE(s.calc.PullCalculated);
  }
}

TEST_F(SmallGridArithmetic, ABlockThatPassesIsWrittenWhole) {
  Multiply("spImgOvr", Block::Range(kOvrValueCol, 1, kOvrValueCol, 2), "3");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(Column("spImgOvr", kOvrValueCol), (std::vector<std::string>{"15.00", "15.00"}));
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_FALSE(s.calc.PullCalculated);
}

struct SmallGridStores : SmallGridEntries {
  SmallGridStores() { ui.AnswerAllWith(Answer::OK); }
};

// A pair id that a program write left at 0 (or below) would end the pairs at the next read of the
// model: the store refuses it and writes nothing.
TEST_F(SmallGridStores, TheSisterStoreRefusesAPairIdNotAbove0) {
  const auto pairs = s.model.SisterPairs;
  for (const char* id : {"0", "0.001", "-2"}) {
    SCOPED_TRACE(id);
    LoadSisGrid(s.model, grids.spSister, ui);
    grids.spSister.SetText(kSisPairCol, 2, id);
    s.run.AbortFlag = false;
    StoreSisGrid(s, grids.spSister, window, ui);
    EXPECT_EQ(ui.TakeTexts(), Strings{"sister pair id must be above 0 - please change"});
    EXPECT_TRUE(s.run.AbortFlag);
    EXPECT_EQ(window.current, kTabSisterPairs);
    EXPECT_EQ(grids.spSister.ActiveRow(), 1);  // sorted first
    EXPECT_EQ(s.model.SisterPairs, pairs);
  }
}

// A forecast number the store would read as 0 refuses the grid at that cell, before any strategy
// is written.
TEST_F(SmallGridStores, TheForecastStoreRefusesAnEmptyNumberAndWritesNothing) {
  const auto strategies = s.model.Forecasts;
  Sheet& g = grids.spForecast;
  g.SetText(kFcstNameCol, 1, "Renamed");
  for (int col : {kFcstYearsCol, FcstQuarterCol(1), kFcstTrendCol}) {
    SCOPED_TRACE(col);
    InitForecastRow(g, 2);
    g.ClearCell(col, 2);
    s.run.AbortFlag = false;
    s.run.GridChanged = true;
    StoreFcstGrid(s, g, window, ui);
    EXPECT_EQ(ui.TakeTexts(), Strings{"Fill in required variable"});
    EXPECT_TRUE(s.run.AbortFlag);
    EXPECT_EQ(window.current, kTabForecast);
    EXPECT_EQ(std::make_pair(g.ActiveCol(), g.ActiveRow()), std::make_pair(col, 2));
    EXPECT_EQ(s.model.Forecasts, strategies);
    EXPECT_TRUE(s.run.GridChanged);
  }
}

}  // namespace
}  // namespace tavri
