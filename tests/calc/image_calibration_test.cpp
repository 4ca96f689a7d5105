#include "calc/image_calibration.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/worker_pool.h"
#include "calc/calc_state.h"
#include "calibration_fixture.h"
#include "session.h"
#include "support/hand_market.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

TEST(CalcImage, FindsTheImagesTheVolumesCameFromInProportion) {
  Session s = KnownImageMarket();
  WorkerPool pool(1);
  ScriptedUi ui;
  RefitResult r = CalcImage(s.model, s.calc, s.run, ui, pool);
  ASSERT_EQ(r.end, RefitEnd::Done);
  const float mean = (s.model.Facilities[1].Image + s.model.Facilities[2].Image + s.model.Facilities[3].Image) / 3;
  EXPECT_NEAR(mean, 100.0f, 1e-3);
  EXPECT_NEAR(s.model.Facilities[1].Image, 100.0f * 50 / (350.0f / 3), 1.0);
  EXPECT_NEAR(s.model.Facilities[3].Image, 100.0f * 200 / (350.0f / 3), 1.0);
  ASSERT_FALSE(r.notices.empty());
  EXPECT_EQ(r.notices.back().text.rfind("Model is Fit!  Avg sales displacement =", 0), 0u);
  EXPECT_NE(r.notices.back().text.find("\r\r" + std::string(25, ' ')), std::string::npos);
  EXPECT_TRUE(s.calc.MarketCalculated);
  const auto first = std::find(ui.statuses.begin(), ui.statuses.end(), "Calculating Image");
  ASSERT_NE(first, ui.statuses.end());
  EXPECT_EQ(*(first + 1), "Calculating Image\n0 : 300");
}

TEST(CalcImage, AnyNumberOfWorkersGivesTheSameBits) {
  auto run = [](unsigned workers) {
    Session s = KnownImageMarket({30, 100, 400}, 300);
    WorkerPool pool(workers);
    NullProgress progress;
    CalcImage(s.model, s.calc, s.run, progress, pool);
    return s;
  };
  const Session one = run(1);
  for (unsigned w : {3u, 0u}) {
    const Session other = run(w);
    for (size_t f = 1; f <= 3; ++f) EXPECT_EQ(one.model.Facilities[f].Image, other.model.Facilities[f].Image);
    const size_t bytes = one.calc.PullMatrix.rows() * one.calc.PullMatrix.cols() * sizeof(float);
    EXPECT_EQ(std::memcmp(one.calc.PullMatrix.raw(), other.calc.PullMatrix.raw(), bytes), 0);
    EXPECT_EQ(std::memcmp(one.calc.TotalPull.raw(), other.calc.TotalPull.raw(), 300 * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(one.calc.FacilityVolume.raw(), other.calc.FacilityVolume.raw(), 3 * sizeof(float)), 0);
  }
}

TEST(CalcImage, ImageOutsideTheLimitsResetsAllToHundredFirst) {
  Session s = KnownImageMarket();
  s.model.Facilities[2].Image = 5000;
  WorkerPool pool(1);
  ScriptedUi ui;
  CalcImage(s.model, s.calc, s.run, ui, pool);
  EXPECT_NEAR(s.model.Facilities[1].Image, 100.0f * 50 / (350.0f / 3), 1.0);
}

TEST(CalcImage, SectorWithoutDemandStopsBeforeThePasses) {
  Session s = MakeHandMarket();
  s.model.Header.HighImage = 1000;
  s.model.Header.LowImage = 1;
  WorkerPool pool(1);
  ScriptedUi ui;
  RefitResult r = CalcImage(s.model, s.calc, s.run, ui, pool);
  EXPECT_EQ(r.end, RefitEnd::DemandStop);
  ASSERT_FALSE(r.notices.empty());
  EXPECT_EQ(r.notices.back().text,
            "sector 4 has no demand allocated to area stores.  Check location, current population, PCE and float");
}

TEST(CalcImage, ASingleFacilityOutsideTheLimitsIsNamedAndGetsTen) {
  Session s = KnownImageMarket();
  s.model.Facilities[2].ObservedVolume = 0;  // its target 0: image 0 in the first pass
  s.model.Facilities[2].MapKey = 1250;
  WorkerPool pool(1);
  ScriptedUi ui;
  RefitResult r = CalcImage(s.model, s.calc, s.run, ui, pool);
  ASSERT_EQ(r.outCount, 1);
  ASSERT_GE(r.notices.size(), 2u);
  EXPECT_EQ(r.notices[r.notices.size() - 1].text.rfind(" Facility 12.5 was assigned an image of 0  The lower limit is ", 0),
            0u);
  EXPECT_EQ(s.model.Facilities[2].Image, 10.0f);
}

TEST(CalcImage, LimitsTheWrongWayRoundEndAfterOnePass) {
  Session s = KnownImageMarket();
  s.model.Header.HighImage = 1;
  s.model.Header.LowImage = 1000;
  for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].Image = 100;
  WorkerPool pool(1);
  ScriptedUi ui;
  RefitResult r = CalcImage(s.model, s.calc, s.run, ui, pool);
  EXPECT_EQ(r.outCount, 3);
  EXPECT_EQ(r.notices.back().text.find("3 facilities were assigned an image outside the limits of ("), 0u);
}

