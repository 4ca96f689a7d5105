/*
 * Drives a GroupBuilder through its click handlers against a small map model and checks what it
 * leaves behind. The fixture wires the builder to a session, the group grids, a scripted UI, a
 * recording canvas and a counting host. A test picks a kind and a group number, then clicks, drags
 * or makes rings. It then reads back the marks, the selection list, the definition text, the grid
 * row, the control flags and the messages shown. Answers to questions are queued before the click
 * that asks them, and the texts shown pile up until TakeTexts collects them.
 */
#include "maps/group_building.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/sheet.h"
#include "base/worker_pool.h"
#include "grids/group_grids.h"
#include "grids/main_grids.h"
#include "map_test_model.h"
#include "maps/drawn_model.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "session/session.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Stands in for the window around the builder: it counts the calls and lets a test play the ring
// dialog. The dialog function edits the spec in place; with none set the spec comes back
// untouched, which the builder takes as a cancelled dialog.
class FakeGroupsHost : public GroupsBuildHost {
 public:
  void RedrawWithLabels() override { ++redraws; }
  void FullView() override { ++fullViews; }
  void DisarmPan() override { ++panDisarms; }
  void ShowRingDialog(RingGroupSpec& spec) override {
    ++dialogs;
    if (dialog) dialog(spec);
  }
  int redraws = 0;
  int fullViews = 0;
  int panDisarms = 0;
  int dialogs = 0;
  std::function<void(RingGroupSpec&)> dialog;
};

// Facilities 1..8 at (f, 0) with keys 1..8; sectors 1..6 at (k, 5) with keys 11..16. Planar,
// map scale 1.
struct GroupsTest : ::testing::Test {
  // The builder is handed the other members here, so g is declared last: it is built after them
  // and destroyed before them.
  GroupsTest() : pic(canvas), pool(1), g(s, maps, grids, ui, pic, host, pool) {
    std::vector<MapPoint> facilities, sectors;
    for (int f = 1; f <= 8; ++f) facilities.push_back({static_cast<float>(f), 0});
    for (int k = 1; k <= 6; ++k) sectors.push_back({static_cast<float>(k), 5});
    BuildMapModel(s, facilities, sectors);
    // A definition names a record by its MapKey divided by 100, so facility 3 with MapKey 300 is
    // written "3" and sector 1 with MapKey 1100 is written "11".
    for (size_t f = 1; f <= 8; ++f) s.model.Facilities[f].MapKey = static_cast<int32_t>(100 * f);
    for (size_t k = 1; k <= 6; ++k) s.model.Sectors[k].MapKey = static_cast<int32_t>(1000 + 100 * k);
    // Both kinds start with all 75 definitions blank and a group count of 0, so a group is
    // undefined until a test sets it.
    for (size_t n = 1; n <= 75; ++n) {
      s.model.FacilityGroupDefs[n].set("");
      s.model.SectorGroupDefs[n].set("");
    }
    s.model.Header.FacilityGroupCount = 0;
    s.model.Header.SectorGroupCount = 0;
    SetUpGroupGrids(grids.spsecgrp, grids.spfacgrp);
    pic.Scale(-1, 10, 10, -1);
    ui.AnswerAllWith(Answer::OK);
    // Activated last, once the model, the grids and the default answer are in place.
    g.Activate();
  }

  // The kind comes before the number because a change of kind resets the number to none. The texts
  // this raises, such as the message for an undefined group, are dropped, so a test that wants
  // them calls CmbGrpClick itself.
  void Choose(bool facility, int group) {
    if (facility)
      g.optFacilClick();
    else
      g.optSectorClick();
    g.CmbGrpClick(group);
    ui.TakeTexts();
  }
  // The list counts from 1 and holds Count entries; whatever lies beyond Count is ignored. The
  // order is kept, as it shows which record each click took.
  std::vector<int> List(bool facility) const {
    std::vector<int> out;
    const auto& list = facility ? s.selection.FacilityList : s.selection.SectorList;
    for (int k = 1; k <= s.selection.Count; ++k) out.push_back(list[static_cast<size_t>(k)]);
    return out;
  }
  // The invariant every operation keeps: marked exactly when listed.
  void ExpectMarksMatchList(bool facility) const {
    const std::vector<bool>& marks = facility ? g.facMarked : g.secMarked;
    // Sized like the marks, so the comparison covers index 0 as well, which belongs to no record
    // and must stay false. Order and repeats are not compared here; the tests check those through
    // List.
    std::vector<bool> listed(marks.size(), false);
    for (int i : List(facility)) listed[static_cast<size_t>(i)] = true;
    EXPECT_EQ(listed, marks);
  }
  std::string FacDef(int n) const { return s.model.FacilityGroupDefs[static_cast<size_t>(n)].trimmed(); }
  std::string SecDef(int n) const { return s.model.SectorGroupDefs[static_cast<size_t>(n)].trimmed(); }

  // The order of these members matters: pic is built on canvas, and g on nearly all of the others,
  // so each must follow what it uses.
  Session s;
  MapState maps;
  MainGrids grids;
  ScriptedUi ui;
  RecordingCanvas canvas;
  MapPicture pic;
  FakeGroupsHost host;
  WorkerPool pool;
  GroupBuilder g;
};

