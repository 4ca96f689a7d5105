/*
 * Runs the customer survey commands on a small model, with a fake window and scripted message
 * boxes: adding a survey through the dialog, choosing and deleting one, and calculating or
 * adjusting its average purchases. A survey lives in three places, its record in the model, its
 * entry in the list and the rows of the grid, and the tests check that a command keeps them in
 * step. List positions count from 0 and records from 1, so position 1 is record 2. Commands that
 * leave or recalculate the shown survey store an edited grid first, with GridChanged telling them
 * whether there is an edit. Answers must be queued before the call that shows the box.
 */
#include "grids/survey_commands.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "base/numeric_text.h"
#include "base/sheet.h"
#include "grid_test_support.h"
#include "grids/main_grids.h"
#include "session/session.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"
#include "survey_site_window.h"

namespace tavri {
namespace {

using Strings = std::vector<std::string>;

// One row of a survey as a test writes it. The sector is not given here, since AddSurvey takes it
// from the row's position.
struct SurveyRowValues {
  float customers;
  float avg;
};

// The small model (facilities 1.25, 2.25 and 3.25) with room for three surveys.
struct SurveyCommands : ::testing::Test {
  SurveyCommands() {
    BuildSmallModel(s);
    // The maximum and the number of records are set together, because both AddSurvey and the add
    // command use the count as an index into the records. Nothing is loaded yet, so a test that
    // needs the list or the grid filled calls Load after its AddSurvey calls.
    s.model.Header.MaxSurveys = 3;
    s.model.Surveys = Vec1<SurveyRec>(3);
    SetUpCorrGrid(grids.spcorr);
    focus.Watch(grids.spcorr);
    s.run.GridEventsOn = true;
  }

  // Survey of facility f (1-based), one row per entry, sectors 1.5, 2.5, ... in row order.
  void AddSurvey(int f, std::initializer_list<SurveyRowValues> rows, float notIncluded = 0) {
    // Writes only the record. The count is raised first and then used as the index, so the first
    // call fills record 1; a fourth call without resetting the count would go beyond the three
    // records.
    ModelHeader& h = s.model.Header;
    SurveyRec& rec = s.model.Surveys[static_cast<size_t>(++h.SurveyCount)];
    rec.FacilityKey = SmallFacilityKey(f);
    rec.ColumnCount = 3;
    rec.RowCount = static_cast<int16_t>(rows.size());
    rec.ExcludedVolume = notIncluded;
    int r = 0;
    for (const SurveyRowValues& row : rows) {
      ++r;
      rec.Rows[static_cast<size_t>(r)] = {SmallSectorKey(r), row.customers, row.avg};
    }
  }
  // The surveys into the list and the grid as a model read leaves them, with survey `chosen` shown.
  void Load(int chosen = 0) {
    // LoadCorr fills the list, so it has to run before a position can be chosen. Setting the index
    // moves only the list's choice; CmbFacChosen then brings that survey into the grid, and needs
    // grid events on to do so.
    LoadCorr(s, grids.spcorr, window, ui);
    window.SetListIndex("cmbFac", chosen);
    CmbFacChosen(cx, chosen);
  }
  void Facility(int f, float volume, float draw) {
    // These two set the sales a survey is scaled to: volume x draw / 100, less the survey's
    // excluded volume.
    s.model.Facilities[static_cast<size_t>(f)].ObservedVolume = volume;
    s.model.Facilities[static_cast<size_t>(f)].DrawPct = draw;
  }
  std::vector<float> Avgs(int survey) const {
    // Reads the averages from the record, while GridAvgs reads them from column 3 of the sheet.
    // The tests compare both, because a calculation has to update the two alike.
    const SurveyRec& rec = s.model.Surveys[static_cast<size_t>(survey)];
    std::vector<float> out;
    for (int r = 1; r <= rec.RowCount; ++r) out.push_back(rec.Rows[static_cast<size_t>(r)].AvgPurchase);
    return out;
  }
  std::vector<double> GridAvgs() const {
    std::vector<double> out;
    // An empty cell counts as -1, so it cannot pass for an average of 0.
    for (int r = 1; r <= grids.spcorr.RowCount(); ++r) out.push_back(grids.spcorr.Number(3, r).value_or(-1));
    return out;
  }
  // The dialog's boxes as a person leaves them: typed, then each box losing the focus.
  NewCorrFields Typed(const std::string& id, const std::string& sectors) {
    // Activation comes first because it resets the fields. The numbers facid and numSec are set
    // only when a box loses the focus, so text put in without these calls would leave them at 0.
    // Text that is no number shows a box here, for which the caller must have queued an answer.
    NewCorrFields f;
    NewCorrActivate(f);
    f.txtFacID = id;
    TxtFacIDLostFocus(f, ui);
    f.txtNumSec = sectors;
    TxtNumSecLostFocus(f, ui);
    return f;
  }

