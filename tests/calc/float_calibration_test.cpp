/*
 * Tests the rules that spread a market's float over its sectors, and the commands that question
 * the user before running those rules. Rule tests call the calculation directly on a session's
 * model and calc parts, then read back float percents, notices and pass counts. Command tests
 * queue inputs and answers in a ScriptedUi before the call and inspect its prompts and boxes
 * afterwards. The flags in s.calc say whether distances, pulls and market are current, so a test
 * must bring in what its rule reads: CalcDistances for the modified rule, CalcMarket or hand-set
 * TotalPull values for the log rules. Facilities and sectors are numbered from 1.
 */
#include "calc/float_calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "base/number_format.h"
#include "base/worker_pool.h"
#include "calc/calc_state.h"
#include "calc/distance_matrix.h"
#include "calc/market_calc.h"
#include "calibration_fixture.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "support/hand_market.h"
#include "support/scripted_ui.h"
#include "support/session_snapshot.h"

namespace tavri {
namespace {

// Builds a generated market with one open facility and the given number of sectors. The generated
// figures do not matter much: callers overwrite the fields their rule reads and set the totals by
// hand where the rule takes them as given. MarketCalculated starts false.
Session Sectors(int count) {
  Session s;
  MarketSpec spec;
  spec.facilities = 1;
  spec.sectors = count;
  spec.closedShare = 0;
  GenerateMarket(spec, s);
  s.calc.MarketCalculated = false;
  return s;
}

// Every pass caps one sector while the others stay where they were (the ratio stays 1), so the
// loop runs out of passes with a cap still active; the big last one leaves room for the rest.
TEST(CapLeakage, TenCappingPassesThenReportsTheSectorsAboveHundred) {
  // The cap drops by 0.01 with each pass: 99.99 in pass 1, 99.98 in pass 2, down to 99.90 in pass
  // 10. Sector 1 + k starts 0.005 above the cap of pass k and below the cap of the pass before, so
  // pass k catches exactly that one.
  Session s = Sectors(18);
  auto set = [&](size_t k, int16_t pop, float pce, float pct) {
    SectorRec& r = s.model.Sectors[k];
    r.BasePop = pop;
    r.Pce = pce;
    r.FloatPct = pct;
    // Map keys hold hundredths, so sector 12 gets key 1200 and the notice prints it as 12.
    r.MapKey = static_cast<int32_t>(k * 100);
  };
  set(1, 10, 10, 50);
  // With no base population these sectors carry no money. Cutting their percent therefore frees
  // nothing to hand to the others, which is what keeps the ratio at 1 through the first nine
  // passes.
  for (size_t k = 1; k <= 9; ++k) set(1 + k, 0, 10, static_cast<float>(100 - k * 0.01 + 0.005));
  set(11, 10000, 10, static_cast<float>(100 - 10 * 0.01 + 0.005));
  // Also without money, these seven follow whatever ratio the last pass applies, which makes them
  // the ones that end above 100.
  for (size_t k = 12; k <= 18; ++k) set(k, 0, 10, 95);
  // Sector 1 holds 10 x 10 x 50 % = 50 and sector 11 holds 100,000 x 99.905 % = 99,905, so the
  // target is about 99,955.
  const double target = 50 + 10000.0 * 10 * s.model.Sectors[11].FloatPct / 100;
  s.calc.MarketTotals.Float = target;
  // Potential less volume equals the float already present, so the first pass starts with a ratio
  // of 1.
  s.calc.MarketTotals.Potential = target + 1000;
  s.calc.MarketTotals.Volume = 1000;
  NullProgress progress;
  CapLeakageRun run = CapLeakage(s.model, s.calc, s.run, progress);
  EXPECT_EQ(run.passes, 10);
  // A capped sector must stay at the cap of its own pass; later rescales may not lift it again.
  // The cast repeats the single precision in which the percent is stored, so an exact comparison
  // works.
  for (size_t k = 1; k <= 10; ++k) EXPECT_EQ(s.model.Sectors[1 + k].FloatPct, static_cast<float>(100 - k * 0.01)) << k;
  // In pass 10 sector 11 falls to 99.90 and holds 99,900. The remaining 55 goes over sector 1's
  // 50, a ratio of about 1.1, which takes sectors 12 to 18 from 95 to about 104.5.
  EXPECT_EQ(run.aboveHundred, 7);
  ASSERT_GE(run.notices.size(), 5u);
  EXPECT_EQ(run.notices[0].text, " Sector 12 has leakage >100");
  EXPECT_EQ(run.notices[3].text, " Sector 15 has leakage >100");
  // The total comes right after the fourth named sector, although seven are above 100.
  EXPECT_EQ(run.notices[4].text, "A total of 7 have leakage>100");
  EXPECT_GT(s.model.Sectors[18].FloatPct, 100.0f);
  EXPECT_FALSE(s.calc.MarketCalculated);
}

// The simple case beside the ten-pass one: if no sector reaches the cap, the loop must end after
// its first rescale.
TEST(CapLeakage, OnePassWithoutMessageWhenNothingIsCapped) {
  Session s = Sectors(3);
  for (size_t k = 1; k <= 3; ++k) {
    s.model.Sectors[k].BasePop = 100;
    s.model.Sectors[k].Pce = 10;
    s.model.Sectors[k].FloatPct = 10;
  }
  s.calc.MarketTotals.Float = 300;  // 3 x 100 x 10 x 10 %
  // 3600 - 3000 leaves 600 to spread over the present 300, a ratio of 2, so 10 % becomes 20 %, far
  // below the cap.
  s.calc.MarketTotals.Potential = 3600;
  s.calc.MarketTotals.Volume = 3000;
  NullProgress progress;
  CapLeakageRun run = CapLeakage(s.model, s.calc, s.run, progress);
  EXPECT_EQ(run.passes, 1);
  EXPECT_EQ(run.aboveHundred, 0);
  for (size_t k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(s.model.Sectors[k].FloatPct, 20.0f);
}

// The even rule gives both sectors the same percent, whatever they had before. It works out the
// totals itself: nothing here sets MarketTotals.
TEST(FloatRules, EvenFloatGivesTheShareOfPotentialNotSold) {
  Session s = Sectors(2);
  for (size_t k = 1; k <= 2; ++k) {
    SectorRec& r = s.model.Sectors[k];
    // Current and base figures are set alike, so the expected percent is the same for either pair.
    // The potential is 2 x 50 x 10 = 1,000.
    r.CurrentPop = r.BasePop = 50;
    r.Pce = r.BasePce = 10;
  }
  // With a draw of 100 % the whole 600 counts as market volume. That leaves 400 of the potential
  // of 1,000 unsold, or 40 %.
  s.model.Facilities[1].ObservedVolume = 600;
  s.model.Facilities[1].DrawPct = 100;
  s.calc.PullCalculated = true;
  NullProgress progress;
  FloatRun run = CalcFltEven(s.model, s.calc, s.run, progress);
  EXPECT_TRUE(run.notices.empty());
  EXPECT_FLOAT_EQ(s.model.Sectors[1].FloatPct, 40.0f);
  EXPECT_FLOAT_EQ(s.model.Sectors[2].FloatPct, 40.0f);
  // A float change outdates the pulls here, so the flag set before the call must be cleared.
  EXPECT_FALSE(s.calc.PullCalculated);
}

TEST(FloatRules, ModifiedFloatWeighsTheNearestFacilityClosedOnesIncluded) {
  Session s = MakeHandMarket();
  WorkerPool pool(1);
  NullProgress progress;
  // The rule picks the nearest facility from the distance matrix, so the matrix has to be filled
  // before an entry is overwritten below.
  ASSERT_TRUE(CalcDistances(s.model, s.calc, progress, pool).empty());
  // S1 lies on F1; S2 is 2 from F1; F3 (closed) is the nearest to nothing closer than those.
  s.calc.DistanceMatrix(3, 2) = -1.0f;  // a negative entry counts by its size
  // Zeroed totals make sure the run does not lean on figures left from building the market.
  s.calc.MarketTotals = {};
  std::array<float, 4> before{};
  FloatRun run = CalcFltMod(s.model, s.calc, s.run, progress, pool);
  (void)before;
  // After the capping rescale the float % keep the weights' proportions.
  const float w1 = std::log(4.0f), w2 = std::log(1.0f * 20.0f + 4.0f);
  // The weight is ln(20 d + 4) for the nearest distance d. S1 has d = 0, giving ln 4; S2 has d = 1
  // from the closed F3 rather than 2 from F1, giving ln 24. The ratio is about 2.29. Comparing a
  // ratio keeps the test independent of the final rescale factor.
  EXPECT_NEAR(s.model.Sectors[2].FloatPct / s.model.Sectors[1].FloatPct, w2 / w1, 1e-5);
}

TEST(FloatRules, LogFloatStopsAtASectorWithoutPull) {
  Session s = MakeHandMarket();
  WorkerPool pool(1);
  NullProgress progress;
  // Fills the pulls that the log rule divides by. Sector 4 lies beyond every cut-off, so its total
  // pull comes out as zero.
  CalcMarket(s.model, s.calc, s.run, progress, pool);
  const float before = s.model.Sectors[1].FloatPct;
  FloatRun run = CalcFltLog(s.model, s.calc, s.run, progress);
  ASSERT_EQ(run.notices.size(), 1u);
  EXPECT_EQ(run.notices[0].text,
            "sector 4 has no demand allocated to area stores.  Check location, current population, PCE and float");
  // A sector without pull ends the whole run rather than being skipped. Sector 1 comes before
  // sector 4, so its unchanged percent shows that no partial result was stored.
  EXPECT_FALSE(run.changed);
  EXPECT_EQ(s.model.Sectors[1].FloatPct, before);
}

TEST(FloatRules, LogFloatGivesTheWeakestSectorOneOverLnNine) {
  Session s = MakeHandMarket();
  // Lowering the count takes sector 4 out of the run, which would otherwise end in the refusal of
  // the previous test.
  s.model.Header.SectorCount = 3;  // without the sector beyond every cut-off
  WorkerPool pool(1);
  NullProgress progress;
  CalcMarket(s.model, s.calc, s.run, progress, pool);
  CalcFltLog(s.model, s.calc, s.run, progress);
  // S3 has the least pull: weight 1 / ln 9; the others 1 / ln((tp / m + 2) x 2).
  const double m = kHandTotalPull[2] / 2.5;
  const double w1 = 1 / std::log((kHandTotalPull[0] / m + 2) * 2), w3 = 1 / std::log(9.0);
  EXPECT_NEAR(s.model.Sectors[3].FloatPct / s.model.Sectors[1].FloatPct, w3 / w1, 1e-4);
}

// Takes one session through a good run, a run with a percent out of range, and two refusals. The
// steps build on each other: changes to pulls, volumes and populations carry over to the next
// call.
TEST(FloatRules, NeighborhoodLogReportsSectorsOutsideTheValidRange) {
  Session s = MakeHandMarket();
  // The neighborhood rule reads TotalPull as it stands, so the pulls can be set by hand without a
  // market calculation.
  s.calc.TotalPull[1] = 100;
  s.calc.TotalPull[2] = 100;
  const std::vector<int16_t> facilities{1}, sectors{1, 2};
  // Equal pulls share the float evenly; F1's volume 12,000 of a potential 20,000 leaves 8,000.
  FloatRun run = CalcFltNbhdLog(s.model, s.calc, s.run.Vocabulary, facilities, sectors);
  EXPECT_TRUE(run.notices.empty());
  EXPECT_NEAR(s.model.Sectors[1].FloatPct, 40.0f, 1e-3);
  // The weaker-pulled sector takes most of the float, and then a rescale of about 1.9.
  s.calc.TotalPull[2] = 10000;
  // The lower volume raises the average float to about 95 %. Once the pulls differ, the sector
  // that takes more than an even share passes 99.9.
  s.model.Facilities[1].ObservedVolume = 1000;
  run = CalcFltNbhdLog(s.model, s.calc, s.run.Vocabulary, facilities, sectors);
  ASSERT_FALSE(run.notices.empty());
  // Being out of range is reported, not refused: the notice quotes the percent that the run stored
  // in the model.
  EXPECT_EQ(run.notices[0].text, "Sector 1 has float % = " + GeneralNumber(s.model.Sectors[1].FloatPct) +
                                     "which is outside the valis=d range of .1 to 99.9");
  // With nobody in either sector the potential is 0, which is also below the volume of 1,000. The
  // expected message shows that the missing float is checked before potential against volume.
  s.model.Sectors[1].CurrentPop = 0;
  s.model.Sectors[2].CurrentPop = 0;
  run = CalcFltNbhdLog(s.model, s.calc, s.run.Vocabulary, facilities, sectors);
  ASSERT_EQ(run.notices.size(), 1u);
  EXPECT_EQ(run.notices[0].text, "There is no neighborhood float. Check data.");
  // Ten people are enough to give the neighborhood some float again, so the run gets past the
  // first check and fails on the huge volume instead.
  s.model.Sectors[1].CurrentPop = 10;
  s.model.Facilities[1].ObservedVolume = 1e6f;
  run = CalcFltNbhdLog(s.model, s.calc, s.run.Vocabulary, facilities, sectors);
  ASSERT_EQ(run.notices.size(), 1u);
  EXPECT_EQ(run.notices[0].text,
            "Neighborhood potential is less than or equal to neighborhood volume- Please check data");
}

// FixedFloat decides how a sector takes part: 1 holds its percent and its money is taken off what
// is to be spread, 0 is rescaled, and 2 is left unchanged.
TEST(FloatRules, AdjustKeepsFlagOneRescalesFlagZeroAndLeavesOthers) {
  Session s = Sectors(3);
  for (size_t k = 1; k <= 3; ++k) {
    SectorRec& r = s.model.Sectors[k];
    r.BasePop = 100;
    r.BasePce = 10;
    r.FloatPct = 10;
    r.FixedFloat = static_cast<int16_t>(k - 1);  // 0, 1, 2
  }
  s.calc.MarketTotals.Float = 300;
  s.calc.MarketTotals.Potential = 3000;
  // The adjustable 200 is the total of 300 less the fixed 100, so it includes the 100 of the flag
  // 2 sector. The ratio is 100 / 200 = 0.5, which takes sector 1 from 10 to 5.
  s.calc.MarketTotals.Volume = 2800;  // 200 to spread; 100 fixed, so 100 over an adjustable 200
  Notices n = AdjustFixedFloat(s.model, s.calc);
  EXPECT_TRUE(n.empty());
  EXPECT_FLOAT_EQ(s.model.Sectors[1].FloatPct, 5.0f);
  EXPECT_FLOAT_EQ(s.model.Sectors[2].FloatPct, 10.0f);
  EXPECT_FLOAT_EQ(s.model.Sectors[3].FloatPct, 10.0f);
  s.model.Sectors[1].FloatPct = 60;
  // Sector 3 now joins the rescale. The float is 600 + 100 + 600 = 1,300, matching the total set
  // below, of which 1,200 is adjustable.
  s.model.Sectors[3].FixedFloat = 0;
  s.model.Sectors[3].FloatPct = 60;
  // A key that is no whole hundred shows that the notice prints decimals: 250 becomes 2.5.
  s.model.Sectors[3].MapKey = 250;
  s.calc.MarketTotals.Float = 1300;
  s.calc.MarketTotals.Volume = 0;  // 2900 over 1200: both above 100
  n = AdjustFixedFloat(s.model, s.calc);
  // 2,900 / 1,200 is about 2.42, so both sectors go from 60 to about 145 and each gets a notice.
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[1].text, " Sector 2.5 has leakage >100");
}

TEST(FloatCommands, NoSectorsMessageUsesTheFloatWord) {
  // A fresh session has no sectors, so the command stops at its first check with a single box.
  Session s;
  s.run.Vocabulary = MakeVocabularyWords(2);
  ScriptedUi ui;
  ui.Answer(Answer::OK);
  AdjustFloat(s, ui, {});
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "You must have sectors in order to calculate noise");
}

TEST(FloatCommands, CancellingTheResetQuestionChangesNothing) {
  Session s = MakeHandMarket();
  const Session before = MakeHandMarket();
  WorkerPool pool(1);
  ScriptedUi ui;
  ui.Answer(Answer::Cancel);
  CalibrationOutcome out = LogFloat(s, ui, pool, {});
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Do you want to reset the images to 100?");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNoCancel);
  EXPECT_FALSE(out.sectorFloats);
  // The early return on Cancel must also end any busy state the command began, or the depth would
  // stay above 0.
  EXPECT_EQ(ui.BusyDepth(), 0);
  EXPECT_EQ(s.model.Sectors[1].FloatPct, before.model.Sectors[1].FloatPct);
}

// The bounds are inclusive: .1 and 99.9 pass while 0.09 and 99.91 do not. The callback that
// supplies the neighborhood shows how far the command got, since it may run only after a radius is
// accepted.
TEST(FloatCommands, NeighborhoodRadiusIsAcceptedOnlyInsideItsBounds) {
  struct Case {
    const char* typed;
    const char* problem;
  } cases[] = {
      {"0.09", "0.09 is an invalid radius.  The radius must be between .1 and 99.9."},
      {"99.91", "99.91 is an invalid radius.  The radius must be between .1 and 99.9."},
      {"abc", "abc is an invalid radius.  The radius must be numeric."},
      {"", "A blank is an invalid radius.  The radius must be numeric."},
      // The bounds themselves are taken: the chosen area is then asked for.
      {"0.1", nullptr},
      {"99.9", nullptr},
  };
  for (const Case& c : cases) {
    Session s = MakeHandMarket();
    WorkerPool pool(1);
    ScriptedUi ui;
    // For a bad radius, Cancel answers the Retry/Cancel box and ends the command after one prompt.
    ui.Input(std::string(c.typed)).Answer(Answer::Cancel);
    bool asked = false;
    NeighborhoodLogFloat(s, ui, pool, {}, [&] {
      asked = true;
      return Neighborhood{};
    });
    ASSERT_EQ(ui.prompts.size(), 1u);
    EXPECT_EQ(ui.prompts[0].prompt, "Enter the radius for the neighborhood float calculation");
    EXPECT_EQ(ui.prompts[0].title, " Radius for Neighborhood Float");
    EXPECT_EQ(ui.prompts[0].defaultText, "9");
    if (!c.problem) {
      EXPECT_TRUE(asked) << c.typed;
      continue;
    }
    ASSERT_EQ(ui.boxes.size(), 1u) << c.typed;
    EXPECT_EQ(ui.boxes[0].text, c.problem);
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::RetryCancel);
    EXPECT_FALSE(asked);
  }
}

