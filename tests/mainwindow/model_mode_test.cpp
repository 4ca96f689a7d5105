#include "mainwindow/model_mode.h"

#include <gtest/gtest.h>

#include "base/sheet.h"
#include "grids/facility_grid.h"
#include "mainwindow/save_model.h"
#include "model_command_fixture.h"

namespace tavri {
namespace {

struct ModelModeTest : ModelCommandFixture {
  void SetUp() override {
    BuildSmallModel(s);
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
  }
  // Everything the set-ups write to the window, as one comparable value.
  std::string WindowState() const {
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
  EXPECT_EQ(s.model.Header.MonthsToMarket, 0);
  EXPECT_TRUE(s.calc.CurPopCalculated);

  const std::string once = WindowState();
  SetBalanceMode(c);
  EXPECT_EQ(WindowState(), once);
}

TEST_F(ModelModeTest, TacticsSetUp) {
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

TEST_F(ModelModeTest, TheBalanceSetUpLeavesTheImageColumnUnlocked) {
  SetTacticsMode(c);
  SetBalanceMode(c);
  EXPECT_FALSE(grids.spfacil1.IsLocked(kFacImageCol, 1));
}

TEST_F(ModelModeTest, TheButtonRefusesTacticsToBalance) {
  SetTacticsMode(c);
  const std::string before = WindowState();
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
  ui.Answer(Answer::No).Answer(Answer::OK);
  ModeButtonClick(c);
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{"Do you wish to save the balance model first?",
                                                      " Please fill in market month and year"}));
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(s.model.Sectors[2].BaseFloatPct, 21);
  EXPECT_EQ(s.model.Sectors[2].BasePce, 5100);
  EXPECT_EQ(s.model.Facilities[1].BaseDraw, 64);
  EXPECT_EQ(s.run.ModelKind, "Tactics");
  EXPECT_FALSE(Enabled("mnuFSavMod"));
  EXPECT_EQ(s.model.Header.Tag.str(), "QXM VMZ LT : TAVRI 2007** ");
  EXPECT_EQ(s.model.Header.FormatVersion, 9);
  EXPECT_EQ(port.Text("lblhead_33"), "9");
  EXPECT_EQ(s.run.ModelPath, dir.File("city.p1"));
  EXPECT_EQ(port.Text("lblhead_37"), " Tactics model not saved");
  EXPECT_EQ(port.Text("", "FrmDO"), "Tavri Professional  " + dir.File("city.p1"));
  EXPECT_EQ(s.run.MarketDate, MonthOfYear{});
  EXPECT_EQ(port.Text("txtMktYear"), "");
  EXPECT_EQ(port.listIndex["CmbMktMonth"], 0);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"tab 8 after 1 boxes", "focus CmbMktMonth after 2 boxes"}));
}

TEST_F(ModelModeTest, CancelKeepsBalanceButTheBasesAreCopied) {
  SetBalanceMode(c);
  s.model.Facilities[1].DrawPct = 64;
  ui.Answer(Answer::Cancel);
  ModeButtonClick(c);
  EXPECT_EQ(s.run.ModelKind, "Balance");
  EXPECT_FALSE(s.fileMenu.TacticsButton);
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
  EXPECT_NE(s.model.Facilities[1].BaseDraw, 64);
  EXPECT_EQ(s.run.ModelPath, ".p1");
  EXPECT_EQ(s.run.ModelKind, "Tactics");
}

}  // namespace
}  // namespace tavri
