/*
 * Plays a person's focus changes, typing, block selections and mouse clicks on the grids of a
 * small model and checks what the attached edit cycle makes of them. Results are read from the
 * session's shared flags and block, and from fakes that record stores, menus and message boxes.
 * GridChanged carries most of the flow: gaining the focus usually clears it, an accepted entry
 * sets it, and losing the focus stores the grid when it is set. Tests that set the flag by hand
 * therefore do so after FocusIn, unless the clearing itself is under test.
 */
#include "grids/edit_cycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/codec.h"
#include "base/sheet.h"
#include "grids/edit_cycle_support.h"
#include "grids/facility_grid.h"
#include "grids/history_grid.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

using Strings = std::vector<std::string>;

// Member order matters: `fac` refers into `grids`, and `cycle` is built last from the members
// above it. The runner from `stores` captures that object's address, so `stores` has to stay in
// place for as long as `cycle` may call it.
struct EditCycleTest : ::testing::Test {
  EditCycleTest() {
    BuildSmallModel(s);
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, fac, "Reg");
    LoadSecGrid(s, grids.spsector1, "Reg");
    // Set once loading is done. With it off, a typed entry in a simple grid would leave
    // GridChanged alone and the tests that expect a mark would fail.
    s.run.GridEventsOn = true;
    cycle.Attach();
  }

  // A person's edit of one cell: the cell made active, typed into and entered.
  void Type(Sheet& g, int c, int r, const std::string& text) {
    // A failed ASSERT here returns from this helper only, so the calling test runs on. The outcome
    // of CommitEdit is dropped because some callers type entries that are meant to be refused.
    ASSERT_TRUE(g.UserMoveTo(c, r));
    ASSERT_TRUE(g.BeginEdit());
    g.CommitEdit(text);
  }
  std::pair<int, int> Active(const Sheet& g) const { return {g.ActiveCol(), g.ActiveRow()}; }

  Session s;
  MainGrids grids;
  Sheet& fac = grids.spfacil1;
  RecordingCycleWindow window;
  EnablingPort port;
  ScriptedUi ui;
  StoreLog stores;
  EditCycle cycle{EditCycleContext{s, grids, window, port, ui, stores.Runner()}};
};

// Needs no fixture, since it compares two fixed tables. The null check must be an ASSERT because
// the next line reads through the pointer; a wrong tab is only an EXPECT, so the remaining grids
// are still checked.
TEST(EditCycleTable, EveryMainGridHasItsRowOnItsTab) {
  for (const MainGridPlace& place : kMainGridPlaces) {
    const GridHandlers* h = FindGridHandlers(place.name);
    ASSERT_NE(h, nullptr) << place.name;
    EXPECT_EQ(h->tab, place.tab) << place.name;
  }
  EXPECT_EQ(FindGridHandlers("spNone"), nullptr);
}

TEST_F(EditCycleTest, GettingTheFocusStartsAnEditWithNoBlock) {
  // Both the block and the flag start out set, so that their clearing by FocusIn can be seen.
  s.block = SelectedBlock{1, 2, 3, 4};
  s.run.GridChanged = true;
  grids.spbarr.FocusIn();
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_TRUE(s.block.Empty());
  // An emptied block holds -1 and not 0, a number that a real selection can contain as its heading
  // row.
  EXPECT_EQ(s.block.BlockCol2, -1);

  // The Report grid forgets the block only; the history grid does neither.
  s.block = SelectedBlock{1, 2, 3, 4};
  // The first FocusIn cleared both, so they are set again before the other grids are tried.
  s.run.GridChanged = true;
  grids.spReport.FocusIn();
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_TRUE(s.block.Empty());
  s.block = SelectedBlock{1, 2, 3, 4};
  grids.spHistory.FocusIn();
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_EQ(s.block.BlockRow2, 4);
}

