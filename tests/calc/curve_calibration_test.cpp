/*
 * Drives curve adjustment and the quiet image refit over whole sessions, with a scripted UI that
 * answers the message boxes and logs boxes and statuses for the checks. Two markets serve opposite
 * ends: the hand market has a sector 4 without demand, so a refit on it stops, while the
 * known-image market can be refitted. Curve adjustment compares a facility's ImageRank with its
 * IpaRankText, so tests either run CalculateImage first to fill both or write them by hand. The
 * later tests clear the UI logs between the two calls, so that what they count comes from the
 * adjustment alone.
 */
#include "calc/curve_calibration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/worker_pool.h"
#include "calc/ipa.h"
#include "calibration_fixture.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "support/hand_market.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// The quiet refit hands its messages back in the result's notices, so the text is read there and
// not from the UI's boxes.
TEST(CalcImageQuiet, DemandStopLeavesTheOutputsAndUsesTheLongerMessage) {
  Session s = MakeHandMarket();
  s.model.Header.HighImage = 1000;
  s.model.Header.LowImage = 1;
  WorkerPool pool(1);
  ScriptedUi ui;
  RefitResult r = CalcImageQuiet(s.model, s.calc, s.run, ui, pool);
  EXPECT_EQ(r.end, RefitEnd::DemandStop);
  EXPECT_EQ(r.notices.back().text,
            "sector 4 has no demand allocated to area stores.  Check location, current population, PCE and float "
            "facility Draw , Curve and size.");
}

TEST(AdjustCurve, RefusesWithoutFacilitiesOrSectors) {
  Session s;
  WorkerPool pool(1);
  ScriptedUi ui;
  ui.Answer(Answer::OK);
  bool committed = false;
  // The callback only records that it ran, which shows that the refusal comes before anything is
  // committed.
  AdjustCurve(
      s, ui, pool, [&] { committed = true; }, 1);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "You must have facilities and sectors in order to calculate image.");
  EXPECT_FALSE(committed);
}

TEST(AdjustCurve, NeedsImageFirstAndStopsOnEqualRanks) {
  Session s = KnownImageMarket();
  WorkerPool pool(1);
  ScriptedUi ui;
  ui.AnswerAllWith(Answer::OK);
  // A rank text of 0 counts as no rank, so the first call asks for an image. With the text 2
  // beside ImageRank 2 the second call passes that check and stops at the equal ranks. Boxes pile
  // up over both calls, hence back().
  s.model.Facilities[2].IpaRankText.set("0");
  AdjustCurve(s, ui, pool, {}, 2);
  EXPECT_EQ(ui.boxes.back().text, "Calculate Image (F1) before adjusting a curve.");
  s.model.Facilities[2].IpaRankText.set("2");
  s.model.Facilities[2].ImageRank = 2;
  AdjustCurve(s, ui, pool, {}, 2);
  EXPECT_EQ(ui.boxes.back().text, "The image rank and image performance analysis rank are already the same.");
}

// The rank field is read as far as its first NUL, as a facility import that never ranked a
// facility leaves it: the hand market's text fields are never set.
TEST(AdjustCurve, ARankFieldOfNulsIsNoRank) {
  const std::string needsImage = "Calculate Image (F1) before adjusting a curve.";
  const std::string same = "The image rank and image performance analysis rank are already the same.";
  struct Case {
    const char* name;
    std::array<uint8_t, 6> bytes;
    std::string message;
  } cases[] = {
      {"never set", {0, 0, 0, 0, 0, 0}, needsImage},
      {"a zero before NULs", {'0', 0, 0, 0, 0, 0}, needsImage},
      {"blanks before NULs", {' ', ' ', 0, 0, 0, 0}, needsImage},
      {"a rank after a NUL", {0, '2', 0, 0, 0, 0}, needsImage},
      {"the image rank before NULs", {' ', '2', 0, 0, 0, 0}, same},
      {"the image rank before blanks", {'2', ' ', ' ', ' ', ' ', ' '}, same},
  };
  for (const Case& c : cases) {
    Session s = MakeHandMarket();
    ASSERT_TRUE(s.model.Facilities[1].IpaRankText.isNull());
    // Raw bytes are written so that NULs and blanks stand exactly where the case puts them.
    s.model.Facilities[1].IpaRankText.bytes() = c.bytes;
    // With ImageRank 2 in every case, the message tells what was read: had the NUL in {0, '2'}
    // been skipped, the rank would be 2 and the equal-ranks message would appear.
    s.model.Facilities[1].ImageRank = 2;
    const float curve = s.model.Facilities[1].Curve;
    WorkerPool pool(1);
    ScriptedUi ui;
    ui.AnswerAllWith(Answer::OK);
    AdjustCurve(s, ui, pool, {}, 1);
    ASSERT_FALSE(ui.boxes.empty()) << c.name;
    EXPECT_EQ(ui.boxes.back().text, c.message) << c.name;
    EXPECT_EQ(s.model.Facilities[1].Curve, curve) << c.name;
  }
}