TEST_F(GroupsTest, GroupTypeAndNumber) {
  EXPECT_TRUE(g.controls.optFacil);
  // ASSERT ends the test if the list is short, since the next lines index it up to 75. The blank
  // entry at 0 makes the list index equal to the group number.
  ASSERT_EQ(g.controls.CmbGrpList.size(), 76u);
  EXPECT_EQ(g.controls.CmbGrpList[0], " ");
  EXPECT_EQ(g.controls.CmbGrpList[75], "75");
  EXPECT_EQ(g.controls.CmbGrp, -1);
  EXPECT_EQ(g.CurrentGrpNo, 0);

  // The range covers the keys 2, 3 and 4, which are facility records 2 to 4.
  s.model.FacilityGroupDefs[3].set("2-4");
  g.CmbGrpClick(3);
  EXPECT_EQ(g.CurrentGrpNo, 3);
  EXPECT_EQ(host.redraws, 1);
  EXPECT_EQ(List(true), (std::vector<int>{2, 3, 4}));
  ExpectMarksMatchList(true);
  EXPECT_TRUE(g.controls.cmdSetCurveVisible && g.controls.mnuSetParamFacil && g.controls.mnuAdjParamFacil);
  EXPECT_FALSE(g.controls.mnuSetParamSector || g.controls.mnuAdjParamSector);
  // Three red boxes with white insides.
  int red = 0;
  for (const CanvasCall& c : canvas.Calls(CanvasOp::Box))
    red += c.colour == Rgb{255, 0, 0} && c.fillColour == kRgbWhite;
  EXPECT_EQ(red, 3);

  // The blank entry leaves everything as it is but the number.
  g.CmbGrpClick(0);
  EXPECT_EQ(g.CurrentGrpNo, 0);
  EXPECT_EQ(host.redraws, 1);
  EXPECT_TRUE(ui.TakeTexts().empty());
  // Choosing the blank entry is silent, but marking with number 0 is refused with a message.
  g.MarkGrp();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kInvalidGroupNumber});

  // A definition the parser refuses: its message, no marks.
  s.model.SectorGroupDefs[5].set("11 ,12");
  // Choose switches to sectors on a blank group and drops its message; group 5 is then chosen
  // directly so that the parser's message can be read.
  Choose(false, 3);
  g.CmbGrpClick(5);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Blanks not allowed in sector group definition"});
  // Seven flags for six sectors, index 0 being unused.
  EXPECT_EQ(g.secMarked, std::vector<bool>(7, false));
  EXPECT_TRUE(List(false).empty());
  g.CmbGrpClick(6);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Sector group not defined"});
}

TEST_F(GroupsTest, ClickModes) {
  // No group number is chosen yet, so each command refuses with its own message and the group does
  // not count as changed.
  g.cmdAddItemClick();
  g.cmdDelItemClick();
  g.cmdRectClick();
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{kNoGroupForAdd, kNoGroupForDelete, kNoGroupForRing}));
  EXPECT_FALSE(g.facGrpChanged);

  Choose(true, 2);
  maps.ZoomMode = true;
  // Arming a mode switches zooming off and flags the group as changed at once, before anything is
  // added. The button face has a colour while its mode is armed and no value otherwise.
  g.cmdAddItemClick();
  EXPECT_TRUE(g.addItemMode);
  EXPECT_FALSE(maps.ZoomMode);
  EXPECT_TRUE(g.facGrpChanged);
  EXPECT_EQ(g.ButtonFace(GroupBuildMode::AddItem), (Rgb{255, 210, 210}));
  // Arming one mode disarms the other, and a second click on the same button disarms it.
  g.cmdDelItemClick();
  EXPECT_TRUE(g.delItemMode && !g.addItemMode);
  g.cmdDelItemClick();
  EXPECT_FALSE(g.delItemMode);
  EXPECT_TRUE(g.facGrpChanged);  // arming and disarming leaves the change
  EXPECT_FALSE(g.ButtonFace(GroupBuildMode::DelItem).has_value());

  // Facilities: the nearest open unmarked one, however far; a tie goes to the first.
  s.model.ClosedFlag[1] = true;
  g.cmdAddItemClick();
  // Facility 1 at x = 1 is nearest to x = -500 but closed, so facility 2 is taken.
  EXPECT_TRUE(g.Press(-500, 0));
  EXPECT_EQ(List(true), std::vector<int>{2});
  EXPECT_TRUE(g.controls.cmdSetCurveVisible && g.controls.mnuSetParamFacil && g.controls.mnuAdjParamFacil);
  g.Press(3.5, 0);  // 3 and 4 tie
  EXPECT_EQ(List(true), (std::vector<int>{2, 3}));
  // With 2 and 3 already in, each press at x = 8 takes the nearest one left: 8, 7, 6, 5, then 4.
  // That leaves facility 1, which is closed.
  for (int i = 0; i < 5; ++i) g.Press(8, 0);
  EXPECT_EQ(List(true), (std::vector<int>{2, 3, 8, 7, 6, 5, 4}));
  g.Press(1, 0);  // only the closed one is left
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoOpenFacility});
  ExpectMarksMatchList(true);

  // Delete: the first list entry keeps a tie.
  g.cmdDelItemClick();
  g.Press(2.5, 0);  // 2 and 3 tie; 2 is first in the list
  EXPECT_EQ(List(true), (std::vector<int>{3, 8, 7, 6, 5, 4}));
  // Six presses for six entries; the point does not matter, since the nearest entry goes however
  // far off it is. The facility controls go off with the last one, and a further press gives the
  // message.
  for (int i = 0; i < 6; ++i) g.Press(0, 0);
  EXPECT_TRUE(List(true).empty());
  EXPECT_FALSE(g.controls.cmdSetCurveVisible || g.controls.mnuSetParamFacil || g.controls.mnuAdjParamFacil);
  g.Press(0, 0);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoFacilityToDelete});
  ExpectMarksMatchList(true);

  // Sectors.
  Choose(false, 2);
  g.cmdAddItemClick();
  EXPECT_TRUE(g.secGrpChanged);
  // The sectors lie at x = 1 to 6 on y = 5, so pressing at x = 0 takes them in record order.
  for (int i = 0; i < 6; ++i) g.Press(0, 5);
  EXPECT_EQ(List(false), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(g.controls.mnuSetParamSector && g.controls.mnuAdjParamSector);
  // Adding a sector turns on the two sector controls and leaves cmdSetCurve as it was.
  EXPECT_FALSE(g.controls.cmdSetCurveVisible);
  g.Press(0, 5);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kAllSectorsIn});
  g.cmdDelItemClick();
  for (int i = 0; i < 6; ++i) g.Press(9, 9);
  EXPECT_FALSE(g.controls.mnuSetParamSector || g.controls.mnuAdjParamSector);
  g.Press(0, 5);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoSectorToDelete});
  ExpectMarksMatchList(false);
}

