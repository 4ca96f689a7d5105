/*
 * Runs the group add and group multiply commands on loaded facility and sector grids, with the
 * operand supplied by a scripted Ui. A test selects cells, queues an operand and runs the command,
 * then checks the cells, the message boxes and the flags that tell which calculations are stale.
 * RangeRefusal, which words the refusal for a single cell, is first tested alone on a small sheet.
 * Two kinds of refusal matter throughout: one stops the whole command and leaves the cells as they
 * were, the other passes over a single cell and goes on.
 */
#include "grids/group_arithmetic.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/sheet.h"
#include "grids/facility_grid.h"
#include "grids/grid_sorts.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Row 0 holds the headings that the messages quote. Column 1 takes 0 to 10 with both ends
// included, column 2 has no number format and so refuses even a plain 1, column 3 is a check box
// and lets 7 through, and column 4 is refused for its lock although its format is numeric.
TEST(RangeRefusal, EachKindOfCell) {
  Sheet g(4, 2);
  g.SetText(1, 0, "count");
  g.SetText(2, 0, "name");
  g.SetText(3, 0, "flag");
  g.SetText(4, 0, "calc");
  g.SetFormat(Block::Cols(1, 1), CellFormat::Number(0, false, 0, 10));
  g.SetFormat(Block::Cols(3, 3), CellFormat::CheckBox());
  g.SetFormat(Block::Cols(4, 4), CellFormat::Number(0));
  g.SetLocked(Block::Cols(4, 4), true);
  struct Case {
    int col;
    std::optional<float> x;  // none: a value that is no number
    std::string message;     // empty: passes
  };
  const std::vector<Case> cases{
      {1, 10, ""},
      {1, 0, ""},
      {1, 11,
       "Row 2, column 1 error.  The  data in count would be 11.  The range for count is 0 to 10.  Operation Aborted "
       "row-2 col-1"},
      {1, -0.5f,
       "Row 2, column 1 error.  The  data in count would be -0.5.  The range for count is 0 to 10.  Operation "
       "Aborted row-2 col-1"},
      // Seven digits would say 10, inside the range.
      {1, 10.000001f,
       "Row 2, column 1 error.  The  data in count would be 10.000001.  The range for count is 0 to 10.  Operation "
       "Aborted row-2 col-1"},
      {1, std::nullopt, "Row 2, column 1 error.  The  data in count is not numeric.  Operation Aborted row-2 col-1"},
      {2, 1, "Row 2, column 2 error.  The  data in name is not numeric.  Operation Aborted row-2 col-2"},
      {3, 7, ""},
      {4, 1, "Column 4 (calc) is locked.  You may not change the data in this column.  Operation Aborted row-2 col-4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    // A cell that passes yields no message at all, which value_or turns into the empty string the
    // table uses for a pass.
    EXPECT_EQ(RangeRefusal(g, 2, c.col, c.x).value_or(""), c.message);
  }
}

// The grids must be set up before they are loaded, and the flags are put in a known state only
// after loading. From there a calculated flag that has dropped, or a GridChanged that has risen,
// is the work of the command under test.
struct GroupArithmetic : ::testing::Test {
  GroupArithmetic() {
    BuildSmallModel(s, {.facilities = 3, .sectors = 3});
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    LoadSecGrid(s, grids.spsector1, "Reg");
    s.run.GridChanged = false;
    s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = s.calc.CurPopCalculated = true;
    ui.AnswerAllWith(Answer::OK);
  }
  FocusedGrid Fac() { return {&grids.spfacil1, "spfacil1"}; }
  FocusedGrid Sec() { return {&grids.spsector1, "spsector1"}; }
  // The operand is queued first because the command asks for it while it runs.
  void Add(const FocusedGrid& grid, const std::string& operand) {
    ui.Input(operand);
    EGGroupAdd(s, grid, ui);
  }
  void Multiply(const FocusedGrid& grid, const std::string& operand) {
    ui.Input(operand);
    EGGroupMultiply(s, grid, ui);
  }
  Session s;
  MainGrids grids;
  ScriptedUi ui;
};

// Adding 0.5 turns 1.0 and 2.5 into 1.5 and 3.0. A change in the curve column makes the pull stale
// but leaves the distances valid, so staleness depends on the column edited.
TEST_F(GroupArithmetic, AddsWithinTheCellRulesAndMarksTheGridChanged) {
  Sheet& g = grids.spfacil1;
  g.SetNumber(kFacCurveCol, 1, 1.0);
  g.SetNumber(kFacCurveCol, 2, 2.5);
  g.AddSelection(Block::Range(kFacCurveCol, 1, kFacCurveCol, 2));
  Add(Fac(), "0.5");
  EXPECT_EQ(ui.prompts.at(0).prompt, "The number you enter below will  \rbe added to each cell chosen.");
  EXPECT_EQ(ui.prompts.at(0).title, "");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(g.Number(kFacCurveCol, 1), 1.5);
  EXPECT_EQ(g.Number(kFacCurveCol, 2), 3.0);
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_FALSE(s.calc.PullCalculated);
  EXPECT_TRUE(s.calc.DistancesCalculated);
}

// Three locked cells are selected but just one box appears, since the first refusal ends the
// command.
TEST_F(GroupArithmetic, ALockedColumnIsRefusedAtItsFirstCell) {
  grids.spfacil1.AddSelection(Block::Range(5, 1, 5, 3));
  Add(Fac(), "1");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(
      ui.boxes[0].text,
      "Column 5 (calc vol) is locked.  You may not change the data in this column.  Operation Aborted row-1 col-5");
  EXPECT_TRUE(s.calc.PullCalculated);
}

// The key in row 1 could take the 10, but the name beside it is not numeric. The key must still
// hold its old value afterwards, so a refusal part way through leaves no half-done edit, and
// neither the changed flags nor the calculated ones move.
TEST_F(GroupArithmetic, ARefusalLeavesTheCellsBeforeItAsTheyWereAndNothingStale) {
  Sheet& g = grids.spfacil1;
  const double key = *g.Number(kFacKeyCol, 1);
  g.AddSelection(Block::Range(kFacKeyCol, 1, kFacNameCol, 2));
  Add(Fac(), "10");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "Row 1, column 2 error.  The  data in name is not numeric.  Operation Aborted row-1 col-2");
  EXPECT_EQ(*g.Number(kFacKeyCol, 1), key);
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_FALSE(s.grid.FacRowsChanged);
  EXPECT_TRUE(s.calc.DistancesCalculated);
  EXPECT_TRUE(s.calc.PullCalculated);
}