TEST(FloatCommands, NeighborhoodRadiusRetryAsksAgain) {
  Session s = MakeHandMarket();
  WorkerPool pool(1);
  ScriptedUi ui;
  // The script follows the order of the dialogs: a radius too large, Retry, a valid radius, then
  // Cancel at the reset question.
  ui.Input(std::string("100")).Answer(Answer::Retry).Input(std::string("2.5")).Answer(Answer::Cancel);
  int asked = 0;
  NeighborhoodLogFloat(s, ui, pool, {}, [&] {
    ++asked;
    return Neighborhood{{1}, {1, 2}};
  });
  ASSERT_EQ(ui.prompts.size(), 2u);
  // The rejected radius must not trigger the choice of an area, so the callback runs once for two
  // prompts.
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "100 is an invalid radius.  The radius must be between .1 and 99.9.");
  EXPECT_EQ(ui.boxes[1].text, "Do you want to reset the images to 100?");  // cancelled: nothing changes
  EXPECT_EQ(s.model.Facilities[1].Image, MakeHandMarket().model.Facilities[1].Image);
}

TEST(FloatCommands, NeighborhoodRunLeavesBothFlagsClear) {
  Session s = MakeHandMarket();
  // Clearing both radii is what removes the question about radius overrides. If one were left, the
  // scripted answers would no longer line up with the boxes.
  s.model.Facilities[2].Radius = 0;
  s.model.Sectors[3].Radius = 0;
  WorkerPool pool(1);
  ScriptedUi ui;
  ui.Input(std::string("9")).Answer(Answer::No);  // no radius question: nothing has a radius
  ui.AnswerAllWith(Answer::OK);
  CalibrationOutcome out = NeighborhoodLogFloat(s, ui, pool, {}, [] { return Neighborhood{{1, 2}, {1, 2, 3}}; });
  EXPECT_TRUE(out.sectorFloats);
  // The images count as changed although the reset to 100 was declined.
  EXPECT_TRUE(out.facilityImages);
  EXPECT_FALSE(s.calc.PullCalculated);
  EXPECT_FALSE(s.calc.MarketCalculated);
  ASSERT_FALSE(ui.boxes.empty());
  EXPECT_EQ(ui.boxes[0].text, "Do you want to reset the images to 100?");
  for (const LoggedBox& b : ui.boxes) EXPECT_NE(b.text, "Do you wish to use the radius overrides?");
}