// The definition "*" lists all eight facilities, so nothing at all is left to add. In ClickModes a
// closed facility was still outside the group, which gave kNoOpenFacility instead.
TEST_F(GroupsTest, AllFacilitiesMessageNeedsTheClosedOnesToo) {
  s.model.FacilityGroupDefs[1].set("*");
  Choose(true, 1);
  g.cmdAddItemClick();
  g.Press(0, 0);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kAllFacilitiesIn});
}

TEST_F(GroupsTest, Rectangle) {
  Choose(true, 4);
  s.model.ClosedFlag[3] = true;
  g.cmdRectClick();
  EXPECT_TRUE(g.rectMode);
  g.Press(1, -1);  // facility 1 lies on the edge
  g.Move(5, 1);
  // The rectangle runs from x = 1 to 4.5 and y = -1 to 1. Facilities 2, 3 and 4 lie strictly
  // inside; facility 1 at x = 1 is on the edge and stays out. Unlike a click, the rectangle does
  // not skip closed facilities.
  g.Release(4.5, 1);
  EXPECT_EQ(List(true), (std::vector<int>{2, 3, 4}));  // the closed one too
  EXPECT_TRUE(g.facGrpChanged && g.controls.cmdSetCurveVisible && g.controls.mnuSetParamFacil);
  EXPECT_TRUE(g.rectMode);
  // The rubber band is drawn not-xor, each figure twice.
  int rubber = 0;
  for (const CanvasCall& c : canvas.Calls(CanvasOp::Box)) rubber += c.mode == DrawMode::NotXor;
  EXPECT_EQ(rubber, 3);
  // A flat drag takes nothing.
  g.Press(0, 0);
  // This rectangle has no height: the facilities lie on its line but none lies inside it, so the
  // list keeps its 3 entries.
  g.Release(9, 0);
  EXPECT_EQ(List(true).size(), 3u);

  // Armed again over a changed group: the delete question; Yes clears the marks.
  g.cmdRectClick();
  // The button toggles, so this click disarms and asks nothing; the Yes queued next is used by the
  // click that arms it again.
  EXPECT_FALSE(g.rectMode);
  ui.Answer(Answer::Yes);
  g.cmdRectClick();
  EXPECT_EQ(ui.boxes.back().text, DeleteGroupQuestion(true, 4));
  EXPECT_TRUE(List(true).empty());
  EXPECT_FALSE(g.facGrpChanged);
  ExpectMarksMatchList(true);

  // No keeps the saved group and adds to it.
  s.model.SectorGroupDefs[4].set("12");
  // Setting the definition in the model does not fill the grid, so the row is set by hand.
  // Otherwise the blank cell at the end of the test would prove nothing.
  grids.spsecgrp.SetText(1, 4, "12");
  Choose(false, 4);
  ui.Answer(Answer::No);
  g.cmdRectClick();
  EXPECT_EQ(SecDef(4), "12");
  // The rectangle from (2.5, 4) to (3.5, 6) holds just sector 3 at (3, 5), which joins sector 2,
  // the record keyed 12.
  g.Press(2.5, 4);
  g.Release(3.5, 6);
  EXPECT_EQ(List(false), (std::vector<int>{2, 3}));
  ui.Answer(Answer::Yes);
  g.cmdRectClick();  // disarms
  g.cmdRectClick();
  EXPECT_EQ(SecDef(4), "");
  EXPECT_EQ(grids.spsecgrp.DisplayText(1, 4), "");
}

