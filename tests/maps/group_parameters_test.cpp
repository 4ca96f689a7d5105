// Set Group Curve and the Set and Adjust Group Parameter items of the Groups window.
#include "maps/group_parameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "base/sheet.h"
#include "base/worker_pool.h"
#include "grids/facility_grid.h"
#include "grids/group_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "map_test_model.h"
#include "maps/groups_window.h"
#include "maps/map_picture.h"
#include "session/session.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Logs the label calls with the first member's value at that moment.
class Labels : public GroupLabelTails {
 public:
  // Entries read like "draw fac 1 at 2": the call, the code, and the value seen during the call.
  void DrawFacInfo(int code) override { Log("draw fac", code); }
  void DrawSecInfo(int code) override { Log("draw sec", code); }
  void EraseFacInfo(int code) override { Log("erase fac", code); }
  void EraseSecInfo(int code) override { Log("erase sec", code); }
  void Log(const char* what, int code) {
    // value() runs inside the call, so the entry tells whether the model still held the old number
    // or already the new one.
    log.push_back(std::string(what) + " " + std::to_string(code) + " at " + value());
  }
  std::vector<std::string> log;
  // Returns empty text unless a test replaces it, which is why many expected entries end in "at ".
  std::function<std::string()> value = [] { return std::string(); };
};

// Facilities 1..3 (group 3 = facilities 1 and 2), sectors 1..2 (group 4 = sector 2).
struct Env {
  explicit Env(int16_t vocabulary = 1) {
    BuildMapModel(s, {{0, 0}, {3, 4}, {6, 0}}, {{10, 0}, {5, 5}});
    s.sys.SysHeader.VocabularySet = vocabulary;
    // Empties all 75 definitions of both kinds, so that the two groups set below are the only ones
    // with members.
    for (size_t n = 1; n <= 75; ++n) {
      s.model.FacilityGroupDefs[n].set("");
      s.model.SectorGroupDefs[n].set("");
    }
    // A definition is a comma-separated list of map keys, not of record numbers.
    s.model.FacilityGroupDefs[3].set(MapKeyOf(true, 1) + "," + MapKeyOf(true, 2));
    s.model.SectorGroupDefs[4].set(MapKeyOf(false, 2));
    // A radius of 0 counts as this 3 when an addend is applied to it.
    s.model.Header.DefaultRadius = 3;
    SetUpGroupGrids(grids.spsecgrp, grids.spfacgrp);
    SetUpFacGrid(s, grids.spfacil1);
    SetUpSecGrid(s, grids.spsector1);
    pic.Scale(-5, 15, 15, -5);
    w.SetLabelTails(&labels);
    // Answers OK to the message boxes, so a test needs to queue only the text for the input
    // prompts.
    ui.AnswerAllWith(Answer::OK);
    w.Activate();
    // Set last, after the activation, so a flag found false later was cleared by the command under
    // test.
    s.calc.PullCalculated = s.calc.MarketCalculated = true;
  }
  std::string MapKeyOf(bool facility, size_t i) const {
    return MapKeyText(facility ? s.model.Facilities[i].MapKey : s.model.Sectors[i].MapKey);
  }
  // Chooses facility group 3 or sector group 4 through the same handlers a user would reach: first
  // the kind, then the number.
  void Choose(bool facility) {
    if (facility) {
      w.builder.optFacilClick();
      w.builder.CmbGrpClick(3);
    } else {
      w.builder.optSectorClick();
      w.builder.CmbGrpClick(4);
    }
    // Drops the messages and label calls made by choosing, so a test sees just those of its own
    // command.
    ui.TakeTexts();
    labels.log.clear();
  }

  Session s;
  MapState maps;
  MainGrids grids;
  WorkerPool pool{1};
  ScriptedUi ui;
  RecordingCanvas canvas{1000, 1000, 1};
  MapPicture pic{canvas};
  FakeMapHost host;
  // Takes references to the members above, so it must be declared after them.
  GroupsWindow w{s, maps, ui, pic, host, grids, pool};
  Labels labels;
};

