/*
 * Tests the two ways of releasing float: a release over the whole market by money or percent, and
 * a targeted one around a single facility. ReleaseFloat asks its questions through a ScriptedUi,
 * so inputs and answers are queued first; TargetFloatOk gets the dialog's typed fields and returns
 * what the dialog should clear, focus or hide. Both work on the session's float percents and on
 * the flags in s.calc. ReleaseTargetedFloat and TargetFloatOk accept only a Tactics model, so
 * their markets are built with that kind. Refusals must leave percents and flags as they were.
 */
#include "calc/float_release.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/worker_pool.h"
#include "calc/distance_matrix.h"
#include "calc/market_calc.h"
#include "session/vocabulary.h"
#include "support/hand_market.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// The hand market's float in money: 1000 x 10 x 10 % + 500 x 20 x 20 % = 3,000.
constexpr double kHandFloat = 3000;

// Collects the float percents of sectors 1 to 4, all that the hand market has, into a vector that
// starts at 0. A fifth sector added by a test is not included.
std::vector<float> Floats(const Session& s) {
  std::vector<float> out;
  for (size_t i = 1; i <= 4; ++i) out.push_back(s.model.Sectors[i].FloatPct);
  return out;
}

struct ReleaseCase {
  const char* name;
  // An empty optional is a cancelled prompt, and an empty string is a prompt confirmed without
  // text. Both end the command without a message, but they reach it as different values.
  std::optional<std::string> kind;
  std::optional<std::string> amount;  // asked only after "0" or "1"
  std::vector<std::string> boxes;
};

// The kind is compared as text, so " 1" is refused like 2. For the amount, 1e50 is a number but
// too large for single precision and counts as not numeric. The limits are 1 to 99 for a percent,
// while money must stay strictly below the total, so exactly 3000 is refused.
TEST(ReleaseFloat, EveryRefusalEndsWithItsMessageOrSilently) {
  const std::string less = "The float amount to be released must be less then the total float in the market (3,000).";
  const ReleaseCase cases[] = {
      {"cancelled kind", std::nullopt, std::nullopt, {}},
      {"empty kind", "", std::nullopt, {}},
      {"kind 2", "2", std::nullopt, {}},
      {"kind with a blank", " 1", std::nullopt, {}},
      {"cancelled amount", "0", std::nullopt, {}},
      {"empty amount", "1", "", {}},
      {"no number", "0", "abc", {"The float amount must be numeric"}},
      {"beyond a single", "0", "1e50", {"The float amount must be numeric"}},
      {"percent below 1", "1", "0.5", {"Invalid percent - 1 to 99 allowed"}},
      {"percent above 99", "1", "100", {"Invalid percent - 1 to 99 allowed"}},
      {"the whole float", "0", "3000", {less}},
      {"more than the float", "0", "5000", {less}},
  };
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session s = MakeHandMarket();
    const std::vector<float> before = Floats(s);
    // Set beforehand so that the check below can tell whether a refusal wrongly marks the market
    // as outdated.
    s.calc.MarketCalculated = true;
    ScriptedUi ui;
    ui.Input(c.kind);
    // The second prompt appears only after a kind of 0 or 1. Queuing an amount in the other cases
    // would leave it unused and fail the last check.
    if (c.kind && (*c.kind == "0" || *c.kind == "1")) ui.Input(c.amount);
    for (size_t k = 0; k < c.boxes.size(); ++k) ui.Answer(Answer::OK);
    const CalibrationOutcome out = ReleaseFloat(s, ui, {});
    EXPECT_EQ(ui.Texts(), c.boxes);
    EXPECT_FALSE(out.sectorFloats);
    EXPECT_EQ(Floats(s), before);
    EXPECT_TRUE(s.calc.MarketCalculated);
    EXPECT_TRUE(ui.AllAnswersUsed());
  }
}

