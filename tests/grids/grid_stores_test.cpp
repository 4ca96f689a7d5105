/*
 * Checks the stores, which carry what was typed into a grid back to the model. For overrides,
 * barriers and sister pairs a store checks and sorts the rows, writes them to the model's array,
 * then clears GridChanged and the calculation results that depend on them; a refusal sets
 * AbortFlag and leaves both the array and GridChanged as they were. The group, history and
 * forecast stores differ in what they write and clear. The fixtures put marker values into the
 * model so that an unwritten record can be told from a written one, and their row helpers keep the
 * header's count equal to the sheet's rows.
 */
#include "grids/grid_stores.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/notice.h"
#include "base/sheet.h"
#include "grid_test_support.h"
#include "grids/barrier_grid.h"
#include "grids/forecast_grid.h"
#include "grids/group_grids.h"
#include "grids/history_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/override_grid.h"
#include "grids/sister_grid.h"
#include "support/model_builder.h"

namespace tavri {
namespace {

// Sets the calculation flags beforehand, so that a test can see which of them a store clears and
// which it leaves.
void SetCalculated(Session& s) {
  s.calc.DistancesCalculated = true;
  s.calc.PullCalculated = true;
  s.calc.MarketCalculated = true;
}

// ---- Override grids

struct OverrideStore : ::testing::Test {
  OverrideStore() {
    BuildSmallModel(s, {.facilities = 4, .sectors = 4});
    s.model.Header.MaxCurveOverrides = 20;
    s.model.CurveOverrides.resizeClear(20);
    // A record of -1 means not yet written. A refused store must leave the slots like this, and a
    // good one must leave those past its last row.
    for (size_t i = 1; i <= 20; ++i) s.model.CurveOverrides[i] = OverrideRec{-1, -1, -1};
    // Group 3 lists facilities 1 and 2; group 5 below is a range that takes in sectors 1, 2 and 3.
    s.model.FacilityGroupDefs[3].set("1.25,2.25");
    s.model.SectorGroupDefs[5].set("1.5-3.5");
    SetUpOvrGrids(s, grids.spImgOvr, grids.spCurOvr, grids.spRadOvr);
    s.run.GridChanged = true;
    SetCalculated(s);
  }