  Session s;
  MainGrids grids;
  FakeSurveySiteWindow window;
  ScriptedUi ui;
  FocusProbe focus;
  SurveySiteContext cx{s, grids, window, window, ui};
};

TEST_F(SurveyCommands, AddNewSurveyRefusesAtMaximumZeroAndAtTheMaximum) {
  s.model.Header.MaxSurveys = 0;
  ui.Answer(Answer::OK);
  EXPECT_EQ(CmdNewCorr(cx), AddCommand::Refused);
  s.model.Header.MaxSurveys = 1;
  // One survey against a maximum of 1. It is not loaded into the list, so the refusal has to come
  // from the model's count.
  AddSurvey(1, {{1, 1}});
  ui.Answer(Answer::OK);
  EXPECT_EQ(CmdNewCorr(cx), AddCommand::Refused);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text,
            "You may not add a customer survey when the maximum is 0 - Change this on the Header Info tab.");
  EXPECT_EQ(ui.boxes[1].text,
            "You may not add a customer survey when the number of customer surveys is already at the maximum - Change "
            "this on the Header Info tab.");
  EXPECT_EQ(window.tabs, (std::vector<int>{0, 0}));

  s.model.Header.MaxSurveys = 2;
  EXPECT_EQ(CmdNewCorr(cx), AddCommand::ShowDialog);
  EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST_F(SurveyCommands, TheBoxesCheckTheirTextOnLosingTheFocus) {
  struct Case {
    const char* typed;
    float facid;     // after the check, from 7
    int16_t numSec;  // after the check, from 7
    bool facMessage;
    bool secMessage;
  };
  // 1e39 is beyond the largest float, about 3.4e38, so the ID becomes infinite, while the sector
  // count stops at the limit of 16 bits.
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"", 7, 7, false, false},
      {"101.5", 101.5f, 102, false, false},  // 101.5 sectors: half to even
      {" 12.5 ", 12.5f, 12, false, false},
      {"abc", 7, 7, true, true},
      {"1e39", inf, 32767, false, false},  // beyond a single and beyond 16 bits
      {"-1e39", -inf, -32768, false, false},
      {"-4", -4, -4, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    NewCorrFields f;
    // Both numbers start at 7 so that a check that leaves them alone differs from one that sets
    // them to 0.
    f.facid = 7;
    f.numSec = 7;
    f.txtFacID = f.txtNumSec = c.typed;
    if (c.facMessage) ui.Answer(Answer::OK);
    TxtFacIDLostFocus(f, ui);
    if (c.secMessage) ui.Answer(Answer::OK);
    TxtNumSecLostFocus(f, ui);
    EXPECT_EQ(f.facid, c.facid);
    EXPECT_EQ(f.numSec, c.numSec);
    // The box keeps the text as typed even where the number differs from it: "101.5" stays, though
    // the count is 102.
    EXPECT_EQ(f.txtFacID, c.typed);
  }
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, " Please enter a valid id");
  EXPECT_EQ(ui.boxes[1].text, " Please enter the number of sectors with customer survey info (1-150)");
}