TEST_F(EditCycleTest, ABlockIsRecordedAndTheSectorGridTakesRowZeroAsOne) {
  // The four values run column, row, column, row. The facility grid keeps the heading row 0 as it
  // was selected.
  fac.UserSelectBlock(Block::Range(3, 0, 5, 2), false);
  EXPECT_EQ((std::vector<float>{s.block.BlockCol, s.block.BlockRow, s.block.BlockCol2, s.block.BlockRow2}),
            (std::vector<float>{3, 0, 5, 2}));
  // Only the first row is lifted: a selection from (2, 0) to (4, 3) is recorded as 2, 1, 4, 3.
  grids.spsector1.UserSelectBlock(Block::Range(2, 0, 4, 3), false);
  EXPECT_EQ((std::vector<float>{s.block.BlockCol, s.block.BlockRow, s.block.BlockCol2, s.block.BlockRow2}),
            (std::vector<float>{2, 1, 4, 3}));
  // The history grid records nothing.
  grids.spHistory.UserSelectBlock(Block::Range(1, 1, 1, 1), false);
  // Still the 2 from the sector grid's selection; it would be 1 had the history grid recorded its
  // own.
  EXPECT_EQ(s.block.BlockCol, 2);
}

TEST_F(EditCycleTest, EndingTheSelectionForgetsTheBlock) {
  fac.UserSelectBlock(Block::Range(2, 1, 4, 3), false);
  // Without this check the test could pass on a block that was never recorded.
  ASSERT_FALSE(s.block.Empty());
  fac.UserEndSelection();
  EXPECT_TRUE(s.block.Empty());
  // The sheet's own selection must go along with the session's copy of it.
  EXPECT_TRUE(fac.Selections().empty());
  // The history grid keeps no block of its own, so it ends none.
  grids.spsector1.UserSelectBlock(Block::Range(2, 1, 4, 3), false);
  grids.spHistory.UserEndSelection();
  EXPECT_EQ(s.block.BlockRow2, 3);
}

TEST_F(EditCycleTest, SimpleChangesFollowGridEventsOnButTheHistoryGridAlwaysMarksItself) {
  Sheet& bar = grids.spbarr;
  bar.SetRowCount(2);
  // Set beforehand to show that a change handled with events on also clears a pending cell error,
  // while one with events off touches neither flag.
  s.run.CellErrorPending = true;
  s.run.GridEventsOn = false;
  Type(bar, 2, 1, "5");
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_TRUE(s.run.CellErrorPending);
  s.run.GridEventsOn = true;
  Type(bar, 2, 1, "6");
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_FALSE(s.run.CellErrorPending);

  s.run.GridChanged = false;
  // Events are off again, yet the history grid still marks the change, unlike the bar grid above.
  s.run.GridEventsOn = false;
  Type(grids.spHistory, 1, 1, "a line");
  EXPECT_TRUE(s.run.GridChanged);
}

// A typed letter the model cannot keep is said at once, naming the record, the column and the
// letters, and the cell then shows what the model keeps; letters Windows-1252 has pass in silence.
TEST_F(EditCycleTest, ATypedTextTellsTheLettersTheModelCannotKeepAndShowsWhatItKeeps) {
  constexpr const char* kHead =
      "The model keeps its texts in Windows-1252, which has no place for some letters: each is stored as \"?\".\n";
  struct Case {
    Sheet* grid;
    int col;
    std::string typed;
    std::string shown;
    std::string message;  // empty: nothing said
  };
  // Taken from row 2, the row the facility cases type into, so the expected message names the same
  // record.
  const std::string keyText = Trim(fac.DisplayText(kFacKeyCol, 2));
  // In the third case the accented o has a place in Windows-1252 and stays, while four other
  // letters turn into "?" and are listed in the order they occur. The history grid has no key to
  // name, so its message gives the row number and the column's heading from row 0.
  const std::vector<Case> cases = {
      {&fac, kFacNameCol, "Caf\u00e9 M\u00fcller", "Caf\u00e9 M\u00fcller", ""},
      {&fac, kFacNameCol, "\u00d1and\u00fa", "\u00d1and\u00fa", ""},
      {&fac, kFacNameCol, "\u0141\u00f3d\u017a \u015awie\u017ce", "?\u00f3d? ?wie?e",
       "Facility " + keyText +
           ", name: \"\u0141\u00f3d\u017a \u015awie\u017ce\" is stored as \"?\u00f3d? ?wie?e\" (no "
           "\"\u0141\", \"\u017a\", \"\u015a\", \"\u017c\")."},
      {&grids.spHistory, kHistoryTextCol, "Moved \u2192 \u017babka", "Moved ? ?abka",
       "Row 1, " + Trim(grids.spHistory.DisplayText(kHistoryTextCol, 0)) +
           ": \"Moved \u2192 \u017babka\" is stored as \"Moved ? ?abka\" (no \"\u2192\", \"\u017b\")."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ui.boxes.clear();
    // Queued for every case, although only those with a message raise a box.
    ui.Answer(Answer::OK);
    const int row = c.grid == &fac ? 2 : 1;
    Type(*c.grid, c.col, row, c.typed);
    EXPECT_EQ(c.grid->DisplayText(c.col, row), c.shown);
    if (c.message.empty()) {
      EXPECT_TRUE(ui.boxes.empty());
    } else {
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, kHead + c.message);
    }
  }
}