TEST_F(GroupsTest, SaveWritesRunsIntoTheDefinitionAndTheGrid) {
  // Record numbers to mark, and the definition text the save must make of them. Facility keys
  // equal record numbers here, so the two can be read side by side.
  struct Case {
    std::vector<int> marked;
    std::string text;
  };
  // Neighbouring records are joined into a run, even a pair, and a gap starts a new piece: 1, 2,
  // 3, 5, 7, 8 gives 1-3, then 5, then 7-8.
  const std::vector<Case> cases{
      {{1, 2, 3, 5, 7, 8}, "1-3,5,7-8"}, {{4}, "4"}, {{4, 5}, "4-5"}, {{4, 6}, "4,6"}, {{6, 7, 8}, "6-8"},
  };
  for (const Case& c : cases) {
    Choose(true, 9);
    // The marks are set by hand and the selection list is left alone: the save builds its text
    // from the marks. Nine flags cover records 1 to 8 and the unused index 0.
    g.facMarked.assign(9, false);
    for (int i : c.marked) g.facMarked[static_cast<size_t>(i)] = true;
    // Without this flag the save would disarm the modes and write nothing. The armed mode set next
    // shows that a save that writes disarms too.
    g.facGrpChanged = true;
    g.addItemMode = true;
    g.cmdSaveClick();
    EXPECT_EQ(FacDef(9), c.text);
    EXPECT_EQ(grids.spfacgrp.DisplayText(1, 9), c.text);
    EXPECT_FALSE(g.facGrpChanged || g.addItemMode);
    EXPECT_TRUE(g.controls.cmdSetCurveVisible && g.controls.mnuSetParamFacil && !g.controls.mnuSetParamSector);
  }
  // The count was 0, so the first save set it to the number of the group saved, 9.
  EXPECT_EQ(s.model.Header.FacilityGroupCount, 9);

  // Sectors; the count set when it was 0, kept otherwise.
  Choose(false, 2);
  // Indexes 2, 3, 4 and 6 are set, the sectors keyed 12, 13, 14 and 16.
  g.secMarked = {false, false, true, true, true, false, true};
  g.secGrpChanged = true;
  g.cmdSaveClick();
  EXPECT_EQ(SecDef(2), "12-14,16");
  EXPECT_EQ(s.model.Header.SectorGroupCount, 2);
  EXPECT_TRUE(g.controls.mnuSetParamSector && g.controls.mnuAdjParamSector && !g.controls.mnuSetParamFacil);

  // Nothing marked: the definition and its row both blank.
  g.secMarked.assign(7, false);
  g.secGrpChanged = true;
  g.cmdSaveClick();
  EXPECT_EQ(SecDef(2), "");
  EXPECT_EQ(grids.spsecgrp.DisplayText(1, 2), "");
  // Blanking the group does not lower the count.
  EXPECT_EQ(s.model.Header.SectorGroupCount, 2);

  // No changes: the modes disarmed only. No group: the message.
  g.rectMode = true;
  g.cmdSaveClick();
  EXPECT_FALSE(g.rectMode);
  g.CmbGrpClick(0);
  g.cmdSaveClick();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoGroupToSave});
}

TEST_F(GroupsTest, SaveThatOverflowsKeepsWhatFitted) {
  // 200 facilities with keys of 7 characters, every other one marked: pieces of 8 after the first.
  std::vector<MapPoint> points;
  for (int f = 1; f <= 200; ++f) points.push_back({static_cast<float>(f), 0});
  BuildMapModel(s, points, {{0, 0}});
  // Dividing by 100 gives keys from 1000001 to 1000200. Marking the odd records leaves no
  // neighbours to join, so each key is written out in full.
  for (size_t f = 1; f <= 200; ++f) s.model.Facilities[f].MapKey = static_cast<int32_t>(100000000 + 100 * f);
  // With groups of that kind already, and with none: the grid shows the pieces kept either way.
  for (int16_t count : {3, 0}) {
    s.model.Header.FacilityGroupCount = count;
    // The model was rebuilt beneath the builder, so it is activated again before a group is
    // chosen.
    g.Activate();
    Choose(true, 7);
    g.facMarked.assign(201, false);
    for (size_t f = 1; f <= 200; f += 2) g.facMarked[f] = true;
    g.facGrpChanged = true;
    g.cmdSaveClick();
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{" Error - facility group 7 cannot be written in the 500 "
                                                       "character maximum. Please check this group in the main form."});
    // That is 495 characters for 62 of the 100 keys marked; one more piece of 8 would make 503,
    // past the limit of 500. The text ends on a whole key rather than being cut in the middle of
    // one.
    EXPECT_EQ(FacDef(7).size(), 7u + 61 * 8);                // the first key and 61 more pieces
    EXPECT_EQ(grids.spfacgrp.DisplayText(1, 7), FacDef(7));  // reloaded
    // A count above 0 is kept even when it is below the number saved: 3 stays 3, while 0 becomes
    // 7.
    EXPECT_EQ(s.model.Header.FacilityGroupCount, count == 0 ? 7 : count);
    EXPECT_FALSE(g.facGrpChanged);
    // Blanked so that the second pass starts from an undefined group, as the first did.
    s.model.FacilityGroupDefs[7].set("");
  }
}