// A row out of order stops the cursor: it and every later row are not matched, and their pairs
// follow their facility's image like any other.
TEST(CalcImage, OverrideCursorStopsAtARowOutOfOrder) {
  auto run = [](bool withOverrides) {
    Session s = KnownImageMarket();
    if (withOverrides) {
      Model& m = s.model;
      m.Header.MaxImageOverrides = 2;
      m.ImageOverrides = Vec1<OverrideRec>(2);
      m.ImageOverrides[1] = {m.Facilities[2].MapKey, m.Sectors[5].MapKey, 150};
      m.ImageOverrides[2] = {m.Facilities[1].MapKey, m.Sectors[3].MapKey, 150};
      m.Header.ImageOverrideCount = 2;
    }
    WorkerPool pool(1);
    NullProgress progress;
    CalcImage(s.model, s.calc, s.run, progress, pool);
    return s;
  };
  const Session with = run(true);
  // F1's pull on S3 was not matched (the cursor waits at F2's row): it follows F1's own image.
  const Session plain = run(false);
  EXPECT_NE(with.model.Facilities[2].Image, plain.model.Facilities[2].Image);
  EXPECT_GT(with.calc.PullMatrix(1, 3), 0.0f);
}

TEST(CalcFacVolImage, FactorOneIsTheVolumeAndModeTwoScalesTheShare) {
  Session s = MakeHandMarket();
  WorkerPool pool(1);
  NullProgress progress;
  CalcMarket(s.model, s.calc, s.run, progress, pool);
  Vec1<int16_t> pop(8);
  Vec1<float> pce(8);
  for (size_t k = 1; k <= 4; ++k) {
    pop[k] = s.model.Sectors[k].CurrentPop;
    pce[k] = s.model.Sectors[k].Pce;
  }
  EXPECT_NEAR(CalcFacVolImage(s.model, s.calc, 1.0f, pop, pce, 1, 0), kHandVolume[0], 0.05);
  EXPECT_NEAR(CalcFacVolImage(s.model, s.calc, 2.0f, pop, pce, 1, 2), 2 * kHandVolume[0], 0.1);
  EXPECT_EQ(CalcFacVolImage(s.model, s.calc, 1.0f, pop, pce, 3, 0), 0.0f);
  // Factor 2 re-shares: the facility gains, but less than twice.
  const float grown = CalcFacVolImage(s.model, s.calc, 2.0f, pop, pce, 1, 0);
  EXPECT_GT(grown, kHandVolume[0]);
  EXPECT_LT(grown, 2 * kHandVolume[0]);
  // An image override of (F1, S1) keeps that sector's share as it is.
  s.model.Header.MaxImageOverrides = 1;
  s.model.ImageOverrides = Vec1<OverrideRec>(1);
  s.model.ImageOverrides[1] = {s.model.Facilities[1].MapKey, s.model.Sectors[1].MapKey, 100};
  s.model.Header.ImageOverrideCount = 1;
  const float fixedS1 = CalcFacVolImage(s.model, s.calc, 2.0f, pop, pce, 1, 0);
  EXPECT_LT(fixedS1, grown);
}

TEST(CalculateImageCommand, RefusesWithoutFacilitiesOrSectors) {
  Session s;
  WorkerPool pool(1);
  ScriptedUi ui;
  ui.Answer(Answer::OK);
  CalculateImage(s, ui, pool, {});
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "You must have facilities and sectors in order to calculate image.");
}

TEST(CalculateImageCommand, StopsWhenTheLastEditIsRefused) {
  Session s = KnownImageMarket();
  WorkerPool pool(1);
  ScriptedUi ui;
  CalibrationOutcome out = CalculateImage(s, ui, pool, [&] { s.run.AbortFlag = true; });
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_FALSE(out.facilityImages);
}

TEST(CalculateImageCommand, CalibratesAndRanks) {
  Session s = KnownImageMarket();
  WorkerPool pool(1);
  ScriptedUi ui;
  ui.AnswerAllWith(Answer::OK);
  s.run.ReportCode = "FS2";
  CalibrationOutcome out = CalculateImage(s, ui, pool, {});
  EXPECT_TRUE(out.ipaColumns);
  EXPECT_EQ(out.rebuildReport, "FS2");
  EXPECT_EQ(s.model.Facilities[3].ImageRank, 1);
  EXPECT_EQ(s.model.Facilities[1].ImageRank, 3);
}

}  // namespace
}  // namespace tavri