// A sales area above the total area is refused as it is typed, in either column, before the cell
// takes it: the old value stays, the cell stays active and nothing is marked changed.
TEST_F(EditCycleTest, ASalesAreaAboveTheTotalIsRefusedBeforeTheCellTakesIt) {
  fac.FocusIn();
  // The limits come from the loaded row, so the cases sit right at the border: total + 1 is
  // refused as a sales area while the total itself is accepted.
  const double sales = *fac.Number(kFacSalesAreaCol, 2);
  const double total = *fac.Number(kFacTotalAreaCol, 2);
  const struct {
    int col;
    double typed;
    bool refused;
  } cases[] = {
      {kFacSalesAreaCol, total + 1, true},
      {kFacTotalAreaCol, sales - 1, true},
      {kFacSalesAreaCol, total, false},
      {kFacTotalAreaCol, 0, false},  // no total area: nothing to compare
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + " " + std::to_string(c.typed));
    const double before = *fac.Number(c.col, 2);
    s.run.GridChanged = false;
    if (c.refused) ui.Answer(Answer::OK);
    // The cast drops decimals, so the comparison with c.typed below holds only while the areas in
    // this row are whole numbers.
    Type(fac, c.col, 2, std::to_string(static_cast<int>(c.typed)));
    EXPECT_EQ(ui.TakeTexts(),
              c.refused ? Strings{"Facility 2.25 has a sales area greater than the total area - error"} : Strings{});
    EXPECT_EQ(*fac.Number(c.col, 2), c.refused ? before : c.typed);
    EXPECT_EQ(Active(fac), std::make_pair(c.col, 2));
    EXPECT_EQ(s.run.GridChanged, !c.refused);
    EXPECT_FALSE(s.run.CellErrorPending);
    // An accepted entry is put back so that the next case starts from the same two areas. A
    // refused one needs no undoing, as the old value never left the cell.
    if (!c.refused) Type(fac, c.col, 2, std::to_string(static_cast<int>(before)));
  }
}

