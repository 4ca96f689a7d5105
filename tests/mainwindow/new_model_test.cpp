/*
 * Drives the New Model command in its two halves, BeginNewModel (commit, then the save question)
 * and AcceptNewModel (the two maxima typed in the dialog), against a scripted user interface, and
 * checks the session, the grids and the window texts. Answers and file names are queued on ui
 * before the call that uses them, and TakeTexts collects the messages shown since it was last
 * called. Tests that need a model to replace write a small one to a file and open it first. Two
 * tests save the new model and read it back, so that the window is held against the file.
 */
#include "mainwindow/new_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/sheet.h"
#include "calc/read_model.h"
#include "grids/sector_grid.h"
#include "mainwindow/header_fields.h"
#include "mainwindow/open_model.h"
#include "mainwindow/save_model.h"
#include "mainwindow/sys_settings.h"
#include "model_command_fixture.h"

namespace tavri {
namespace {

struct NewModelTest : ModelCommandFixture {
  void SetUp() override {
    StartEmpty();
    // A new model takes these from the system header: the 11 is what the tests look for as the new
    // barrier maximum, and 3 of the ten extra columns are in use.
    s.sys.SysHeader.ExtraColumnCount = 3;
    s.sys.SysHeader.MaxBarriers = 11;
    // The names are indexed from 1. All ten are set although only three columns are in use, which
    // lets a test tell copying the names from showing the columns.
    for (size_t i = 1; i <= 10; ++i) s.sys.SysSettings.DefaultExtraColumnNames[i].set("Col " + std::to_string(i));
  }
  // Opens a three-facility model through the real open command, then drops the texts and view
  // calls this caused, so that later checks see only what New Model does. A failed ASSERT in here
  // leaves only this helper; the calling test runs on.
  void OpenModel() {
    ui.File(WriteModel("open.bal"));
    OpenModelFile(c);
    ASSERT_EQ(s.model.Header.FacilityCount, 3);
    ui.TakeTexts();
    view.calls.clear();
  }
};

TEST_F(NewModelTest, AfterStartUpNoQuestionAndAnEmptyBalanceModel) {
  ASSERT_TRUE(BeginNewModel(c));
  EXPECT_TRUE(ui.boxes.empty());
  // With no model open there is nothing to commit; compare the test below, where a loaded model
  // makes BeginNewModel commit.
  EXPECT_EQ(commits, 0);
  const NewModelOutcome out = AcceptNewModel(c, "25", "140");
  EXPECT_FALSE(out.failed);
  EXPECT_EQ(out.focus, "CmbFldMo");
  EXPECT_TRUE(ui.boxes.empty());

  const ModelHeader& h = s.model.Header;
  EXPECT_EQ(h.MaxFacilities, 25);
  EXPECT_EQ(h.MaxSectors, 140);
  EXPECT_EQ(h.MaxBarriers, 11);
  EXPECT_EQ(h.FacilityCount + h.SectorCount + h.BarrierCount + h.SurveyCount + h.SiteCount + h.SisterPairCount, 0);
  EXPECT_EQ(h.Tag.str(), "QXM VMZ LB : TAVRI 2007** ");
  EXPECT_EQ(h.FormatVersion, 9);
  EXPECT_EQ(h.Release, 3);
  // The arrays are sized by the maxima and not by the counts, which are all still 0.
  EXPECT_EQ(s.model.Facilities.size(), 25u);
  EXPECT_EQ(s.model.Sectors.size(), 140u);
  EXPECT_TRUE(s.run.ModelLoaded);
  EXPECT_EQ(s.run.ModelKind, "Balance");
  EXPECT_EQ(s.run.ModelPath, "");
  EXPECT_EQ(port.Text("lblhead_37"), "none - the new model has not been saved");
  EXPECT_EQ(port.Text("lblhead_33"), "9");
  EXPECT_EQ(port.Text("txtMaxFac"), "25");
  EXPECT_EQ(port.Text("txtMaxSec"), "140");
  // Save Model writes back to the model's own file, and a new model has no path yet. Save As is
  // among the items that must be on.
  EXPECT_FALSE(Enabled("mnuFSavMod"));
  for (const char* on : {"mnuFsaveas", "mnuFPrintAllInput", "mnuFSaveGridXLS", "mnuedit", "mnuCalc", "mnuCalcPCE",
                         "mnuCalcAdjFlt", "mnuDisplay", "mnuReptWriter", "mnuPrintNoSort", "mnuGraph"})
    EXPECT_TRUE(Enabled(on)) << on;
  // Reading with at() fails the test when the item was never set, so this shows that it was
  // switched off explicitly.
  EXPECT_EQ(port.enabled.at("Form1.mnuFImpCor"), false);
  EXPECT_FALSE(s.calc.DistancesCalculated || s.calc.PullCalculated || s.calc.MarketCalculated);
  EXPECT_EQ(view.calls, std::vector<std::string>{"tab 0 after 0 boxes"});

  // The first three extra columns show, with the default names; all ten names are copied.
  const Sheet& sec = grids.spsector1;
  // Here i counts from 1, so column i sits at kSecFirstExtraCol + i - 1. With three columns in
  // use, i = 3 is shown and i = 4 is the first hidden one, yet its heading in row 0 still reads
  // "Col 4".
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(sec.ColHidden(kSecFirstExtraCol + i - 1), i > 3) << i;
    EXPECT_EQ(Trim(sec.DisplayText(kSecFirstExtraCol + i - 1, 0)), "Col " + std::to_string(i));
    EXPECT_EQ(Trim(s.model.ExtraSecColNames[static_cast<size_t>(i)].str()), "Col " + std::to_string(i));
  }
}

TEST_F(NewModelTest, MaximaThatAreNoWholeNumberFrom1To32767AreRefused) {
  struct Case {
    const char* fac;
    const char* sec;
    const char* message;  // nothing: accepted
    const char* focus;
  };
  const char* kFac = " Maximum number of facilities must be > 0";
  const char* kSec = " Maximum number of sectors must be > 0";
  const std::string kFacRange = " - the maximum number of facilities must be a whole number from 1 to 32767";
  const std::string kSecRange = " - the maximum number of sectors must be a whole number from 1 to 32767";
  // The table below keeps bare pointers from c_str(), so these strings must live as long as it
  // does.
  const std::string abc = "abc is not a number" + kFacRange;
  const std::string big = "32768 is too large" + kFacRange;
  const std::string half = "0.5 is not a whole number" + kFacRange;
  const std::string typo = "12x is not a number" + kFacRange;
  const std::string part = "3.9 is not a whole number" + kSecRange;
  // Blank, zero and negative entries get the "> 0" message, while text, fractions and too large
  // numbers are quoted back. The row "0", "0" names only the facilities, because that field is
  // checked first. "2.0" is a whole number, so it passes and is shown as "2".
  const Case cases[] = {
      {" ", "5", kFac, "txtFacMax"},
      {"0", "0", kFac, "txtFacMax"},
      {"5", " ", kSec, "txtSecMax"},
      {"abc", "5", abc.c_str(), "txtFacMax"},
      {"32768", "5", big.c_str(), "txtFacMax"},
      {"5", "-3", kSec, "txtSecMax"},
      {"0.5", "5", half.c_str(), "txtFacMax"},
      {"", "5", kFac, "txtFacMax"},
      {"12x", "5", typo.c_str(), "txtFacMax"},
      {"12", "3.9", part.c_str(), "txtSecMax"},
      {"2", "2.0", nullptr, "CmbFldMo"},
  };
  for (const Case& k : cases) {
    const ModelHeader before = s.model.Header;
    if (k.message) ui.Answer(Answer::OK);
    const NewModelOutcome out = AcceptNewModel(c, k.fac, k.sec);
    EXPECT_EQ(out.failed, k.message != nullptr) << k.fac << "/" << k.sec;
    EXPECT_EQ(out.focus, k.focus) << k.fac << "/" << k.sec;
    // Checked on refused rows too: the flag is on after the call even when the maxima were turned
    // down.
    EXPECT_TRUE(s.run.ModelLoaded);
    if (k.message) {
      EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{k.message});
      EXPECT_EQ(s.model.Header, before);
    } else {
      EXPECT_EQ(s.model.Header.MaxFacilities, 2);
      EXPECT_EQ(s.model.Header.MaxSectors, 2);
      EXPECT_EQ(port.Text("txtMaxSec"), "2");
    }
  }
}

