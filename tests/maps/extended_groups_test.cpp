// Create Extended Fac Grp and Create Sector Group by Param on the group in hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/sheet.h"
#include "base/worker_pool.h"
#include "grids/group_grids.h"
#include "grids/main_grids.h"
#include "map_test_model.h"
#include "maps/group_building.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "session/session.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Answers the builder's calls to its window. Redraws and sector dialogs are counted; selSec plays
// the user of that dialog, setting flags and returning true for OK or false for Cancel. With no
// function set, the dialog counts as cancelled.
class Host : public GroupsBuildHost {
 public:
  void RedrawWithLabels() override { ++redraws; }
  void FullView() override {}
  void DisarmPan() override {}
  void ShowRingDialog(RingGroupSpec&) override {}
  bool ShowSelSec() override {
    ++dialogs;
    return selSec ? selSec() : false;
  }
  int redraws = 0;
  int dialogs = 0;
  std::function<bool()> selSec;
};

// Facilities 1..8 at (f, 0) with keys 1..8; sectors 1..6 at (k, 5) with keys 11..16. Planar,
// map scale 1.
struct ExtendedGroupsTest : ::testing::Test {
  // The builder is made from the other members, so g must be declared after them: members are
  // constructed in declaration order, whatever the order in this list.
  ExtendedGroupsTest() : pic(canvas), pool(1), g(s, maps, grids, ui, pic, host, pool) {
    std::vector<MapPoint> facilities, sectors;
    for (int f = 1; f <= 8; ++f) facilities.push_back({static_cast<float>(f), 0});
    for (int k = 1; k <= 6; ++k) sectors.push_back({static_cast<float>(k), 5});
    Build(facilities, sectors);
  }
  // Also called by a test that needs other places, so it blanks the groups and their counts again.
  // Activate comes last, when the model and the grids are ready.
  void Build(const std::vector<MapPoint>& facilities, const std::vector<MapPoint>& sectors) {
    BuildMapModel(s, facilities, sectors);
    // MapKey holds the key in hundredths: 100 is key 1, and the first sector's 1100 is key 11.
    for (size_t f = 1; f <= facilities.size(); ++f) s.model.Facilities[f].MapKey = static_cast<int32_t>(100 * f);
    for (size_t k = 1; k <= sectors.size(); ++k) s.model.Sectors[k].MapKey = static_cast<int32_t>(1000 + 100 * k);
    for (size_t n = 1; n <= 75; ++n) {
      s.model.FacilityGroupDefs[n].set("");
      s.model.SectorGroupDefs[n].set("");
    }
    s.model.Header.FacilityGroupCount = 0;
    s.model.Header.SectorGroupCount = 0;
    SetUpGroupGrids(grids.spsecgrp, grids.spfacgrp);
    pic.Scale(-1, 10, 10, -1);
    ui.AnswerAllWith(Answer::OK);
    g.Activate();
  }
  // Facility group 1 = "3-4" in hand.
  void ExtendFrom34() {
    s.model.FacilityGroupDefs[1].set("3-4");
    // Choosing the group reads its text into the selection, so the text has to be set first.
    g.CmbGrpClick(1);
  }
  std::vector<int> List(bool facility) const {
    std::vector<int> out;
    const auto& list = facility ? s.selection.FacilityList : s.selection.SectorList;
    for (int k = 1; k <= s.selection.Count; ++k) out.push_back(list[static_cast<size_t>(k)]);
    return out;
  }
  std::string FacDef(int n) const { return s.model.FacilityGroupDefs[static_cast<size_t>(n)].trimmed(); }
  std::string SecDef(int n) const { return s.model.SectorGroupDefs[static_cast<size_t>(n)].trimmed(); }
  std::vector<std::string> Prompts() {
    std::vector<std::string> out;
    for (const LoggedPrompt& p : ui.prompts) out.push_back(p.prompt);
    ui.prompts.clear();
    return out;
  }

  Session s;
  MapState maps;
  MainGrids grids;
  ScriptedUi ui;
  RecordingCanvas canvas;
  MapPicture pic;
  Host host;
  WorkerPool pool;
  GroupBuilder g;
};