// The flags each command leaves, from a market whose distances, pulls and market are current.
TEST(FloatCommands, FlagsEachCommandLeaves) {
  using Run = std::function<void(Session&, Ui&, WorkerPool&)>;
  const Run even = [](Session& s, Ui& ui, WorkerPool&) { EvenFloat(s, ui, {}); };
  const Run modified = [](Session& s, Ui& ui, WorkerPool& p) { ModifiedFloat(s, ui, p, {}); };
  const Run log = [](Session& s, Ui& ui, WorkerPool& p) { LogFloat(s, ui, p, {}); };
  // The callback stands in for the user's choice of an area and always returns the same three
  // facilities and five sectors.
  const Run nbhd = [](Session& s, Ui& ui, WorkerPool& p) {
    NeighborhoodLogFloat(s, ui, p, {}, [] { return Neighborhood{{1, 2, 3}, {1, 2, 3, 4, 5}}; });
  };
  const Run adjust = [](Session& s, Ui& ui, WorkerPool&) { AdjustFloat(s, ui, {}); };
  const auto none = [](Session&) {};
  // Without observed volume the market totals cannot be worked out, which makes a command stop
  // early.
  const auto noVolume = [](Session& s) {
    for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].ObservedVolume = 0;
  };
  struct Case {
    const char* name;
    std::function<void(Session&)> prepare;
    Run command;
    // Expected PullCalculated and MarketCalculated after the command. A log run with stale pulls
    // recalculates them and leaves them current, while a modified run that has to renew the
    // distances leaves the pulls stale. A log run refused for a sector without pull keeps both
    // flags, but an even run whose totals fail still clears the market flag.
    bool pull, market;
  } cases[] = {
      {"even", none, even, false, false},
      {"even, totals failed", noVolume, even, true, false},
      {"modified", none, modified, true, false},
      {"modified, distances stale", [](Session& s) { s.calc.DistancesCalculated = false; }, modified, false, false},
      {"log, pulls stale", [](Session& s) { s.calc.PullCalculated = false; }, log, true, false},
      {"log, pulls current", none, log, true, false},
      {"log, a sector without pull", [](Session& s) { s.calc.TotalPull[7] = 0; }, log, true, true},
      {"neighborhood log", none, nbhd, false, false},
      {"adjust", none, adjust, true, false},
      {"adjust, totals failed", noVolume, adjust, true, true},
  };
  for (const Case& c : cases) {
    Session s = KnownImageMarket();
    WorkerPool pool(1);
    NullProgress progress;
    CalcMarket(s.model, s.calc, s.run, progress, pool);
    // All three flags must be set before the case is prepared. Otherwise a false flag afterwards
    // could come from the setup and not from the case or its command.
    ASSERT_TRUE(s.calc.PullCalculated && s.calc.MarketCalculated && s.calc.DistancesCalculated);
    c.prepare(s);
    ScriptedUi ui;
    // Only the neighborhood command asks for a radius; for the others the queued 9 stays unused.
    ui.Input(std::string("9")).Answer(Answer::No);  // the neighbourhood radius; keep the images
    ui.AnswerAllWith(Answer::OK);
    c.command(s, ui, pool);
    EXPECT_EQ(s.calc.PullCalculated, c.pull) << c.name;
    EXPECT_EQ(s.calc.MarketCalculated, c.market) << c.name;
  }
}