// A sector without demand would stop every refit; the curve goes back and nothing is fitted.
TEST(AdjustCurve, ASectorWithoutDemandPutsTheCurveBack) {
  Session s = MakeHandMarket();
  s.model.Header.HighImage = 1000;
  s.model.Header.LowImage = 1;
  s.model.Header.FitTolerance = 0.005f;
  // Ranks 1 and 2 are both set and differ, so the call gets past the two early refusals and
  // reaches the refit.
  s.model.Facilities[1].IpaRankText.set("1");
  s.model.Facilities[1].ImageRank = 2;
  const float curve = s.model.Facilities[1].Curve;
  WorkerPool pool(1);
  ScriptedUi ui;
  ui.AnswerAllWith(Answer::OK);
  CalibrationOutcome out = AdjustCurve(s, ui, pool, {}, 1);
  EXPECT_EQ(s.model.Facilities[1].Curve, curve);
  EXPECT_FALSE(s.calc.PullCalculated);
  int demandMessages = 0;
  for (const LoggedBox& b : ui.boxes) {
    // rfind at position 0 is a prefix test, and its bool adds 0 or 1. A total of one shows that
    // the stepping ended at the first demand stop and did not repeat the message.
    demandMessages += b.text.rfind("sector 4 has no demand", 0) == 0;
    EXPECT_EQ(b.text.find("Fit!"), std::string::npos);
  }
  EXPECT_EQ(demandMessages, 1);
  EXPECT_EQ(out.curveFacility, 1);
}

// Performance here is the ratings alone: F1 ranks first by them but last by image. Raising its
// curve a unit at a time makes its refitted image grow until its image rank reaches 1.
TEST(AdjustCurve, StepsUntilTheRanksMeetThenReportsTheFit) {
  Session s = KnownImageMarket();
  // Only the fifth weight counts, so ratings 10, 5, 1 rank F1 first, while its true image of 50,
  // the smallest of 50, 100, 200, ranks it third.
  for (size_t k = 1; k <= 5; ++k) s.model.Header.IpaWeights[k] = k == 5 ? 100 : 0;
  const float ratings[] = {10, 5, 1};
  for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].Rating1 = ratings[f - 1];
  WorkerPool pool(1);
  ScriptedUi ui;
  ui.AnswerAllWith(Answer::OK);
  CalculateImage(s, ui, pool, {});
  ASSERT_EQ(s.model.Facilities[1].ImageRank, 3);
  ASSERT_EQ(s.model.Facilities[1].IpaRankText.str(), "1     ");
  ui.boxes.clear();
  const float before = s.model.Facilities[1].Curve;
  CalibrationOutcome out = AdjustCurve(s, ui, pool, {}, 1);
  const float steps = s.model.Facilities[1].Curve - before;
  EXPECT_GT(steps, 1.0f);
  // The curve moves in whole units; the tolerance allows for float rounding in the repeated
  // additions.
  EXPECT_NEAR(steps, std::round(steps), 1e-3);
  EXPECT_EQ(s.model.Facilities[1].ImageRank, 1);
  ASSERT_EQ(ui.boxes.size(), 1u);
  // The observed volumes were computed with the curve before it was raised, and a poor fit is
  // expected here. Only the start and end of the text are compared, leaving the displacement
  // figure free.
  EXPECT_EQ(ui.boxes[0].text.rfind("Model NOT Fit!  Avg sales displacement =", 0), 0u);
  const std::string tail = "\r  Check trade area differences.";
  EXPECT_EQ(ui.boxes[0].text.substr(ui.boxes[0].text.size() - tail.size()), tail);
  EXPECT_TRUE(out.ipaColumns);
  EXPECT_EQ(out.curveFacility, 1);
  EXPECT_TRUE(s.calc.MarketCalculated);
}