TEST_F(GroupsTest, UnsavedChangesAreOffered) {
  Choose(true, 1);
  g.cmdAddItemClick();
  g.Press(1, 0);
  // Another number: No discards.
  ui.Answer(Answer::No);
  // The question comes before the new group is read: No drops the facility added to group 1, and
  // then the blank group 2 gives its own message.
  g.CmbGrpClick(2);
  EXPECT_EQ(ui.TakeTexts(),
            (std::vector<std::string>{" Do you want to save the changes?", "facility group not defined"}));
  EXPECT_EQ(FacDef(1), "");
  EXPECT_FALSE(g.facGrpChanged);
  // A change of type: Yes saves under the group in hand.
  g.cmdAddItemClick();
  // This goes into group 2, the number chosen above. The save must run before the change of kind
  // resets the number, or the text would have no group to go to.
  g.Press(5, 0);
  ui.Answer(Answer::Yes);
  g.optSectorClick();
  EXPECT_EQ(FacDef(2), "5");
  EXPECT_EQ(g.CurrentGrpNo, 0);
  EXPECT_EQ(g.controls.CmbGrp, -1);
  // A return to the window asks too.
  g.CmbGrpClick(3);
  g.cmdAddItemClick();
  g.Press(1, 5);
  ui.Answer(Answer::Yes);
  // Activation saves the sector group first and then goes back to facilities, so the text lands in
  // the sector definitions.
  EXPECT_TRUE(g.Activate());
  EXPECT_EQ(SecDef(3), "11");
  EXPECT_TRUE(g.controls.optFacil);
  EXPECT_FALSE(g.controls.mnuSetParamSector);

  // While a ring is being made, Facility and the activation do nothing; Sector works.
  g.optSectorClick();
  // Set by hand to stand for a ring under way; the builder sets it itself around the dialog.
  g.RingGrpBusy = true;
  g.optFacilClick();
  EXPECT_TRUE(g.controls.optFacil);
  EXPECT_EQ(g.controls.CmbGrp, -1);
  EXPECT_FALSE(g.Activate());
  g.CmbGrpClick(4);
  // Resetting the chosen number to -1 shows that this click still takes effect while a ring is
  // being made.
  g.optSectorClick();
  EXPECT_EQ(g.controls.CmbGrp, -1);
}

// ---- Ring groups

TEST_F(GroupsTest, RingDialogChecks) {
  // One set of dialog boxes and what must come of it. The texts are the facility, the ring count
  // and the interval, in that order; start is the group number of the first ring.
  struct Case {
    int start;
    RingDialogTexts texts;
    std::string message;
    std::string focus;
    // What the spec holds for the ring count afterwards, refused or not: 76 is refused yet left in
    // the spec, while 99999, more than an int16_t can hold, leaves 0. Of the fractions, 4.5
    // becomes 4 and 3.6 becomes 4. Four rings from group 72 end at 75, the last number, whereas
    // five would end at 76.
    int16_t rings;
  };
  const std::vector<Case> cases{
      {1, {"1", "x", "1"}, "The number of rings must be a number between 1 and 75", "txtRingCnt", 0},
      {1, {"1", "0", "1"}, " The number of rings must be a positive number less than 75", "txtRingCnt", 0},
      {1, {"1", "76", "1"}, " The number of rings must be a positive number less than 75", "txtRingCnt", 76},
      {1, {"1", "99999", "1"}, " The number of rings must be a positive number less than 75", "txtRingCnt", 0},
      {72,
       {"1", "5", "1"},
       "Your start group number is 72 and your end group number is 76.  Your last available group number is 75.",
       "txtRingCnt",
       5},
      {72, {"1", "4.5", "1"}, "", "", 4},
      {72, {"1", "4", "1"}, "", "", 4},
      {1, {"1", "3.6", "1"}, "", "", 4},
      {1, {"9", "1", "1"}, "9 is not a valid facility number ", "txtFacil", 1},
      {1, {"", "1", "1"}, " is not a valid facility number ", "txtFacil", 1},
      {1, {"1", "1", ""}, "You must input a interval or radius size", "txtInterval", 1},
      {1, {"1", "1", "a"}, "Ring interval or radius must be a nonzero number.", "txtInterval", 1},
      {1, {"1", "1", "0"}, "Ring interval or radius must be a positive number.", "txtInterval", 1},
  };
  for (const Case& c : cases) {
    // A fresh spec for each case, so that no ring count carries over from the one before.
    RingGroupSpec spec;
    const RingDialogResult r = RingDialogOK(s, grids, ui, true, c.start, c.texts, spec);
    const std::vector<std::string> shown = ui.TakeTexts();
    EXPECT_EQ(shown, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.texts.txtRingCnt;
    // A refusal keeps the dialog open and names the box to go back to; acceptance leaves the focus
    // blank.
    EXPECT_EQ(r.end, c.message.empty() ? RingDialogEnd::Done : RingDialogEnd::Stay);
    EXPECT_EQ(r.focus, c.focus);
    EXPECT_EQ(spec.rings, c.rings);
    if (c.message.empty()) {
      EXPECT_EQ(spec.centre, 1);
      EXPECT_EQ(spec.interval, 1.0f);
    }
  }
}

TEST_F(GroupsTest, RingDialogDeleteQuestions) {
  s.model.FacilityGroupDefs[3].set("1");
  s.model.FacilityGroupDefs[4].set("2");
  s.model.SectorGroupDefs[4].set("11");
  grids.spfacgrp.SetText(1, 3, "1");
  RingGroupSpec spec;
  // Three rings from group 2 take groups 2 to 4, and the two already defined are asked about in
  // turn. Each Yes deletes at once, so group 3 is gone even though the No for group 4 then stops
  // the dialog.
  ui.Answer(Answer::Yes).Answer(Answer::No);
  EXPECT_EQ(RingDialogOK(s, grids, ui, true, 2, {"1", "3", "1"}, spec).end, RingDialogEnd::Stay);
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{DeleteGroupQuestion(true, 3), DeleteGroupQuestion(true, 4)}));
  EXPECT_EQ(FacDef(3), "");
  EXPECT_EQ(grids.spfacgrp.DisplayText(1, 3), "");
  EXPECT_EQ(FacDef(4), "2");
  // Sector group 3 is blank, so there is one question, about group 4. A No ends the dialog as
  // cancelled for sectors, where for facilities it stays open.
  ui.Answer(Answer::No);
  EXPECT_EQ(RingDialogOK(s, grids, ui, false, 2, {"1", "3", "1"}, spec).end, RingDialogEnd::Cancelled);
  EXPECT_EQ(SecDef(4), "11");
}