// Every number column a person edits in the facility and sector grids: an empty entry, a text that
// is no number and a number outside the column's bounds are each refused at the cell with the
// column's heading and range, the old value stays and the cell stays active with its editor closed.
TEST_F(EditCycleTest, ANumberCellRefusesAnEmptyUnreadableOrOutOfRangeEntryWithItsRange) {
  struct Case {
    const char* grid;
    int col;
    const char* entry;
    const char* message;
  };
  // Two wordings are expected. An empty or unreadable entry "must be a number", with "A blank"
  // standing for the empty one; a readable number beyond the bounds "is out of range". Several
  // entries lie just past a bound, such as 32768 against 32,767 or 100.1 against 100, and 1e12
  // shows that an exponent is read as a number.
  const Case cases[] = {
      {"spfacil1", kFacKeyCol, "", "A blank: key must be a number (0 to 99999.99)"},
      {"spfacil1", 3, "", "A blank: obs vol must be a number (0 to 999,999,999)"},
      {"spfacil1", 3, "lots", "\"lots\": obs vol must be a number (0 to 999,999,999)"},
      {"spfacil1", 3, "99999999999", "\"99999999999\": obs vol is out of range (0 to 999,999,999)"},
      {"spfacil1", kFacDrawCol, "", "A blank: draw must be a number (1 to 99)"},
      {"spfacil1", kFacDrawCol, "-5", "\"-5\": draw is out of range (1 to 99)"},
      {"spfacil1", kFacDrawCol, "100", "\"100\": draw is out of range (1 to 99)"},
      {"spfacil1", kFacCurveCol, "", "A blank: curve must be a number (1 to 99.99)"},
      {"spfacil1", kFacCurveCol, "0.5", "\"0.5\": curve is out of range (1 to 99.99)"},
      {"spfacil1", 14, "", "A blank: radius must be a number (0 to 99.99)"},
      {"spfacil1", kFacLongitudeCol, "", "A blank: longitude must be a number (-360 to 360)"},
      {"spfacil1", kFacLatitudeCol, "", "A blank: latitude must be a number (-90 to 90)"},
      {"spfacil1", kFacLatitudeCol, "-90.5", "\"-90.5\": latitude is out of range (-90 to 90)"},
      {"spfacil1", kFacSalesAreaCol, "", "A blank: sales_area must be a number (0 to 999,999)"},
      {"spfacil1", kFacTotalAreaCol, "1000000", "\"1000000\": total_area is out of range (0 to 999,999)"},
      {"spfacil1", 22, "", "A blank: parking must be a number (0 to 10,000)"},
      {"spfacil1", 23, "101", "\"101\": checkouts is out of range (0 to 100)"},
      {"spfacil1", 24, "", "A blank: operation must be a number (0 to 5)"},
      {"spfacil1", 47, "", "A blank: facil age must be a number (0 to 100)"},
      {"spfacil1", 48, "2101", "\"2101\": remodel yr is out of range (0 to 2100)"},
      {"spfacil1", 50, "", "A blank: 1-Std 2-Mkt 3-Spcl must be a number (1 to 3)"},
      {"spfacil1", 50, "0", "\"0\": 1-Std 2-Mkt 3-Spcl is out of range (1 to 3)"},
      {"spsector1", kSecKeyCol, "", "A blank: Key must be a number (0 to 99999.99)"},
      {"spsector1", 2, "", "A blank: Tract must be a number (0 to 999999999.99)"},
      {"spsector1", 2, "1000000000", "\"1000000000\": Tract is out of range (0 to 999999999.99)"},
      {"spsector1", 3, "32768", "\"32768\": Census is out of range (0 to 32,767)"},
      {"spsector1", 4, "", "A blank: Base pop must be a number (0 to 32,767)"},
      {"spsector1", kSecPceCol, "", "A blank: PCE must be a number (0 to 9,999.99)"},
      {"spsector1", 10, "", "A blank: Float % must be a number (0 to 100)"},
      {"spsector1", 15, "", "A blank: AvgHHSize must be a number (0 to 10)"},
      {"spsector1", 16, "x", "\"x\": MedHHInc must be a number (0 to 1,000,000)"},
      {"spsector1", 21, "100.1", "\"100.1\": % Hispanic is out of range (0 to 100)"},
      {"spsector1", 26, "", "A blank: Pop limit must be a number (0 to 32,767)"},
      {"spsector1", 28, "", "A blank: Nat Prop must be a number (0 to 999.999)"},
      {"spsector1", kSecLongitudeCol, "361", "\"361\": Longitude is out of range (-360 to 360)"},
      {"spsector1", kSecLatitudeCol, "", "A blank: Latitude must be a number (-90 to 90)"},
      {"spsector1", kSecFirstExtraCol, "1e12", "\"1e12\": Extra 1 is out of range (-99,999,999,999 to 99,999,999,999)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grid) + " column " + std::to_string(c.col) + " entry '" + c.entry + "'");
    Sheet& g = *grids.ByName(c.grid);
    g.FocusIn();
    s.run.GridChanged = false;
    const std::string before = g.DisplayText(c.col, 2);
    // The steps of Type are written out here because the outcome of CommitEdit is checked as well.
    ASSERT_TRUE(g.UserMoveTo(c.col, 2));
    ASSERT_TRUE(g.BeginEdit());
    ui.Answer(Answer::OK);
    EXPECT_EQ(g.CommitEdit(c.entry), EditOutcome::Refused);
    EXPECT_EQ(ui.TakeTexts(), Strings{c.message});
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.DisplayText(c.col, 2), before);
    EXPECT_EQ(Active(g), std::make_pair(c.col, 2));
    EXPECT_FALSE(s.run.GridChanged);
  }
}

