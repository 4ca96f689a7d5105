/*
 * Checks the commands that add and delete rows on the input grids. A command finds its grid by
 * focus, so a test focuses a sheet, queues the answers the dialogs will want and then calls the
 * command, mostly through a short helper of the fixture. After it the tests compare the grid's
 * rows, the matching count in the model and the flags for changed rows and stale calculations,
 * which Settle first puts in a known state. The last fixture adds overrides, to show that deleting
 * a facility or sector also removes the records that name its key.
 */
#include "grids/row_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/sheet.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/override_grid.h"
#include "grids/sector_grid.h"
#include "grids/sister_grid.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

using Command = std::function<void(Session&, MainGrids&, Ui&)>;

struct RowCommands : ::testing::Test {
  RowCommands() {
    ui.AnswerAllWith(Answer::OK);  // message boxes; confirmations are queued
    Build({.facilities = 3, .sectors = 4});
  }
  // Can be called again by a test that needs another model; it ends with Settle, so that a flag
  // found changed later was changed by the command and not by the loading.
  void Build(const SmallModelSpec& spec) {
    BuildSmallModel(s, spec);
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    LoadSecGrid(s, grids.spsector1, "Reg");
    SetUpSisGrid(grids.spSister);
    LoadSisGrid(s.model, grids.spSister, ui);
    Settle();
  }
  // Every calculation current, nothing changed.
  void Settle() {
    s.run.GridChanged = false;
    s.grid.FacRowsChanged = s.grid.SecRowsChanged = false;
    s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = true;
  }
  Sheet& Focus(Sheet& g) {
    g.FocusIn();
    return g;
  }
  void Insert(int tab = kTabFacilities) { EGInsertRow(s, grids, tab, ui); }
  void Append(int tab = kTabFacilities) { EGAppendRow(s, grids, tab, ui); }
  void AddX(std::optional<std::string> answer, int tab = kTabFacilities) {
    ui.Input(std::move(answer));
    EGAddXRows(s, grids, tab, ui);
  }
  void Delete(Answer confirm = Answer::Yes) {
    ui.Answer(confirm);
    EGDeleteRow(s, grids, ui);
  }
  // Queues no answer: a test that gets as far as the confirmation has to queue its own.
  void DeleteBlock() { EGDelHighlightedRows(s, grids, ui); }
  std::string Key(const Sheet& g, int r) const { return g.DisplayText(1, r); }

  Session s;
  MainGrids grids;
  ScriptedUi ui;
  const int16_t& facilities = s.model.Header.FacilityCount;
  const int16_t& sectors = s.model.Header.SectorCount;
};

TEST_F(RowCommands, EachCommandNeedsAGridThatIsNotAGroupGrid) {
  struct Case {
    Command run;
    bool confirms;
    const char* notGrid;
    const char* groupGrid;
  };
  const Case cases[] = {
      {[](Session& s, MainGrids& g, Ui& ui) { EGInsertRow(s, g, 1, ui); }, false,
       "click on a grid before requesting insert row", "Insert Row is not available to facility and sector groups"},
      {[](Session& s, MainGrids& g, Ui& ui) { EGAppendRow(s, g, 1, ui); }, false,
       "click on a grid before requesting append row", "Append row is not available to facility and sector groups"},
      {[](Session& s, MainGrids& g, Ui& ui) { EGAddXRows(s, g, 1, ui); }, false,
       "click on a grid before requesting add x rows", "Add X rows is not available to facility and sector groups"},
      {EGDeleteRow, true, "click on a grid before requesting delete row",
       "Delete row is not available to facility and sector groups"},
      {EGDelHighlightedRows, false, "click on a grid before requesting delete row",
       "Delete row is not available to facility and sector groups"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notGrid);
    for (Sheet* focused : {static_cast<Sheet*>(nullptr), &grids.spfacgrp, &grids.spsecgrp}) {
      if (focused) focused->FocusIn();
      // Delete Row asks for confirmation before it refuses a missing grid or a group grid, so a
      // Yes must be queued for it. The other commands refuse without asking.
      if (c.confirms) ui.Answer(Answer::Yes);
      c.run(s, grids, ui);
      ASSERT_FALSE(ui.boxes.empty());
      EXPECT_EQ(ui.boxes.back().text, focused ? c.groupGrid : c.notGrid);
      if (focused) focused->FocusOut();
    }
    EXPECT_TRUE(ui.AllAnswersUsed());
  }
  // Add X Rows refuses before it asks for a number.
  EXPECT_TRUE(ui.prompts.empty());
  EXPECT_EQ(grids.spfacgrp.RowCount(), 75);
  EXPECT_EQ(facilities, 3);
}