// A box the dialog refuses deletes no group in the way: the questions come only once every box
// is taken.
TEST_F(GroupsTest, RingDialogRefusalAsksNothingAndDeletesNothing) {
  s.model.FacilityGroupDefs[3].set("1");
  grids.spfacgrp.SetText(1, 3, "1");
  const std::vector<std::pair<RingDialogTexts, std::string>> cases{
      {{"9", "3", "1"}, "9 is not a valid facility number "},
      {{"1", "3", ""}, "You must input a interval or radius size"},
      {{"1", "3", "x"}, "Ring interval or radius must be a nonzero number."},
      {{"1", "3", "-2"}, "Ring interval or radius must be a positive number."},
  };
  for (const auto& [texts, message] : cases) {
    RingGroupSpec spec;
    // Every question would be answered Yes, so if one were asked, group 3 would lose its
    // definition and its grid text and the checks below would fail.
    ui.AnswerAllWith(Answer::Yes);
    EXPECT_EQ(RingDialogOK(s, grids, ui, true, 2, texts, spec).end, RingDialogEnd::Stay) << message;
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{message});
    EXPECT_EQ(FacDef(3), "1") << message;
    EXPECT_EQ(grids.spfacgrp.DisplayText(1, 3), "1") << message;
  }
}

TEST_F(GroupsTest, OneRing) {
  // Sector distances from facility 1 as the matrix holds them; the radius meets them times the
  // map scale.
  s.calc.DistanceMatrix.resizeClear(s.model.Facilities.size(), s.model.Sectors.size());
  const std::vector<float> d{0, 1, 2, 2.5f, 3, 0.5f};
  // Rows are facilities and columns sectors, both counted from 1, while d counts from 0.
  for (size_t k = 1; k <= 6; ++k) s.calc.DistanceMatrix(1, k) = d[k - 1];
  // Marks the matrix as current, so that the ring uses these distances instead of computing its
  // own.
  s.calc.DistancesCalculated = true;
  s.model.Header.MapScale = 2;
  Choose(false, 5);
  host.dialog = [&](RingGroupSpec& spec) {
    EXPECT_TRUE(g.RingGrpBusy);
    // Centre facility 1, one ring, radius 4. Times the map scale, sectors 4 and 5 lie at 5 and 6
    // and stay out.
    spec = {1, 1, 4};
  };
  g.cmdRingClick();
  EXPECT_EQ(SecDef(5), "11-13,16");  // 0, 1 x 2, exactly 2 x 2 and 0.5 x 2 lie within 4
  EXPECT_EQ(List(false), (std::vector<int>{1, 2, 3, 6}));
  ExpectMarksMatchList(false);
  EXPECT_FALSE(g.RingGrpBusy);
  EXPECT_FALSE(g.secGrpChanged);
  EXPECT_EQ(host.redraws, 2);

  // A facility ring always holds its centre.
  Choose(true, 6);
  host.dialog = [](RingGroupSpec& spec) { spec = {5, 1, 0.5f}; };
  g.cmdRingClick();
  EXPECT_EQ(FacDef(6), "5");
  host.dialog = [](RingGroupSpec& spec) { spec = {5, 1, 2}; };
  // Group 6 now has a definition, so the ring command first asks whether to delete it.
  ui.Answer(Answer::Yes);
  g.cmdRingClick();
  // Facilities 4 and 6 lie at exactly the radius and count as inside; 3 and 7 are at distance 4.
  EXPECT_EQ(FacDef(6), "4-6");  // 1 apart, times the map scale 2

  // The question refused: nothing; the dialog cancelled: the whole model again.
  ui.Answer(Answer::No);
  g.cmdRingClick();
  EXPECT_FALSE(g.RingGrpBusy);
  EXPECT_EQ(FacDef(6), "4-6");
  ui.Answer(Answer::Yes);
  // The Yes has already deleted the group by the time the dialog opens, so cancelling the dialog
  // leaves it blank.
  host.dialog = [](RingGroupSpec&) {};
  g.cmdRingClick();
  EXPECT_EQ(FacDef(6), "");
  EXPECT_EQ(host.fullViews, 1);
  EXPECT_FALSE(g.RingGrpBusy);
  // No group number.
  g.CmbGrpClick(0);
  g.cmdRingClick();
  // The questions of the earlier clicks are still among the texts, so the last one is the one
  // checked.
  EXPECT_EQ(ui.TakeTexts().back(), kNoGroupForRing);
  EXPECT_FALSE(g.RingGrpBusy);
}