// Finds the field a command changes from parts of its name. The names differ in case between the
// Set and Adjust items, hence the two spellings for draw and radius. It returns a reference, so
// tests can both set and read the field.
float& Field(Session& s, std::string_view name, size_t i) {
  if (name.find("urve") != std::string_view::npos) return s.model.Facilities[i].Curve;
  if (name.find("PFdraw") != std::string_view::npos || name.find("PFDraw") != std::string_view::npos)
    return s.model.Facilities[i].DrawPct;
  if (name.find("PFradius") != std::string_view::npos || name.find("PFRadius") != std::string_view::npos)
    return s.model.Facilities[i].Radius;
  if (name.find("Float") != std::string_view::npos) return s.model.Sectors[i].FloatPct;
  if (name.find("pce") != std::string_view::npos) return s.model.Sectors[i].Pce;
  // What is left after the checks above is the sector radius, mnuSetPSradius and mnuAdjPSRadius. A
  // new command with an unmatched name would end up here too.
  return s.model.Sectors[i].Radius;
}

struct Case {
  // Passed to GroupParamClick, and also used to find the field and to tell Set from Adjust.
  const char* name;
  bool facility;
  bool pull;  // PullCalculated cleared, else MarketCalculated
  // The display code the window must show after the command, facility or sector according to the
  // flag above.
  int code;
  // Fields ending in 1 hold the wording for vocabulary 1, those ending in 2 the wording for
  // vocabulary 2.
  const char* prompt1;
  const char* done1;  // answer "5"
  const char* notNumber1;
  const char* prompt2;
  const char* done2;
  const char* notNumber2;
};

// Curve and radius rows make the pull result stale; draw, float and PCE rows make the market
// result stale. Messages are compared whole, so leading spaces count.
const Case kCases[] = {
    {"cmdSetCurve", true, true, 1, "Enter the curve value for the group",
     "The curve of facilities in facility group 3 has been set to 5", " The curve value must be a number",
     "Enter the norm value for the group", "The norm of facilities in facility group 3 has been set to 5",
     " The norm value must be a number"},
    {"mnuSetPFcurve", true, true, 1, "Enter the curve value for the group",
     "The curve of facilities in facility group 3 has been set to 5", "The curve must be a number",
     "Enter the norm value for the group", "The norm of facilities in facility group 3 has been set to 5",
     "The norm must be a number"},
    {"mnuSetPFdraw", true, false, 2, "Enter the draw value for the group",
     "The draw of facilities in facility group 3 has been set to 5", " The draw must be a number",
     "Enter the % expl value for the group", "The % expl of facilities in facility group 3 has been set to 5",
     " The % expl must be a number"},
    {"mnuSetPFradius", true, true, 3, "Enter the radius value for the group",
     "The radius of facilities in facility group 3 has been set to 5", " The radius must be a number",
     "Enter the radius value for the group", "The radius of facilities in facility group 3 has been set to 5",
     " The radius must be a number"},
    {"mnuSetPSFloat", false, false, 1, "Enter the float value for the group",
     "The float of sectors in sector group 4 has been set to 5", " The float must be a number",
     "Enter the noise value for the group", "The noise of sectors in sector group 4 has been set to 5",
     " The noise must be a number"},
    {"mnuSetPSpce", false, false, 2, "Enter the PCE value for the group",
     "The PCE of sectors in sector group 4 has been set to 5", " The PCE must be a number",
     "Enter the PCW value for the group", "The PCW of sectors in sector group 4 has been set to 5",
     " The PCW must be a number"},
    {"mnuSetPSradius", false, true, 3, "Enter the radius value for the group",
     "The radius of sectors in sector group 4 has been set to 5", " The radius must be a number",
     "Enter the radius value for the group", "The radius of sectors in sector group 4 has been set to 5",
     " The radius must be a number"},
    {"mnuAdjPFCurve", true, true, 1, "Enter the number to be added to the curve value for the group",
     "The curve of facilities in facility group 3 has been changed by 5", " The curve addend must be a number",
     "Enter the number to be added to the norm value for the group",
     "The norm of facilities in facility group 3 has been changed by 5", " The norm addend must be a number"},
    {"mnuAdjPFDraw", true, false, 2, "Enter the number to be added to the draw value for the group",
     "The draw of facilities in facility group 3 has been changeded by 5", " The draw addend must be a number",
     "Enter the number to be added to the % expl value for the group",
     "The % expl of facilities in facility group 3 has been changeded by 5", " The % expl addend must be a number"},
    {"mnuAdjPFRadius", true, true, 3, "Enter the number to be added to the radius value for the group",
     "The radius of facilities in facility group 3 has been changed by 5", " The radius addend must be a number",
     "Enter the number to be added to the radius value for the group",
     "The radius of facilities in facility group 3 has been changed by 5", " The radius addend must be a number"},
    {"mnuAdjPSFloat", false, false, 1, "Enter the number to add to the float value for the group",
     "The float of sectors in sector group 4 has been changed by 5", " The float must be a number",
     "Enter the number to add to the noise value for the group",
     "The noise of sectors in sector group 4 has been changed by 5", " The noise must be a number"},
    {"mnuAdjPSpce", false, false, 2, "Enter the number to add to the PCE value for the group",
     "The PCE of sectors in sector group 4 has been changed by 5", " The PCE must be a number",
     "Enter the number to add to the PCW value for the group",
     "The PCW of sectors in sector group 4 has been changed by 5", " The PCW must be a number"},
    {"mnuAdjPSRadius", false, true, 3, "Enter the number to be added to the radius value for the group",
     "The radius of sectors in sector group 4 has been changed by 5", " The radius must be a number",
     "Enter the number to be added to the radius value for the group",
     "The radius of sectors in sector group 4 has been changed by 5", " The radius must be a number"},
};