// Word set 2 replaces images by flavors, PCE by PCW and float by noise. The run ends at sector 4,
// so both a question and a refusal are checked for their words.
TEST(FloatCommands, VocabularySetTwoWords) {
  Session s = MakeHandMarket();
  s.run.Vocabulary = MakeVocabularyWords(2);
  WorkerPool pool(1);
  ScriptedUi ui;
  ui.Answer(Answer::No).Answer(Answer::OK);
  LogFloat(s, ui, pool, {});
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "Do you want to reset the flavors to 100?");
  EXPECT_EQ(ui.boxes[1].text,
            "sector 4 has no demand allocated to area stores.  Check location, current population, PCW and noise");
}

// Each refusal of the neighbourhood rule comes after the weights are known: the float % of the
// neighbourhood are as they were, not the rule's first weights.
TEST(FloatRules, NeighborhoodLogRefusalsLeaveTheModelAsFound) {
  const std::vector<int16_t> facilities{1}, sectors{1, 2};
  struct Case {
    const char* name;
    std::function<void(Session&)> spoil;
    std::string message;
  } cases[] = {
      {"no float", [](Session& s) { s.model.Sectors[1].CurrentPop = s.model.Sectors[2].CurrentPop = 0; },
       "There is no neighborhood float. Check data."},
      {"potential below volume", [](Session& s) { s.model.Facilities[1].ObservedVolume = 1e6f; },
       "Neighborhood potential is less than or equal to neighborhood volume- Please check data"},
      {"a sector without pull", [](Session& s) { s.calc.TotalPull[2] = 0; },
       NoDemandMessage(200, MakeVocabularyWords(1))},
  };
  for (const Case& c : cases) {
    Session s = MakeHandMarket();
    s.run.Vocabulary = MakeVocabularyWords(1);
    // NoDemandMessage takes the map key, so the key is fixed to match the 200 in the table.
    s.model.Sectors[2].MapKey = 200;
    s.calc.TotalPull[1] = 100;
    s.calc.TotalPull[2] = 10000;
    // Spoiling comes after the pulls are set, because one case overwrites a pull with 0, and
    // before the snapshot, so that the spoiled value is part of the state to be kept.
    c.spoil(s);
    const SessionSnapshot before = SessionSnapshot::Take(s);
    const FloatRun run = CalcFltNbhdLog(s.model, s.calc, s.run.Vocabulary, facilities, sectors);
    EXPECT_FALSE(run.changed) << c.name;
    ASSERT_EQ(run.notices.size(), 1u) << c.name;
    EXPECT_EQ(run.notices[0].text, c.message) << c.name;
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel)) << c.name;
  }
}