// A first step that leaves 1 to 99.99 is taken back at once: the Warning, no refit, no fit or
// limit message, the totals still run.
TEST(AdjustCurve, AStepOutOfRangeWarnsAndTakesTheStepBack) {
  // The IPA rank sets the direction. F1 must go from rank 3 to 1, so its curve rises: 99.5 + 1 =
  // 100.5, above 99.99. F3 must go from 1 to 3, so its curve falls: 1.5 - 1 = 0.5, below 1.
  struct Case {
    const char* name;
    size_t facility;  // F1 has the smallest image (rank 3), F3 the largest (rank 1)
    const char* ipa;
    float curve;
  } cases[] = {
      {"up past 99.99", 1, "1", 99.5f},
      {"down past 1", 3, "3", 1.5f},
  };
  for (const Case& c : cases) {
    Session s = KnownImageMarket();
    WorkerPool pool(1);
    ScriptedUi ui;
    ui.AnswerAllWith(Answer::OK);
    CalculateImage(s, ui, pool, {});
    ASSERT_EQ(s.model.Facilities[1].ImageRank, 3);
    // Set after CalculateImage, which writes the rank text itself and would replace this one.
    s.model.Facilities[c.facility].IpaRankText.set(c.ipa);
    s.model.Facilities[c.facility].Curve = c.curve;
    // F2 is not the facility being adjusted, so its unchanged image is a further sign that no
    // refit ran.
    const float image = s.model.Facilities[2].Image;
    ui.boxes.clear();
    ui.statuses.clear();
    CalibrationOutcome out = AdjustCurve(s, ui, pool, {}, static_cast<int16_t>(c.facility));
    EXPECT_EQ(s.model.Facilities[c.facility].Curve, c.curve) << c.name;
    std::vector<LoggedBox> warnings;
    for (const LoggedBox& b : ui.boxes) {
      if (b.title == "Warning") warnings.push_back(b);
      EXPECT_EQ(b.text.find("Fit!"), std::string::npos) << c.name;
      EXPECT_EQ(b.text.find("was assigned"), std::string::npos) << c.name;
    }
    ASSERT_EQ(warnings.size(), 1u) << c.name;
    EXPECT_EQ(
        warnings[0].text,
        " Curve goes out of range (1-99.99) before aligning image rank - adjust curve exited before image rank = IPA");
    EXPECT_EQ(std::find(ui.statuses.begin(), ui.statuses.end(), "Calculating Image"), ui.statuses.end()) << c.name;
    EXPECT_EQ(s.model.Facilities[2].Image, image) << c.name;
    EXPECT_EQ(out.curveFacility, static_cast<int16_t>(c.facility));
  }
}

TEST(CalcImageQuiet, VocabularySetTwoWords) {
  Session s = MakeHandMarket();
  s.run.Vocabulary = MakeVocabularyWords(2);
  s.model.Header.HighImage = 1000;
  s.model.Header.LowImage = 1;
  WorkerPool pool(1);
  ScriptedUi ui;
  RefitResult r = CalcImageQuiet(s.model, s.calc, s.run, ui, pool);
  EXPECT_EQ(r.notices.back().text,
            "sector 4 has no demand allocated to area stores.  Check location, current population, PCW and noise "
            "facility % Expl, Norm and size.");

  Session k = KnownImageMarket();
  // The fixture installs word set 1 itself, so set 2 has to go in afterwards.
  k.run.Vocabulary = MakeVocabularyWords(2);
  ui.statuses.clear();
  r = CalcImageQuiet(k.model, k.calc, k.run, ui, pool);
  ASSERT_EQ(r.end, RefitEnd::Done);
  const auto first = std::find(ui.statuses.begin(), ui.statuses.end(), "Calculating Flavor");
  ASSERT_NE(first, ui.statuses.end());
  // The status after the bare one carries a count on a second line, so the replaced word is
  // checked in both forms.
  EXPECT_EQ(*(first + 1), "Calculating Flavor\n0 : 600");
}

}  // namespace
}  // namespace tavri