  void Rows(const std::vector<std::vector<std::string>>& rows) {
    g.SetRowCount(static_cast<int>(rows.size()));
    // The count goes into the header as well as the sheet, because Store passes the header's count
    // on and an expansion raises it.
    s.model.Header.CurveOverrideCount = static_cast<int16_t>(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        g.SetText(static_cast<int>(c) + 1, static_cast<int>(r) + 1, rows[r][c]);
  }

  // The sheet and the tab are fixed to the curve overrides here; TabSelectsTheArray calls the
  // store itself for the radius grid.
  void Store() { StoreOvrGrid(s, g, kTabCurveOverrides, s.model.Header.CurveOverrideCount, tabs, ui); }

  std::vector<OverrideRec> Written(size_t n) const {
    std::vector<OverrideRec> out;
    for (size_t i = 1; i <= n; ++i) out.push_back(s.model.CurveOverrides[i]);
    return out;
  }

  Session s;
  MainGrids grids;
  Sheet& g = grids.spCurOvr;
  RecordingTabs tabs;
  ActiveCellUi ui{grids.spCurOvr};
};

TEST_F(OverrideStore, FacilityGroupBySectorGroupBecomesTheCrossProduct) {
  // Two facilities by three sectors make six rows. The typed row becomes the first of them, so the
  // count grows by five, and each row repeats the value 7.5.
  Rows({{"FG3", "SG5", "7.5"}});
  Store();

  EXPECT_FALSE(s.run.AbortFlag);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(s.model.Header.CurveOverrideCount, 6);  // grew by 5
  ASSERT_EQ(g.RowCount(), 6);
  const std::vector<OverrideRec> want{{125, 150, 7.5f}, {125, 250, 7.5f}, {125, 350, 7.5f},
                                      {225, 150, 7.5f}, {225, 250, 7.5f}, {225, 350, 7.5f}};
  EXPECT_EQ(Written(6), want);
  // Slot 7 lies just past the last row and must keep its marker.
  EXPECT_EQ(s.model.CurveOverrides[7], (OverrideRec{-1, -1, -1}));
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(g.Number(3, r), 7.5) << r;
  EXPECT_FALSE(s.run.GridChanged);
  // A curve override changes the pull but not the distances, so only the first of the two has to
  // be calculated again.
  EXPECT_FALSE(s.calc.PullCalculated);
  EXPECT_TRUE(s.calc.DistancesCalculated);
}

TEST_F(OverrideStore, ReferencesInLowerCaseAndKeysWithSeparatorsAndPoints) {
  // A whole key keeps its point and a large one its separators in the rows the expansion adds.
  s.model.Facilities[4].MapKey = 123456725;
  s.model.FacilityGroupDefs[7].set("3.25,1234567.25");
  // Lower case letters and a trailing blank must not keep a cell from being read as a group.
  Rows({{"fg7", "sg5 ", "2"}});
  Store();

  ASSERT_FALSE(s.run.AbortFlag);
  ASSERT_EQ(g.RowCount(), 6);
  EXPECT_EQ(g.DisplayText(1, 1), "3.25");  // the group row: plain text
  EXPECT_EQ(g.DisplayText(1, 4), "1,234,567.25");
  // Three sectors for each facility put the second facility's first row at 4.
  EXPECT_EQ(s.model.CurveOverrides[4].FacilityKey, 123456725);
  EXPECT_EQ(s.model.CurveOverrides[6].SectorKey, 350);

  // Now the key is a whole number, 12.00. The added row shows it as "12." and the model still
  // receives 1200.
  s.model.Facilities[4].MapKey = 1200;
  s.model.FacilityGroupDefs[7].set("1.25,12");
  Rows({{"FG7", "9", "2"}});
  Store();
  EXPECT_EQ(g.DisplayText(1, 2), "12.");
  EXPECT_EQ(s.model.CurveOverrides[2], (OverrideRec{1200, 900, 2}));
}

TEST_F(OverrideStore, SortIsNumericByFacilityThenSector) {
  // Compared as text, "10" would come before "9". As numbers both 9s come first, with sector 1.5
  // ahead of 3.
  Rows({{"10", "2", "1"}, {"9", "3", "2"}, {"9", "1.5", "3"}});
  Store();
  const std::vector<OverrideRec> want{{900, 150, 3}, {900, 300, 2}, {1000, 200, 1}};
  EXPECT_EQ(Written(3), want);
  EXPECT_EQ(g.DisplayText(1, 3), "10");
}

TEST_F(OverrideStore, BadReferencesAreRefusedAtTheirCell) {
  // The column is where the active cell must end up: 1 for a bad facility reference, 2 for a bad
  // sector reference.
  struct Case {
    const char* fac;
    const char* sec;
    int col;
    std::string message;
  };
  const std::string facMsg = "Not a valid facility id or facility group name";
  const std::string secMsg = "Not a valid sector id or sector group name";
  const Case cases[] = {
      {"FG123", "1", 1, facMsg},  // five characters
      {"FGx", "1", 1, facMsg},    // no number after the letters
      {"XG3", "1", 1, facMsg},
      {"F3", "1", 1, facMsg},
      {" ", "1", 1, facMsg},                               // blank is filled, yet names nothing
      {"FG0", "1", 1, facMsg},                             // group 0 is no group
      {"FG.5", "1", 1, facMsg},                            // nor is what rounds to it
      {"FG99", "1", 1, " No such facility group number"},  // the parser's own
      {"1", "SG3x", 2, secMsg},
      {"1", "SG0", 2, secMsg},
      {"1", "fG3", 2, secMsg},
      {"1", "SG4", 2, "Sector group not defined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fac) + " / " + c.sec);
    // One fixture serves all the cases, so the flags, boxes and tab record of the previous case
    // are wiped first.
    s.run.AbortFlag = false;
    s.run.GridChanged = true;
    ui.boxes.clear();
    ui.activeAtBox.clear();
    tabs.shown.clear();
    // Row 1 is valid, which shows that the check goes on to row 2 and that a good row is not
    // written when a later one fails.
    Rows({{"2", "2", "1"}, {c.fac, c.sec, "1"}});
    ui.Answer(Answer::OK);
    Store();
    EXPECT_TRUE(s.run.AbortFlag);
    EXPECT_TRUE(s.run.GridChanged);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, c.message);
    // A bad reference moves the active cell but does not switch the tab, unlike the empty cell in
    // the next test.
    EXPECT_TRUE(tabs.shown.empty());
    EXPECT_EQ(g.ActiveCol(), c.col);
    EXPECT_EQ(g.ActiveRow(), 2);
    EXPECT_EQ(s.model.CurveOverrides[1], (OverrideRec{-1, -1, -1}));
  }
}

TEST_F(OverrideStore, RequiredCellSwitchesTheTab) {
  // Only the value in row 2 is empty, so the box must open with the active cell at column 3, row
  // 2.
  Rows({{"1", "2", "3"}, {"1", "3", ""}});
  ui.Answer(Answer::OK);
  Store();
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Fill in required variable"});
  EXPECT_EQ(tabs.shown, std::vector<int>{kTabCurveOverrides});
  // ActiveCellUi notes the active cell at the moment a box opens, as column and row. The cell must
  // be set before the message, not after it.
  EXPECT_EQ(ui.activeAtBox, (std::vector<std::pair<int, int>>{{3, 2}}));
  EXPECT_TRUE(s.run.AbortFlag);
  EXPECT_EQ(s.model.CurveOverrides[1], (OverrideRec{-1, -1, -1}));
}

TEST_F(OverrideStore, DuplicatePairIsReportedAtTheLowerRowAfterSorting) {
  // Sorting puts facility 3 in row 1 and the two pairs of facility 5 in rows 2 and 3. They are
  // spelled differently but equal as numbers, and row 3, the lower one, is reported.
  Rows({{"5", "2.50", "1"}, {"3", "1", "1"}, {"5.00", "2.5", "2"}});
  ui.Answer(Answer::OK);
  Store();
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"duplicate facility sector pair - please change"});
  EXPECT_EQ(tabs.shown, std::vector<int>{kTabCurveOverrides});
  EXPECT_EQ(ui.activeAtBox, (std::vector<std::pair<int, int>>{{2, 3}}));
  EXPECT_TRUE(s.run.AbortFlag);
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_EQ(g.DisplayText(1, 1), "3");  // the sort stays
  EXPECT_EQ(s.model.CurveOverrides[1], (OverrideRec{-1, -1, -1}));
}

TEST_F(OverrideStore, ExpansionOverTheMaximumKeepsTheReferenceAndAborts) {
  // One plain row and the two facilities of FG3 reach this limit exactly, so the facility
  // expansion succeeds and the sector expansion fails.
  s.model.Header.MaxCurveOverrides = 3;
  Rows({{"1", "1", "1"}, {"FG3", "SG5", "4"}});
  ui.Answer(Answer::OK);
  Store();
  // FG3 fits (3 rows); SG5 then needs two more rows for each of them.
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "That action would bring you above the current maximum number of curve overrides."
            "  Increase the maximum if you want more curve overrides");
  EXPECT_TRUE(s.run.AbortFlag);
  EXPECT_TRUE(s.run.GridChanged);
  // The group name stays in its cell, so the same store can be tried again once there is room.
  EXPECT_EQ(g.DisplayText(2, 2), "SG5");
  EXPECT_EQ(g.ActiveCol(), 2);
  EXPECT_EQ(g.ActiveRow(), 2);
  // The count follows the rows the facility expansion added.
  EXPECT_EQ(s.model.Header.CurveOverrideCount, 3);
  EXPECT_EQ(g.RowCount(), 3);
  // The expansion works on the sheet and the header's count; the array is written only after all
  // rows have passed.
  EXPECT_EQ(s.model.CurveOverrides[1], (OverrideRec{-1, -1, -1}));
}