TEST_F(SurveyCommands, OkRefusesInTheOrderOfItsChecksAndEmptiesTheFailingBox) {
  struct Case {
    const char* id;
    const char* sectors;
    const char* volume;
    const char* message;
    NewCorrFields after;  // the fields the refusal leaves, and the box the focus goes back to
  };
  const char* mustProvide = " You must provide a valid facility ID and number of sectors before pressing OK.";
  // The ID is checked first, then the sectors, then the volume. "-2.25" must not pass for facility
  // 2.25, an ID too large for any key is named as typed, and 501 is the first count above the
  // limit.
  const Case cases[] = {
      {"", "12", "0", mustProvide, {0, 12, "", "12", "0", "txtFacID"}},
      {"abc", "12", "0", mustProvide, {0, 12, "", "12", "0", "txtFacID"}},
      {"9.25", "12", "0", "9.25 is not a facility in this model", {0, 12, "", "12", "0", "txtFacID"}},
      {"-2.25", "12", "0", "-2.25 is not a facility in this model", {0, 12, "", "12", "0", "txtFacID"}},
      {"99999999999", "12", "0", "99999999999 is not a facility in this model", {0, 12, "", "12", "0", "txtFacID"}},
      {"2.25", "", "0", mustProvide, {2.25f, 0, "2.25", "", "0", "txtNumSec"}},
      {"2.25", "-3", "0", mustProvide, {2.25f, 0, "2.25", "", "0", "txtNumSec"}},
      {"2.25", "501", "0", " The maximum number of sectors is 500", {2.25f, 0, "2.25", "", "0", "txtNumSec"}},
      {"2.25", "70000", "0", " The maximum number of sectors is 500", {2.25f, 0, "2.25", "", "0", "txtNumSec"}},
      {"2.25", "12", "lots", " Volume must be numeric.", {2.25f, 12, "2.25", "12", "0", "txtNonCorrAmt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " / " + c.sectors + " / " + c.volume);
    ui.boxes.clear();
    // Only a text that is neither empty nor a number shows a box on losing the focus, so an answer
    // is queued for just those, here "abc".
    for (const char* typed : {c.id, c.sectors})
      if (*typed && !IsNumber(typed)) ui.Answer(Answer::OK);
    NewCorrFields f = Typed(c.id, c.sectors);
    f.txtNonCorrAmt = c.volume;
    // Drops the boxes shown while typing, so that the count below sees only the one from
    // NewCorrOK.
    ui.boxes.clear();
    ui.Answer(Answer::OK);
    EXPECT_FALSE(NewCorrOK(cx, f));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, c.message);
    // A refusal resets the failing box and its number and keeps the others: with "2.25" and "501"
    // the ID stays, the sector count becomes 0 and its box is empty.
    EXPECT_EQ(f.facid, c.after.facid);
    EXPECT_EQ(f.numSec, c.after.numSec);
    EXPECT_EQ(f.txtFacID, c.after.txtFacID);
    EXPECT_EQ(f.txtNumSec, c.after.txtNumSec);
    EXPECT_EQ(f.txtNonCorrAmt, c.after.txtNonCorrAmt);
    EXPECT_EQ(f.refused, c.after.refused);
    EXPECT_EQ(s.model.Header.SurveyCount, 0);
    EXPECT_TRUE(window.lists["cmbFac"].empty());
  }
}

TEST_F(SurveyCommands, OkStoresTheShownSurveyThenAddsAndShowsTheNewOne) {
  AddSurvey(1, {{10, 5}, {20, 2.5f}}, 300);
  Load();
  // An edit of survey 1 not yet stored.
  grids.spcorr.SetNumber(2, 1, 11);
  // Marks the grid as edited. NewCorrOK has to store the 11 in record 1 before it fills the grid
  // with the new survey, or the edit is lost.
  s.run.GridChanged = true;

  NewCorrFields f = Typed("2.254", "12");
  f.txtNonCorrAmt = "250.5";
  ASSERT_TRUE(NewCorrOK(cx, f));
  EXPECT_TRUE(ui.boxes.empty());

  const Model& m = s.model;
  EXPECT_EQ(m.Header.SurveyCount, 2);
  EXPECT_EQ(m.Surveys[1].Rows[1].Customers, 11);
  const SurveyRec& added = m.Surveys[2];
  // Keys count hundredths, so "2.254" becomes 225, which is facility 2.25. The list shows the ID
  // in that form and not as typed.
  EXPECT_EQ(added.FacilityKey, 225);
  EXPECT_EQ(added.ColumnCount, 3);
  EXPECT_EQ(added.RowCount, 12);
  EXPECT_EQ(added.ExcludedVolume, 250.5f);
  // Checks all 500 places of the record and not only the 12 in use, so nothing may be left behind
  // in the rest.
  for (size_t r = 1; r <= 500; ++r) ASSERT_EQ(added.Rows[r], SurveyRow{}) << r;

  EXPECT_EQ(window.lists["cmbFac"], (Strings{"1.25", "2.25"}));
  EXPECT_EQ(window.Chosen("cmbFac"), 1);
  // The current survey counts from 1, so position 1 of the list is survey 2.
  EXPECT_EQ(s.survey.CurrentSurvey, 2);
  const Sheet& g = grids.spcorr;
  ASSERT_EQ(g.RowCount(), 12);
  for (int r = 1; r <= 12; ++r)
    for (int c = 1; c <= 4; ++c) ASSERT_EQ(g.DisplayText(c, r), c == 2 ? "0" : "0.00") << c << "," << r;
  EXPECT_EQ(window.Text("txtNotInc"), "250.5");
  EXPECT_TRUE(window.CorrReportEnabled());
  EXPECT_TRUE(s.corrReport.Enabled);
  // Survey 1 is stored by now; the flag stays set for the new survey's grid.
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_EQ(window.fronts, 1);
  EXPECT_EQ(g.ActiveCol(), 1);
  EXPECT_EQ(g.ActiveRow(), 1);
  EXPECT_EQ(focus.requests, 1);
  EXPECT_EQ(f.facid, 0);
  EXPECT_EQ(f.numSec, 0);
  EXPECT_EQ(f.txtFacID, "");
  EXPECT_EQ(f.txtNumSec, "");
}

TEST_F(SurveyCommands, TheFirstSurveyEmptiesTheListAndFiveHundredSectorsPass) {
  window.lists["cmbFac"] = {"left over"};
  // 500 is the largest count accepted.
  NewCorrFields f = Typed("3.25", "500");
  ASSERT_TRUE(NewCorrOK(cx, f));
  EXPECT_EQ(window.lists["cmbFac"], (Strings{"3.25"}));
  EXPECT_EQ(window.Chosen("cmbFac"), 0);
  EXPECT_EQ(grids.spcorr.RowCount(), 500);
  EXPECT_EQ(s.model.Surveys[1].RowCount, 500);
  EXPECT_EQ(s.model.Header.SurveyCount, 1);
}

TEST_F(SurveyCommands, OkAtTheMaximumReachedWhileTheDialogWasOpenAddsNothing) {
  NewCorrFields f = Typed("1.25", "3");
  // The dialog was filled in while there was still room. The maximum and the survey below take
  // that room away, so NewCorrOK has to check the count again before it writes.
  s.model.Header.MaxSurveys = 1;
  AddSurvey(2, {{1, 1}});  // an import filled the last place
  ui.Answer(Answer::OK);
  EXPECT_FALSE(NewCorrOK(cx, f));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text.rfind("You may not add a customer survey when the number ", 0), 0u);
  EXPECT_EQ(window.tabs, (std::vector<int>{0}));
  EXPECT_EQ(s.model.Header.SurveyCount, 1);
  // Record 1 still belongs to facility 2. An add that went ahead would have moved the count on or
  // written facility 1 here.
  EXPECT_EQ(s.model.Surveys[1].FacilityKey, SmallFacilityKey(2));
  EXPECT_EQ(f.facid, 1.25f);  // the dialog keeps what was typed
}

