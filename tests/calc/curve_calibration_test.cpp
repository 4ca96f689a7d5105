#include "calc/curve_calibration.h"

#include <gtest/gtest.h>

#include "base/worker_pool.h"
#include "calc/ipa.h"
#include "calibration_fixture.h"
#include "session.h"
#include "support/hand_market.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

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

TEST(AdjustCurve, NeedsImageFirstAndStopsOnEqualRanks) {
  Session s = KnownImageMarket();
  WorkerPool pool(1);
  ScriptedUi ui;
  ui.AnswerAllWith(Answer::OK);
  s.model.Facilities[2].IpaRankText.set("0");
  AdjustCurve(s, ui, pool, {}, 2);
  EXPECT_EQ(ui.boxes.back().text, "Calculate Image (F1) before adjusting a curve.");
  s.model.Facilities[2].IpaRankText.set("2");
  s.model.Facilities[2].ImageRank = 2;
  AdjustCurve(s, ui, pool, {}, 2);
  EXPECT_EQ(ui.boxes.back().text, "The image rank and image performance analysis rank are already the same.");
}

// A sector without demand would stop every refit; the curve goes back and nothing is fitted.
TEST(AdjustCurve, ASectorWithoutDemandPutsTheCurveBack) {
  Session s = MakeHandMarket();
  s.model.Header.HighImage = 1000;
  s.model.Header.LowImage = 1;
  s.model.Header.FitTolerance = 0.005f;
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
    demandMessages += b.text.rfind("sector 4 has no demand", 0) == 0;
    EXPECT_EQ(b.text.find("Fit!"), std::string::npos);
  }
  EXPECT_EQ(demandMessages, 1);
  EXPECT_EQ(out.curveFacility, 1);
}

TEST(AdjustCurve, StepsUntilTheRanksMeetThenReportsTheFit) {
  Session s = KnownImageMarket();
  WorkerPool pool(1);
  ScriptedUi ui;
  ui.AnswerAllWith(Answer::OK);
  CalculateImage(s, ui, pool, {});
  // Pretend F1's performance ranks it first: its curve rises until its image rank gets there.
  const int16_t rank = s.model.Facilities[1].ImageRank;
  ASSERT_GT(rank, 1);
  s.model.Facilities[1].IpaRankText.set("1");
  ui.boxes.clear();
  const float before = s.model.Facilities[1].Curve;
  AdjustCurve(s, ui, pool, {}, 1);
  ASSERT_FALSE(ui.boxes.empty());
  const bool warned = ui.boxes.back().title == "Warning" ||
                      std::any_of(ui.boxes.begin(), ui.boxes.end(), [](const LoggedBox& b) { return b.title == "Warning"; });
  if (warned) {
    EXPECT_GE(s.model.Facilities[1].Curve, 1.0f);
  } else {
    EXPECT_GT(s.model.Facilities[1].Curve, before);
    EXPECT_TRUE(std::any_of(ui.boxes.begin(), ui.boxes.end(), [](const LoggedBox& b) {
      return b.text.rfind("Curve has been adjusted and model is Fit!", 0) == 0 || b.text.rfind("Model NOT Fit!", 0) == 0;
    }));
  }
}

}  // namespace
}  // namespace tavri
