/*
 * Checks what switching a model between Balance and Tactics does to the session, the menu items,
 * the labels, the colours and the facility grid's image column. SetBalanceMode and SetTacticsMode
 * are called directly first, then reached by opening or creating models, and last through
 * ModeButtonClick, which asks its questions before and after the switch. The recording port and
 * view of the fixture keep what was written to the window, and the scripted ui holds the answers,
 * which must be queued before the command that asks.
 */
#include "mainwindow/model_mode.h"

#include <gtest/gtest.h>

#include "base/sheet.h"
#include "grids/facility_grid.h"
#include "grids/add_grid_rows.h"
#include "mainwindow/new_model.h"
#include "mainwindow/open_model.h"
#include "mainwindow/project_import.h"
#include "mainwindow/save_model.h"
#include "model_command_fixture.h"

namespace tavri {
namespace {

struct ModelModeTest : ModelCommandFixture {
  // The model is built first because the facility grid is filled from it, and the grids are set up
  // before they are loaded.
  void SetUp() override {
    BuildSmallModel(s);
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
  }
  // Everything the set-ups write to the window, as one comparable value.
  std::string WindowState() const {
    // An enabled item adds its key and a plus, such as "Form1.mnuReport+ ". Running a set-up twice
    // must give the same string, so a toggled state or a newly touched item shows up as a
    // difference.
    std::string out;
    for (const auto& [k, v] : port.enabled) out += k + (v ? "+" : "-") + " ";
    for (const auto& [k, v] : port.visible) out += k + (v ? " shown " : " hidden ");
    for (const auto& [k, v] : port.texts) out += k + "=" + v + " ";
    return out;
  }
};

TEST_F(ModelModeTest, BalanceSetUp) {
  s.run.ModelKind = "Tactics";
  s.model.Header.MonthsToMarket = 14;
  // Saving is switched on beforehand so that the two set-ups can be told apart: Balance leaves
  // mnuFSavMod as it is, while Tactics turns it off.
  EnableSaveModel(c, true);
  SetBalanceMode(c);
  EXPECT_EQ(s.run.ModelKind, "Balance");
  EXPECT_EQ(port.Text("cmdMode"), "Balance");
  EXPECT_EQ(view.button, kBalanceButtonColour);
  EXPECT_EQ(view.tabs, kBalanceTabColour);
  EXPECT_FALSE(s.fileMenu.TacticsButton);
  EXPECT_TRUE(s.fileMenu.ReNumVisible);
  EXPECT_TRUE(Enabled("mnuFSavMod"));  // left as the switch found it
  for (const char* on : {"mnuReport", "mnuFCreateSub", "mnuCalcFloat", "mnuCalcImage", "mnuCalcPop", "mnuCalcPCE",
                         "mnuCalcUpdSecRadius", "mnuCalcAdjFlt", "mnuEGRenumber", "mnuEGDelx", "mnuEGDeleteRow"})
    EXPECT_TRUE(Enabled(on)) << on;
  for (const char* off :
       {"mnuCalcCloseFac", "mnuCalcOpenFac", "mnuCalcReleaseFloat", "mnuCalcRelTarFlt", "mnuEGCloseOpen"})
    EXPECT_FALSE(Enabled(off)) << off;
  for (std::string_view item : kBalanceOnlyReports) EXPECT_TRUE(Visible(item)) << item;
  for (std::string_view item : kTacticsOnlyReports) EXPECT_FALSE(Visible(item)) << item;
  for (const char* shown :
       {"lbltot_19", "lbltot_28", "lbltot_20", "lbltot_21", "lbltot_22", "lblPercentFlt", "lblVolPSq_1", "lblVolPSq_0"})
    EXPECT_TRUE(Visible(shown)) << shown;
  for (const char* hidden : {"lblhead_41", "lblhead_42", "CmbMktMonth", "txtMktYear"}) EXPECT_FALSE(Visible(hidden));
  // The 14 months set above are cleared, since a Balance model has no market month; its month and
  // year controls are hidden too.
  EXPECT_EQ(s.model.Header.MonthsToMarket, 0);
  EXPECT_TRUE(s.calc.CurPopCalculated);

  const std::string once = WindowState();
  SetBalanceMode(c);
  EXPECT_EQ(WindowState(), once);
}

TEST_F(ModelModeTest, TacticsSetUp) {
  // Locks the whole image column first, so that finding row 1 unlocked at the end proves the
  // Tactics set-up did it.
  grids.spfacil1.SetLocked(Block::Cols(kFacImageCol, kFacImageCol), true);
  EnableSaveModel(c, true);
  s.calc.MarketCalculated = true;
  s.calc.CurPopCalculated = false;
  SetTacticsMode(c);
  EXPECT_EQ(s.run.ModelKind, "Tactics");
  EXPECT_EQ(port.Text("cmdMode"), "Tactics");
  EXPECT_EQ(view.button, kTacticsButtonColour);
  EXPECT_EQ(view.tabs, kTacticsTabColour);
  EXPECT_TRUE(s.fileMenu.TacticsButton);
  EXPECT_FALSE(s.fileMenu.ReNumVisible);
  EXPECT_FALSE(Enabled("mnuFSavMod"));
  EXPECT_FALSE(s.fileMenu.SaveModelEnabled);
  for (const char* on : {"mnuReport", "mnuFCreateSub", "mnuCalcCloseFac", "mnuCalcOpenFac", "mnuCalcReleaseFloat",
                         "mnuCalcRelTarFlt", "mnuEGCloseOpen"})
    EXPECT_TRUE(Enabled(on)) << on;
  for (const char* off : {"mnuCalcFloat", "mnuCalcImage", "mnuCalcPop", "mnuCalcPCE", "mnuCalcUpdSecRadius",
                          "mnuCalcAdjFlt", "mnuEGRenumber"})
    EXPECT_FALSE(Enabled(off)) << off;
  // Left as they were.
  for (const char* same : {"Form1.mnuEGDelx", "Form1.mnuEGDeleteRow", "Form1.lbltot_21", "Form1.lblPercentFlt"}) {
    // Enabled and Visible also answer false for an item that was never written. Counting the keys
    // is what tells an untouched item from one that was turned off or hidden.
    EXPECT_EQ(port.enabled.count(same), 0u) << same;
    EXPECT_EQ(port.visible.count(same), 0u) << same;
  }
  for (std::string_view item : kBalanceOnlyReports) EXPECT_FALSE(Visible(item)) << item;
  for (std::string_view item : kTacticsOnlyReports) EXPECT_TRUE(Visible(item)) << item;
  for (const char* hidden : {"lbltot_19", "lbltot_28", "lbltot_20"}) EXPECT_FALSE(Visible(hidden)) << hidden;
  for (const char* shown : {"lblhead_41", "lblhead_42", "CmbMktMonth", "txtMktYear"}) EXPECT_TRUE(Visible(shown));
  EXPECT_FALSE(grids.spfacil1.IsLocked(kFacImageCol, 1));
  EXPECT_FALSE(s.calc.MarketCalculated);
  EXPECT_FALSE(s.calc.CurPopCalculated);

  const std::string once = WindowState();
  SetTacticsMode(c);
  EXPECT_EQ(WindowState(), once);

  // While the program fills the grids itself, stored volumes stay current.
  s.calc.MarketCalculated = true;
  s.run.GridEventsOn = false;
  SetTacticsMode(c);
  EXPECT_TRUE(s.calc.MarketCalculated);
}

// The Balance set-up after a Tactics one locks the image column again, but for a facility without
// observed volume, whose image a person sets, as loading the grid leaves it.
TEST_F(ModelModeTest, TheBalanceSetUpLocksTheImageColumnAgain) {
  // Facility 2 loses its volume before the grid is loaded, because loading decides the lock row by
  // row. Tactics then opens both rows, and Balance must close row 1 only.
  s.model.Facilities[2].ObservedVolume = 0;
  LoadFacGrid(s, grids.spfacil1, "Reg");
  SetTacticsMode(c);
  for (int r = 1; r <= 2; ++r) EXPECT_FALSE(grids.spfacil1.IsLocked(kFacImageCol, r)) << r;
  SetBalanceMode(c);
  EXPECT_TRUE(grids.spfacil1.IsLocked(kFacImageCol, 1));
  EXPECT_FALSE(grids.spfacil1.IsLocked(kFacImageCol, 2));
}

// After a Tactics model, every way a Balance model comes in sets the grids' mode locks as a fresh
// program has them: a row added to the facility grid takes no typed image, a facility of the
// model with observed volume neither, and one without observed volume does.
struct BalanceWay {
  const char* name;
  void (*open)(ModelCommandFixture&);
  int volumeRow;    // 0: the model has no facilities
  int noVolumeRow;  // 0: none
};

// GoogleTest finds this overload by argument lookup and prints the name in its messages; without
// it the parameter would appear as raw bytes.
void PrintTo(const BalanceWay& w, std::ostream* os) { *os << w.name; }

// Starts each case with a Tactics model already open. WithParamInterface is used rather than
// TestWithParam because the fixture already derives from ::testing::Test, which must not be
// inherited twice.
struct BalanceAfterTactics : ModelCommandFixture, ::testing::WithParamInterface<BalanceWay> {
  void SetUp() override {
    StartEmpty();
    ui.AnswerAllWith(Answer::No);  // no save first, and no other question answered Yes
    ui.File(WriteModel("t.p1", [](Session& w) {
      w.run.ModelKind = "Tactics";
      w.model.Header.Tag.set(kTacticsTag);
    }));
    OpenModelFile(c);
    ASSERT_EQ(s.run.ModelKind, "Tactics");
    // The column has to be open at this point, or the later lock checks would hold even if the way
    // under test did nothing.
    ASSERT_FALSE(grids.spfacil1.IsLocked(kFacImageCol, 1));
  }
};

const BalanceWay kBalanceWays[] = {
    {"NewModel",
     [](ModelCommandFixture& t) {
       // A failed ASSERT inside the lambda only leaves the lambda; the test body goes on and its
       // own ModelKind check has to stop it.
       ASSERT_TRUE(BeginNewModel(t.c));
       ASSERT_FALSE(AcceptNewModel(t.c, "10", "20").failed);
     },
     0, 0},
    {"OpenModelFile",
     [](ModelCommandFixture& t) {
       t.ui.File(t.WriteModel("b.bal", [](Session& w) { w.model.Facilities[2].ObservedVolume = 0; }));
       OpenModelFile(t.c);
     },
     1, 2},
    {"OpenPrjFile",
     [](ModelCommandFixture& t) {
       // The two store records share these pieces and differ only in their number and in the field
       // between the pieces: 100000 for store 1 and 0 for store 2. That is the observed volume,
       // hence volumeRow 1 and noVolumeRow 2. The first two item counts, 2 and 1, must match the
       // two store records and the one sector record.
       const std::string store = ",0,0,40.1,-80.2,25000,0,";
       const std::string rest = ",0,1.5,80,90,0,0,0,0,0,0,Store";
       t.dir.Write("b.prj",
                   "a,b,c,d,e,loc\r\ng,h,i\r\n1,2,3,4,1990,1992,1995,1,2,3,4,5,6,7,\"x\",3,2005\r\n"
                   "[Model]\r\nBAL,P,x\r\n[Item Counts]\r\n2,1,0,0,0,0,0,0\r\n[Stores]\r\n1" +
                       store + "100000" + rest + "\r\n2" + store + "0" + rest +
                       "\r\n[Sectors]\r\n1,0,0,1200,9000.5,4.5,0,0,0,1300,1400,0,40.0,-80.0,0,0,0,0,0,0,"
                       "0,0,0,a\r\n[Barriers]\r\n");
       t.ui.File(t.dir.File("b.prj"));
       OpenPrjFile(t.c);
     },
     1, 2},
};

TEST_P(BalanceAfterTactics, TheBalanceModelComingInLocksTheImageColumn) {
  const BalanceWay& way = GetParam();
  way.open(*this);
  ASSERT_EQ(s.run.ModelKind, "Balance");
  Sheet& g = grids.spfacil1;
  if (way.volumeRow) {
    EXPECT_FALSE(g.CanEdit(kFacImageCol, way.volumeRow));
  }
  if (way.noVolumeRow) {
    EXPECT_TRUE(g.CanEdit(kFacImageCol, way.noVolumeRow));
  }
  // A row appended as Edit Grid > Add x Rows 1 appends it.
  int16_t result = 0;
  AddGridRows(s, result, 1, g, "spfacil1", false, ui);
  // RowCount is read after the append, so it names the new row. For NewModel, which has no
  // facilities, this is the only row checked.
  EXPECT_FALSE(g.CanEdit(kFacImageCol, g.RowCount()));
}

// The last argument turns each way's name into the test name's suffix, so the names in
// kBalanceWays must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(EveryWay, BalanceAfterTactics, ::testing::ValuesIn(kBalanceWays),
                         [](const ::testing::TestParamInfo<BalanceWay>& info) { return std::string(info.param.name); });

TEST_F(ModelModeTest, TheButtonRefusesTacticsToBalance) {
  SetTacticsMode(c);
  const std::string before = WindowState();
  // The colours go to the view and not to the port, so WindowState does not cover them and their
  // calls are counted separately.
  const int colours = view.colourCalls;
  ui.Answer(Answer::OK);
  ModeButtonClick(c);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"You cannot change the mode from Tactics to Balance"});
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::OK);
  EXPECT_EQ(WindowState(), before);
  EXPECT_EQ(view.colourCalls, colours);
  EXPECT_EQ(s.run.ModelKind, "Tactics");
}