// Runs each command twice in both vocabularies, first with a word and then with a number, and
// checks the message, the members, the stale flags and the labels.
TEST(GroupParametersTest, EveryCommandInBothVocabularies) {
  // A command added to the window without a row here fails at this line instead of going untested.
  ASSERT_EQ(std::size(kCases), kGroupParamCommands.size());
  for (const Case& c : kCases) {
    for (int16_t set : {1, 2}) {
      SCOPED_TRACE(std::string(c.name) + " set " + std::to_string(set));
      // A fresh window for each pass, since a command leaves a display code and a cleared flag
      // behind.
      Env e(set);
      e.Choose(c.facility);
      const size_t member = c.facility ? 1 : 2;
      // A record outside the chosen group: facility 3, or sector 1. It must keep its 10.
      const size_t other = c.facility ? 3 : 1;
      for (size_t i = 1; i <= 3; ++i) {
        // There are three facilities but two sectors. The 10 lies inside the limits of all the
        // columns, and so do the results 5 and 15, so no range check gets in the way.
        if (c.facility || i <= 2) Field(e.s, c.name, i) = 10;
      }
      // Not a number: only the message.
      e.ui.Input("five");
      e.w.GroupParamClick(c.name);
      EXPECT_EQ(e.ui.TakeTexts(), std::vector<std::string>{set == 1 ? c.notNumber1 : c.notNumber2});
      EXPECT_EQ(Field(e.s, c.name, member), 10);
      // A refused answer must not force a recalculation.
      EXPECT_TRUE(e.s.calc.PullCalculated && e.s.calc.MarketCalculated);

      e.ui.Input("5");
      e.w.GroupParamClick(c.name);
      // The refused try asked as well, so the prompt of this click is the second one, at index 1.
      ASSERT_EQ(e.ui.prompts.size(), 2u);
      EXPECT_EQ(e.ui.prompts[1].prompt, set == 1 ? c.prompt1 : c.prompt2);
      EXPECT_EQ(e.ui.prompts[1].defaultText, "");
      EXPECT_EQ(e.ui.TakeTexts(), std::vector<std::string>{set == 1 ? c.done1 : c.done2});
      const bool adjust = std::string_view(c.name).substr(0, 6) == "mnuAdj";
      // Adjust adds to the old value, 10 + 5 = 15, while Set replaces it with 5.
      EXPECT_EQ(Field(e.s, c.name, member), adjust ? 15 : 5);
      EXPECT_EQ(Field(e.s, c.name, other), 10);
      // One flag is cleared and the other stays, so the results that do not depend on the field
      // remain valid.
      EXPECT_EQ(e.s.calc.PullCalculated, !c.pull);
      EXPECT_EQ(e.s.calc.MarketCalculated, c.pull);
      EXPECT_EQ(c.facility ? e.w.FacInfoCode : e.w.SecInfoCode, c.code);
      EXPECT_EQ(c.facility ? e.w.SecInfoCode : e.w.FacInfoCode, 0);
      // A single entry and no erase, because no code was on show before the command.
      EXPECT_EQ(e.labels.log, std::vector<std::string>{std::string(c.facility ? "draw fac " : "draw sec ") +
                                                       std::to_string(c.code) + " at "});
    }
  }
}

