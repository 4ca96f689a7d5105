/*
 * Runs CheckLast as a command would before it goes ahead, with recording doubles for the window,
 * the message boxes and the grid stores. The fixture fills a small session and its grids and
 * attaches an edit cycle; a test then sets a cell, a box text or a flag, calls Run with a tab and
 * the focused control, and reads back what was stored, shown or moved. AbortFlag carries the
 * verdict: CheckLast clears it on entry and a refusal raises it, so one test can run several
 * commands in a row.
 */
#include "mainwindow/check_last.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "base/sheet.h"
#include "grids/edit_cycle_support.h"
#include "grids/fac_columns.h"
#include "grids/facility_grid.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

using Strings = std::vector<std::string>;

struct CheckLastTest : ::testing::Test {
  CheckLastTest() {
    BuildSmallModel(s);
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    LoadSecGrid(s, grids.spsector1, "Reg");
    // Row counts and header counts are set in pairs, so a cell such as column 31, row 2 of the
    // barrier grid lies within both the sheet and the records the model claims.
    grids.spbarr.SetRowCount(2);
    s.model.Header.BarrierCount = 2;
    grids.spCurOvr.SetRowCount(1);
    s.model.Header.CurveOverrideCount = 1;
    grids.spSister.SetRowCount(1);
    s.model.Header.SisterPairCount = 1;
    s.run.GridEventsOn = true;
    cycle.Attach();
  }
  // The tab travels in the window and the focused control as an argument, so a test can pair a tab
  // with a control that is not its grid.
  void Run(int tab, ActiveControl act) {
    window.current = tab;
    CheckLast(cycle.Context(), window, act);
  }
  static ActiveControl GridControl(const char* name) { return {ControlKind::Grid, name}; }
  // The cast is there to call ByName from a const method; the sheet is only read. The pair is
  // column first, then row, as in SetActiveCell.
  std::pair<int, int> Active(const char* grid) const {
    const Sheet& g = *const_cast<MainGrids&>(grids).ByName(grid);
    return {g.ActiveCol(), g.ActiveRow()};
  }

  Session s;
  MainGrids grids;
  RecordingCycleWindow window;
  EnablingPort port;
  ScriptedUi ui;
  StoreLog stores;
  // Declared last because its context is built from the members above: it is constructed after
  // them and destroyed before them.
  EditCycle cycle{EditCycleContext{s, grids, window, port, ui, stores.Runner()}};
};

// The commit ends a grid's edit where it stands: the user's cell stays on every grid tab, so the
// command that follows acts on it (the description moves it a column or a row away first).
TEST_F(CheckLastTest, TheUsersCellStaysOnEveryGridTab) {
  struct Case {
    int tab;
    const char* grid;
    std::pair<int, int> cell;
  };
  const Case cases[] = {
      {1, "spfacil1", {1, 2}},   {1, "spfacil1", {5, 2}},    {2, "spsector1", {1, 3}},    {2, "spsector1", {9, 3}},
      {3, "spbarr", {2, 1}},     {3, "spbarr", {31, 2}},     {4, "spCurOvr", {1, 1}},     {4, "spCurOvr", {3, 1}},
      {7, "spSister", {5, 1}},   {9, "spfacgrp", {1, 1}},    {9, "spfacgrp", {1, 6}},     {10, "spsecgrp", {1, 3}},
      {10, "spsecgrp", {1, 40}}, {15, "spForecast", {1, 4}}, {15, "spForecast", {29, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grid) + " at " + std::to_string(c.cell.first) + "," + std::to_string(c.cell.second));
    Sheet& g = *grids.ByName(c.grid);
    ASSERT_TRUE(g.SetActiveCell(c.cell.first, c.cell.second));
    Run(c.tab, GridControl(c.grid));
    EXPECT_EQ(Active(c.grid), c.cell);
    EXPECT_FALSE(s.run.AbortFlag);
  }
  EXPECT_TRUE(stores.stored.empty());  // nothing was changed
}