TEST_F(ModelModeTest, TheButtonTurnsALoadedBalanceModelIntoTactics) {
  SetBalanceMode(c);
  s.run.ModelPath = dir.File("city.bal");
  s.run.ModelBasePath = dir.File("city");
  s.run.MarketDate = MonthOfYear{3, 2009};
  port.SetText(kMainWindow, "txtMktYear", "2009");
  port.SetListIndex("CmbMktMonth", 3);
  s.model.Sectors[2].FloatPct = 21;
  s.model.Sectors[2].Pce = 5100;
  s.model.Facilities[1].DrawPct = 64;
  // No declines the save but lets the switch go on; OK closes the reminder about the market month
  // and year.
  ui.Answer(Answer::No).Answer(Answer::OK);
  ModeButtonClick(c);
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{"Do you wish to save the balance model first?",
                                                      " Please fill in market month and year"}));
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNoCancel);
  // The switch copies the current values into the base fields: 21, 5100 and 64 set above are now
  // what the Tactics model starts from.
  EXPECT_EQ(s.model.Sectors[2].BaseFloatPct, 21);
  EXPECT_EQ(s.model.Sectors[2].BasePce, 5100);
  EXPECT_EQ(s.model.Facilities[1].BaseDraw, 64);
  EXPECT_EQ(s.run.ModelKind, "Tactics");
  EXPECT_FALSE(Enabled("mnuFSavMod"));
  EXPECT_EQ(s.model.Header.Tag.str(), "QXM VMZ LT : TAVRI 2007** ");
  EXPECT_EQ(s.model.Header.FormatVersion, 9);
  EXPECT_EQ(port.Text("lblhead_33"), "9");
  // The new path is ModelBasePath with ".p1" added, so city.bal becomes city.p1. The file is not
  // written yet, as the label below says.
  EXPECT_EQ(s.run.ModelPath, dir.File("city.p1"));
  EXPECT_EQ(port.Text("lblhead_37"), " Tactics model not saved");
  EXPECT_EQ(port.Text("", "FrmDO"), "Tavri Professional  " + dir.File("city.p1"));
  EXPECT_EQ(s.run.MarketDate, MonthOfYear{});
  EXPECT_EQ(port.Text("txtMktYear"), "");
  EXPECT_EQ(port.listIndex["CmbMktMonth"], 0);
  // The log fixes the order: the tab is shown after the save question and before the reminder, and
  // the focus moves to the month box once the reminder is closed.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"tab 8 after 1 boxes", "focus CmbMktMonth after 2 boxes"}));
}

