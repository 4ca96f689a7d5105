/*
 * Drives the logic behind the sector selection dialog and the thematic dialog without showing a
 * window: the functions get indexes and typed text, and the message boxes come from a scripted UI.
 * An accepted OK writes one number per sector into SectorShowFlags, -1 or 0 for a selection and 0
 * to 4 for a thematic class, and turns its own mode flag on and the rival one off. The two dialogs
 * share that one array, so the tests also pin down when a refusal must leave it alone. The openers
 * are run against a fake port whose callbacks play the person while a dialog is showing.
 */
#include "maps/sector_dialogs.h"

#include <gtest/gtest.h>

#include <functional>

#include "map_test_model.h"
#include "maps/sector_fields.h"
#include "session/session.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Three sectors with median incomes 65000, 25000 and 90000 and potentials 2500, 900 and 0.
struct SectorDialogsTest : ::testing::Test {
  Session s;
  MapState maps;
  ScriptedUi ui;
  // Sectors are numbered from 1, so the arrays below are read at i - 1. The potentials come from
  // CurrentPop times Pce: 1000 x 2.5 = 2500, 300 x 3 = 900 and 0 x 4 = 0.
  SectorDialogsTest() {
    BuildMapModel(s, {{0, 0}}, {{1, 1}, {2, 2}, {3, 3}});
    s.model.Header.FieldYear = 2007;
    s.model.Header.ThirdPopYears = 5;
    s.run.Vocabulary = MakeVocabularyWords(1);
    const int32_t income[] = {65000, 25000, 90000};
    const int16_t pop[] = {1000, 300, 0};
    const float pce[] = {2.5f, 3, 4};
    for (size_t i = 1; i <= 3; ++i) {
      s.model.SectorDemos[i] = SectorDemo{};
      s.model.SectorDemos[i].MedianIncome = income[i - 1];
      s.model.Sectors[i].CurrentPop = pop[i - 1];
      s.model.Sectors[i].Pce = pce[i - 1];
    }
  }
  std::vector<int16_t> Flags() {
    return {s.model.SectorShowFlags[1], s.model.SectorShowFlags[2], s.model.SectorShowFlags[3]};
  }
  // Future growth runs from FieldYear to FieldYear + ThirdPopYears, here 2007 + 5 = 2012. A
  // "Tactics" model starts it at the market year, so 2012 leaves no year ahead and the field
  // becomes unavailable.
  void FutureGrowthGone() {
    s.run.ModelKind = "Tactics";
    s.run.MarketDate.Year = 2012;
  }
};

TEST_F(SectorDialogsTest, ValueBoxTakesOnlyNumbers) {
  EXPECT_TRUE(SelSecValueChanged(maps, ui, "100000"));
  EXPECT_EQ(maps.SelSec.Value, 100000.f);
  EXPECT_TRUE(SelSecValueChanged(maps, ui, "-2.5e1"));
  EXPECT_EQ(maps.SelSec.Value, -25.f);
  EXPECT_TRUE(ui.Texts().empty());
  // The group separator and trailing letters are refused, not cut off. 1e39 is well formed but
  // beyond single precision, whose largest value is about 3.4e38, and 5000 nines are far beyond it
  // too.
  const std::string bads[] = {"", "-", "abc", "1,000", "1e39", "12a", std::string(5000, '9')};
  for (const std::string& bad : bads) {
    // Starting from 5 shows that a refusal resets the number to 0 and does not just keep the old
    // one.
    maps.SelSec.Value = 5;
    ui.Answer(Answer::OK);
    EXPECT_FALSE(SelSecValueChanged(maps, ui, bad)) << bad;
    EXPECT_EQ(maps.SelSec.Value, 0.f);
    EXPECT_EQ(maps.SelSec.ValueText, "0");
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kOnlyNumeric});
  }
}

// The field is checked before the comparison, and either refusal keeps the dialog open with marks
// and mode as they were. Index -1 means nothing is chosen and 0 is the blank first entry; both
// count as no choice.
TEST_F(SectorDialogsTest, OkChecksFieldThenComparison) {
  // OK writes -1 or 0, so a 5 that survives proves no marking pass ran.
  s.model.SectorShowFlags[1] = 5;
  for (int field : {-1, 0}) {
    ui.Answer(Answer::OK);
    EXPECT_EQ(SelSecOk(s, maps, ui, field, 3), DialogStep::StayOpen);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kChooseFieldFirstCombo});
  }
  for (int cmp : {-1, 0}) {
    ui.Answer(Answer::OK);
    EXPECT_EQ(SelSecOk(s, maps, ui, kFieldPotential, cmp), DialogStep::StayOpen);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kChooseCompare});
  }
  EXPECT_EQ(maps.SelSec.Field, kFieldPotential);  // stored before the comparison is looked at
  EXPECT_EQ(s.model.SectorShowFlags[1], 5);
  EXPECT_FALSE(maps.Flags.SectorSelectionMode);
}