// An emptied grid is a change too: the pull falls even though there is no row to check or write.
TEST_F(OverrideStore, NoRowsOnlyClearsTheFlags) {
  Rows({});
  Store();
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_FALSE(s.calc.PullCalculated);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(OverrideStore, TabSelectsTheArray) {
  s.model.Header.MaxRadiusOverrides = 5;
  s.model.RadiusOverrides.resizeClear(5);
  Sheet& rad = grids.spRadOvr;
  rad.SetRowCount(1);
  rad.SetText(1, 1, "2.25");
  rad.SetText(2, 1, "1.5");
  rad.SetText(3, 1, "3");
  // The tab number decides which array is written. The curve overrides must therefore keep their
  // markers here.
  StoreOvrGrid(s, rad, kTabRadiusOverrides, 1, tabs, ui);
  EXPECT_EQ(s.model.RadiusOverrides[1], (OverrideRec{225, 150, 3}));
  EXPECT_EQ(s.model.CurveOverrides[1], (OverrideRec{-1, -1, -1}));
}

// ---- Barrier grid

struct BarrierStore : ::testing::Test {
  BarrierStore() {
    BuildSmallModel(s);
    s.model.Header.MaxBarriers = 10;
    s.model.Barriers.resizeClear(10);
    // A key of -7 marks barrier 1 as unwritten, for the tests that expect a refusal.
    s.model.Barriers[1].BarrierKey = -7;
    SetUpBarGrid(s, g);
    s.run.GridChanged = true;
    s.run.BarriersMapEdited = true;
    SetCalculated(s);
  }

  // A weighted barrier without crosspoints.
  void Row(int r, double key) {
    // The sheet only grows here and is never cut down, so a test that reuses it has to empty it
    // first.
    if (g.RowCount() < r) g.SetRowCount(r);
    s.model.Header.BarrierCount = static_cast<int16_t>(g.RowCount());
    g.SetNumber(1, r, key);
    // The values step with the column and the row, so a shifted column would show in the stored
    // record. Row 2 gives X1 = 3 and Y2 = 6.
    g.SetNumber(2, r, 1 + r);
    g.SetNumber(3, r, 2 + r);
    g.SetNumber(4, r, 3 + r);
    g.SetNumber(5, r, 4 + r);
    g.SetNumber(6, r, 5 + r);
    g.SetNumber(7, r, 6 + r);
    g.SetNumber(8, r, 1);
    g.SetNumber(9, r, 2);
  }

  void Store() { StoreBarGrid(s, g, tabs, ui); }

  Session s;
  Sheet g{31, 0};
  RecordingTabs tabs;
  ActiveCellUi ui{g};
};

TEST_F(BarrierStore, SortsFillsAndWritesEveryRow) {
  // The keys are entered in falling order, so the store has to swap the rows. The description goes
  // with key 1.5 and the crosspoints with key 2.
  Row(1, 2);
  Row(2, 1.5);
  g.SetText(31, 2, "river");
  // Column 10 holds the number of crosspoints, and longitude and latitude alternate from column 11
  // on. This row has the points (5, 6) and (7, 8).
  g.SetNumber(10, 1, 2);
  g.SetNumber(11, 1, 5);
  g.SetNumber(12, 1, 6);
  g.SetNumber(13, 1, 7);
  g.SetNumber(14, 1, 8);
  // Left over from an earlier refusal; a store that succeeds has to clear it.
  s.grid.StoreRefused = true;
  Store();

  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_FALSE(s.run.AbortFlag);
  EXPECT_FALSE(s.grid.StoreRefused);
  EXPECT_EQ(g.DisplayText(1, 1), "1.50");
  // Cells that were left empty are filled by the store, so columns 6 to 30 hold a value in each
  // stored row.
  for (int c = 6; c <= 30; ++c) EXPECT_FALSE(g.IsEmpty(c, 1)) << c;
  const BarrierRec& a = s.model.Barriers[1];
  EXPECT_EQ(a.BarrierKey, 150);
  EXPECT_EQ(a.X1, 3);
  EXPECT_EQ(a.Y2, 6);
  EXPECT_EQ(a.Weight2, 2);
  EXPECT_EQ(a.CrossCount, 0);
  EXPECT_EQ(a.Description.str().substr(0, 5), "river");
  const BarrierRec& b = s.model.Barriers[2];
  EXPECT_EQ(b.BarrierKey, 200);
  EXPECT_EQ(b.CrossCount, 2);
  EXPECT_EQ(b.CrossX[2], 7);
  EXPECT_EQ(b.CrossY[2], 8);
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_FALSE(s.run.BarriersMapEdited);
  // Unlike an override, a barrier changes the distances, and the pull and market results fall with
  // them.
  EXPECT_FALSE(s.calc.DistancesCalculated);
  EXPECT_FALSE(s.calc.PullCalculated);
  EXPECT_FALSE(s.calc.MarketCalculated);
}

TEST_F(BarrierStore, FailuresLeaveTheBarriersAndStopAtTheirCell) {
  // Here tabShown tells whether the store must switch to the barrier tab, and cellError whether it
  // must leave CellErrorPending set.
  struct Case {
    const char* what;
    std::function<void(Sheet&)> edit;
    std::string message;
    int col, row;
    bool tabShown;
    bool cellError;
  };
  const std::string cross = " crosspoint is 0.  The number of crosspoints is 10. ";
  const Case cases[] = {
      {"empty end point", [](Sheet& g) { g.ClearCell(3, 2); }, "Fill in required variable", 3, 2, true, false},
      {"empty number", [](Sheet& g) { g.ClearCell(1, 1); }, "Fill in required variable", 1, 1, true, false},
      {"three of four weighted cells",
       [](Sheet& g) {
         // Row has already filled column 8 with a weight, so clearing column 9 leaves three of the
         // four cells.
         g.SetNumber(6, 2, 1);
         g.SetNumber(7, 2, 1);
         g.ClearCell(9, 2);
       },
       "Barrier 2.00 has some but not all of the necessary data for a weighted barrier."
       "  You must have side long, side lat, wt1 and wt2.  Weight info will be set to zero.",
       6, 2, true, false},
      {"duplicate number", [](Sheet& g) { g.SetNumber(1, 2, 1.0); }, "Duplicate barrier number - please change", 1, 2,
       true, false},
      {"weight below .01", [](Sheet& g) { g.SetNumber(9, 2, 0.005); },
       "Each barrier must have crosspts or 2 weights greater than or equal to .01", 9, 2, true, false},
      {"no weights", [](Sheet& g) { g.ClearValues(Block::Range(6, 1, 9, 1)); },
       "Each barrier must have crosspts or 2 weights greater than or equal to .01", 8, 1, true, false},
      {"eleven crosspoints", [](Sheet& g) { g.SetNumber(10, 2, 11); }, "10 is the maximum number of crosspoints", 10, 2,
       true, false},
      {"zero crosspoint longitude",
       [](Sheet& g) {
         g.SetNumber(10, 2, 10);
         for (int c = 11; c <= 30; ++c) g.SetNumber(c, 2, c);
         // All twenty coordinates are non-zero before this line, so the fourth longitude, in
         // column 17, is the only cell at fault.
         g.SetNumber(BarCrossXCol(4), 2, 0);
       },
       " long 4" + cross, BarCrossXCol(4), 2, true, true},
      {"zero crosspoint latitude",
       [](Sheet& g) {
         g.SetNumber(10, 2, 10);
         for (int c = 11; c <= 28; ++c) g.SetNumber(c, 2, c);
         // Column 30 is never filled, so the tenth latitude is empty and must be reported as 0.
         g.SetNumber(29, 2, 1);
       },
       " lat 10" + cross, 30, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without emptying the sheet, crosspoints or cleared cells of the previous case would stay in
    // the rows that Row fills again.
    g.SetRowCount(0);
    Row(1, 1);
    Row(2, 2);
    c.edit(g);
    tabs.shown.clear();
    ui.boxes.clear();
    ui.activeAtBox.clear();
    s.run.AbortFlag = false;
    s.run.CellErrorPending = false;
    s.grid.StoreRefused = false;
    s.run.GridChanged = true;
    ui.Answer(Answer::OK);
    Store();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(ui.activeAtBox, (std::vector<std::pair<int, int>>{{c.col, c.row}}));
    EXPECT_EQ(tabs.shown, c.tabShown ? std::vector<int>{kTabBarriers} : std::vector<int>{});
    EXPECT_EQ(s.run.CellErrorPending, c.cellError);
    EXPECT_TRUE(s.run.AbortFlag);
    // StoreRefused is set besides AbortFlag, and a later store that succeeds clears it again.
    EXPECT_TRUE(s.grid.StoreRefused);
    EXPECT_TRUE(s.run.GridChanged);
    // The marker survives even where only row 2 is bad, so the checks of all rows must come before
    // the first write.
    EXPECT_EQ(s.model.Barriers[1].BarrierKey, -7);
  }
}

TEST_F(BarrierStore, IncompleteWeightsAreZeroedAndTheNextStoreNeedsTwoWeights) {
  Row(1, 3);
  g.SetNumber(6, 1, 4);
  g.SetNumber(7, 1, 5);
  g.ClearCell(9, 1);  // side point and weight 1, but no weight 2
  ui.Answer(Answer::OK);
  Store();
  ASSERT_EQ(ui.boxes.size(), 1u);
  // All four cells are set to zero, including the three that held values, as the message
  // announces.
  for (int c = 6; c <= 9; ++c) EXPECT_EQ(g.Number(c, 1), 0.0) << c;

  // The cells now count as complete because they hold zeros. The second store therefore passes the
  // check for missing data and is refused for its weights instead.
  ui.Answer(Answer::OK);
  Store();
  EXPECT_EQ(ui.boxes.back().text, "Each barrier must have crosspts or 2 weights greater than or equal to .01");
  EXPECT_EQ(s.model.Barriers[1].BarrierKey, -7);
}

TEST_F(BarrierStore, ZeroEndPointsWarnOncePerCellAndStore) {
  Row(1, 4);
  g.SetNumber(3, 1, 0);
  g.SetNumber(4, 1, 0);
  // Two answers for two boxes: both zero cells belong to the same barrier, yet each brings its own
  // warning.
  ui.Answer(Answer::OK).Answer(Answer::OK);
  Store();
  const std::string warning =
      "Warning - Barrier 4.00 has a zero latitude or longitude. This may affect your Display options.";
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{warning, warning}));
  // A zero end point is only a warning, so the barrier is written all the same.
  EXPECT_FALSE(s.run.AbortFlag);
  EXPECT_EQ(s.model.Barriers[1].BarrierKey, 400);
}