TEST_F(RowCommands, AppendAddsARowMarksTheGridAndMakesColumnOneOfTheCurrentRowActive) {
  Build({.facilities = 3, .sectors = 4, .spareRows = 1});
  Sheet& g = Focus(grids.spsector1);
  g.SetActiveCell(5, 2);
  Append(kTabSectors);
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(sectors, 5);
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_TRUE(s.grid.SecRowsChanged);
  EXPECT_FALSE(s.calc.DistancesCalculated);
  EXPECT_EQ(g.ActiveCol(), 1);
  EXPECT_EQ(g.ActiveRow(), 5);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(RowCommands, InsertPutsABlankOverrideRowAboveTheActiveRow) {
  Sheet& g = Focus(grids.spCurOvr);
  g.SetRowCount(2);
  g.SetText(1, 1, "1.25");
  g.SetText(1, 2, "2.25");
  s.model.Header.CurveOverrideCount = 2;
  s.model.Header.MaxCurveOverrides = 5;
  g.SetActiveCell(3, 2);
  Insert(kTabCurveOverrides);
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_EQ(s.model.Header.CurveOverrideCount, 3);
  // The blank row takes place 2 and the old row 2 moves to 3; the count rises from 2 to 3.
  EXPECT_EQ(Key(g, 2), "");
  EXPECT_EQ(Key(g, 3), "2.25");
  EXPECT_EQ(g.ActiveCol(), 1);
  EXPECT_EQ(g.ActiveRow(), 2);
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_TRUE(s.calc.DistancesCalculated) << "the override tab does not make distances stale";
  EXPECT_FALSE(s.calc.PullCalculated);
}

TEST_F(RowCommands, AddXRowsIgnoresNothingAndNumbersBelowOneAndRefusesText) {
  Focus(grids.spfacil1);
  // No answer, an empty one and numbers that come to less than one row are passed over in silence.
  // 0.4 rounds to 0, and -1E400 is beyond the range of a double but still negative, so it counts
  // as below one and not as bad text.
  for (auto answer : std::vector<std::optional<std::string>>{std::nullopt, "", "0", "-3", "0.4", "-1E400"}) {
    AddX(answer);
  }
  EXPECT_TRUE(ui.boxes.empty());
  AddX("many");
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Please try again with a valid number"});
  ASSERT_FALSE(ui.prompts.empty());
  EXPECT_EQ(ui.prompts[0].prompt, "How many rows do you wish to add?");
  EXPECT_EQ(ui.prompts[0].defaultText, "");
  EXPECT_EQ(grids.spfacil1.RowCount(), 3);
  EXPECT_EQ(facilities, 3);
  EXPECT_FALSE(s.run.GridChanged);
}

TEST_F(RowCommands, AddXRowsWithinTheMaximumOnlyAndAboveACountsRange) {
  Sheet& g = Focus(grids.spfacil1);
  s.model.Header.MaxFacilities = 4;
  const std::string limit =
      "That action would bring you above the current maximum number of facilities.  Increase the maximum if you "
      "want more facilities";
  // With 3 facilities and a maximum of 4, two more are refused. 40000 does not fit the 16-bit
  // count and 1E400 does not fit a double; both must end in the same message about the maximum
  // instead of wrapping round.
  AddX("2");
  AddX("40000");
  AddX("1E400");
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{limit, limit, limit}));
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_FALSE(s.run.GridChanged);
  AddX("1.5");  // 2 rows, half to even
  EXPECT_EQ(ui.Texts().size(), 4u);
  // As one row the last request would have fitted under 4; as 2 rows it makes 5 and was refused,
  // so the same answer passes once the maximum is 5.
  s.model.Header.MaxFacilities = 5;
  AddX("1.5");
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(facilities, 5);
  EXPECT_TRUE(s.run.GridChanged);
}