// Comparison index 3 is "greater than". Of the potentials 2500, 900 and 0, just the first exceeds
// 1000, which gives the marks -1, 0, 0.
TEST_F(SectorDialogsTest, OkMarksAndSwitchesTheModes) {
  maps.Flags.ThematicMode = true;
  SelSecValueChanged(maps, ui, "1000");
  EXPECT_EQ(SelSecOk(s, maps, ui, kFieldPotential, 3), DialogStep::Hide);
  EXPECT_EQ(Flags(), (std::vector<int16_t>{-1, 0, 0}));
  EXPECT_TRUE(maps.Flags.SectorSelectionMode);
  EXPECT_FALSE(maps.Flags.ThematicMode);
  EXPECT_EQ(SelSecConditionText(s, maps), "Potential $ > 1000");

  // No match: the mode is on and no sector is drawn.
  SelSecValueChanged(maps, ui, "1e7");
  EXPECT_EQ(SelSecOk(s, maps, ui, kFieldPotential, 3), DialogStep::Hide);
  EXPECT_EQ(Flags(), (std::vector<int16_t>{0, 0, 0}));
  EXPECT_TRUE(maps.Flags.SectorSelectionMode);

  // Cancel keeps the marks and the choices.
  SelSecCancel(maps);
  EXPECT_FALSE(maps.Flags.SectorSelectionMode);
  EXPECT_EQ(maps.SelSec.Field, kFieldPotential);
  EXPECT_EQ(maps.SelSec.Compare, 3);
  EXPECT_EQ(maps.SelSec.ValueText, "1e7");

  // Cancel has just turned the mode off, so the flag found on afterwards was set by this OK, even
  // with no sectors to mark.
  s.model.Header.SectorCount = 0;
  EXPECT_EQ(SelSecOk(s, maps, ui, kFieldPotential, 1), DialogStep::Hide);
  EXPECT_TRUE(maps.Flags.SectorSelectionMode);
}

// An unavailable field closes the dialog, unlike a missing choice, which keeps it open. The mode
// goes off, but the earlier mark of sector 2 stays.
TEST_F(SectorDialogsTest, FutureGrowthRefusedWhenNoYearLiesAhead) {
  FutureGrowthGone();
  maps.Flags.SectorSelectionMode = true;
  s.model.SectorShowFlags[2] = -1;
  ui.Answer(Answer::OK);
  EXPECT_EQ(SelSecOk(s, maps, ui, kFieldFutureGrowth, 1), DialogStep::Hide);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kFutureGrowthRefused});
  EXPECT_FALSE(maps.Flags.SectorSelectionMode);
  EXPECT_EQ(s.model.SectorShowFlags[2], -1);
  // The refused field and comparison were stored all the same: index 1 reads as "<", and the value
  // is still the initial 0. The unavailable caption takes the place of the field's name.
  EXPECT_EQ(SelSecConditionText(s, maps), "Future Growth is NOT AVAILABLE <" + std::string(" 0"));
}

// Choosing a field updates the range line at once, before any OK. The blank entry hides the line
// and leaves a single space in it, not an empty string.
TEST_F(SectorDialogsTest, ThematicRangeFollowsTheChosenField) {
  EXPECT_EQ(ThematicFieldChosen(s, maps, ui, kFieldMedianIncome), DialogStep::StayOpen);
  EXPECT_EQ(maps.ThematicDialog.RangeText, "Median Household Income  Range 25,000. - 90,000.");
  EXPECT_TRUE(maps.ThematicDialog.RangeShown);
  EXPECT_EQ(ThematicFieldChosen(s, maps, ui, 0), DialogStep::StayOpen);
  EXPECT_EQ(maps.ThematicDialog.RangeText, " ");
  EXPECT_FALSE(maps.ThematicDialog.RangeShown);

  FutureGrowthGone();
  maps.Flags.ThematicMode = true;
  ui.Answer(Answer::OK);
  // The refusal comes as soon as the field is chosen: the dialog hides and thematic mode ends
  // without OK being pressed.
  EXPECT_EQ(ThematicFieldChosen(s, maps, ui, kFieldFutureGrowth), DialogStep::Hide);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kFutureGrowthRefused});
  EXPECT_EQ(maps.ThematicDialog.RangeText, kFutureGrowthNotAvailable);
  EXPECT_FALSE(maps.Flags.ThematicMode);
}