// Labels are erased by printing the old text again, so the erase has to come before the model
// changes. Afterwards the new digits would be painted over the old ones and leave remains.
TEST(GroupParametersTest, LabelsErasedWithTheOldValuesThenTheChangedParameterShown) {
  Env e;
  e.Choose(true);
  // A radius label is on show while the curve is changed, so the erase must use code 3 and the
  // draw code 1.
  e.w.FacInfoCode = 3;
  e.w.SecInfoCode = 5;
  e.w.controls.lblDisplayFac = "Radius is displayed";
  e.s.model.Facilities[1].Curve = 7;
  // Reads the curve of facility 1 at the time of the label call: 7 before the change, 2 after it.
  e.labels.value = [&] { return std::to_string(static_cast<int>(e.s.model.Facilities[1].Curve)); };
  e.ui.Input("2");
  e.w.GroupParamClick("mnuSetPFcurve");
  // The sector value on show stays.
  EXPECT_EQ(e.labels.log, (std::vector<std::string>{"erase fac 3 at 7", "draw fac 1 at 2"}));
  EXPECT_EQ(e.w.FacInfoCode, 1);
  EXPECT_EQ(e.w.SecInfoCode, 5);
}

TEST(GroupParametersTest, CancelEmptyAndTheModesOfSetGroupCurve) {
  Env e;
  e.Choose(true);
  e.w.FacInfoCode = 2;
  // No value stands for Cancel, an empty string for OK on an empty box. Both must leave everything
  // as it was.
  for (std::optional<std::string> answer : {std::optional<std::string>(), std::optional<std::string>("")}) {
    e.w.builder.addItemMode = true;
    e.ui.Input(answer);
    e.w.GroupParamClick("cmdSetCurve");
    // Leaving the prompt without an answer keeps the add mode armed.
    EXPECT_TRUE(e.w.builder.addItemMode);
  }
  EXPECT_TRUE(e.ui.TakeTexts().empty());
  EXPECT_TRUE(e.labels.log.empty());
  // The label on show is neither erased nor replaced.
  EXPECT_EQ(e.w.FacInfoCode, 2);
  EXPECT_TRUE(e.s.calc.PullCalculated);
  // A non-number cancels the modes all the same.
  e.ui.Input("x");
  e.w.GroupParamClick("cmdSetCurve");
  // The mode ends as soon as something is typed, before the answer is checked as a number.
  EXPECT_FALSE(e.w.builder.addItemMode);
  EXPECT_EQ(e.ui.TakeTexts(), std::vector<std::string>{" The curve value must be a number"});
}

TEST(GroupParametersTest, AdjustRadiusStartsFromTheDefaultOnlyAtExactlyZero) {
  for (const bool facility : {true, false}) {
    Env e;
    e.Choose(facility);
    const size_t member = facility ? 1 : 2;
    // A reference into the model, so the checks below read what the command has just stored.
    float& radius = facility ? e.s.model.Facilities[member].Radius : e.s.model.Sectors[member].Radius;
    radius = 0;
    e.ui.Input("2");
    e.w.GroupParamClick(facility ? "mnuAdjPFRadius" : "mnuAdjPSRadius");
    EXPECT_EQ(radius, 5.0f);  // default 3 + 2
    // Close to 0 but not equal to it, so the sum starts from the value itself and gives 2.005, not
    // 5.
    radius = 0.005f;
    e.ui.Input("2");
    e.w.GroupParamClick(facility ? "mnuAdjPFRadius" : "mnuAdjPSRadius");
    // Summed in single precision like the field, so that an exact comparison holds.
    EXPECT_EQ(radius, 0.005f + 2.0f);
    // Set stores 0 as it is; an addend that takes the radius below 0 is refused as the grid
    // refuses it, naming the member and what it would be.
    e.ui.Input("0");
    e.w.GroupParamClick(facility ? "mnuSetPFradius" : "mnuSetPSradius");
    EXPECT_EQ(radius, 0.0f);
    e.ui.TakeTexts();
    // Exponents are accepted: this is -10. With the radius stored as 0 the sum starts from the
    // default, 3 - 10 = -7, which is the number in the message.
    e.ui.Input("-1E1");
    e.w.GroupParamClick(facility ? "mnuAdjPFRadius" : "mnuAdjPSRadius");
    // Still the stored 0; the default used for the sum is not written back.
    EXPECT_EQ(radius, 0.0f);
    EXPECT_EQ(e.ui.TakeTexts(),
              std::vector<std::string>{(facility ? "Facility " : "Sector ") + e.MapKeyOf(facility, member) +
                                       (facility ? " would have radius -7: radius is out of range (0 to 99.99)"
                                                 : " would have radius -7: Radius is out of range (0 to 99.99)")});
  }
}