// Each state ends in one message and no input box opens: the group in hand is examined before a
// group number or a ring size is asked for.
TEST_F(ExtendedGroupsTest, ExtensionRefusals) {
  // No group in hand, a sector group, a blank facility group.
  g.cmdExtFacGrpClick();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoFacGroupToExtend});
  g.optSectorClick();
  s.model.SectorGroupDefs[2].set("11");
  g.CmbGrpClick(2);
  g.cmdExtFacGrpClick();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoFacGroupToExtend});
  g.optFacilClick();
  g.CmbGrpClick(5);
  ui.TakeTexts();
  g.cmdExtFacGrpClick();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoMembersToExtend});
  EXPECT_TRUE(ui.prompts.empty());
}

TEST_F(ExtendedGroupsTest, OnlyTheFirstMembersAreCentresAndTheGroupIsSavedUnderTheFirstFreeNumber) {
  ExtendFrom34();
  s.model.ClosedFlag[5] = true;  // closed facilities are taken too
  g.addItemMode = true;
  // Replies in the order they are used: OK to the message naming the new group number, the ring
  // size, OK to the saved message.
  ui.Answer(Answer::OK).Input("1").Answer(Answer::OK);
  g.cmdExtFacGrpClick();
  EXPECT_FALSE(g.addItemMode);
  EXPECT_EQ(Prompts(), std::vector<std::string>{kRingSizePrompt});
  EXPECT_EQ(ui.TakeTexts(),
            (std::vector<std::string>{"The new facility group will be group number 2", kExtendedGroupSaved}));
  // 2 and 5 lie exactly at the ring size from a member; 1 and 6 only from an extension.
  EXPECT_EQ(FacDef(2), "2-5");
  EXPECT_EQ(grids.spfacgrp.DisplayText(1, 2), "2-5");
  EXPECT_EQ(FacDef(1), "3-4");
  EXPECT_EQ(s.model.Header.FacilityGroupCount, 2);
  // The new group is chosen and in hand.
  EXPECT_EQ(g.controls.CmbGrp, 2);
  // The extension replaces group 1 as the group in hand, so another run would start from 2-5.
  EXPECT_EQ(g.CurrentGrpNo, 2);
  EXPECT_EQ(List(true), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_FALSE(g.facGrpChanged);
  EXPECT_TRUE(g.controls.mnuSetParamFacil);
}

// Neighbours are 1 apart on the map, which scale 2 turns into 2. So 1.9 reaches nobody, while 2
// reaches facilities 2 and 5, the limit itself included. The failed run leaves group 2 blank, so
// the second run gets the same number.
TEST_F(ExtendedGroupsTest, RingSizeIsInTheMapScalesUnit) {
  s.model.Header.MapScale = 2;
  ExtendFrom34();
  ui.Answer(Answer::OK).Input("1.9");
  ui.Answer(Answer::OK);
  g.cmdExtFacGrpClick();
  EXPECT_EQ(ui.TakeTexts().back(), kNoExtensions);
  ui.Answer(Answer::OK).Input("2").Answer(Answer::OK);
  g.cmdExtFacGrpClick();
  EXPECT_EQ(FacDef(2), "2-5");
}

TEST_F(ExtendedGroupsTest, RingSizeAnswers) {
  ExtendFrom34();
  // Not a number and 0: their messages, Retry asks again; blanks around a number are allowed.
  ui.Answer(Answer::OK).Input("abc").Answer(Answer::Retry).Input("0").Answer(Answer::Retry).Input(" 1 ");
  ui.Answer(Answer::OK);
  g.cmdExtFacGrpClick();
  // The group number message, the two complaints and the saved message.
  ASSERT_EQ(ui.boxes.size(), 4u);
  EXPECT_EQ(ui.boxes[1].text, kRingSizeNotNumber);
  EXPECT_EQ(ui.boxes[1].buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(ui.boxes[2].text, kRingSizeZero);
  EXPECT_EQ(ui.boxes[2].buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(FacDef(2), "2-5");

  // Cancel at the message, an empty answer and the input box's Cancel end it; nothing changes.
  s.model.FacilityGroupDefs[2].set("");
  // The save above put group 2 in hand; group 1 is chosen again so that the runs below start from
  // 3-4, with number 2 free once more.
  g.CmbGrpClick(1);
  ui.TakeTexts();
  // Each run opens with the group number message, hence the first OK. AllAnswersUsed then shows
  // that none of the scripted replies was left over.
  for (int end = 0; end < 3; ++end) {
    ui.Answer(Answer::OK);
    if (end == 0) ui.Input("0").Answer(Answer::Cancel);
    if (end == 1) ui.Input("");
    if (end == 2) ui.Input(std::nullopt);
    g.cmdExtFacGrpClick();
  }
  EXPECT_EQ(FacDef(2), "");
  EXPECT_EQ(List(true), (std::vector<int>{3, 4}));
  EXPECT_TRUE(ui.AllAnswersUsed());

  // A negative size adds nothing.
  ui.Answer(Answer::OK).Input("-5").Answer(Answer::OK);
  g.cmdExtFacGrpClick();
  // Unlike 0, a negative size is accepted as a number. No distance is that small, so the run ends
  // like one that found nobody, and group 1 stays in hand.
  EXPECT_EQ(ui.Texts().back(), kNoExtensions);
  EXPECT_EQ(FacDef(2), "");
  EXPECT_EQ(g.CurrentGrpNo, 1);
}

// With no blank group the command asks which one to replace. A number outside 1 to 75 is refused,
// and a cancelled box gives the same message as an empty answer. The offered default 0 is itself
// out of range, so accepting it unread replaces nothing.
TEST_F(ExtendedGroupsTest, AllGroupsInUse) {
  for (size_t n = 1; n <= 75; ++n) s.model.FacilityGroupDefs[n].set("8");
  ExtendFrom34();
  ui.TakeTexts();
  const std::vector<std::pair<std::optional<std::string>, std::string>> refused{
      {"0", "0 is an invalid facility group.  (1 to 75 valid."},
      {"76", "76 is an invalid facility group.  (1 to 75 valid."},
      {"abc", "abc is not a valid facility group number."},
      {"", " is not a valid facility group number."},
      {std::nullopt, " is not a valid facility group number."},
  };
  for (const auto& [answer, message] : refused) {
    ui.Input(answer).Answer(Answer::OK);
    g.cmdExtFacGrpClick();
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{message});
  }
  ASSERT_FALSE(ui.prompts.empty());
  EXPECT_EQ(ui.prompts.back().prompt, kAllFacGroupsInUse);
  EXPECT_EQ(ui.prompts.back().defaultText, "0");

  // The group named for replacement keeps its text when the ring size is cancelled or nothing
  // is added; it is replaced when the extension is saved.
  ui.Input("7").Input(std::nullopt);
  g.cmdExtFacGrpClick();
  ui.Input("7").Input("-1").Answer(Answer::OK);
  g.cmdExtFacGrpClick();
  EXPECT_EQ(FacDef(7), "8");
  // One message for two runs: cancelling the ring size ends the first without a text.
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kNoExtensions});
  ui.Input(" 7 ").Input("1").Answer(Answer::OK);
  g.cmdExtFacGrpClick();
  EXPECT_EQ(FacDef(7), "2-5");
  EXPECT_EQ(FacDef(1), "3-4");
  EXPECT_EQ(g.controls.CmbGrp, 7);
}