TEST_F(SectorDialogsTest, ThematicOkChecksInOrder) {
  // One row per refusal. The focus is the index from 0 of the limit box to correct, or -1 when the
  // field is at fault. Limits must fall strictly from box to box, so 4 followed by 4 is refused as
  // well, and the lower box of the offending pair gets the focus. An empty box and one holding a
  // space are both reported as "a blank".
  struct Case {
    int field;
    std::array<std::string, 4> limits;
    std::string message;
    int focus;
  } cases[] = {
      {0, {"4", "3", "2", "1"}, kChooseFieldCombo, -1},
      {kFieldMedianIncome, {" ", " ", " ", " "}, "All rangess must be numeric - a blank is not numeric", 0},
      {kFieldMedianIncome, {"4", "", "2", "1"}, "All rangess must be numeric - a blank is not numeric", 1},
      {kFieldMedianIncome, {"4", "3", "x", "1"}, "All rangess must be numeric - x is not numeric", 2},
      {kFieldMedianIncome, {"4", "3", "2", "1,0"}, "All rangess must be numeric - 1,0 is not numeric", 3},
      {kFieldMedianIncome,
       {"4", "4", "2", "1"},
       "4 is greater than 4  Each number must be less than the one above it.",
       1},
      {kFieldMedianIncome,
       {"4", "3", "2", "2.5"},
       "2.5 is greater than 2  Each number must be less than the one above it.",
       3},
  };
  // This mark must outlast all the refusals below, since classing would overwrite it with 0 to 4.
  s.model.SectorShowFlags[1] = -1;
  for (const Case& c : cases) {
    ui.Answer(Answer::OK);
    const ThematicOkResult r = ThematicOk(s, maps, ui, c.field, c.limits);
    EXPECT_EQ(r.step, DialogStep::StayOpen);
    EXPECT_EQ(r.focusBox, c.focus);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{c.message});
  }
  EXPECT_EQ(s.model.SectorShowFlags[1], -1);
  EXPECT_FALSE(maps.Flags.ThematicMode);
}

TEST_F(SectorDialogsTest, ThematicOkClassesAndSwitchesTheModes) {
  maps.Flags.SectorSelectionMode = true;
  const std::array<std::string, 4> limits{"85000", "65000", "45000", "25000"};
  const ThematicOkResult r = ThematicOk(s, maps, ui, kFieldMedianIncome, limits);
  EXPECT_EQ(r.step, DialogStep::Hide);
  // Income 65000 does not exceed the limit 65000 but does exceed 45000, giving class 2. 25000
  // exceeds none of the limits, giving 4, and 90000 exceeds the first, giving 0.
  EXPECT_EQ(Flags(), (std::vector<int16_t>{2, 4, 0}));
  EXPECT_TRUE(maps.Flags.ThematicMode);
  EXPECT_FALSE(maps.Flags.SectorSelectionMode);
  // The limits are kept as the typed text, not as numbers.
  EXPECT_EQ(maps.Thematic.Limits, limits);
  EXPECT_EQ(maps.Thematic.FieldCaption, "Median Household Income");

  // Future Growth gone: the classes stay, the colouring goes.
  FutureGrowthGone();
  ui.Answer(Answer::OK);
  EXPECT_EQ(ThematicOk(s, maps, ui, kFieldFutureGrowth, {"4", "3", "2", "1"}).step, DialogStep::Hide);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kFutureGrowthRefused});
  EXPECT_EQ(Flags(), (std::vector<int16_t>{2, 4, 0}));
  EXPECT_FALSE(maps.Flags.ThematicMode);
}

TEST_F(SectorDialogsTest, ThematicCancelAndLegend) {
  maps.Flags.ThematicMode = true;
  maps.Flags.LifestyleProfile = true;
  SetThematicLegend(s.run, false);
  ThematicCancel(maps);
  EXPECT_FALSE(maps.Flags.ThematicMode);
  EXPECT_FALSE(maps.Flags.LifestyleProfile);
  EXPECT_TRUE(maps.ThematicDialog.BackToRegular);
  EXPECT_FALSE(s.run.ThematicLegendOn);  // Cancel does not undo the legend
  SetThematicLegend(s.run, true);
  EXPECT_TRUE(s.run.ThematicLegendOn);
}