// A release that succeeds shows no box at all, so only the two inputs are queued.
TEST(ReleaseFloat, ThePromptsTheirTitlesAndAFiftyPercentRelease) {
  Session s = MakeHandMarket();
  s.calc.MarketCalculated = true;
  ScriptedUi ui;
  ui.Input("1").Input("50");
  const CalibrationOutcome out = ReleaseFloat(s, ui, {});
  ASSERT_EQ(ui.prompts.size(), 2u);
  EXPECT_EQ(ui.prompts[0].prompt, "Enter 0 for float in dollars, 1 for percent float.");
  EXPECT_EQ(ui.prompts[0].title, "Release Float   0-Dollars 1-Percent");
  EXPECT_EQ(ui.prompts[0].defaultText, "0");
  EXPECT_EQ(ui.prompts[1].prompt, "Please enter the percent of float you want released.");
  EXPECT_EQ(ui.prompts[1].title, "Release Float");
  EXPECT_EQ(ui.prompts[1].defaultText, "");
  EXPECT_TRUE(out.sectorFloats);
  EXPECT_FALSE(s.calc.MarketCalculated);
  // Half of each percent is left: 10 becomes 5 and 20 becomes 10, while the two sectors without
  // float stay at 0.
  EXPECT_EQ(Floats(s), (std::vector<float>{5, 0, 10, 0}));
}

// The factor is what is left over the total: (3000 - 750) / 3000 = 0.75 and (3000 + 1500) / 3000 =
// 1.5. The resulting percents, 7.5 and 15 or 15 and 30, are exact in single precision, so they can
// be compared for equality.
TEST(ReleaseFloat, DollarsScaleByWhatIsLeftAndANegativeAmountRaisesTheFloat) {
  for (const auto& [amount, factor] : {std::pair{"750", 0.75f}, std::pair{"-1500", 1.5f}}) {
    Session s = MakeHandMarket();
    ScriptedUi ui;
    ui.Input("0").Input(amount);
    ReleaseFloat(s, ui, {});
    EXPECT_EQ(ui.prompts[1].prompt, "Please enter the dollar amount of float you want released.");
    EXPECT_EQ(Floats(s), (std::vector<float>{10 * factor, 0, 20 * factor, 0})) << amount;
  }
}

// Three early ends in the order the command meets them. The third argument is a step that runs
// before the first prompt but after the check for sectors.
TEST(ReleaseFloat, NoSectorsNoFloatAndTheCommitStep) {
  Session s = MakeHandMarket();
  s.run.Vocabulary = MakeVocabularyWords(2);
  s.model.Header.SectorCount = 0;
  ScriptedUi ui;
  ui.Answer(Answer::OK);
  // The callback fails the test if it is reached, which pins the check for sectors ahead of the
  // commit step.
  ReleaseFloat(s, ui, [] { FAIL() << "no commit without sectors"; });
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"You must have sectors in order to release noise"});

  s = MakeHandMarket();
  s.run.Vocabulary = MakeVocabularyWords(2);
  // 0.5 of money left as float: 1000 x 10 x 0.005 %.
  s.model.Sectors[1].FloatPct = s.model.Sectors[1].BaseFloatPct = 0.005f;
  s.model.Sectors[3].FloatPct = s.model.Sectors[3].BaseFloatPct = 0;
  ui.Answer(Answer::OK);
  ReleaseFloat(s, ui, {});
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"There is no noise to release."});
  EXPECT_EQ(s.model.Sectors[1].FloatPct, 0.005f);

  s = MakeHandMarket();
  bool committed = false;
  // The commit step can stop the command by raising AbortFlag. Nothing is queued for this run,
  // since neither a prompt nor a box may follow.
  ReleaseFloat(s, ui, [&] {
    committed = true;
    s.run.AbortFlag = true;
  });
  EXPECT_TRUE(committed);
  EXPECT_TRUE(ui.prompts.empty());
}

// The hand market is not a Tactics model by default, so the first call is refused with a box. The
// second passes silently once the kind is changed.
TEST(ReleaseTargetedFloat, OnlyInTacticsMode) {
  Session s = MakeHandMarket();
  ScriptedUi ui;
  ui.Answer(Answer::OK);
  EXPECT_FALSE(ReleaseTargetedFloat(s, ui));
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Float is only released in tactics mode"});
  s.run.ModelKind = "Tactics";
  EXPECT_TRUE(ReleaseTargetedFloat(s, ui));
  EXPECT_TRUE(ui.TakeTexts().empty());
}