TEST_F(GroupsTest, RingsComputeStaleDistancesFirst) {
  s.calc.DistancesCalculated = false;
  Choose(false, 1);
  host.dialog = [](RingGroupSpec& spec) { spec = {1, 1, 5.5f}; };
  g.cmdRingClick();
  EXPECT_TRUE(s.calc.DistancesCalculated);
  // The distances are 5, about 5.10 and about 5.39 for the first three sectors; the fourth, at
  // about 5.83, lies beyond the radius of 5.5.
  EXPECT_EQ(SecDef(1), "11-13");  // (1,5), (2,5), (3,5) from (1,0)
}

TEST_F(GroupsTest, SeveralRings) {
  s.calc.DistanceMatrix.resizeClear(s.model.Facilities.size(), s.model.Sectors.size());
  const std::vector<float> d{0, 1, 1.5f, 2.5f, 6, 5.9f};
  // Distances from facility 2. With rings 1 wide, a ring takes what lies beyond its inner bound up
  // to and including its outer one: 0 and 1 fall in ring 1, 1.5 in ring 2, 2.5 in ring 3, and 6
  // and 5.9 in none.
  for (size_t k = 1; k <= 6; ++k) s.calc.DistanceMatrix(2, k) = d[k - 1];
  s.calc.DistancesCalculated = true;
  Choose(false, 10);
  host.dialog = [](RingGroupSpec& spec) { spec = {2, 3, 1}; };
  g.cmdRingClick();
  EXPECT_EQ(SecDef(10), "11-12");  // ring 1 takes the distance 0
  EXPECT_EQ(SecDef(11), "13");
  EXPECT_EQ(SecDef(12), "14");
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"The ring groups start at group number 10 and end at group "
                                                     "number 12.  All have been saved.  Only group number 10 will "
                                                     "be displayed."});
  EXPECT_EQ(g.CurrentGrpNo, 10);
  EXPECT_EQ(List(false), (std::vector<int>{1, 2}));
  ExpectMarksMatchList(false);
  EXPECT_FALSE(g.RingGrpBusy);

  // An empty ring warns and stays blank.
  Choose(false, 20);
  host.dialog = [](RingGroupSpec& spec) { spec = {2, 5, 1.25f}; };
  g.cmdRingClick();
  // The warnings run from the outer ring inward, as the rings are worked from last to first. With
  // a width of 1.25, the distance 2.5 lies on the outer bound of ring 2 and belongs there, which
  // leaves ring 3 empty, and ring 4 holds nothing either.
  EXPECT_EQ(ui.TakeTexts(),
            (std::vector<std::string>{"Warning: There were no sectors between 3.75 and 5 miles from facility 2",
                                      "Warning: There were no sectors between 2.5 and 3.75 miles from facility 2",
                                      "The ring groups start at group number 20 and end at group number 24.  All have "
                                      "been saved.  Only group number 20 will be displayed."}));
  EXPECT_EQ(SecDef(20), "11-12");
  EXPECT_EQ(SecDef(21), "13-14");
  EXPECT_EQ(SecDef(22), "");
  EXPECT_EQ(SecDef(24), "15-16");

  // Facility rings: straight distances from facility 2, itself in ring 1.
  Choose(true, 30);
  host.dialog = [](RingGroupSpec& spec) { spec = {2, 2, 1}; };
  g.cmdRingClick();
  // Facilities 1 and 3 are 1 away and fall in the first ring with facility 2; facility 4, 2 away,
  // makes the second.
  EXPECT_EQ(FacDef(30), "1-3");
  EXPECT_EQ(FacDef(31), "4");
}