// The command: the images it reset go back with the float when the rule refuses, and when the
// radius question is cancelled.
TEST(FloatCommands, NeighborhoodLogThatRefusesChangesNothing) {
  struct Case {
    const char* name;
    Answer radii;
    std::vector<std::string> texts;
  } cases[] = {
      {"refused",
       Answer::No,
       {"Do you want to reset the images to 100?", "Do you wish to use the radius overrides?",
        "Neighborhood potential is less than or equal to neighborhood volume- Please check data"}},
      {"radius question cancelled",
       Answer::Cancel,
       {"Do you want to reset the images to 100?", "Do you wish to use the radius overrides?"}},
  };
  for (const Case& c : cases) {
    Session s = MakeHandMarket();
    s.run.Vocabulary = MakeVocabularyWords(1);
    WorkerPool pool(1);
    // Both facilities' volumes, 27,000 after their draws, above the two sectors' 20,000.
    const SessionSnapshot before = SessionSnapshot::Take(s);
    ScriptedUi ui;
    // The answers are Yes to the reset, the case's answer to the radius question, and OK for the
    // refusal. When the radius question is cancelled, the last one is not needed.
    ui.Input(std::string("3")).Answer(Answer::Yes).Answer(c.radii).Answer(Answer::OK);
    NeighborhoodLogFloat(s, ui, pool, {}, [] { return Neighborhood{{1, 2}, {1, 2}}; });
    EXPECT_EQ(ui.TakeTexts(), c.texts) << c.name;
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel)) << c.name;
    // F2 starts at 50, so an image reset to 100 and not put back would show here.
    EXPECT_EQ(s.model.Facilities[2].Image, 50.0f) << c.name;
  }
}