TEST_F(ModelModeTest, CancelKeepsBalanceButTheBasesAreCopied) {
  SetBalanceMode(c);
  s.model.Facilities[1].DrawPct = 64;
  ui.Answer(Answer::Cancel);
  ModeButtonClick(c);
  EXPECT_EQ(s.run.ModelKind, "Balance");
  EXPECT_FALSE(s.fileMenu.TacticsButton);
  // Cancel stops the switch but does not undo the copy, so the base draw is 64 although the model
  // is still a Balance one.
  EXPECT_EQ(s.model.Facilities[1].BaseDraw, 64);
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(ModelModeTest, WithoutAModelTheButtonSwitchesAtOnce) {
  s.run.ModelLoaded = false;
  s.run.ModelPath.clear();
  s.run.ModelBasePath.clear();
  s.model.Facilities[1].DrawPct = 64;
  ui.Answer(Answer::OK);
  ModeButtonClick(c);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{" Please fill in market month and year"});
  // With no model loaded there is neither a save question nor a copy of the bases. The path still
  // gets its ending, and with the base path cleared that leaves just ".p1".
  EXPECT_NE(s.model.Facilities[1].BaseDraw, 64);
  EXPECT_EQ(s.run.ModelPath, ".p1");
  EXPECT_EQ(s.run.ModelKind, "Tactics");
}

}  // namespace
}  // namespace tavri