TEST_F(RowCommands, DeleteRowRemovesTheActiveRowAndLowersTheCount) {
  Sheet& g = Focus(grids.spsector1);
  g.SetActiveCell(3, 2);
  Delete();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Are you sure you wish to delete?");
  EXPECT_EQ(ui.boxes[0].title, "Delete Row");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_EQ(sectors, 3);
  EXPECT_EQ(Key(g, 2), "3.50");
  EXPECT_EQ(g.Value(kSecIndexCol, 2).number, 3) << "the index cells are not renumbered";
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_TRUE(s.grid.SecRowsChanged);
  EXPECT_FALSE(s.calc.DistancesCalculated);
  // Deleting a sector makes the distances stale and leaves the pull flag as it was.
  EXPECT_TRUE(s.calc.PullCalculated);
}

TEST_F(RowCommands, DeleteRowAnsweredNoOrOnAnEmptyGridChangesNothing) {
  Sheet& g = Focus(grids.spsector1);
  Delete(Answer::No);
  EXPECT_EQ(g.RowCount(), 4);
  g.FocusOut();
  Sheet& bar = Focus(grids.spbarr);
  // The Yes is given, but there is no row to delete: the count must stay at 0 and not go below it,
  // and no flag may change.
  Delete();
  EXPECT_EQ(bar.RowCount(), 0);
  EXPECT_EQ(s.model.Header.BarrierCount, 0);
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_TRUE(s.calc.DistancesCalculated);
}

TEST_F(RowCommands, TacticsKeepsFacilitiesThatWereInTheBalanceModel) {
  s.run.ModelKind = "Tactics";
  Sheet& g = Focus(grids.spfacil1);
  g.SetActiveCell(2, 3);
  // Called directly, because Delete would queue a Yes that this refusal does not use. Facility 3
  // is in no sister pair, so the Tactics rule alone decides.
  EGDeleteRow(s, grids, ui);  // refused before the confirmation
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"You may not delete a store that was in the balance model"});
  EXPECT_EQ(g.RowCount(), 3);
  // An observed volume of 0 on the grid takes the facility out of the rule.
  g.SetNumber(kFacObsVolCol, 3, 0);
  Delete();
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(facilities, 2);
}

TEST_F(RowCommands, FacilitiesInASisterPairTypedOrStoredCannotBeDeleted) {
  Sheet& g = Focus(grids.spfacil1);
  Sheet& sis = grids.spSister;
  // Row 1 is the model's pair of facilities 1 and 2; row 2 pairs 9 with 3.25. The two keys of a
  // pair stand in columns 2 and 3.
  sis.SetRowCount(2);
  sis.SetText(2, 2, "9");
  sis.SetText(3, 2, "3.25");  // typed, not yet stored: the count follows the grid
  s.model.Header.SisterPairCount = 2;
  // Confirmation comes first here and the sister pair test after it, so each refusal leaves two
  // texts.
  for (int row : {1, 2, 3}) {
    g.SetActiveCell(5, row);
    Delete();
  }
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                            "Are you sure you wish to delete?",
                            "You must delete all sister pairs with facility ID 1.25 before deleting this row.",
                            "Are you sure you wish to delete?",
                            "You must delete all sister pairs with facility ID 2.25 before deleting this row.",
                            "Are you sure you wish to delete?",
                            "You must delete all sister pairs with facility ID 3.25 before deleting this row."}));
  EXPECT_EQ(g.RowCount(), 3);
  // A refused delete still moves the cursor to column 1 of its row.
  EXPECT_EQ(g.CurrentCol(), 1);
  EXPECT_EQ(g.CurrentRow(), 3);
}