// A ring too long for its definition keeps only what fits: the closing message names the groups
// saved whole and the one cut, where it said "All have been saved".
TEST_F(GroupsTest, SeveralRingsNameTheRingTooLongToSaveWhole) {
  constexpr size_t kSectors = 300;
  std::vector<MapPoint> facilities, sectors;
  for (int f = 1; f <= 8; ++f) facilities.push_back({static_cast<float>(f), 0});
  for (size_t k = 1; k <= kSectors; ++k) sectors.push_back({static_cast<float>(k), 5});
  BuildMapModel(s, facilities, sectors);
  // Sector k gets the key 10 + k, so the keys run from 11 to 310.
  for (size_t k = 1; k <= kSectors; ++k) s.model.Sectors[k].MapKey = static_cast<int32_t>(100 * (10 + k));
  for (size_t n = 1; n <= 75; ++n) s.model.SectorGroupDefs[n].set("");
  s.model.Header.SectorGroupCount = 0;
  g.Activate();
  s.calc.DistanceMatrix.resizeClear(s.model.Facilities.size(), s.model.Sectors.size());
  // Ring 1 sector 1, ring 3 sector 3; ring 2 every even sector, which make no runs: 150 keys of
  // about 600 characters. The other sectors lie beyond the rings.
  for (size_t k = 1; k <= kSectors; ++k)
    s.calc.DistanceMatrix(2, k) = k == 1 ? 0.5F : k == 3 ? 2.5F : k % 2 == 0 ? 1.5F : 5.0F;
  s.calc.DistancesCalculated = true;
  Choose(false, 10);
  host.dialog = [](RingGroupSpec& spec) { spec = {2, 3, 1}; };
  g.cmdRingClick();
  EXPECT_EQ(SecDef(10), "11");
  EXPECT_EQ(SecDef(12), "13");
  EXPECT_LE(SecDef(11).size(), 500U);
  // The ring cut short gives its own error as it is saved, ahead of the closing message.
  EXPECT_EQ(ui.TakeTexts(),
            (std::vector<std::string>{" Error - sector group 11 cannot be written in the 500 character maximum. Please "
                                      "check this group in the main form.",
                                      "The ring groups start at group number 10 and end at group number 12.  Saved "
                                      "whole: 10, 12.  Too long to save whole, check in the main form: 11.  Only "
                                      "group number 10 will be displayed."}));
  EXPECT_FALSE(g.RingGrpBusy);
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

// The group-parameter controls after each event, from a state where all five are on and from
// one where all are off, so that "unchanged" shows: cmdSetCurve, Set > Facility, Set > Sector,
// Adjust > Facility, Adjust > Sector.
TEST_F(GroupsTest, ParameterControlTable) {
  using Five = std::array<bool, 5>;
  s.model.FacilityGroupDefs[1].set("2");
  s.model.SectorGroupDefs[1].set("12");
  // An event with the five controls expected after it, once from all on and once from all off. A
  // control that differs between the two results was left alone by the event.
  struct Case {
    const char* event;
    bool facility;
    bool emptyFirst;  // the list emptied after the group is chosen
    std::function<void()> run;
    Five fromOn;
    Five fromOff;
  };
  // Where the press lands does not matter, since the nearest record is taken however far away it
  // is.
  auto add = [this] {
    g.cmdAddItemClick();
    g.Press(0, 0);
  };
  // Group 1 has a single member of either kind, so one removal empties the list.
  auto removeLast = [this] {
    g.cmdDelItemClick();
    g.Press(0, 0);
  };
  // Marking a group sets the menu controls of both kinds, though a sector group leaves cmdSetCurve
  // alone. A click that adds the first record or removes the last touches just its own kind: three
  // controls for facilities, two for sectors.
  const std::vector<Case> cases{
      {"ClearMenu",
       true,
       false,
       [this] { g.ClearMenu(); },
       {false, false, false, false, false},
       {false, false, false, false, false}},
      {"facility group marked",
       true,
       false,
       [this] { g.MarkGrp(); },
       {true, true, false, true, false},
       {true, true, false, true, false}},
      {"sector group marked",
       false,
       false,
       [this] { g.MarkGrp(); },
       {true, false, true, false, true},
       {false, false, true, false, true}},
      {"click adds the first facility",
       true,
       true,
       add,
       {true, true, true, true, true},
       {true, true, false, true, false}},
      {"click removes the last facility",
       true,
       false,
       removeLast,
       {false, false, true, false, true},
       {false, false, false, false, false}},
      {"click adds the first sector",
       false,
       true,
       add,
       {true, true, true, true, true},
       {false, false, true, false, true}},
      {"click removes the last sector",
       false,
       false,
       removeLast,
       {true, true, false, true, false},
       {false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    for (bool on : {true, false}) {
      Choose(c.facility, 1);
      if (c.emptyFirst) {
        // The marks and the list are emptied together, to keep the rule that a record is marked
        // exactly when it is listed.
        std::vector<bool>& marks = c.facility ? g.facMarked : g.secMarked;
        marks.assign(marks.size(), false);
        s.selection.Count = 0;
      }
      GroupControls& k = g.controls;
      // Set after Choose, which changes these controls itself when it marks the group.
      k.cmdSetCurveVisible = k.mnuSetParamFacil = k.mnuSetParamSector = k.mnuAdjParamFacil = k.mnuAdjParamSector = on;
      c.run();
      const Five got{k.cmdSetCurveVisible, k.mnuSetParamFacil, k.mnuSetParamSector, k.mnuAdjParamFacil,
                     k.mnuAdjParamSector};
      EXPECT_EQ(got, on ? c.fromOn : c.fromOff) << c.event << (on ? " from on" : " from off");
      // The add and remove events leave the group flagged as changed; without this the next Choose
      // would raise the question about saving.
      g.facGrpChanged = g.secGrpChanged = false;
    }
  }
}

// The group in hand follows its members by key when rows are deleted behind it: a deleted member
// leaves it, and no other record takes its place.
TEST_F(GroupsTest, AfterADeleteTheGroupInHandKeepsItsMembersByKey) {
  Choose(true, 2);
  g.cmdAddItemClick();
  g.Press(7, 0);
  g.Press(8, 0);
  g.Press(3, 0);
  // The list is in the order pressed, not in record order, so the check after the delete can also
  // show that the order survives.
  ASSERT_EQ(List(true), (std::vector<int>{7, 8, 3}));
  DrawnModel drawn(s);
  // Has to run while the rows are still in place: the builder can follow the records only from how
  // they stood before the delete.
  drawn.Drawn();
  Model& m = s.model;
  // Deletes by moving facility 8 down into slot 7, after which the count drops to 7.
  for (size_t i = 7; i < 8; ++i) m.Facilities[i] = m.Facilities[i + 1];  // facility 7 deleted
  --m.Header.FacilityCount;
  // The old record 7 is gone from the model and leaves the list, the old record 8 is found again
  // as 7, and 3 has not moved.
  g.FollowRecords(drawn.FacilitiesNow(), drawn.SectorsNow());
  EXPECT_EQ(List(true), (std::vector<int>{7, 3}));  // the facility keyed 800 is record 7 now
  EXPECT_EQ(m.Facilities[7].MapKey, 800);
  ExpectMarksMatchList(true);
}

}  // namespace
}  // namespace tavri