// Past ten warnings the rest are one box that counts and lists them: a grid of many barriers
// with zero ends is no run of boxes.
TEST_F(BarrierStore, ManyZeroEndPointsAreTenBoxesAndOneWithTheRest) {
  // The fixture has room for 10 barriers; twelve rows need a higher maximum and a longer array.
  s.model.Header.MaxBarriers = 12;
  s.model.Barriers.resizeClear(12);
  for (int r = 1; r <= 12; ++r) {
    Row(r, r);
    g.SetNumber(2, r, 0);
  }
  ui.AnswerAllWith(Answer::OK);
  Store();
  const std::vector<std::string> texts = ui.Texts();
  ASSERT_EQ(texts.size(), 11u);
  EXPECT_EQ(texts[0], "Warning - Barrier 1.00 has a zero latitude or longitude. This may affect your Display options.");
  // One zero cell in each of twelve rows gives twelve warnings. Ten have boxes of their own, so
  // the eleventh box counts the remaining two.
  EXPECT_EQ(texts[10], MoreNoticesText(2));
  EXPECT_NE(ui.boxes[10].details.find("Barrier 12.00 has a zero"), std::string::npos);
  EXPECT_EQ(s.model.Barriers[12].BarrierKey, 1200);
}

TEST_F(BarrierStore, TenNonZeroCrosspointsPass) {
  Row(1, 1);
  // With the side point and weights gone, the crosspoints alone must make the barrier acceptable.
  // Ten is the highest number allowed.
  g.ClearValues(Block::Range(6, 1, 9, 1));
  g.SetNumber(10, 1, 10);
  for (int c = 11; c <= 30; ++c) g.SetNumber(c, 1, c);
  Store();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(s.model.Barriers[1].CrossCount, 10);
  // The tenth latitude comes from column 30, the last one before the description, and holds its
  // own column number.
  EXPECT_EQ(s.model.Barriers[1].CrossY[10], 30);
}