TEST_F(RowCommands, CheckForSisPassesOverKeysThatAreNoNumbers) {
  Sheet& g = grids.spfacil1;
  // Facility 3 and one side of the pair are now both blank. Two blanks must not count as the same
  // key, or the facility would look paired.
  g.SetText(1, 3, "");
  grids.spSister.SetText(3, 1, "");
  bool err = false;
  checkForSis(s, g, grids.spSister, 3, err, ui);
  EXPECT_FALSE(err);
  checkForSis(s, g, grids.spSister, 1, err, ui);  // column 2 of the pair still names facility 1
  EXPECT_TRUE(err);
  // Cleared by the test, so that a true from the last call cannot be taken for this one's.
  err = false;
  checkForSis(s, g, grids.spSister, 2, err, ui);
  EXPECT_FALSE(err);
  EXPECT_EQ(ui.boxes.size(), 1u);
}

// An editor that holds a typed text.
class OpenEditor : public SheetObserver {
 public:
  // The sheet asks its observer for the text when an edit ends.
  std::string EditorText() override { return text; }
  std::string text;
};

TEST_F(RowCommands, AnEditStillOpenEndsInItsOwnRowBeforeRowsMove) {
  Sheet& g = Focus(grids.spsector1);
  OpenEditor editor;
  g.SetObserver(&editor);
  g.SetActiveCell(30, 2);
  ASSERT_TRUE(g.BeginEdit());
  editor.text = "typed in row 2";
  // Read before the delete, to compare with row 2 once row 3 has moved up. If the edit were closed
  // after the move, the typed text would land in the wrong record.
  const std::string row3 = g.DisplayText(30, 3);
  Delete();
  EXPECT_FALSE(g.IsEditing());
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_EQ(g.DisplayText(30, 2), row3);

  g.SetActiveCell(30, 1);
  ASSERT_TRUE(g.BeginEdit());
  editor.text = "typed in row 1";
  Append(kTabSectors);
  EXPECT_FALSE(g.IsEditing());
  EXPECT_EQ(g.DisplayText(30, 1), "typed in row 1");
  EXPECT_EQ(g.RowCount(), 4);
  // The editor is local and is destroyed before the fixture's grids, which must not keep a pointer
  // to it.
  g.SetObserver(nullptr);
}

TEST_F(RowCommands, DelHighlightedRowsDeletesTheOneSelectedBlock) {
  Sheet& g = Focus(grids.spsector1);
  g.UserSelectBlock(Block::Rows(2, 3), false);
  ui.Answer(Answer::Yes);
  DeleteBlock();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Delete Rows?");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(sectors, 2);
  EXPECT_EQ(Key(g, 1), "1.50");
  EXPECT_EQ(Key(g, 2), "4.50");
  EXPECT_TRUE(g.Selections().empty());
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_TRUE(s.grid.SecRowsChanged);
  EXPECT_FALSE(s.calc.DistancesCalculated);

  g.UserSelectBlock(Block::Cols(1, 2), false);  // whole columns: every row
  ui.Answer(Answer::Yes);
  DeleteBlock();
  EXPECT_EQ(g.RowCount(), 0);
  EXPECT_EQ(sectors, 0);
}