// Column 14 would go from 1 to 3, which is allowed, while column 15 would go from 9 to 11, past
// its upper bound of 10. Both cells keep their old values.
TEST_F(GroupArithmetic, TheRangeMessageNamesTheWouldBeValueAndBothBounds) {
  Sheet& g = grids.spsector1;
  g.SetNumber(15, 1, 9);
  g.SetNumber(14, 1, 1);
  g.AddSelection(Block::Range(14, 1, 15, 2));
  Add(Sec(), "2");
  const std::string h = ColumnHeading(g, 15);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Row 1, column 15 error.  The  data in " + h + " would be 11.  The range for " + h +
                                  " is 0 to 10.  Operation Aborted row-1 col-15");
  EXPECT_EQ(g.Number(14, 1), 1);  // not written: the command stopped
  EXPECT_EQ(g.Number(15, 1), 9);
  EXPECT_TRUE(s.calc.PullCalculated);
}

// Of the three selected columns one is refused in each of three rows, hence three boxes. Unlike a
// range or lock refusal this does not end the command: column 4 still gains 5 in each row, and
// column 5 ends up equal to it. The model serves as the baseline because the command edits the
// grid and leaves BasePop as it was.
TEST_F(GroupArithmetic, CurrentPopulationIsRefusedCellByCellAndFollowsTheBaseInBalance) {
  Sheet& g = grids.spsector1;
  g.AddSelection(Block::Range(4, 1, 6, 3));
  Add(Sec(), "5");
  EXPECT_EQ(ui.boxes.size(), 3u);
  for (const LoggedBox& b : ui.boxes) EXPECT_EQ(b.text, "You may not change current pop ");
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(g.Number(4, r), s.model.Sectors[static_cast<size_t>(r)].BasePop + 5) << r;
    EXPECT_EQ(g.Number(5, r), g.Number(4, r)) << r;
  }
  EXPECT_FALSE(s.calc.MarketCalculated);
}

// A selection of whole columns names no rows, so the command has to take them from the grid. The
// expected values come from the model, which still holds the draw from before the edit.
TEST_F(GroupArithmetic, WholeColumnsCoverEveryRowAndTheDrawMakesTheMarketStale) {
  Sheet& g = grids.spfacil1;
  g.AddSelection(Block::Cols(kFacDrawCol, kFacDrawCol));
  Add(Fac(), "1");
  for (int r = 1; r <= 3; ++r) {
    EXPECT_FLOAT_EQ(static_cast<float>(*g.Number(kFacDrawCol, r)),
                    s.model.Facilities[static_cast<size_t>(r)].DrawPct + 1);
  }
  EXPECT_FALSE(s.calc.MarketCalculated);
}