// The targeted release is Tactics only.
Session TacticsHandMarket(std::optional<int> spareRows = {}) {
  // The spare rows are room for sectors a test adds later; WorkedRuleMarket asks for one and fills
  // it.
  Session s = MakeHandMarket(spareRows);
  s.run.ModelKind = "Tactics";
  return s;
}

// One typed input, the box it must raise with the answer given to it, and what the dialog does
// next: which field to empty, where to put the focus and whether to close. The facility is 0 until
// the key has been found, and from then on it is reported even when a later check fails.
struct TargetCase {
  const char* name;
  TargetFloatInput input;
  std::string box;
  MsgButtons buttons;
  Answer answer;
  TargetField clear;
  TargetField focus;
  bool hide;
  int16_t facility;
};

// The fields are checked in the order key, release, distance, and the first fault ends the run.
// With "x" and two empty fields the complaint is about the key, not about the missing ones. Retry
// clears the bad field and returns to it, while Cancel closes the dialog. The bounds are
// exclusive: 0 and 100 are refused for the release, 0 and 10 for the distance.
TEST(TargetFloatOk, EveryCheckInOrderWithItsButtonsAndWhatTheDialogDoesNext) {
  using F = TargetField;
  const MsgButtons ok = MsgButtons::OK, rc = MsgButtons::RetryCancel;
  // This message has only an OK button, so the dialog stays open and the focus goes to the empty
  // field.
  const std::string need = "All fields are necessary to relase targeted float";
  const TargetCase cases[] = {
      {"no facility", {"", "20", "2"}, need, ok, Answer::OK, F::None, F::Facil, false, 0},
      {"key no number",
       {"x", "20", "2"},
       " The facility map key must be a number",
       rc,
       Answer::Retry,
       F::Facil,
       F::Facil,
       false,
       0},
      {"key no number, cancel",
       {"x", "", ""},
       " The facility map key must be a number",
       rc,
       Answer::Cancel,
       F::Facil,
       F::None,
       true,
       0},
      {"key not found", {"7", "20", "2"}, "7 cannot be found", rc, Answer::Retry, F::Facil, F::Facil, false, 0},
      {"closed, retry",
       {"3", "20", "2"},
       " The facility must be open",
       rc,
       Answer::Retry,
       F::Facil,
       F::Facil,
       false,
       3},
      {"closed, cancel", {"3", "20", "2"}, " The facility must be open", rc, Answer::Cancel, F::None, F::None, true, 3},
      {"no release", {"1", "", "2"}, need, ok, Answer::OK, F::None, F::Release, false, 1},
      {"release no number",
       {"1", "a", "2"},
       " The percent released must be a number between 0 and 100",
       rc,
       Answer::Retry,
       F::Release,
       F::Release,
       false,
       1},
      {"release 0",
       {"1", "0", "2"},
       "Percent released must be between 0 and 100",
       rc,
       Answer::Retry,
       F::Release,
       F::Release,
       false,
       1},
      {"release 100",
       {"1", "100", "2"},
       "Percent released must be between 0 and 100",
       rc,
       Answer::Cancel,
       F::Release,
       F::None,
       true,
       1},
      {"no distance", {"1", "20", ""}, need, ok, Answer::OK, F::None, F::Distance, false, 1},
      {"distance no number",
       {"1", "20", "2 miles"},
       " The distance must be a number",
       rc,
       Answer::Retry,
       F::Distance,
       F::Distance,
       false,
       1},
      {"distance 10",
       {"1", "20", "10"},
       "Distance must be between 0 and 10",
       rc,
       Answer::Retry,
       F::Distance,
       F::Distance,
       false,
       1},
      {"distance 0",
       {"1", "20", "0"},
       "Distance must be between 0 and 10",
       rc,
       Answer::Retry,
       F::Distance,
       F::Distance,
       false,
       1},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session s = TacticsHandMarket();
    const std::vector<float> before = Floats(s);
    WorkerPool pool(1);
    ScriptedUi ui;
    ui.Answer(c.answer);
    const TargetFloatOutcome out = TargetFloatOk(s, ui, pool, c.input);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, c.box);
    EXPECT_EQ(ui.boxes[0].buttons, c.buttons);
    EXPECT_EQ(out.clear, c.clear);
    EXPECT_EQ(out.focus, c.focus);
    EXPECT_EQ(out.hide, c.hide);
    EXPECT_EQ(out.dialogResult, 0);
    EXPECT_EQ(out.facility, c.facility);
    EXPECT_FALSE(out.sectorFloats);
    EXPECT_EQ(Floats(s), before);
    // The distances start out stale and must still be so: the fields are checked before any
    // distance is calculated.
    EXPECT_FALSE(s.calc.DistancesCalculated);
  }
}