// With a count of 0 the store still clears its flags, because removing the last barrier changes
// the distances as well. The old record in the array is left as it is.
TEST_F(BarrierStore, NoBarriersOnlyClearsTheFlags) {
  s.model.Header.BarrierCount = 0;
  s.grid.StoreRefused = true;
  Store();
  EXPECT_FALSE(s.grid.StoreRefused);
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_FALSE(s.run.BarriersMapEdited);
  EXPECT_FALSE(s.calc.DistancesCalculated);
  EXPECT_EQ(s.model.Barriers[1].BarrierKey, -7);
}

// ---- Sister-pair grid

struct SisterStore : ::testing::Test {
  SisterStore() {
    BuildSmallModel(s, {.facilities = 4, .sisterPairs = 3});
    SetUpSisGrid(g);
    s.run.GridChanged = true;
    SetCalculated(s);
    // A copy of the pairs as built, taken before a test can store anything. A refused store must
    // leave the model equal to it.
    before = s.model.SisterPairs;
  }

  // A row holds the pair's id, its two facilities and their two strengths, as the texts a user
  // would type.
  void Pairs(const std::vector<std::vector<const char*>>& rows) {
    g.SetRowCount(static_cast<int>(rows.size()));
    s.model.Header.SisterPairCount = static_cast<int16_t>(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        g.SetText(static_cast<int>(c) + 1, static_cast<int>(r) + 1, rows[r][c]);
  }

  void Store() { StoreSisGrid(s, g, tabs, ui); }

  Session s;
  Sheet g{5, 0};
  RecordingTabs tabs;
  ActiveCellUi ui{g};
  Vec1<SisterPair> before;
};

TEST_F(SisterStore, IdsAreStoredInOrderAndTheBarsRebuilt) {
  // The ids are entered as 3, 1, 2 and must be stored as 1, 2, 3, with each pair's facilities and
  // strengths moving along.
  Pairs({{"3", "3.25", "4.25", "1", "2"}, {"1", "1.25", "2.25", "3", "4"}, {"2", "2.25", "3.25", "5", "6"}});
  Store();
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(s.model.SisterPairs[1], (SisterPair{100, 125, 225, 3, 4}));
  EXPECT_EQ(s.model.SisterPairs[2], (SisterPair{200, 225, 325, 5, 6}));
  EXPECT_EQ(s.model.SisterPairs[3], (SisterPair{300, 325, 425, 1, 2}));
  EXPECT_EQ(g.DisplayText(1, 3), "3.00");
  // The store also renews what is derived from the pairs. The third barrier carries the id of pair
  // 3, and facility 4 counts as a member through that pair.
  EXPECT_EQ(s.model.SisterBarriers[3].BarrierKey, 300);
  EXPECT_TRUE(s.model.SisterMember[4]);
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_FALSE(s.calc.DistancesCalculated);
  EXPECT_FALSE(s.calc.PullCalculated);
  EXPECT_FALSE(s.calc.MarketCalculated);
}

TEST_F(SisterStore, BadPairsAreRefusedAtTheirRow) {
  struct Case {
    std::vector<std::vector<const char*>> rows;
    const char* message;
    int row;
  };
  const char* nonNumeric = "non numeric sister pair id - please change";
  const char* different = "Two DIFFERENT facilities are needed for a sister pair";
  // An empty id counts as non-numeric, and "2" and "2.00" are one id because numbers are compared.
  // A facility of 0 or an empty one gets the same message as two equal facilities.
  const Case cases[] = {
      {{{"x", "1.25", "2.25", "1", "1"}}, nonNumeric, 1},
      {{{"2", "1.25", "2.25", "1", "1"}, {"", "1.25", "2.25", "1", "1"}}, nonNumeric, 2},
      {{{"2", "1.25", "2.25", "1", "1"}, {"2.00", "3.25", "2.25", "1", "1"}},
       "duplicate sister pair id - please change",
       2},
      {{{"1", "1.25", "1.25", "1", "1"}}, different, 1},
      {{{"1", "1.25", "2.25", "1", "1"}, {"2", "0", "2.25", "1", "1"}}, different, 2},
      {{{"1", "1.25", "", "1", "1"}}, different, 1},
      {{{"1", "1.25", "2.25", "1", ""}}, "The strengths are needed for a sister pair", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Pairs(c.rows);
    tabs.shown.clear();
    ui.boxes.clear();
    ui.activeAtBox.clear();
    // GridChanged is not set again here, because a refused store leaves it set for the next case.
    s.run.AbortFlag = false;
    s.grid.StoreRefused = false;
    ui.Answer(Answer::OK);
    Store();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.message});
    ASSERT_EQ(ui.activeAtBox.size(), 1u);
    EXPECT_EQ(ui.activeAtBox[0].second, c.row);
    EXPECT_EQ(tabs.shown, std::vector<int>{kTabSisterPairs});
    EXPECT_TRUE(s.run.AbortFlag);
    EXPECT_TRUE(s.grid.StoreRefused);
    EXPECT_TRUE(s.run.GridChanged);
    EXPECT_EQ(s.model.SisterPairs, before);
  }
}