// Only row 2 is multiplied, yet the size column must match the sales area in all three rows. The
// product is compared in single precision, as float times 0.5f.
TEST_F(GroupArithmetic, MultiplyingTheSizeSourceCopiesItIntoTheSizeColumn) {
  Sheet& g = grids.spfacil1;
  g.AddSelection(Block::Range(kFacSalesAreaCol, 2, kFacSalesAreaCol, 2));
  const double before = *g.Number(kFacSalesAreaCol, 2);
  Multiply(Fac(), "0.5");
  EXPECT_EQ(ui.prompts.at(0).prompt, "Each cell chosen will be multiplied \rby the number you enter below.");
  EXPECT_EQ(g.Number(kFacSalesAreaCol, 2), static_cast<float>(before) * 0.5f);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(g.DisplayText(kFacSizeCol, r), g.DisplayText(kFacSalesAreaCol, r)) << r;
  EXPECT_FALSE(s.calc.PullCalculated);
}

// The check for current population has to come before an empty cell is treated as 0. In the other
// order a refused command would leave a 0 where there was nothing, which IsEmpty tells apart.
TEST_F(GroupArithmetic, MultiplyRefusesCurrentPopulationBeforeFillingAnEmptyCell) {
  Sheet& g = grids.spsector1;
  g.ClearCell(kSecCurPopCol, 1);
  g.AddSelection(Block::Cell(kSecCurPopCol, 1));
  Multiply(Sec(), "2");
  EXPECT_EQ(ui.boxes.at(0).text, "You may not change current pop ");
  EXPECT_TRUE(g.IsEmpty(kSecCurPopCol, 1));
  // So does Add: the refused cell is never filled with 0.
  Add(Sec(), "2");
  EXPECT_EQ(ui.boxes.at(1).text, "You may not change current pop ");
  EXPECT_TRUE(g.IsEmpty(kSecCurPopCol, 1));
}

TEST_F(GroupArithmetic, CensusTractsMultiplyInFixedPointWithinTheirOwnRange) {
  Sheet& g = grids.spsector1;
  struct Case {
    double value;
    const char* operand;
    std::optional<double> product;  // nothing: out of range
  };
  const std::vector<Case> cases{
      {123456789.12, "2", 246913578.24},
      {60000000.0, "20", std::nullopt},
      {1234.5, "-1", std::nullopt},
      {999999999.99, "1", 999999999.99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The cases share one fixture, so boxes, selection and GridChanged are reset each time;
    // otherwise an earlier case's box would be counted again.
    ui.boxes.clear();
    g.SetNumber(kSecTractCol, 2, c.value);
    g.ClearSelection();
    g.AddSelection(Block::Cell(kSecTractCol, 2));
    s.run.GridChanged = false;
    Multiply(Sec(), c.operand);
    if (c.product) {
      EXPECT_TRUE(ui.boxes.empty());
      EXPECT_DOUBLE_EQ(*g.Number(kSecTractCol, 2), *c.product);
    } else {
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, "The requested group multiply puts col 2 row 2out of range - group multiply aborted");
      EXPECT_DOUBLE_EQ(*g.Number(kSecTractCol, 2), c.value);
    }
    EXPECT_EQ(s.run.GridChanged, c.product.has_value());
  }
}

// 3e38 fits in a float, whose limit is about 3.4e38, but ten times that does not. The command must
// refuse it rather than store an infinity, and the cell keeps 3e38.
TEST_F(GroupArithmetic, AResultBeyondSinglePrecisionIsOutOfRange) {
  Sheet& g = grids.spfacil1;
  g.SetNumber(kFacIpaDiffCol, 1, 3e38);
  g.AddSelection(Block::Cell(kFacIpaDiffCol, 1));
  Multiply(Fac(), "10");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].text.find(" would be "), std::string::npos);
  EXPECT_EQ(g.Number(kFacIpaDiffCol, 1), 3e38);
}

// Nothing is selected in any of these calls, yet a bad operand gets the message about numbers, so
// the operand is checked before the selection. "1e50" is a valid double but too large for a float,
// and counts as no number. An empty operand and a cancelled prompt end the command without a box,
// which is why ten calls give eight texts.
TEST_F(GroupArithmetic, RefusalsBeforeTheLoopChangeNothing) {
  Sheet& g = grids.spfacil1;
  EGGroupAdd(s, {}, ui);
  EGGroupMultiply(s, {&grids.spfacgrp, "spfacgrp"}, ui);
  for (const char* bad : {"abc", "inf", "nan", "1e50"}) Add(Fac(), bad);
  Multiply(Fac(), "x");
  Add(Fac(), "");
  ui.Input(std::nullopt);
  EGGroupAdd(s, Fac(), ui);
  Add(Fac(), "1");  // nothing selected
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                            "click on a grid before requesting group add",
                            "Group multiply is not available to facility and sector groups",
                            " The addend must be a number",
                            " The addend must be a number",
                            " The addend must be a number",
                            " The addend must be a number",
                            " The multiplier must be a number",
                            "You must first select target area for group add",
                        }));
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_TRUE(g.Selections().empty());
}

}  // namespace
}  // namespace tavri