TEST_F(SurveyCommands, ActivationAndCancelStartTheDialogAfresh) {
  NewCorrFields f = Typed("1.25", "3");
  f.txtNonCorrAmt = "12";
  NewCorrActivate(f);
  EXPECT_EQ(f.facid, 0);
  EXPECT_EQ(f.numSec, 0);
  EXPECT_EQ(f.txtFacID, "");
  EXPECT_EQ(f.txtNumSec, "");
  // The volume starts at "0" and not empty like the other two boxes.
  EXPECT_EQ(f.txtNonCorrAmt, "0");

  f = Typed("1.25", "3");
  NewCorrCancel(cx, f);
  EXPECT_EQ(f.facid, 0);
  EXPECT_EQ(f.numSec, 0);
  EXPECT_EQ(f.txtFacID, "");
  EXPECT_EQ(f.txtNumSec, "");
  EXPECT_EQ(window.fronts, 1);
}

TEST_F(SurveyCommands, DeleteAsksFirstAndRefusesWithoutSurveys) {
  ui.Answer(Answer::OK);
  // Without surveys there is only a message to confirm and no question.
  CmdDelCorr(cx);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "There are no customer surveys to delete.");

  AddSurvey(1, {{1, 1}});
  Load();
  ui.Answer(Answer::No);
  CmdDelCorr(cx);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text, "Are you sure you want to delete the current customer survey?");
  EXPECT_EQ(ui.boxes[1].buttons, MsgButtons::YesNo);
  // Answering No leaves both the record and the list entry.
  EXPECT_EQ(s.model.Header.SurveyCount, 1);
  EXPECT_EQ(window.lists["cmbFac"], (Strings{"1.25"}));
}