TEST_F(ExtendedGroupsTest, EveryFacilityAMemberGivesNoExtensionAndTheFreeGroupStaysBlank) {
  s.model.FacilityGroupDefs[1].set("1-8");
  g.CmbGrpClick(1);
  // A size of 100 covers the whole row of facilities, but nobody outside the group is left to add.
  ui.Answer(Answer::OK).Input("100").Answer(Answer::OK);
  g.cmdExtFacGrpClick();
  EXPECT_EQ(ui.Texts().back(), kNoExtensions);
  EXPECT_EQ(FacDef(2), "");
}

// The refusals in order: a facility group is in hand, then switching to sectors leaves no group
// chosen, then number 0 is chosen, which is no group either.
TEST_F(ExtendedGroupsTest, SectorGroupByConditionRefusals) {
  g.CmbGrpClick(1);
  ui.TakeTexts();
  g.cmdSectorParamClick();
  g.optSectorClick();
  g.cmdSectorParamClick();
  g.CmbGrpClick(0);
  g.cmdSectorParamClick();
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{kSectorGroupsOnly, kNoGroupForRing, kNoGroupForRing}));
  EXPECT_EQ(host.dialogs, 0);
}

TEST_F(ExtendedGroupsTest, SectorGroupByCondition) {
  s.model.SectorGroupDefs[4].set("11-12");
  s.model.Header.SectorGroupCount = 4;
  LoadGroupGrid(s.model, grids.spfacgrp, grids.spsecgrp, ui);
  g.optSectorClick();
  g.CmbGrpClick(4);
  EXPECT_EQ(List(false), (std::vector<int>{1, 2}));

  // No to the delete question: nothing happens.
  ui.Answer(Answer::No);
  g.cmdSectorParamClick();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Do you want to delete the current sector group 4?"});
  EXPECT_EQ(SecDef(4), "11-12");
  EXPECT_EQ(host.dialogs, 0);

  // Yes, then the dialog's Cancel: the group is blank, its marks cleared.
  bool busy = false;
  host.selSec = [&] {
    // Sampled while the dialog is open; after the command the flag is down again, on Cancel as on
    // OK.
    busy = g.RingGrpBusy;
    return false;
  };
  // Yes is final: cancelling the dialog afterwards does not bring 11-12 back.
  ui.Answer(Answer::Yes);
  g.cmdSectorParamClick();
  EXPECT_TRUE(busy);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Do you want to delete the current sector group 4?"});
  EXPECT_FALSE(g.RingGrpBusy);
  EXPECT_EQ(SecDef(4), "");
  EXPECT_EQ(grids.spsecgrp.DisplayText(1, 4), "");
  EXPECT_EQ(g.secMarked, std::vector<bool>(7, false));
  EXPECT_TRUE(List(false).empty());

  // OK: the sectors the condition flags, as a plain list of keys with its grid row.
  host.selSec = [&] {
    // Here -1 marks a chosen sector. Sectors 2, 3 and 5 have keys 12, 13 and 15, and the
    // neighbours 12 and 13 are not joined into a range as the extended facility group is. The
    // group is blank by now, so this run asks no delete question.
    for (size_t k = 1; k <= 6; ++k) s.model.SectorShowFlags[k] = (k == 2 || k == 3 || k == 5) ? -1 : 0;
    maps.Flags.SectorSelectionMode = true;
    return true;
  };
  g.cmdSectorParamClick();
  EXPECT_EQ(SecDef(4), "12,13,15");
  EXPECT_EQ(grids.spsecgrp.DisplayText(1, 4), "12,13,15");
  EXPECT_EQ(List(false), (std::vector<int>{2, 3, 5}));
  EXPECT_EQ(g.secMarked, (std::vector<bool>{false, false, true, true, false, true, false}));
  EXPECT_FALSE(maps.Flags.SectorSelectionMode);
  EXPECT_FALSE(g.RingGrpBusy);
  EXPECT_TRUE(g.controls.mnuSetParamSector && g.controls.mnuAdjParamSector);
  EXPECT_FALSE(g.controls.mnuSetParamFacil || g.controls.mnuAdjParamFacil);
  EXPECT_TRUE(ui.TakeTexts().empty());
}