// A value still in a cell's editor goes in through the cell's checks and is stored, and the
// cell it was typed into is still the active one.
TEST_F(CheckLastTest, AValueStillInTheEditorIsStoredWhereItWasTyped) {
  // Supplies the text of an open editor: the sheet asks its observer for it, so text set after
  // BeginEdit counts as typed but not yet entered.
  struct Editor : SheetObserver {
    std::string EditorText() override { return text; }
    std::string text;
  } editor;
  Sheet& g = grids.spfacil1;
  g.SetObserver(&editor);
  ASSERT_TRUE(g.SetActiveCell(kFacDrawCol, 2));
  ASSERT_TRUE(g.BeginEdit());
  editor.text = "44";
  Run(1, GridControl("spfacil1"));
  EXPECT_FALSE(g.IsEditing());
  EXPECT_EQ(g.DisplayText(kFacDrawCol, 2), "44");
  EXPECT_EQ(Active("spfacil1"), std::make_pair(kFacDrawCol, 2));
  EXPECT_EQ(stores.stored, Strings{"spfacil1"});
  // The editor is a local of this test and the grid belongs to the fixture, so the grid must let
  // go of the pointer before the test body ends.
  g.SetObserver(nullptr);
}

TEST_F(CheckLastTest, NoRecordsNoMoveAndAGroupGridWithoutTheFocusStaysPut) {
  // Only the header counts drop to 0; the sheets keep their rows, so the cells set below are still
  // valid ones to stay on.
  s.model.Header.FacilityCount = 0;
  s.model.Header.BarrierCount = 0;
  ASSERT_TRUE(grids.spfacil1.SetActiveCell(5, 2));
  Run(1, GridControl("spfacil1"));
  EXPECT_EQ(Active("spfacil1"), std::make_pair(5, 2));
  ASSERT_TRUE(grids.spbarr.SetActiveCell(5, 2));
  Run(3, GridControl("spbarr"));
  EXPECT_EQ(Active("spbarr"), std::make_pair(5, 2));
  // Not a grid: row 1, column 0, which is no cell to move to.
  ASSERT_TRUE(grids.spfacgrp.SetActiveCell(1, 5));
  Run(9, {ControlKind::Other, "cmdMode"});
  EXPECT_EQ(Active("spfacgrp"), std::make_pair(1, 5));
}

TEST_F(CheckLastTest, EachTabStoresItsGridOnlyWhenChanged) {
  struct Case {
    int tab;
    const char* grid;
  };
  const Case cases[] = {{0, "spHistory"}, {1, "spfacil1"}, {2, "spsector1"},  {3, "spbarr"},   {4, "spCurOvr"},
                        {5, "spImgOvr"},  {6, "spRadOvr"}, {7, "spSister"},   {9, "spfacgrp"}, {10, "spsecgrp"},
                        {11, "spcorr"},   {12, "spSite"},  {15, "spForecast"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    stores.stored.clear();
    // The flag is set afresh for both runs, so the result does not hang on the recorded store
    // clearing it: unset gives no store, set gives exactly one.
    s.run.GridChanged = false;
    Run(c.tab, GridControl(c.grid));
    EXPECT_TRUE(stores.stored.empty());
    s.run.GridChanged = true;
    Run(c.tab, GridControl(c.grid));
    EXPECT_EQ(stores.stored, Strings{c.grid});
  }
  for (int tab : {8, 13, 14}) {
    stores.stored.clear();
    // Raised beforehand to show that CheckLast lowers the flag itself, even on a tab where it
    // stores nothing.
    s.run.AbortFlag = true;
    Run(tab, GridControl("spReport"));
    EXPECT_TRUE(stores.stored.empty());
    EXPECT_FALSE(s.run.AbortFlag);
  }
}

TEST_F(CheckLastTest, ATrafficYearBeingTypedIsKeptInTheChosenSite) {
  s.model.SiteEvals.resize(2);
  s.model.Header.SiteCount = 2;
  // Position 1 is expected in SiteEvals[2]: the choice counts from 0, the records from 1.
  window.site = SiteTabInput{1, "B", "2031"};
  Run(12, ActiveControl{ControlKind::TextBox, "txtTrafYear"});
  EXPECT_EQ(s.model.SiteEvals[2].TrafficYear.str(), "2031");
  EXPECT_TRUE(stores.stored.empty());
  // Another control with the focus leaves the year alone.
  window.site.trafficYear = "1999";
  // The box now holds 1999, yet with the focus on the list the record must keep 2031: the focused
  // control decides what is committed.
  Run(12, ActiveControl{ControlKind::ComboBox, "cmbSite"});
  EXPECT_EQ(s.model.SiteEvals[2].TrafficYear.str(), "2031");
}

TEST_F(CheckLastTest, TheBarrierGridIsStoredAfterTheMapChangedItsBarriers) {
  s.run.GridChanged = false;
  // This flag alone must bring the store: GridChanged is off and the focus is on no grid.
  s.run.BarriersMapEdited = true;
  Run(3, {ControlKind::Other, ""});
  EXPECT_EQ(stores.stored, Strings{"spbarr"});
}

TEST_F(CheckLastTest, ARefusingStoreStopsTheCommand) {
  // The refusal is raised inside the store call, so CheckLast has to clear AbortFlag before
  // storing; clearing it afterwards would lose the refusal.
  stores.onStore = [&](std::string_view) { s.run.AbortFlag = true; };
  s.run.GridChanged = true;
  Run(1, GridControl("spfacil1"));
  EXPECT_TRUE(s.run.AbortFlag);
  // The next command starts afresh.
  s.run.GridChanged = false;
  // The refusing callback is still installed, but with GridChanged off the store is not called and
  // nothing raises the flag again.
  Run(1, GridControl("spfacil1"));
  EXPECT_FALSE(s.run.AbortFlag);
}

TEST_F(CheckLastTest, HeaderInfoCommitsTheFieldOfItsKind) {
  window.texts["txtRgnPCE"] = "abc";
  ui.Answer(Answer::OK);
  Run(0, {ControlKind::TextBox, "txtRgnPCE"});
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "The PCE must be a number - 0 substituted.");
  EXPECT_EQ(window.texts["txtRgnPCE"], "0");
  EXPECT_FALSE(s.run.AbortFlag);  // a refused setting never stops a command

  window.texts["txtHiImg"] = "12";
  Run(0, {ControlKind::TextBox, "txtHiImg"});
  EXPECT_EQ(window.applied, (Strings{"txtRgnPCE", "txtHiImg"}));
  EXPECT_FLOAT_EQ(s.model.Header.HighImage, 12);

  // A name the tab's lists do not hold, or a control of another kind, commits nothing.
  Run(0, {ControlKind::ComboBox, "txtRgnPCE"});
  Run(0, {ControlKind::Other, "cmdMode"});
  EXPECT_EQ(window.applied.size(), 2u);
}

