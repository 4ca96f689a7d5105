#include "calc/calc_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "base/worker_pool.h"
#include "calc/curve_calibration.h"
#include "calc/float_calibration.h"
#include "calc/image_calibration.h"
#include "calibration_fixture.h"
#include "marketgen/market_generator.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

bool SameBits(const Matrix1<float>& a, const Matrix1<float>& b) {
  return a.rows() == b.rows() && a.cols() == b.cols() && std::equal(a.raw(), a.raw() + a.size(), b.raw());
}

struct Calibration {
  const char* name;
  std::function<void(Session&, Ui&, WorkerPool&)> prepare;
  std::function<CalibrationOutcome(Session&, Ui&, WorkerPool&, const std::function<void()>&)> run;
};

// Cancelled at its second pass, each calibration leaves the records, the calculation's flags,
// vectors and matrices and the run's flags as the commit of the last edit left them.
TEST(CalcSnapshot, ACancelledCalibrationLeavesTheModelAndItsFlagsAsTheyWere) {
  const Calibration calibrations[] = {
      {"image", [](Session&, Ui&, WorkerPool&) {},
       [](Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& commit) {
         return CalculateImage(s, ui, pool, commit);
       }},
      // F1 ranks first by its ratings but last by its image: the curve steps have work to do.
      {"curve",
       [](Session& s, Ui& ui, WorkerPool& pool) {
         for (size_t k = 1; k <= 5; ++k) s.model.Header.IpaWeights[k] = k == 5 ? 100 : 0;
         const float ratings[] = {10, 5, 1};
         for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].Rating1 = ratings[f - 1];
         CalculateImage(s, ui, pool, {});
       },
       [](Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& commit) {
         commit();
         return AdjustCurve(s, ui, pool, {}, 1);
       }},
      {"modified float", [](Session&, Ui&, WorkerPool&) {},
       [](Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& commit) {
         return ModifiedFloat(s, ui, pool, commit);
       }},
      // Stale pulls, so that the run has them to draw before its rule.
      {"log float", [](Session& s, Ui&, WorkerPool&) { s.calc.PullCalculated = false; },
       [](Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& commit) {
         return LogFloat(s, ui, pool, commit);
       }},
  };
  for (const Calibration& c : calibrations) {
    SCOPED_TRACE(c.name);
    Session s = KnownImageMarket();
    WorkerPool pool(1);
    ScriptedUi ui;
    ui.AnswerAllWith(Answer::OK);
    c.prepare(s, ui, pool);
    s.run.ReportCode = "FS1";
    // The last edit, which the command commits first: the session is kept after it.
    const auto edit = [&] { s.model.Facilities[3].Curve = 2.5f; };
    Session expected = s;
    expected.model.Facilities[3].Curve = 2.5f;
    ui.CancelAtCheck(2);
    ui.progress.clear();

    const std::optional<CalibrationOutcome> out =
        RunCancellable(s, ui, edit, [&](const std::function<void()>& commit) { return c.run(s, ui, pool, commit); });
    EXPECT_FALSE(out.has_value());
    EXPECT_EQ(MarketChecksum(s), MarketChecksum(expected));
    for (size_t f = 1; f <= 3; ++f) {
      EXPECT_EQ(s.model.Facilities[f].Image, expected.model.Facilities[f].Image) << f;
      EXPECT_EQ(s.model.Facilities[f].Curve, expected.model.Facilities[f].Curve) << f;
    }
    EXPECT_EQ(s.calc.PullCalculated, expected.calc.PullCalculated);
    EXPECT_EQ(s.calc.MarketCalculated, expected.calc.MarketCalculated);
    EXPECT_EQ(s.calc.FacilityVolume, expected.calc.FacilityVolume);
    EXPECT_EQ(s.calc.TotalPull, expected.calc.TotalPull);
    EXPECT_TRUE(SameBits(s.calc.PullMatrix, expected.calc.PullMatrix));
    EXPECT_TRUE(SameBits(s.calc.ShareMatrix, expected.calc.ShareMatrix));
    EXPECT_TRUE(SameBits(s.calc.DistanceMatrix, expected.calc.DistanceMatrix));
    EXPECT_EQ(s.calc.MarketTotals, expected.calc.MarketTotals);
    EXPECT_EQ(s.run.ReportCode, "FS1");
    EXPECT_EQ(s.run.TotalsFailed, expected.run.TotalsFailed);
    // The bar moved before the cancel, and has gone.
    EXPECT_GE(ui.progress.size(), 2u);
    EXPECT_EQ(ui.progress.back(), -1);
  }
}

// Not cancelled, the command's outcome comes back and the model is the calibrated one.
TEST(CalcSnapshot, ARunToItsEndKeepsItsResult) {
  Session s = KnownImageMarket();
  WorkerPool pool(1);
  ScriptedUi ui;
  ui.AnswerAllWith(Answer::OK);
  std::optional<CalibrationOutcome> out = RunCancellable(
      s, ui, {}, [&](const std::function<void()>& commit) { return CalculateImage(s, ui, pool, commit); });
  ASSERT_TRUE(out.has_value());
  EXPECT_TRUE(out->facilityImages);
  EXPECT_NE(s.model.Facilities[1].Image, 100.0f);
  EXPECT_EQ(ui.progress.front(), 0);
  EXPECT_EQ(ui.progress.back(), -1);
}

// The float calibrations that draw pulls or distances show their steps to 100 and end the bar;
// their sector floats are the new ones.
TEST(CalcSnapshot, TheFloatCalibrationsRiseToAHundredAndKeepTheirFloats) {
  using Run = CalibrationOutcome (*)(Session&, Ui&, WorkerPool&, const std::function<void()>&);
  const std::pair<const char*, Run> runs[] = {{"modified", ModifiedFloat}, {"log", LogFloat}};
  for (const auto& entry : runs) {
    SCOPED_TRACE(entry.first);
    const Run run = entry.second;
    Session s = KnownImageMarket();
    s.calc.DistancesCalculated = false;
    s.calc.PullCalculated = false;
    const float before = s.model.Sectors[1].FloatPct;
    WorkerPool pool(1);
    ScriptedUi ui;
    ui.AnswerAllWith(Answer::No);
    const std::optional<CalibrationOutcome> out =
        RunCancellable(s, ui, {}, [&](const std::function<void()>& commit) { return run(s, ui, pool, commit); });
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(out->sectorFloats);
    EXPECT_NE(s.model.Sectors[1].FloatPct, before);
    ASSERT_GE(ui.progress.size(), 3u);
    EXPECT_EQ(ui.progress.front(), 0);
    EXPECT_EQ(ui.progress[ui.progress.size() - 2], 100);
    EXPECT_EQ(ui.progress.back(), -1);
  }
}

}  // namespace
}  // namespace tavri