// The dialog left open over a model that came in since, or opened before the model was switched
// back by a reading of another: a Balance model's float is never released.
TEST(TargetFloatOk, ABalanceModelIsRefusedAndKeepsItsFloat) {
  Session s = TacticsHandMarket();
  s.run.ModelKind = "Balance";
  s.calc.MarketCalculated = true;
  const auto before = Floats(s);
  WorkerPool pool(1);
  ScriptedUi ui;
  ui.Answer(Answer::OK);
  // The three fields are filled and the release and distance lie within their bounds, so the kind
  // of model is what stops the run. The dialog closes without a result instead of asking for a
  // correction.
  const TargetFloatOutcome out = TargetFloatOk(s, ui, pool, {"100", "50", "2"});
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{kReleaseTacticsOnly});
  EXPECT_TRUE(out.hide);
  EXPECT_EQ(out.dialogResult, 0);
  EXPECT_FALSE(out.sectorFloats);
  EXPECT_EQ(Floats(s), before);
  EXPECT_TRUE(s.calc.MarketCalculated);
}

TEST(TargetFloatOk, AKeyWithDecimalsAndTheBoundsOfRAndD) {
  Session s = TacticsHandMarket();
  s.model.Facilities[2].MapKey = 1250;
  WorkerPool pool(1);
  ScriptedUi ui;
  const TargetFloatOutcome out = TargetFloatOk(s, ui, pool, {"12.5", "99.9", "9.99"});
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(out.facility, 2);
  EXPECT_TRUE(out.hide);
  EXPECT_EQ(out.dialogResult, 1);
  EXPECT_TRUE(out.sectorFloats);
  EXPECT_FALSE(s.calc.MarketCalculated);
  // S1 lies 4 miles from F2, within 9.99: 0.1 % of its float is left.
  EXPECT_FLOAT_EQ(s.model.Sectors[1].FloatPct, 10 * ((100.0f - 99.9f) / 100.0f));
}

// F1 of the hand market with a curve that halves its pull from 2 to 4 miles, and a fifth sector
// 1.5 miles away.
Session WorkedRuleMarket() {
  // One spare row is needed because the fifth sector is written into row 5 below.
  Session s = TacticsHandMarket(1);
  s.model.Facilities[1].Curve = static_cast<float>(12.5 * std::log(1.0 + std::sqrt(2.2)));
  SectorRec& r = s.model.Sectors[5];
  // Copying sector 1, which lies on F1, keeps its other fields valid, so only the key and the
  // position have to change.
  r = s.model.Sectors[1];
  r.MapKey = 500;
  r.X = 1.5;
  // Without the higher count the new row would not take part in the release.
  s.model.Header.SectorCount = 5;
  // Equal starting percents make the results easy to read: with a release of 20 %, 8 is the full
  // release, 9 half of it and 10 none.
  for (size_t i = 1; i <= 5; ++i) s.model.Sectors[i].FloatPct = 10;
  return s;
}