// With 23 entries the indexes 1 to 22 are kept. The blank entry 0, the index just past the end and
// -1 all give -1, no selection.
TEST_F(SectorDialogsTest, ReselectingKeepsOnlyARealEntry) {
  EXPECT_EQ(ReselectedIndex(5, 23), 5);
  EXPECT_EQ(ReselectedIndex(22, 23), 22);
  EXPECT_EQ(ReselectedIndex(23, 23), -1);
  EXPECT_EQ(ReselectedIndex(0, 23), -1);
  EXPECT_EQ(ReselectedIndex(-1, 23), -1);
}

// The dialogs as the openers see them: each showing runs what the person does in it.
struct FakeDialogs : SectorDialogPort {
  // The port calls in the order they arrive; the tests compare the whole list, so an extra call
  // fails as well as a missing one.
  std::vector<std::string> calls;
  // Runs inside ShowSelSec, where a modal dialog would wait for the person. Left empty, the
  // showing ends with nothing done.
  std::function<void()> inSelSec;
  std::function<void()> inThematic;
  void LoadSelSecFields() override { calls.push_back("loadSelSec"); }
  void LoadThematicFields() override { calls.push_back("loadThematic"); }
  void ShowSelSec() override {
    calls.push_back("selSec");
    if (inSelSec) inSelSec();
  }
  void ShowThematic() override {
    calls.push_back("thematic");
    if (inThematic) inThematic();
  }
  void SelectLegendOn() override { calls.push_back("legendOn"); }
};

TEST_F(SectorDialogsTest, PathOpenersSetTheModesAroundTheDialogs) {
  FakeDialogs d;
  // Both modes start on, so the check inside the callback proves that the opener clears them
  // before the dialog appears, not after it closes.
  maps.Flags.ThematicMode = maps.Flags.LifestyleMode = true;
  d.inSelSec = [&] {
    EXPECT_FALSE(maps.Flags.ThematicMode || maps.Flags.LifestyleMode);
    SelSecValueChanged(maps, ui, "100");
    SelSecOk(s, maps, ui, kFieldPotential, 3);
  };
  // The opener returns the condition text when the dialog left the selection mode on, and an empty
  // string after a cancel.
  EXPECT_EQ(ShowSelectedSectors(s, maps, d), "Potential $ > 100");
  d.inSelSec = [&] { SelSecCancel(maps); };
  EXPECT_EQ(ShowSelectedSectors(s, maps, d), "");
  EXPECT_FALSE(ChooseSectorsByCondition(maps, d));

  maps.Flags.SectorSelectionMode = maps.Flags.LifestyleMode = true;
  d.calls.clear();
  d.inThematic = [&] {
    EXPECT_FALSE(maps.Flags.SectorSelectionMode || maps.Flags.LifestyleMode || maps.Flags.ThematicMode);
    ThematicOk(s, maps, ui, kFieldMedianIncome, {"85000", "65000", "45000", "25000"});
  };
  ShowThematicFromPath(s, maps, d, ui);
  // The legend choice must reach the dialog before it is shown. With ThematicLegendOn false, as
  // further down, that call is left out.
  EXPECT_EQ(d.calls, (std::vector<std::string>{"legendOn", "thematic"}));
  EXPECT_TRUE(maps.Flags.ThematicMode);

  s.run.ThematicLegendOn = false;
  d.calls.clear();
  ShowThematicFromPath(s, maps, d, ui);
  EXPECT_EQ(d.calls, (std::vector<std::string>{"thematic"}));
}

// Unlike the path opener, this one turns thematic mode on before showing the dialog, and it
// returns true when the person cancelled.
TEST_F(SectorDialogsTest, MarketShareOpenerLearnsOfCancel) {
  FakeDialogs d;
  maps.Flags.LifestyleProfile = true;
  d.inThematic = [&] {
    EXPECT_TRUE(maps.Flags.ThematicMode);
    EXPECT_FALSE(maps.Flags.LifestyleProfile);
    ThematicCancel(maps);
  };
  EXPECT_TRUE(ShowThematicFromMarketShare(s, maps, d));
  d.inThematic = [&] { ThematicOk(s, maps, ui, kFieldPotential, {"4", "3", "2", "1"}); };
  // The same map state carries over from the cancelled showing, so false here proves that an old
  // cancel is not reported again.
  EXPECT_FALSE(ShowThematicFromMarketShare(s, maps, d));
  EXPECT_TRUE(maps.Flags.ThematicMode);
}

}  // namespace
}  // namespace tavri