// Where an empty cell has a meaning of its own (a lifestyle weight is then 100), blank stays blank.
TEST_F(EditCycleTest, AnEmptyLifestyleWeightIsTakenAndStoredAs100) {
  // The first column after the fixed ones, which holds a lifestyle weight.
  const int weight = kFacFixedCols + 1;
  fac.FocusIn();
  ASSERT_TRUE(fac.UserMoveTo(weight, 2));
  ASSERT_TRUE(fac.BeginEdit());
  EXPECT_EQ(fac.CommitEdit(""), EditOutcome::Accepted);
  // The cell stays empty and shows no filled-in number, yet the entry counts as a change.
  EXPECT_TRUE(fac.IsEmpty(weight, 2));
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(EditCycleTest, LeavingTheFacilityGridAfterARefusedEntryStoresNothing) {
  fac.FocusIn();
  ui.Answer(Answer::OK);
  Type(fac, kFacTotalAreaCol, 1, "1");  // below the sales area
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Facility 1.25 has a sales area greater than the total area - error");
  fac.FocusOut();
  // The refused entry never set GridChanged, so the focus loss finds nothing to store and no store
  // gets the chance to refuse.
  EXPECT_TRUE(stores.stored.empty());
  EXPECT_FALSE(s.grid.StoreRefused);
  EXPECT_FALSE(s.run.GridChanged);
}

// The focus loss stores the grid with the user's cell where it was, to come back to (the
// description moves it one column left first).
TEST_F(EditCycleTest, FacilityFocusLossStoresKeepsTheCellAndEnablesTheMenus) {
  // Column 1 is the edge case, since one step left from there would land on column 0.
  for (const int col : {1, 5, 20}) {
    SCOPED_TRACE(col);
    stores.stored.clear();
    port.enabled.clear();
    fac.FocusIn();
    ASSERT_TRUE(fac.SetActiveCell(col, 2));
    // Set after FocusIn, which would otherwise clear it and leave nothing to store.
    s.run.GridChanged = true;
    fac.FocusOut();
    EXPECT_EQ(Active(fac), std::make_pair(col, 2));
    EXPECT_EQ(stores.stored, Strings{"spfacil1"});
    EXPECT_EQ(port.enabled, Strings(kModelMenus.begin(), kModelMenus.end()));
  }
}

TEST_F(EditCycleTest, WithoutSectorsNoMenuIsEnabledAndWithoutFacilitiesNothingMoves) {
  s.model.Header.SectorCount = 0;
  fac.FocusIn();
  ASSERT_TRUE(fac.SetActiveCell(5, 1));
  fac.FocusOut();
  // FocusIn cleared GridChanged and nothing was typed since.
  EXPECT_TRUE(stores.stored.empty());  // not changed
  EXPECT_TRUE(port.enabled.empty());
  EXPECT_EQ(Active(fac), std::make_pair(5, 1));

  s.model.Header.FacilityCount = 0;
  fac.FocusIn();
  s.run.GridChanged = true;
  fac.FocusOut();
  EXPECT_EQ(Active(fac), std::make_pair(5, 1));
  // Having no facilities does not hold back the store: the changed flag alone decides it.
  EXPECT_EQ(stores.stored, Strings{"spfacil1"});
}

TEST_F(EditCycleTest, SectorAndOverrideGridsRefuseOneMoveAfterAFailedCheck) {
  for (const char* name : {"spsector1", "spCurOvr"}) {
    SCOPED_TRACE(name);
    Sheet& g = *grids.ByName(name);
    // Guarantees that row 3 exists to move to, without cutting rows from a grid that has more.
    g.SetRowCount(std::max(g.RowCount(), 3));
    g.FocusIn();
    s.run.CellErrorPending = true;
    // The refused move uses up the pending error, so the very same move succeeds the second time.
    EXPECT_FALSE(g.UserMoveTo(2, 3));
    EXPECT_FALSE(s.run.CellErrorPending);
    EXPECT_TRUE(g.UserMoveTo(2, 3));
    g.FocusOut();
  }
}

TEST_F(EditCycleTest, FocusLossStoresTheChangedGridAndTheGroupGridsClearTheFlag) {
  struct Case {
    const char* grid;
    bool changedAfter;
  };
  // The fake store never touches the flag, so `changedAfter` shows what the edit cycle itself
  // does: it leaves GridChanged set for most grids and clears it for the two group grids.
  const Case cases[] = {{"spbarr", true},     {"spCurOvr", true},  {"spImgOvr", true}, {"spRadOvr", true},
                        {"spSister", true},   {"spHistory", true}, {"spcorr", true},   {"spSite", true},
                        {"spForecast", true}, {"spfacgrp", false}, {"spsecgrp", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    Sheet& g = *grids.ByName(c.grid);
    stores.stored.clear();
    g.FocusIn();
    // Cleared by hand because the history grid's FocusIn leaves the flag as it finds it.
    s.run.GridChanged = false;
    g.FocusOut();
    EXPECT_TRUE(stores.stored.empty());
    g.FocusIn();
    s.run.GridChanged = true;
    g.FocusOut();
    EXPECT_EQ(stores.stored, Strings{c.grid});
    EXPECT_EQ(s.run.GridChanged, c.changedAfter);
  }
  stores.stored.clear();
  grids.spReport.FocusIn();
  // Even a changed Report grid is not stored when it loses the focus.
  s.run.GridChanged = true;
  grids.spReport.FocusOut();
  EXPECT_TRUE(stores.stored.empty());
}

TEST_F(EditCycleTest, AStoreThatSendsTheFocusBackLeavesTheEditChanged) {
  Sheet& bar = grids.spbarr;
  stores.onStore = [&](std::string_view) {
    s.run.AbortFlag = true;
    // This FocusIn runs inside the FocusOut below. A plain FocusIn clears GridChanged, so without
    // special handling the refused edit would count as unchanged and the next focus loss would not
    // store it.
    bar.FocusIn();  // what a refusing store's GiveFocus brings about
  };
  bar.FocusIn();
  s.run.GridChanged = true;
  bar.FocusOut();
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_TRUE(bar.HasFocus());
}

TEST_F(EditCycleTest, TheRightButtonPopsUpTheEditGridMenuOrOnTheFacilityGridWithShiftCalculate) {
  struct Case {
    const char* grid;
    int button;
    int shift;
    Strings menus;
  };
  // On the facility grid the modifiers must match exactly: none gives the edit menu, Shift alone
  // gives Calculate, and Ctrl, with or without Shift, gives nothing. The sector grid shows the
  // edit menu even with Shift held.
  const Case cases[] = {
      {"spfacil1", kMouseRight, 0, {"mnuedit"}},
      {"spfacil1", kMouseRight, kShiftKey, {"mnuCalc"}},
      {"spfacil1", kMouseRight, kCtrlKey, {}},
      {"spfacil1", kMouseRight, kShiftKey | kCtrlKey, {}},
      {"spfacil1", kMouseLeft, 0, {}},
      {"spsector1", kMouseRight, kShiftKey, {"mnuedit"}},
      {"spbarr", kMouseRight, 0, {"mnuedit"}},
      {"spReport", kMouseRight, 0, {"mnuedit"}},
      {"spSite", kMouseRight, 0, {}},
      {"spHistory", kMouseRight, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grid) + " " + std::to_string(c.button) + " " + std::to_string(c.shift));
    // Menus pile up in the window's record, so each case starts from an empty list.
    window.menus.clear();
    grids.ByName(c.grid)->MouseUp(c.button, c.shift);
    EXPECT_EQ(window.menus, c.menus);
  }
}

TEST_F(EditCycleTest, TheStoreClassHeadingCarriesTheOnlyTip) {
  const TextTip tip = fac.RequestTextTip(kStoreClassTipCol, 0);
  EXPECT_TRUE(tip.show);
  EXPECT_EQ(tip.text, "1-std 2-mkt 3-spcl");
  // 1440 twips make one inch.
  EXPECT_EQ(tip.widthTwips, 1440);
  // Each of the next three checks changes one thing, the column, the row or the grid, and the tip
  // must vanish every time.
  EXPECT_FALSE(fac.RequestTextTip(33, 0).show);
  EXPECT_FALSE(fac.RequestTextTip(kStoreClassTipCol, 1).show);
  EXPECT_FALSE(grids.spsector1.RequestTextTip(kStoreClassTipCol, 0).show);
}

TEST_F(EditCycleTest, DetachedGridsRaiseNothing) {
  cycle.Detach();
  s.run.GridChanged = true;
  // While attached, this same call clears GridChanged; after Detach the flag has to survive it.
  grids.spbarr.FocusIn();
  EXPECT_TRUE(s.run.GridChanged);
}

}  // namespace
}  // namespace tavri