TEST_F(SurveyCommands, DeleteTakesTheChosenSurveyOutOfListAndRecords) {
  struct Case {
    int chosen;
    Strings list;
    int nowChosen;
    int32_t shownKey;  // the facility of the survey the grid then shows
  };
  const Case cases[] = {
      {1, {"1.25", "3.25"}, 1, SmallFacilityKey(3)},  // the middle one: survey 3 moves down
      {2, {"1.25", "2.25"}, 1, SmallFacilityKey(2)},  // the last one: the one before is shown
      {0, {"2.25", "3.25"}, 0, SmallFacilityKey(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    // Setting the count back lets the calls below fill the records from 1 again on each pass. The
    // surveys have one, two and three rows, so the row count alone tells which one the grid shows.
    s.model.Header.SurveyCount = 0;
    AddSurvey(1, {{1, 1}});
    AddSurvey(2, {{2, 2}, {2, 2}});
    AddSurvey(3, {{3, 3}, {3, 3}, {3, 3}});
    // Kept to show that deleting moves later records down by copying and does not clear the last
    // place: the old record 3 remains there, outside the count.
    const SurveyRec third = s.model.Surveys[3];
    Load(c.chosen);
    ui.Answer(Answer::Yes);
    CmdDelCorr(cx);
    EXPECT_EQ(s.model.Header.SurveyCount, 2);
    EXPECT_EQ(window.lists["cmbFac"], c.list);
    // The position stays the same, so the survey that moved into it is shown. Only when the last
    // one is deleted does the choice step back, here from 2 to 1.
    EXPECT_EQ(window.Chosen("cmbFac"), c.nowChosen);
    EXPECT_EQ(s.model.Surveys[static_cast<size_t>(c.nowChosen) + 1].FacilityKey, c.shownKey);
    EXPECT_EQ(s.survey.CurrentSurvey, c.nowChosen + 1);
    EXPECT_EQ(grids.spcorr.RowCount(), s.model.Surveys[static_cast<size_t>(c.nowChosen) + 1].RowCount);
    EXPECT_EQ(s.model.Surveys[3], third);  // beyond the count, as it was
    EXPECT_TRUE(window.enabled.empty());   // deleting one of several leaves them as they were
  }
}

TEST_F(SurveyCommands, DeletingTheOnlySurveyEmptiesTheTabAndDisablesTheCorrelationReport) {
  AddSurvey(2, {{1, 1}, {2, 2}}, 40);
  Load();
  // The report is switched on first, so that finding it off afterwards is the work of the delete.
  EnableCorrReport(s, window, true);
  ui.Answer(Answer::Yes);
  CmdDelCorr(cx);
  EXPECT_EQ(s.model.Header.SurveyCount, 0);
  EXPECT_TRUE(window.lists["cmbFac"].empty());
  // -1 means that nothing is chosen. It goes with the empty list, as any other position would
  // point at a record outside the count.
  EXPECT_EQ(window.Chosen("cmbFac"), -1);
  EXPECT_EQ(window.Text("txtNotInc"), "");
  EXPECT_EQ(grids.spcorr.RowCount(), 0);
  EXPECT_FALSE(window.CorrReportEnabled());
  EXPECT_EQ(window.enabled.at("frmFIBal.Label8"), false);
  EXPECT_FALSE(s.corrReport.Enabled);
}

TEST_F(SurveyCommands, CalculateWithoutTotalsSharesTheFacilitysVolumeOverItsCustomers) {
  Facility(2, 10000, 50);
  // The facility's share is 10000 x 50 / 100 = 5000, less 1000 excluded = 4000. Over 10 + 20 + 10
  // = 40 customers that gives 100 for every row.
  AddSurvey(2, {{10, 0}, {20, 0}, {10, 0}}, 1000);
  Load();
  CmdCalcDotValue(cx);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(Avgs(1), (std::vector<float>{100, 100, 100}));
  EXPECT_EQ(GridAvgs(), (std::vector<double>{100, 100, 100}));
  // The result is in both the record and the grid, so nothing is left to store.
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_TRUE(s.run.GridEventsOn);
}

TEST_F(SurveyCommands, CalculateWithTotalsDividesThemAndThenRescales) {
  Facility(2, 10000, 50);
  AddSurvey(2, {{10, 0}, {20, 0}, {0, 0}}, 1000);
  Load();
  // Totals typed into column 4; the command stores the edit first.
  grids.spcorr.SetNumber(4, 1, 500);
  // Row 3 gets a total but has no customers. Its average must come out as 0 and not as a division
  // by zero, and its 300 does not count towards the sales.
  grids.spcorr.SetNumber(4, 3, 300);
  s.run.GridChanged = true;
  CmdCalcDotValue(cx);
  EXPECT_TRUE(ui.boxes.empty());
  // 50, 0 and 0 first; then sales of 500 scaled to 10000 x 50 / 100 - 1000.
  EXPECT_EQ(Avgs(1), (std::vector<float>{400, 0, 0}));
  // Row 1 starts at 500 / 10 = 50. The sales of 500 have to reach 4000, a factor of 8, which makes
  // 50 into 400.
  EXPECT_EQ(GridAvgs(), (std::vector<double>{400, 0, 0}));
  EXPECT_FALSE(s.run.GridChanged);
}

TEST_F(SurveyCommands, CalculateRefusesWithoutSurveyRowsOrFacilityAndStaysSilentWithoutCustomers) {
  ui.Answer(Answer::OK);
  CmdCalcDotValue(cx);  // nothing chosen
  AddSurvey(1, {});
  Load();
  ui.Answer(Answer::OK);
  CmdCalcDotValue(cx);  // no rows
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "You must have a facility and customer counts by sector to compute dot value.");
  EXPECT_EQ(ui.boxes[1].text, ui.boxes[0].text);

  s.model.Header.SurveyCount = 0;
  // Rows are there but every customer count is 0, so there is nothing to divide by. The command
  // ends without a box and the averages stay at 7 and 8.
  AddSurvey(1, {{0, 7}, {0, 8}});
  Load();
  CmdCalcDotValue(cx);
  EXPECT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(Avgs(1), (std::vector<float>{7, 8}));

  // Key 925 is facility 9.25, which the model lacks. Row 1 gets customers below so that the survey
  // is no longer the silent case above.
  s.model.Surveys[1].FacilityKey = 925;
  s.model.Surveys[1].Rows[1].Customers = 5;
  ui.Answer(Answer::OK);
  CmdCalcDotValue(cx);
  ASSERT_EQ(ui.boxes.size(), 3u);
  EXPECT_EQ(ui.boxes[2].text, "facility 9.25 is not in the current model - operation aborted");
  EXPECT_EQ(Avgs(1), (std::vector<float>{7, 8}));
}

TEST_F(SurveyCommands, AdjustRescalesTheChosenSurveyAtTheFacilitysOwnDraw) {
  Facility(1, 1000, 80);
  // The target is 1000 x 80 / 100 - 300 = 500. The survey's sales are 10 x 5 + 20 x 2.5 = 100, so
  // each average grows by a factor of 5: 5 to 25 and 2.5 to 12.5.
  AddSurvey(1, {{10, 5}, {20, 2.5f}}, 300);
  Load();
  s.run.GridChanged = true;
  CmdAdjustDotValue(cx);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(Avgs(1), (std::vector<float>{25, 12.5f}));
  EXPECT_EQ(GridAvgs(), (std::vector<double>{25, 12.5}));
  EXPECT_FALSE(s.run.GridChanged);
  // The draw is only read for the scaling and stays as it was.
  EXPECT_EQ(s.model.Facilities[1].DrawPct, 80);
}

TEST_F(SurveyCommands, AdjustWithoutSalesChangesNothingAndWithoutASurveyShowsTheCalculateMessage) {
  Facility(1, 1000, 80);
  // Without customers the sales are 0, and no factor can bring 0 to the target, so the averages
  // are left alone and no box is shown.
  AddSurvey(1, {{0, 5}, {0, 2.5f}});
  Load();
  CmdAdjustDotValue(cx);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(Avgs(1), (std::vector<float>{5, 2.5f}));

  window.SetListIndex("cmbFac", -1);
  ui.Answer(Answer::OK);
  CmdAdjustDotValue(cx);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "You must have a facility and customer counts by sector to compute dot value.");
}