// A value the grid column refuses for one row is refused for the group: the column's words with the
// text typed, and no member changed, nothing made stale, no label repainted.
TEST(GroupParametersTest, AValueTheGridRefusesIsRefusedForTheWholeGroup) {
  struct Case {
    const char* name;
    bool facility;
    const char* answer;
    // Empty where the text needs a map key, which is known only once the model has been built.
    const char* message;
  };
  // A refused Set quotes the typed text; a refused Adjust names a member and the value it would
  // have.
  const Case cases[] = {
      {"mnuSetPSFloat", false, "-20", "\"-20\": Float % is out of range (0 to 100)"},
      {"mnuSetPSpce", false, "0", "\"0\": PCE cannot be zero"},
      {"mnuSetPFcurve", true, "150", "\"150\": curve is out of range (1 to 99.99)"},
      {"cmdSetCurve", true, "0", "\"0\": curve is out of range (1 to 99.99)"},
      {"mnuSetPFdraw", true, "0", "\"0\": draw is out of range (1 to 99)"},
      {"mnuAdjPFDraw", true, "95", ""},  // filled in below: the first member that would pass 99
      {"mnuAdjPSFloat", false, "-30", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Env e;
    e.Choose(c.facility);
    for (size_t i = 1; i <= 3; ++i) {
      // Starting values for the Adjust rows: 10 + 95 = 105 is above 99, and -30 takes the float of
      // 10 down to -20.
      e.s.model.Facilities[i].DrawPct = 10;
      e.s.model.Facilities[i].Curve = 10;
    }
    e.s.model.Sectors[2].FloatPct = 10;
    e.s.model.Sectors[2].Pce = 10;
    // A full copy to compare with, which also covers facility 3 outside the group.
    const Model before = e.s.model;
    e.ui.Input(c.answer);
    e.w.GroupParamClick(c.name);
    std::string message = c.message;
    if (message.empty())
      message = c.facility
                    ? "Facility " + e.MapKeyOf(true, 1) + " would have draw 105: draw is out of range (1 to 99)"
                    : "Sector " + e.MapKeyOf(false, 2) + " would have float -20: Float % is out of range (0 to 100)";
    EXPECT_EQ(e.ui.TakeTexts(), std::vector<std::string>{message});
    for (size_t i = 1; i <= 3; ++i) {
      // Both members must be unchanged, so the check has to cover the whole group before the first
      // value is stored.
      EXPECT_EQ(e.s.model.Facilities[i].DrawPct, before.Facilities[i].DrawPct);
      EXPECT_EQ(e.s.model.Facilities[i].Curve, before.Facilities[i].Curve);
    }
    EXPECT_EQ(e.s.model.Sectors[2].FloatPct, 10);
    EXPECT_EQ(e.s.model.Sectors[2].Pce, 10);
    EXPECT_TRUE(e.s.calc.PullCalculated && e.s.calc.MarketCalculated);
    EXPECT_TRUE(e.labels.log.empty());
  }
}

// Taken in Balance, a group's PCE and float carry the sectors' bases with them, as the grid does.
// The value a member would have is named as its column shows it, not with the single-precision
// remainder of the sum, yet with the digits that put it out of range.
TEST(GroupParametersTest, ARefusedSumIsNamedAsTheColumnShowsIt) {
  struct Case {
    // Starting float of sector 2, to which the typed text is added.
    float before;
    const char* added;
    const char* named;
  };
  // 0.000004 - 5 is named -5, without its tiny remainder. 35 + 65.004 keeps its third decimal,
  // because a rounded 100 would look like a value within range.
  const Case cases[] = {{0.000004f, "-5", "-5"}, {35, "65.004", "100.004"}, {99.5f, "0.51", "100.01"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.added);
    Env e;
    e.Choose(false);
    e.s.model.Sectors[2].FloatPct = c.before;
    e.ui.Input(c.added);
    e.w.GroupParamClick("mnuAdjPSFloat");
    EXPECT_EQ(e.ui.TakeTexts(), std::vector<std::string>{"Sector " + e.MapKeyOf(false, 2) + " would have float " +
                                                         c.named + ": Float % is out of range (0 to 100)"});
    // The old value is compared exactly: a refused sum may not be stored even in rounded form.
    EXPECT_EQ(e.s.model.Sectors[2].FloatPct, c.before);
  }
}

// Sets both fields one after the other and checks that each base equals its value, and that the
// second command leaves the first pair alone.
TEST(GroupParametersTest, AGroupsPceAndFloatKeepTheBalanceBasesInStep) {
  Env e;
  e.Choose(false);
  e.ui.Input("12.5");
  e.w.GroupParamClick("mnuSetPSpce");
  e.ui.Input("7");
  e.w.GroupParamClick("mnuSetPSFloat");
  const SectorRec& sec = e.s.model.Sectors[2];
  // In pairs: PCE and its base at 12.5, float and its base at 7.
  EXPECT_EQ((std::vector<float>{sec.Pce, sec.BasePce, sec.FloatPct, sec.BaseFloatPct}),
            (std::vector<float>{12.5F, 12.5F, 7, 7}));
}

TEST(GroupParametersTest, AnswerRepeatedAsTypedAndGridReloaded) {
  Env e;
  // With the column not sorted, grid rows follow the record numbers, so rows 1 to 3 below are
  // facilities 1 to 3.
  e.s.run.FacColumnSorted = false;
  e.Choose(true);
  e.ui.Input(" 25 ");
  e.w.GroupParamClick("mnuSetPFcurve");
  // The number is read without the blanks, but the message repeats them, hence the two spaces
  // before 25.
  EXPECT_EQ(e.ui.TakeTexts(),
            std::vector<std::string>{"The curve of facilities in facility group 3 has been set to  25 "});
  // Rows 1 and 2 are the group's members and must show the same text; row 3 is outside and must
  // differ.
  EXPECT_EQ(e.grids.spfacil1.DisplayText(kFacCurveCol, 2), e.grids.spfacil1.DisplayText(kFacCurveCol, 1));
  EXPECT_NE(e.grids.spfacil1.DisplayText(kFacCurveCol, 1), e.grids.spfacil1.DisplayText(kFacCurveCol, 3));
  EXPECT_NE(e.grids.spfacil1.DisplayText(kFacCurveCol, 1).find("25"), std::string::npos);

  e.Choose(false);
  e.ui.Input("12.5");
  e.w.GroupParamClick("mnuSetPSpce");
  // Row 2 is sector 2, the one member of sector group 4.
  EXPECT_NE(e.grids.spsector1.DisplayText(kSecPceCol, 2).find("12.5"), std::string::npos);
}

TEST(GroupParametersTest, AnEmptyGroupStillReloadsClearsLabelsAndConfirms) {
  Env e;
  e.Choose(false);
  // Empties the selection after the group was chosen, so the command runs with a group number but
  // without members.
  e.s.selection.Count = 0;
  e.s.model.Sectors[2].FloatPct = 4;
  e.ui.Input("9");
  e.w.GroupParamClick("mnuSetPSFloat");
  EXPECT_EQ(e.s.model.Sectors[2].FloatPct, 4);
  // The result is marked stale even though no sector changed.
  EXPECT_FALSE(e.s.calc.MarketCalculated);
  // The display still switches to the float, code 1, as it does for a group with members.
  EXPECT_EQ(e.w.SecInfoCode, 1);
  EXPECT_EQ(e.labels.log, std::vector<std::string>{"draw sec 1 at "});
  EXPECT_EQ(e.ui.TakeTexts(), std::vector<std::string>{"The float of sectors in sector group 4 has been set to 9"});
}

}  // namespace
}  // namespace tavri