// The project texts are committed as well: a text typed and then saved from the menu is kept.
TEST_F(CheckLastTest, ProjectInfoCommitsItsValidatedFieldsAndTheProjectTexts) {
  window.texts["txtProjBillNo"] = "P-77";
  Run(8, {ControlKind::TextBox, "txtProjBillNo"});
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(s.model.Header.ProjectNumber.trimmed(), "P-77");

  window.texts["txtLowDraw"] = "x";
  ui.Answer(Answer::OK);
  Run(8, {ControlKind::TextBox, "txtLowDraw"});
  EXPECT_EQ(ui.boxes.at(0).text, "Low Draw  must be numeric");
  window.texts["txtFldYr"] = "nineteen";
  ui.Answer(Answer::OK);
  Run(8, {ControlKind::TextBox, "txtFldYr"});
  EXPECT_EQ(ui.boxes.at(1).text, "The field year must be numeric. ");
}

TEST_F(CheckLastTest, TheMarketYearIsTakenFromItsBoxValidatedOnlyWhenItDiffers) {
  s.run.ModelKind = "Tactics";
  s.run.MarketDate = {3, 2024};
  window.texts["txtMktYear"] = "2024";
  Run(8, {ControlKind::TextBox, "txtMktYear"});
  EXPECT_TRUE(window.applied.empty());
  EXPECT_EQ(s.run.MarketDate.Year, 2024);

  s.run.GridEventsOn = false;  // the validator then keeps quiet, the year is still taken
  window.texts["txtMktYear"] = "2031";
  Run(8, {ControlKind::TextBox, "txtMktYear"});
  EXPECT_EQ(window.applied, Strings{"txtMktYear"});
  EXPECT_EQ(s.run.MarketDate.Year, 2031);
}

TEST_F(CheckLastTest, AMarketYearThatIsNoWholeNumberIsATrappedFailureAndTheCommandGoesOn) {
  window.texts["txtMktYear"] = "20x5";
  // Two answers are queued because one commit shows two boxes: the validator's range message, then
  // the trapped failure when the text is converted to a number.
  ui.Answer(Answer::OK).Answer(Answer::OK);
  Run(8, {ControlKind::TextBox, "txtMktYear"});
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "Invalid Market Year 20x5 - the year must be from 1950 to 2100");
  EXPECT_EQ(ui.boxes[1].text,
            " Sub Checklast  -  Tab 8  row 0   col 0 - Error # 13 was generated by Tavri\r" + ErrorDescription(13));
  EXPECT_EQ(ui.boxes[1].title, " Error in Sub CheckLast");
  EXPECT_FALSE(s.run.AbortFlag);

  // A number this time, but above 32767, the most a signed 16-bit integer holds, and the failure
  // expected is error 6, not 13.
  window.texts["txtMktYear"] = "40000";
  ui.Answer(Answer::OK).Answer(Answer::OK);
  Run(8, {ControlKind::TextBox, "txtMktYear"});
  EXPECT_EQ(ui.boxes.back().text.substr(0, 44), " Sub Checklast  -  Tab 8  row 0   col 0 - Er");
  EXPECT_NE(ui.boxes.back().text.find("Error # 6 "), std::string::npos);
}