TEST(TargetFloatOk, TheWorkedRuleFullWithinDHalfAtHalfThePullNothingBeyondThePull) {
  Session s = WorkedRuleMarket();
  // Beyond D the release shrinks by the pull at the sector's distance over the pull at D. This
  // confirms that the curve gives 0.5 for 4 miles against 2, on which the 9.0 below depends: 10 x
  // (100 - 20 x 0.5) / 100.
  ASSERT_NEAR(TargetPull(s.model, 1, 4) / TargetPull(s.model, 1, 2), 0.5, 1e-6);
  WorkerPool pool(1);
  ScriptedUi ui;
  // The distances are stale: the release computes them first.
  const TargetFloatOutcome out = TargetFloatOk(s, ui, pool, {"1", "20", "2"});
  ASSERT_EQ(out.dialogResult, 1);
  EXPECT_TRUE(s.calc.DistancesCalculated);
  EXPECT_EQ(s.model.Sectors[1].FloatPct, 8.0f);          // distance 0
  EXPECT_EQ(s.model.Sectors[5].FloatPct, 8.0f);          // 1.5
  // A sector exactly at D still gets the full release, so the bound is inclusive.
  EXPECT_EQ(s.model.Sectors[2].FloatPct, 8.0f);          // exactly D
  EXPECT_NEAR(s.model.Sectors[3].FloatPct, 9.0f, 1e-5);  // 4, half the pull
  EXPECT_EQ(s.model.Sectors[4].FloatPct, 10.0f);         // 150, exponent beyond 38
  // The pull is exactly zero at this distance, not merely small, which is why sector 4 can be
  // compared for equality with 10.
  EXPECT_EQ(TargetPull(s.model, 1, 150), 0.0);
}

TEST(TargetFloatOk, DIsTypedInTheModelsUnitAndComparedInMiles) {
  Session s = WorkedRuleMarket();
  // One model unit is half a mile: the sector 3 units away lies 1.5 miles off, beyond D = 2 units
  // (1 mile), so it gets less than the full release.
  s.model.Header.DistanceFactor = 0.5f;
  s.model.Sectors[5].X = 3;
  WorkerPool pool(1);
  ScriptedUi ui;
  TargetFloatOk(s, ui, pool, {"1", "20", "2"});
  // Both pulls are taken at distances in miles: 3 units are 1.5 and D is 1.
  const double share = TargetPull(s.model, 1, 1.5f) / TargetPull(s.model, 1, 1.0f);
  EXPECT_FLOAT_EQ(s.model.Sectors[5].FloatPct, static_cast<float>(10.0 * (100.0 - 20.0 * share) / 100.0));
  // If D were read as 2 miles, the sector at 1.5 would lie inside it and get the full release,
  // ending at 8.
  EXPECT_GT(s.model.Sectors[5].FloatPct, 8.0f);
  EXPECT_EQ(s.model.Sectors[1].FloatPct, 8.0f);
}

// The pull at D is the divisor of the share, so a facility without pull there cannot be used. Two
// ways lead to it: an image of 0 at D = 2, and a curve so steep that the pull has died away at
// 9.99 although the image is unchanged.
TEST(TargetFloatOk, AFacilityWithoutPullAtDLeavesEverythingAndTheDialogOpen) {
  for (const char* d : {"2", "9.99"}) {
    Session s = WorkedRuleMarket();
    if (std::string(d) == "2") s.model.Facilities[1].Image = 0;
    s.model.Facilities[1].Curve = d == std::string("2") ? 10.0f : 100.0f;  // 100: exponent 40 at 9.99
    const std::vector<float> before = Floats(s);
    WorkerPool pool(1);
    ScriptedUi ui;
    ui.Answer(Answer::OK);
    const TargetFloatOutcome out = TargetFloatOk(s, ui, pool, {"1", "20", d});
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{" The chosen facility has no pulling power"}) << d;
    // No field is at fault, so the dialog stays open with its entries kept, and the facility found
    // is still reported.
    EXPECT_FALSE(out.hide);
    EXPECT_EQ(out.clear, TargetField::None);
    EXPECT_EQ(out.facility, 1);
    EXPECT_EQ(Floats(s), before);
    // The missing pull is noticed before the distance matrix is calculated, so the stale flag
    // stays as it was.
    EXPECT_FALSE(s.calc.DistancesCalculated);
  }
}

}  // namespace
}  // namespace tavri