TEST_F(RowCommands, DelHighlightedRowsWithoutOneBlockStillRunsItsTail) {
  Sheet& g = Focus(grids.spfacil1);
  // The first call has no selection, the second has rows 1 and 3 as two separate blocks. Both keep
  // the rows, yet the change flags are set and the selection is cleared afterwards.
  DeleteBlock();
  g.UserSelectBlock(Block::Rows(1, 1), false);
  g.UserSelectBlock(Block::Rows(3, 3), true);
  DeleteBlock();
  EXPECT_EQ(ui.Texts(),
            (std::vector<std::string>{"No rows were selected - no rows were deleted",
                                      "Only 1 group of contiguous rows may be selected - no rows were deleted"}));
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_EQ(facilities, 3);
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_TRUE(s.grid.FacRowsChanged);
  EXPECT_FALSE(s.calc.DistancesCalculated);
  EXPECT_TRUE(g.Selections().empty());
}

TEST_F(RowCommands, DelHighlightedRowsTestsEveryFacilityFirstAndDeletesNoneOnARefusal) {
  s.model.Header.SisterPairCount = 0;
  s.run.ModelKind = "Tactics";
  Sheet& g = Focus(grids.spfacil1);
  // Row 1 with a volume of 0 could go; rows 2 and 3 could not. One refusal keeps the whole block,
  // the selection and the changed flag as they were.
  g.SetNumber(kFacObsVolCol, 1, 0);
  g.UserSelectBlock(Block::Range(2, 1, 4, 3), false);
  ui.Answer(Answer::Yes);
  DeleteBlock();
  EXPECT_EQ(ui.Texts().back(), "You may not delete a store that was in the balance model");
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_EQ(g.Selections().size(), 1u);

  ui.Answer(Answer::No);
  DeleteBlock();
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_FALSE(s.run.GridChanged);
}