TEST_F(SisterStore, UnknownFacilityIsReportedButStored) {
  // The model has four facilities and none with key 9, so the second reference finds nothing.
  Pairs({{"1", "1.25", "9", "1", "1"}});
  ui.Answer(Answer::OK);
  Store();
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Sister Pair 1 has an invalid facility. Please correct immediately"});
  EXPECT_EQ(tabs.shown, std::vector<int>{kTabSisterPairs});
  // The unknown facility is reported but does not stop the store, so the pair is written with key
  // 900 and GridChanged falls.
  EXPECT_FALSE(s.run.AbortFlag);
  EXPECT_EQ(s.model.SisterPairs[1], (SisterPair{100, 125, 900, 1, 1}));
  EXPECT_FALSE(s.run.GridChanged);
}

// An empty sister grid leaves the flags alone, whereas the override and barrier stores clear
// theirs even without rows.
TEST_F(SisterStore, NoPairsLeavesEverything) {
  Pairs({});
  Store();
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_TRUE(s.calc.DistancesCalculated);
}

// ---- Group, history and forecast grids

struct GroupStore : ::testing::Test {
  GroupStore() {
    BuildSmallModel(s, {.facilities = 4, .sectors = 4});
    SetUpGroupGrids(grids.spsecgrp, grids.spfacgrp);
    for (size_t k = 1; k <= kGroupDefCount; ++k) {
      // The numbered old texts show how far a store came: a group that still reads "old" was not
      // reached.
      s.model.FacilityGroupDefs[k].set("old " + std::to_string(k));
      s.model.SectorGroupDefs[k].set("old " + std::to_string(k));
    }
    s.model.Header.FacilityGroupCount = 75;
    s.model.Header.SectorGroupCount = 75;
    s.run.GridChanged = true;
  }