TEST_F(CheckLastTest, TheTrappedFailureNamesTheGridCellAtEntry) {
  stores.onStore = [](std::string_view) { throw RuntimeError(kErrSubscript); };
  // Column 4, row 2: the message names the row first, so it must read row 2, col 4.
  ASSERT_TRUE(grids.spbarr.SetActiveCell(4, 2));
  s.run.GridChanged = true;
  ui.Answer(Answer::OK);
  Run(3, GridControl("spbarr"));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text.substr(0, 50), " Sub Checklast  -  Tab 3  row 2   col 4 - Error # ");
}

TEST_F(CheckLastTest, DefaultPathsOfSixtySixCharactersPassAndLongerOnesStopTheCommand) {
  const std::string path66(66, 'p');
  const std::string path67(67, 'q');
  for (const char* control : {"txtDefaultPath_0", "txtDefaultPath_1", "cmdSetFilePath_0", "cmdSetFilePath_1"}) {
    SCOPED_TRACE(control);
    // Both fields are reset for every control name, since a commit from any one of the four must
    // write both paths.
    s.sys.SysSettings.DefaultFilePath.set("old data");
    s.model.Header.MapFolder.set("old map");
    window.texts["txtDefaultPath_0"] = " " + path66 + " ";
    window.texts["txtDefaultPath_1"] = path66;
    Run(8, {ControlKind::TextBox, control});
    EXPECT_FALSE(s.run.AbortFlag);
    // The blanks around a path are dropped, so none of its letters is pushed out of the field.
    EXPECT_EQ(s.sys.SysSettings.DefaultFilePath.str(), path66);
    EXPECT_EQ(s.model.Header.MapFolder.str(), path66);

    // Only the second path grows to 67; the map folder must then keep the 66 characters from the
    // run before.
    window.texts["txtDefaultPath_1"] = path67;
    ui.Answer(Answer::OK);
    Run(8, {ControlKind::TextBox, control});
    EXPECT_EQ(ui.boxes.back().text, "Your default file path is too long.  The max length is 66");
    EXPECT_TRUE(s.run.AbortFlag);
    EXPECT_EQ(s.model.Header.MapFolder.str(), path66);
  }
  // Short paths are padded to the field's width.
  window.texts["txtDefaultPath_0"] = "/data/";
  window.texts["txtDefaultPath_1"] = "/maps/";
  Run(8, {ControlKind::TextBox, "txtDefaultPath_0"});
  // str() gives the whole field, 6 characters and 60 blanks to make 66, while trimmed() drops the
  // padding.
  EXPECT_EQ(s.sys.SysSettings.DefaultFilePath.str(), "/data/" + std::string(60, ' '));
  EXPECT_EQ(s.model.Header.MapFolder.trimmed(), "/maps/");
}

// A project text longer than its field stops the command that commits it, as a default path too
// long does: Save Header Info reads the boxes and would write it cut.
TEST_F(CheckLastTest, AProjectTextLongerThanItsFieldStopsTheCommand) {
  s.model.Header.Location.set("Riverton");
  window.texts["txtLocation"] = std::string(33, 'L');
  ui.Answer(Answer::OK);
  Run(8, {ControlKind::TextBox, "txtLocation"});
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "\"" + std::string(33, 'L') + "\": Study Location is too long (at most 32 characters)");
  EXPECT_TRUE(s.run.AbortFlag);
  EXPECT_EQ(s.model.Header.Location.trimmed(), "Riverton");

  // Exactly 32 characters fit, one fewer than the refused text, and the run clears the flag the
  // refusal left.
  window.texts["txtLocation"] = std::string(32, 'L');
  Run(8, {ControlKind::TextBox, "txtLocation"});
  EXPECT_FALSE(s.run.AbortFlag);
  EXPECT_EQ(s.model.Header.Location.str(), std::string(32, 'L'));
}

}  // namespace
}  // namespace tavri