TEST_F(NewModelTest, WithAModelOpenTheSaveQuestionComesFirstAndCancelKeepsIt) {
  OpenModel();
  const ModelHeader before = s.model.Header;
  ui.Answer(Answer::Cancel);
  EXPECT_FALSE(BeginNewModel(c));
  // One commit belongs to the open in OpenModel and one to BeginNewModel, which commits before it
  // asks.
  EXPECT_EQ(commits, 2);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Do you wish to save data first?"});

  // No, then Cancel in the dialog: the open model stays whole.
  ui.Answer(Answer::No);
  // A true result only lets the dialog appear. Nothing is replaced until AcceptNewModel runs, so
  // leaving that call out stands for Cancel.
  EXPECT_TRUE(BeginNewModel(c));
  EXPECT_EQ(s.model.Header, before);
  EXPECT_EQ(grids.spfacil1.RowCount(), 3);
  EXPECT_NE(s.run.ModelPath, "");

  ui.TakeTexts();
  // No answer is queued here, since a failed commit must end the command before the save question.
  failCommit = true;
  EXPECT_FALSE(BeginNewModel(c));
  EXPECT_TRUE(ui.TakeTexts().empty());
}

TEST_F(NewModelTest, OkReplacesTheOpenModelAndClearsTheWindow) {
  OpenModel();
  grids.spReport.SetColCount(1);
  grids.spReport.SetRowCount(1);
  grids.spReport.SetText(1, 1, "old");
  // Proves that the cell held text, without which finding it empty later would show nothing.
  ASSERT_EQ(grids.spReport.DisplayText(1, 1), "old");
  ui.Answer(Answer::No);
  ASSERT_TRUE(BeginNewModel(c));
  ASSERT_FALSE(AcceptNewModel(c, "10", "20").failed);
  for (const Sheet* g : {&grids.spbarr, &grids.spCurOvr, &grids.spfacil1, &grids.spImgOvr, &grids.spRadOvr,
                         &grids.spsector1, &grids.spSister})
    EXPECT_EQ(g->RowCount(), 0);
  // The forecast grid is the exception: it keeps four rows while the grids above are emptied.
  EXPECT_EQ(grids.spForecast.RowCount(), 4);
  EXPECT_EQ(grids.spReport.DisplayText(1, 1), "");
  EXPECT_EQ(s.run.ModelPath, "");
  EXPECT_EQ(port.Text("", "Form1"), "Tavri Professional  ");
  EXPECT_FALSE(s.fileMenu.SaveModelEnabled);
  EXPECT_EQ(s.model.Header.FacilityCount, 0);
}