  Session s;
  MainGrids grids;
  RecordingTabs tabs;
  ScriptedUi ui;
};

TEST_F(GroupStore, CountIsTheLastNonBlankGroup) {
  grids.spfacgrp.SetText(1, 1, "*");
  grids.spfacgrp.SetText(1, 2, "1.25-2.25");
  grids.spfacgrp.SetText(1, 5, "Chain 3");
  StoreFacGrpGrid(s, grids.spfacgrp, tabs, ui);
  // The count is the position of the last filled group, not the number of filled ones: groups 1, 2
  // and 5 are filled and the count is 5.
  EXPECT_EQ(s.model.Header.FacilityGroupCount, 5);
  EXPECT_EQ(Trim(s.model.FacilityGroupDefs[2].str()), "1.25-2.25");
  EXPECT_EQ(Trim(s.model.FacilityGroupDefs[3].str()), "");
  // A definition always comes back at its full field width, which is why the other checks trim it
  // first.
  EXPECT_EQ(s.model.FacilityGroupDefs[5].str().size(), kGroupDefWidth);
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_FALSE(s.run.AbortFlag);
}

TEST_F(GroupStore, AllBlankGivesNoGroups) {
  StoreFacGrpGrid(s, grids.spfacgrp, tabs, ui);
  StoreSecGrpGrid(s, grids.spsecgrp, tabs, ui);
  EXPECT_EQ(s.model.Header.FacilityGroupCount, 0);
  EXPECT_EQ(s.model.Header.SectorGroupCount, 0);
  // Blank rows are written too, so the last group has lost its old text.
  EXPECT_EQ(Trim(s.model.SectorGroupDefs[75].str()), "");
}