// Eight characters and a comma take 9, so 55 keys need 494 characters and a 56th would need 503.
// The overflow gives one message, and the shortened text is the same in the model and the grid.
TEST_F(ExtendedGroupsTest, SectorGroupByConditionCountsTheGroupAndReportsOverflow) {
  // 120 sectors with keys of eight characters: the plain list passes 500 characters.
  std::vector<MapPoint> sectors;
  for (int k = 1; k <= 120; ++k) sectors.push_back({static_cast<float>(k % 10), static_cast<float>(k / 10)});
  Build({{1, 1}, {2, 2}}, sectors);
  // Set after Build, which assigns keys of its own. The first, 1000002 hundredths, reads 10000.02.
  for (size_t k = 1; k <= 120; ++k) s.model.Sectors[k].MapKey = static_cast<int32_t>(1000001 + k);
  g.optSectorClick();
  g.CmbGrpClick(9);
  ui.TakeTexts();
  host.selSec = [&] {
    for (size_t k = 1; k <= 120; ++k) s.model.SectorShowFlags[k] = -1;
    return true;
  };
  g.cmdSectorParamClick();
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{GroupOverflowMessage(false, 9)});
  const std::string def = SecDef(9);
  EXPECT_LE(def.size(), 500u);
  EXPECT_EQ(def.substr(0, 18), "10000.02,10000.03,");
  // The count follows the highest group number, here 9, though groups 1 to 8 are blank.
  EXPECT_EQ(s.model.Header.SectorGroupCount, 9);
  EXPECT_EQ(grids.spsecgrp.DisplayText(1, 9), def);
}

}  // namespace
}  // namespace tavri