TEST_F(RowCommands, DeletingLowersTheCountOfEachGridAndSetsItsFlags) {
  // distances and pull say whether that calculation is still current after a delete; with a null
  // count the rows and flags alone are compared.
  struct Case {
    const char* grid;
    int16_t* count;
    bool distances;
    bool pull;
  };
  ModelHeader& h = s.model.Header;
  // Done before the table takes the address of survey 1's count, since a resize can move the
  // elements.
  if (s.model.Surveys.size() < 1) s.model.Surveys.resize(1);
  h.SurveyCount = 1;
  s.survey.CurrentSurvey = 1;
  const Case cases[] = {
      {"spcorr", &s.model.Surveys[1].RowCount, true, true},
      {"spbarr", &h.BarrierCount, false, true},
      {"spCurOvr", &h.CurveOverrideCount, true, false},
      {"spImgOvr", &h.ImageOverrideCount, true, false},
      {"spRadOvr", &h.RadiusOverrideCount, true, false},
      {"spSister", &h.SisterPairCount, false, true},
      {"spForecast", &s.model.ForecastCount, true, true},
      {"spReport", nullptr, true, true},
      {"spSite", nullptr, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    // Settled for each grid, because the flags cleared for the last one would otherwise carry
    // over.
    Settle();
    Sheet& g = Focus(*grids.ByName(c.grid));
    if (g.ColCount() == 0) g.SetColCount(2);
    g.SetRowCount(2);
    if (c.count) *c.count = 2;
    g.SetActiveCell(1, 1);
    Delete();
    EXPECT_EQ(g.RowCount(), 1);
    if (c.count) {
      EXPECT_EQ(*c.count, 1);
    }
    EXPECT_TRUE(s.run.GridChanged);
    EXPECT_EQ(s.calc.DistancesCalculated, c.distances);
    EXPECT_EQ(s.calc.PullCalculated, c.pull);
    g.FocusOut();
  }
}

// A facility or sector row deleted takes the overrides naming its key out of the three lists and
// their grids, at once, so that neither the file nor a facility given the key later keeps them; a
// key another row still holds keeps its overrides.
struct RowCommandsOverrides : RowCommands {
  RowCommandsOverrides() {
    Build({.facilities = 3, .sectors = 4, .sisterPairs = 0});  // a paired facility cannot be deleted
    ModelHeader& h = s.model.Header;
    h.MaxCurveOverrides = h.MaxImageOverrides = h.MaxRadiusOverrides = 4;
    s.model.CurveOverrides = Vec1<OverrideRec>(4);
    s.model.ImageOverrides = Vec1<OverrideRec>(4);
    s.model.RadiusOverrides = Vec1<OverrideRec>(4);
    Put(s.model.CurveOverrides, h.CurveOverrideCount, {{1, 1}, {2, 1}, {2, 3}});
    Put(s.model.ImageOverrides, h.ImageOverrideCount, {{2, 2}});
    Put(s.model.RadiusOverrides, h.RadiusOverrideCount, {{3, 2}});
    SetUpOvrGrids(s, grids.spImgOvr, grids.spCurOvr, grids.spRadOvr);
    LoadOverGrid(s.model, grids.spCurOvr, grids.spImgOvr, grids.spRadOvr, ui);
    // Needed again, since the overrides were loaded after Build had settled the flags.
    Settle();
  }
  // Overrides of (facility, sector) by record number, valued 1.5.
  void Put(Vec1<OverrideRec>& rows, int16_t& count, std::vector<std::pair<int, int>> pairs) {
    count = 0;
    // The count is raised before it is used, so the first pair goes to record 1 and the count ends
    // as the number of pairs.
    for (auto [f, sec] : pairs) rows[static_cast<size_t>(++count)] = {SmallFacilityKey(f), SmallSectorKey(sec), 1.5f};
  }
  static std::vector<std::pair<int32_t, int32_t>> Keys(const Vec1<OverrideRec>& rows, int16_t count) {
    std::vector<std::pair<int32_t, int32_t>> keys;
    for (int16_t i = 1; i <= count; ++i) keys.emplace_back(rows[i].FacilityKey, rows[i].SectorKey);
    return keys;
  }
};

TEST_F(RowCommandsOverrides, AFacilityRowDeletedTakesItsOverridesWithIt) {
  Sheet& g = Focus(grids.spfacil1);
  // Facility 2 is named by curve overrides 2 and 3 and by the image override. The radius override
  // names facility 3 and stays.
  g.SetActiveCell(1, 2);
  Delete();
  const ModelHeader& h = s.model.Header;
  using Keys_ = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(Keys(s.model.CurveOverrides, h.CurveOverrideCount), (Keys_{{SmallFacilityKey(1), SmallSectorKey(1)}}));
  EXPECT_EQ(h.ImageOverrideCount, 0);
  EXPECT_EQ(Keys(s.model.RadiusOverrides, h.RadiusOverrideCount), (Keys_{{SmallFacilityKey(3), SmallSectorKey(2)}}));
  EXPECT_EQ(grids.spCurOvr.RowCount(), 1);
  EXPECT_EQ(grids.spImgOvr.RowCount(), 0);
  // A slot freed at the end of the list is blanked, so no old record is left behind the count.
  EXPECT_EQ(s.model.CurveOverrides[2], OverrideRec{});
  EXPECT_FALSE(s.calc.PullCalculated);
}

TEST_F(RowCommandsOverrides, ASectorRowDeletedTakesItsOverridesAndAKeptKeyKeepsThem) {
  Sheet& g = Focus(grids.spsector1);
  // Sector 2 is in the image and radius overrides; the curve overrides name sectors 1 and 3 and
  // keep their three records.
  g.SetActiveCell(1, 2);
  Delete();
  EXPECT_EQ(s.model.Header.ImageOverrideCount, 0);
  EXPECT_EQ(s.model.Header.RadiusOverrideCount, 0);
  EXPECT_EQ(s.model.Header.CurveOverrideCount, 3);

  // Facility 1's key typed into row 3 as well: deleting row 1 leaves a row with the key.
  Sheet& f = Focus(grids.spfacil1);
  // The delete takes row 1, but its key is still found on the grid in what was row 3.
  f.SetNumber(1, 3, f.Number(1, 1).value_or(0));
  f.SetActiveCell(1, 1);
  Delete();
  EXPECT_EQ(s.model.Header.CurveOverrideCount, 3);
}

}  // namespace
}  // namespace tavri