TEST_F(SurveyCommands, TheListsFocusStoresAnEditedGridAndItsChoiceShowsTheSurvey) {
  AddSurvey(1, {{1, 1}});
  // Facility 3 takes record 2: records follow the order in which surveys are added, not the
  // facility's number.
  AddSurvey(3, {{3, 3}, {4, 4}});
  Load();
  grids.spcorr.SetNumber(2, 1, 9);
  s.run.GridChanged = true;
  CmbFacGotFocus(cx);
  EXPECT_EQ(s.model.Surveys[1].Rows[1].Customers, 9);
  EXPECT_FALSE(s.run.GridChanged);

  window.SetListIndex("cmbFac", 1);
  {
    // With grid events off the choice is ignored, so survey 1 stays current although the list
    // stands on the second entry. The same call after the block shows survey 2.
    GridEventsOff quiet(s.run);
    CmbFacChosen(cx, 1);
  }
  EXPECT_EQ(s.survey.CurrentSurvey, 1);
  CmbFacChosen(cx, 1);
  EXPECT_EQ(s.survey.CurrentSurvey, 2);
  EXPECT_EQ(grids.spcorr.RowCount(), 2);

  // Nothing chosen: the focus stores nothing and leaves the flag.
  window.SetListIndex("cmbFac", -1);
  grids.spcorr.SetNumber(2, 1, 5);
  s.run.GridChanged = true;
  CmbFacGotFocus(cx);
  EXPECT_TRUE(s.run.GridChanged);
  // The record keeps its 3 customers; the 5 is only in the grid, with the flag still set.
  EXPECT_EQ(s.model.Surveys[2].Rows[1].Customers, 3);
}

TEST_F(SurveyCommands, AReadModelShowsTheCorrelationReportWhenItHasSurveys) {
  ShowCorrReportForModel(s, window);
  EXPECT_FALSE(window.CorrReportEnabled());
  // Four controls are written even when the report is switched off, so none keeps the state of an
  // earlier model.
  EXPECT_EQ(window.enabled.size(), 4u);
  AddSurvey(1, {{1, 1}});
  // The survey was added to the model alone, without loading list or grid, so the report's state
  // follows from the model's count.
  ShowCorrReportForModel(s, window);
  EXPECT_TRUE(window.CorrReportEnabled());
  EXPECT_TRUE(s.corrReport.Enabled);
}

}  // namespace
}  // namespace tavri