// What the Header Info and Project Info fields show after a new model is what its file holds: the
// fields read the same when the saved new model is opened again.
TEST_F(NewModelTest, TheFieldsShowTheNewModelsHeaderNotTheOneItReplaces) {
  ApplySysSettings(s, grids);
  ui.File(WriteModel("open.bal", [](Session& w) {
    ModelHeader& h = w.model.Header;
    h.RegionPce = 41.76f;
    h.RegionHouseholdSize = 2.55f;
    h.RegionHouseholdIncome = 58500;
    h.InflationPct = 2.5f;
    h.HighImage = 300;
    h.DefaultRadius = 2.5f;
    h.MaxBarriers = 77;
    h.MaxSisterPairs = 66;
    h.FieldMonth = 5;
    h.FieldYear = 2007;
    h.CensusYear = 2000;
    h.ProjectNumber.set("RVT-2007-01");
    h.Client.set("Riverton Foods");
  }));
  OpenModelFile(c);
  ui.TakeTexts();
  ASSERT_EQ(port.Text("txtRgnPCE"), "41.76");
  ASSERT_EQ(port.Text("txtProjBillNo"), "RVT-2007-01");
  // Every control listed must change its text, so each value written above has to differ from what
  // a new model shows, such as 77 barriers against 11.
  const std::vector<std::string> changed{"txtRgnPCE", "txtRgnHHS", "txtRgnHHI",     "txtInflation",
                                         "txtHiImg",  "txtRadius", "txtMaxBar",     "txtMaxSis",
                                         "txtFldYr",  "txtCensus", "txtProjBillNo", "txtClient"};
  std::map<std::string, std::string> before;
  for (const std::string& control : changed) before[control] = port.Text(control);
  ui.Answer(Answer::No);
  ASSERT_TRUE(BeginNewModel(c));
  ui.TakeTexts();
  ASSERT_FALSE(AcceptNewModel(c, "40", "250").failed);
  EXPECT_TRUE(ui.TakeTexts().empty());
  for (const std::string& control : changed) EXPECT_NE(port.Text(control), before[control]) << control;
  EXPECT_EQ(port.Text("txtRgnPCE"), "0");
  EXPECT_EQ(port.Text("txtProjBillNo"), "");
  EXPECT_EQ(port.Text("txtMaxBar"), "11");
  EXPECT_EQ(port.Text("txtMaxFac"), "40");

  // Gathers the window's text fields, one label and the list positions under their control names.
  // The path label lblhead_37 is left out, because it must differ between an unsaved and an opened
  // model.
  auto shown = [&] {
    std::map<std::string, std::string> fields;
    for (const auto& [key, text] : port.texts)
      if (key.starts_with("Form1.txt") || key == "Form1.lblhead_38") fields[key] = text;
    for (const auto& [list, index] : port.listIndex) fields[list] = std::to_string(index);
    return fields;
  };
  const std::map<std::string, std::string> afterNew = shown();
  ui.File(dir.File("new.bal"));
  ASSERT_TRUE(SaveModelAs(c));
  // Emptied so that a field the open fails to write is missing from the comparison instead of
  // keeping its right text from before.
  port.texts.clear();
  port.listIndex.clear();
  ui.Answer(Answer::No);
  ui.File(dir.File("new.bal"));
  OpenModelFile(c);
  ui.TakeTexts();
  ASSERT_EQ(s.run.ModelPath, dir.File("new.bal"));
  EXPECT_EQ(shown(), afterNew);
}