TEST_F(GroupStore, BadGroupStopsTheStoreThere) {
  for (int g = 1; g <= 6; ++g) grids.spfacgrp.SetText(1, g, "1.25");
  grids.spfacgrp.SetText(1, 4, "No Such Chain");
  ui.Answer(Answer::OK);
  StoreFacGrpGrid(s, grids.spfacgrp, tabs, ui);
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(tabs.shown, std::vector<int>{kTabFacilityGroups});
  EXPECT_TRUE(s.run.AbortFlag);
  EXPECT_TRUE(s.run.GridChanged);
  // Groups are written one at a time and then checked, so the bad text of group 4 is already in
  // the model, group 5 is untouched and the count ends at the last good group, 3.
  EXPECT_EQ(Trim(s.model.FacilityGroupDefs[4].str()), "No Such Chain");
  EXPECT_EQ(Trim(s.model.FacilityGroupDefs[5].str()), "old 5");
  EXPECT_EQ(s.model.Header.FacilityGroupCount, 3);
}

TEST_F(GroupStore, SectorGroupsUseTheirOwnTab) {
  grids.spsecgrp.SetText(1, 1, "1.5-2.5");
  // The blank before the hyphen makes this definition invalid, so the store stops at group 2 with
  // a count of 1, and group 3 keeps its old text.
  grids.spsecgrp.SetText(1, 2, "1.5 -2.5");
  ui.Answer(Answer::OK);
  StoreSecGrpGrid(s, grids.spsecgrp, tabs, ui);
  EXPECT_EQ(tabs.shown, std::vector<int>{kTabSectorGroups});
  EXPECT_EQ(s.model.Header.SectorGroupCount, 1);
  EXPECT_EQ(Trim(s.model.SectorGroupDefs[3].str()), "old 3");
}

TEST(HistoryStore, WritesAllLines) {
  Session s;
  Sheet g(1, 32);
  g.SetText(1, 1, "first");
  // Longer than a history line: of the 70 characters the model keeps the first 64.
  g.SetText(1, 32, std::string(70, 'x'));
  s.model.ModelHistory[2].set("old");
  s.run.GridChanged = true;
  StoreHistGrid(s, g);
  EXPECT_EQ(TrimRight(s.model.ModelHistory[1].str()), "first");
  EXPECT_EQ(Trim(s.model.ModelHistory[2].str()), "");
  EXPECT_EQ(s.model.ModelHistory[32].str(), std::string(64, 'x'));
  EXPECT_FALSE(s.run.GridChanged);
}

TEST(ForecastStore, WritesTheCountedRowsAndLeavesGridChanged) {
  Session s;
  Sheet g(kFcstCols, kFcstRows);
  SetUpForecastGrid(g);
  // Three rows are prepared but only two are counted below, so the store has a filled row that it
  // must not write.
  for (int r = 1; r <= 3; ++r) InitForecastRow(g, r);
  g.SetText(1, 2, "Growth");
  g.SetNumber(3, 2, 4.5);  // a whole number field rounds half to even
  g.SetNumber(FcstQuarterCol(4), 2, 1.25);
  g.SetNumber(FcstEndCol(10), 2, 0.5);
  g.SetNumber(kFcstMethodCol, 2, 2);
  s.model.ForecastCount = 2;
  // A marker beyond ForecastCount: row 3 of the sheet must not replace it.
  s.model.Forecasts[3].Years = 99;
  s.run.GridChanged = true;
  RecordingTabs tabs;
  ScriptedUi ui;
  StoreFcstGrid(s, g, tabs, ui);
  const ForecastStrategy& f = s.model.Forecasts[2];
  EXPECT_EQ(TrimRight(f.Name.str()), "Growth");
  EXPECT_EQ(f.Years, 4);
  EXPECT_EQ(f.QuarterFactors[4], 1.25f);
  // This cell was not edited, so it carries the value that InitForecastRow gave it, as do the 3
  // years of row 1.
  EXPECT_EQ(f.AvgFactors[1], 1.0f);
  EXPECT_EQ(f.EndFactors[10], 0.5f);
  EXPECT_EQ(f.CalcMethod, 2);
  EXPECT_EQ(s.model.Forecasts[1].Years, 3);
  EXPECT_EQ(s.model.Forecasts[3].Years, 99);
  // Unlike the history store, this one does not clear GridChanged.
  EXPECT_TRUE(s.run.GridChanged);
}

}  // namespace
}  // namespace tavri