// Log Float after resetting the images, and Modified and Log Float on a market without volume:
// the refusal leaves images and float % as the command found them.
TEST(FloatCommands, LogAndModifiedFloatThatRefuseChangeNothing) {
  {
    Session s = MakeHandMarket();
    s.run.Vocabulary = MakeVocabularyWords(1);
    WorkerPool pool(1);
    const SessionSnapshot before = SessionSnapshot::Take(s);
    ScriptedUi ui;
    // Yes makes the command change the images before it draws the pulls, so the refusal at sector
    // 4 has something to undo.
    ui.Answer(Answer::Yes).Answer(Answer::OK);
    LogFloat(s, ui, pool, {});
    EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{"Do you want to reset the images to 100?",
                                                        NoDemandMessage(s.model.Sectors[4].MapKey, s.run.Vocabulary)}));
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel));
    EXPECT_FALSE(s.calc.PullCalculated);  // drawn with the images that were put back
  }
  using Run = std::function<void(Session&, Ui&, WorkerPool&)>;
  const Run modified = [](Session& s, Ui& ui, WorkerPool& p) { ModifiedFloat(s, ui, p, {}); };
  const Run log = [](Session& s, Ui& ui, WorkerPool& p) { LogFloat(s, ui, p, {}); };
  for (const Run& command : {modified, log}) {
    Session s = KnownImageMarket();
    WorkerPool pool(1);
    NullProgress progress;
    CalcMarket(s.model, s.calc, s.run, progress, pool);
    // The volumes are removed after the market calculation, so distances and pulls are current and
    // the missing volume alone causes the refusal.
    for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].ObservedVolume = 0;
    const SessionSnapshot before = SessionSnapshot::Take(s);
    ScriptedUi ui;
    ui.Answer(Answer::No);  // Log Float's reset question; Modified Float asks none
    ui.AnswerAllWith(Answer::OK);
    command(s, ui, pool);
    const std::vector<std::string> texts = ui.TakeTexts();
    ASSERT_FALSE(texts.empty());
    // Only the last text is compared, because Log Float's list starts with its reset question and
    // Modified Float's does not.
    EXPECT_EQ(texts.back(), "You do not have market volume.  You must have stores with volumes.");
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s), kSnapModel));
  }
}

}  // namespace
}  // namespace tavri