TEST_F(NewModelTest, ArraysThatCannotBeHadKeepTheDialogOpen) {
  OpenModel();
  const ModelHeader before = s.model.Header;
  // Set after OpenModel, so that opening the first model is not held to this limit. Both maxima of
  // 30000 are within 32767, so the refusal comes from the memory and not from the range check.
  s.env.memoryLimit = 1 << 20;
  ui.Answer(Answer::No);
  ASSERT_TRUE(BeginNewModel(c));
  ui.TakeTexts();
  ui.Answer(Answer::OK);
  const NewModelOutcome out = AcceptNewModel(c, "30000", "30000");
  EXPECT_TRUE(out.failed);
  EXPECT_EQ(out.focus, "txtFacMax");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"There is not enough memory for a model of 30000 facilities and "
                                                     "30000 sectors.  Please enter smaller maximum numbers."});
  EXPECT_EQ(s.model.Header, before);
  // The old arrays must keep their old size: a failed attempt may not give them up.
  EXPECT_EQ(s.model.Facilities.size(), static_cast<size_t>(before.MaxFacilities));
  EXPECT_EQ(grids.spfacil1.RowCount(), 3);
}

// The groups, the ratings scale and the box values of the model New Model replaces stay with it:
// the tabs show none of its groups, and the new model's file holds the system file's values.
TEST_F(NewModelTest, NothingOfTheReplacedModelComesIntoTheNewOne) {
  ApplySysSettings(s, grids);
  // A copy, so that the last check can show that the commits on the open model left the system
  // header itself unchanged.
  const ModelHeader sys = s.sys.SysHeader;
  // The old model is given the scale 10 below; if the system file held 10 as well, a leaked value
  // could not be told from the right one.
  ASSERT_NE(sys.RatingsScale, 10);
  ui.File(WriteModel("open.bal", [](Session& w) {
    w.model.FacilityGroupDefs[1].set("1-3");
    w.model.FacilityGroupDefs[4].set("Harvest Table");
    w.model.SectorGroupDefs[3].set("1-10");
    w.model.Header.RatingsScale = 10;
  }));
  OpenModelFile(c);
  ASSERT_EQ(Trim(grids.spfacgrp.DisplayText(1, 4)), "Harvest Table");
  ASSERT_EQ(s.model.Header.RatingsScale, 10);
  // Boxes passed through on the open model: they write that model's header.
  FieldContext fc{s, grids, port, ui};
  CommitLowVolume(fc, "98765");
  CommitPriceAdjust(fc, "70");
  ui.TakeTexts();

  ui.Answer(Answer::No);
  ASSERT_TRUE(BeginNewModel(c));
  ASSERT_FALSE(AcceptNewModel(c, "10", "20").failed);
  for (int r = 1; r <= 14; ++r) {
    EXPECT_EQ(Trim(grids.spfacgrp.DisplayText(1, r)), "") << r;
    EXPECT_EQ(Trim(grids.spsecgrp.DisplayText(1, r)), "") << r;
  }
  ui.File(dir.File("new.bal"));
  SaveModelAs(c);
  // The file is read into a fresh session, so nothing left over in s can hide what the file holds.
  Session back;
  ScriptedUi quiet;
  back.sys = s.sys;
  ASSERT_TRUE(ReadDataVesk(back, quiet, dir.File("new.bal")));
  const ModelHeader& h = back.model.Header;
  EXPECT_EQ(h.FacilityGroupCount, 0);
  EXPECT_EQ(h.SectorGroupCount, 0);
  EXPECT_EQ(h.RatingsScale, sys.RatingsScale);
  EXPECT_EQ(h.LowVolume, sys.LowVolume);
  EXPECT_EQ(h.PriceWeight, sys.PriceWeight);
  EXPECT_EQ(s.sys.SysHeader.LowVolume, sys.LowVolume);
}

}  // namespace
}  // namespace tavri
