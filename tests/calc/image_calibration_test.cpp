/*
 * Checks the calibration that scales each facility's image until the calculated volumes meet their
 * targets, a target being the drawn percentage of the observed volume. The tests build small
 * markets, run CalcImage, RefitImages or the CalculateImage command on them, and compare images,
 * pulls, notices and status texts. PlainCalcImage restates the passes in a simple form, and the
 * real calibration must match it bit for bit. The later tests cover the ways a run can stop, image
 * overrides, a second set of words, and the command's own checks before the passes.
 */
#include "calc/image_calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "base/worker_pool.h"
#include "calc/calc_state.h"
#include "calc/market_totals.h"
#include "calibration_fixture.h"
#include "marketgen/hidden_images.h"
#include "marketgen/market_extras.h"
#include "session/session.h"
#include "session/vocabulary.h"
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
  // The volumes came from images 50, 100 and 200 with a mean of 350 / 3; brought to a mean of 100
  // that makes about 42.9 and 171.4 for the first and third.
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

// Float addition depends on the order of its terms, so a split by workers must still add in one
// fixed order to give equal bits.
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

// The passes, normalisation and final market exactly as the rule states them, pair by pair with
// both override cursors walking the list, for comparing with the calibration's own passes.
RefitResult PlainCalcImage(Model& m, CalcState& c, const RunFlags& run) {
  RefitResult out;
  const size_t n = static_cast<size_t>(m.Header.FacilityCount), ns = static_cast<size_t>(m.Header.SectorCount);
  const size_t overrides = static_cast<size_t>(m.Header.ImageOverrideCount);
  WorkerPool pool(1);
  NullProgress progress;
  c.PullCalculated = false;
  // The passes change PullMatrix, TotalPull and FacilityVolume in place, so they need all three
  // filled for the starting images.
  CalcMarket(m, c, run, progress, pool);
  std::vector<float> target(n + 1), ratio(n + 1);
  for (size_t f = 1; f <= n; ++f) target[f] = m.Facilities[f].DrawPct / 100.0f * m.Facilities[f].ObservedVolume;
  // prevDiff starts near the largest float so that the first pass cannot count as worse than the
  // one before.
  float lower = m.Header.LowImage, upper = m.Header.HighImage, prevDiff = 3.4e38f;
  // The error is summed over the facilities, so the tolerance per facility is multiplied by their
  // number.
  const float tolerance = static_cast<float>(n) * m.Header.FitTolerance;
  // The sum before the first pass is taken as that of images averaging 100.
  float prevSum = static_cast<float>(n) * 100.0f, sum = 0;
  for (;;) {
    sum = 0;
    size_t k = 1;
    for (size_t f = 1; f <= n; ++f) {
      const float v = c.FacilityVolume[f];
      // Without the limit a facility with no volume would divide by zero. A ratio of 0 makes its
      // image 0, and it stays 0, since later passes only multiply.
      ratio[f] = v > 1e-6f ? target[f] / v : 0.0f;
      m.Facilities[f].Image = ratio[f] * m.Facilities[f].Image;
      sum += m.Facilities[f].Image;
      for (size_t x = 1; x <= ns; ++x) {
        // k is one cursor over the whole override list and moves only on a match, so rows must
        // stand in facility and then sector order. A matched pair is skipped because its pull does
        // not depend on the facility's image.
        if (k <= overrides && m.ImageOverrides[k].FacilityKey == m.Facilities[f].MapKey &&
            m.ImageOverrides[k].SectorKey == m.Sectors[x].MapKey) {
          ++k;
          continue;
        }
        // The total has to change first, while PullMatrix still holds the old pull: a pull of 10
        // in a total of 40 with ratio 1.5 gives 40 + 0.5 * 10 = 45, and then the pull becomes 15.
        // A closed facility's pull is scaled but is not part of the total.
        if (!m.ClosedFlag[f]) c.TotalPull[x] = c.TotalPull[x] + (ratio[f] - 1.0f) * c.PullMatrix(f, x);
        c.PullMatrix(f, x) = ratio[f] * c.PullMatrix(f, x);
      }
    }
    // g is the growth of the mean image in this pass, 1.1 for sums of 300 and then 330. Overridden
    // pairs are scaled by it, so they keep their place against the average facility.
    const float g = sum / prevSum;
    k = 1;
    for (size_t f = 1; f <= n && overrides > 0; ++f) {
      if (k > overrides || m.ImageOverrides[k].FacilityKey != m.Facilities[f].MapKey) continue;
      for (size_t x = 1; x <= ns; ++x) {
        if (m.ImageOverrides[k].SectorKey != m.Sectors[x].MapKey) continue;
        if (!m.ClosedFlag[f]) c.TotalPull[x] = c.TotalPull[x] + (g - 1.0f) * c.PullMatrix(f, x);
        c.PullMatrix(f, x) = g * c.PullMatrix(f, x);
        // Moving the cursor on may lead to another facility's row, which ends this facility's
        // sectors.
        if (++k > overrides || m.ImageOverrides[k].FacilityKey != m.Facilities[f].MapKey) break;
      }
    }
    // The limits move with the mean image, because the images are brought back to a mean of 100
    // only after the loop.
    upper = upper * g;
    lower = lower * g;
    prevSum = sum;
    out.diff = 0;
    for (size_t f = 1; f <= n; ++f) {
      // outCount is not reset for each pass and need not be: a pass that makes it nonzero is the
      // last, through one of the two breaks below.
      if (m.Facilities[f].Image < lower || m.Facilities[f].Image > upper) ++out.outCount;
      float v = 0;
      for (size_t x = 1; x <= ns; ++x) v += c.PullMatrix(f, x) / c.TotalPull[x] * c.SectorDemand[x];
      c.FacilityVolume[f] = v;
      out.diff += std::fabs(v - target[f]);
    }
    // This exit comes before the pass is counted, so out.pass holds the passes completed before
    // the final one. An equal error does not count as worse and lets the run go on.
    if (out.diff > prevDiff || out.diff < tolerance) break;
    prevDiff = out.diff;
    if (++out.pass >= 300 || out.outCount != 0) break;
  }
  // The guard avoids dividing by a sum of zero; the images then stay as they are.
  const float factor = sum > 1.0f ? static_cast<float>(n) / sum * 100.0f : 1.0f;
  for (size_t f = 1; f <= n; ++f) m.Facilities[f].Image = m.Facilities[f].Image * factor;
  for (size_t x = 1; x <= ns; ++x) {
    // Pulls and totals take the same factor, so each sector's shares stay the same.
    for (size_t f = 1; f <= n; ++f) c.PullMatrix(f, x) = c.PullMatrix(f, x) * factor;
    c.TotalPull[x] = c.TotalPull[x] * factor;
  }
  c.MarketCalculated = false;
  CalcMarket(m, c, run, progress, pool);
  return out;
}

// Generated markets with overrides (in order and not), closed facilities and limits that hold:
// the calibration's passes give the plain rule's images and matrices bit for bit.
TEST(CalcImage, PassesGiveThePlainRulesBits) {
  struct Case {
    const char* name;
    bool sorted;
    int closed;  // facilities closed after the volumes were made
    unsigned workers;
  } cases[] = {{"sorted overrides", true, 0, 3},
               {"unsorted overrides", false, 0, 0},
               {"closed", true, 2, 3},
               {"unsorted overrides, one worker", false, 0, 1},
               {"closed, one worker", true, 2, 1}};
  for (const Case& c : cases) {
    auto make = [&] {
      Session s;
      GenerateMarket(MarketSpec{.seed = 21, .facilities = 37, .sectors = 211, .closedShare = 0}, s);
      AddPullExtras(PullExtras{.imageOverrides = 90, .sorted = c.sorted}, s);
      s.run.Vocabulary = MakeVocabularyWords(1);
      s.model.Header.LowImage = 0;
      // Limits this wide keep outCount at 0, so the runs compared are not cut short after one
      // pass.
      s.model.Header.HighImage = 1e6f;
      WorkerPool pool(1);
      HideImages(HiddenImages{.volumeNoise = 0.05}, s, pool);
      for (int k = 1; k <= c.closed; ++k) s.model.ClosedFlag[static_cast<size_t>(k * 5)] = true;
      return s;
    };
    // Both sessions come from the same seed and settings, so any difference arises in the
    // calibration.
    Session plain = make(), fast = make();
    const RefitResult want = PlainCalcImage(plain.model, plain.calc, plain.run);
    WorkerPool pool(c.workers);
    NullProgress progress;
    const RefitResult got = CalcImage(fast.model, fast.calc, fast.run, progress, pool);
    // Guards the comparison itself: a run of one or two passes would prove little about the
    // updates carried from pass to pass.
    EXPECT_GT(want.pass, 2) << c.name;
    EXPECT_EQ(got.pass, want.pass) << c.name;
    EXPECT_EQ(got.diff, want.diff) << c.name;
    for (size_t f = 1; f <= 37; ++f)
      EXPECT_EQ(fast.model.Facilities[f].Image, plain.model.Facilities[f].Image) << c.name;
    const size_t bytes = plain.calc.PullMatrix.rows() * plain.calc.PullMatrix.cols() * sizeof(float);
    EXPECT_EQ(std::memcmp(fast.calc.PullMatrix.raw(), plain.calc.PullMatrix.raw(), bytes), 0) << c.name;
    EXPECT_EQ(std::memcmp(fast.calc.TotalPull.raw(), plain.calc.TotalPull.raw(), 211 * sizeof(float)), 0) << c.name;
    EXPECT_EQ(std::memcmp(fast.calc.FacilityVolume.raw(), plain.calc.FacilityVolume.raw(), 37 * sizeof(float)), 0)
        << c.name;
  }
}

TEST(CalcImage, ImageOutsideTheLimitsResetsAllToHundredFirst) {
  Session s = KnownImageMarket();
  s.model.Facilities[2].Image = 5000;
  WorkerPool pool(1);
  ScriptedUi ui;
  CalcImage(s.model, s.calc, s.run, ui, pool);
  // The same result as from a start within the limits: the outlying 5000 leaves no trace.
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
  // Messages show a map key divided by 100, so 1250 reads 12.5.
  s.model.Facilities[2].MapKey = 1250;
  WorkerPool pool(1);
  ScriptedUi ui;
  RefitResult r = CalcImage(s.model, s.calc, s.run, ui, pool);
  // The zero image falls below the lower limit, and an image outside the limits ends the passes.
  ASSERT_EQ(r.outCount, 1);
  ASSERT_GE(r.notices.size(), 2u);
  EXPECT_EQ(
      r.notices[r.notices.size() - 1].text.rfind(" Facility 12.5 was assigned an image of 0  The lower limit is ", 0),
      0u);
  // The message ends with what the facility is left with, the image the grid then shows.
  const std::string& said = r.notices[r.notices.size() - 1].text;
  const std::string end = "  Its image is set to 10";
  ASSERT_GE(said.size(), end.size());
  EXPECT_EQ(said.substr(said.size() - end.size()), end) << said;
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
  // With the lower limit above the upper one an image such as 100 breaks both, yet each facility
  // is counted once.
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
      // Row 1 names F2, so the cursor matches nothing while F1 is processed, takes row 1 at F2 and
      // then stands at a row for F1, whose turn is over.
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

// The images the volumes came from, so every ratio is exactly 1 and the error never moves.
Session ExactImageMarket(float tolerance) {
  Session s = KnownImageMarket();
  const float truth[] = {50, 100, 200};
  for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].Image = truth[f - 1];
  s.model.Header.FitTolerance = tolerance;
  return s;
}

TEST(CalcImage, EachStopRuleEndsThePassesWithItsMessage) {
  // A zero error equals a tolerance of 0 and counts as fit, but it exceeds -0.001 and does not; in
  // neither case is it below the tolerance, so both runs reach the limit.
  struct Case {
    const char* name;
    std::function<Session()> make;
    RefitStop stop;
    int16_t pass;         // -1: not pinned
    std::string message;  // the start of the fit message
  } cases[] = {
      {"fitted", [] { return KnownImageMarket(); }, RefitStop::Fitted, -1, "Model is Fit!  Avg sales displacement ="},
      // An error of exactly 0 that can never fall below a tolerance of 0 runs every pass.
      {"pass limit, fit", [] { return ExactImageMarket(0.0f); }, RefitStop::PassLimit, 300,
       "Model is Fit!  Avg sales displacement =0.000\r\r" + std::string(25, ' ') + "300:300"},
      {"pass limit, not fit", [] { return ExactImageMarket(-0.001f); }, RefitStop::PassLimit, 300,
       "Model NOT Fit!  Avg sales displacement =0.000\r  Check trade area differences."},
  };
  for (Case& c : cases) {
    Session s = c.make();
    WorkerPool pool(1);
    NullProgress progress;
    RefitResult r = CalcImage(s.model, s.calc, s.run, progress, pool);
    ASSERT_EQ(r.end, RefitEnd::Done) << c.name;
    EXPECT_EQ(r.stop, c.stop) << c.name;
    if (c.pass >= 0) {
      EXPECT_EQ(r.pass, c.pass) << c.name;
    }
    ASSERT_FALSE(r.notices.empty()) << c.name;
    const auto fit = std::find_if(r.notices.begin(), r.notices.end(),
                                  [](const Notice& n) { return n.text.rfind("Model ", 0) == 0; });
    ASSERT_NE(fit, r.notices.end()) << c.name;
    EXPECT_EQ(fit->text.rfind(c.message, 0), 0u) << c.name << ": " << fit->text;
    // Here the error is exactly 0, so the full text can be compared; a fitted run ends with a
    // small error that is not pinned.
    if (c.stop == RefitStop::PassLimit) {
      EXPECT_EQ(fit->text, c.message);
    }
  }
}

// A target the market cannot give (F1 asks 30 % more than its image can win): the error falls for
// a few passes, then grows; that pass ends the run and its images stay (a run held one pass short
// by the limit ends with other images).
TEST(CalcImage, AWorseningPassEndsTheRunWithItsImagesKept) {
  auto run = [](int16_t maxPasses) {
    Session s = KnownImageMarket();
    s.model.Facilities[1].ObservedVolume *= 1.3f;
    WorkerPool pool(1);
    NullProgress progress;
    RefitSettings settings;
    settings.maxPasses = maxPasses;
    RefitResult r = RefitImages(s.model, s.calc, s.run, progress, pool, settings);
    return std::make_pair(r, s.model.Facilities[1].Image);
  };
  const auto [full, image] = run(300);
  ASSERT_EQ(full.stop, RefitStop::Worsened);
  // The second run uses this count as its limit, so at least one pass must have been completed.
  ASSERT_GT(full.pass, 0);
  // Stopped one pass earlier by the limit, the images differ by the worsening pass's scaling.
  const auto [shorter, imageBefore] = run(full.pass);
  EXPECT_EQ(shorter.stop, RefitStop::PassLimit);
  EXPECT_EQ(shorter.pass, full.pass);
  // The full run ends with the larger error: it does not go back to the images of the pass before.
  EXPECT_LT(shorter.diff, full.diff);
  EXPECT_NE(imageBefore, image);
}

TEST(CalcImage, RunTimeFailuresStopThePassesWithTheErrorMessage) {
  struct Case {
    const char* name;
    int16_t vocabulary;
    float observed1, observed2, observed3;
    std::string text;
  } cases[] = {
      // Every target 0: every pull goes to 0 and the volume sum divides by an empty total.
      {"division", 1, 0, 0, 0, " calc image error - Error # 11 was generated by Tavri\rDivision by zero"},
      // A target beyond single precision makes the image sum infinite.
      {"overflow", 2, 3e38f, 3e38f, 1000, " calc flavor error - Error # 6 was generated by Tavri\rOverflow"},
  };
  for (const Case& c : cases) {
    Session s = KnownImageMarket();
    s.run.Vocabulary = MakeVocabularyWords(c.vocabulary);
    s.model.Facilities[1].ObservedVolume = c.observed1;
    s.model.Facilities[2].ObservedVolume = c.observed2;
    s.model.Facilities[3].ObservedVolume = c.observed3;
    WorkerPool pool(1);
    ScriptedUi ui;
    RefitResult r = CalcImage(s.model, s.calc, s.run, ui, pool);
    EXPECT_EQ(r.end, RefitEnd::Failed) << c.name;
    ASSERT_FALSE(r.notices.empty()) << c.name;
    EXPECT_EQ(r.notices.back().text, c.text) << c.name;
    EXPECT_EQ(r.notices.back().title, "Error") << c.name;
    // The failure returns at once: no normalisation, no final market, the status window hidden.
    EXPECT_FALSE(s.calc.MarketCalculated) << c.name;
    EXPECT_EQ(ui.statuses.back(), "") << c.name;
  }
}

// An overridden pair's pull follows the mean image: after the normalisation to a mean of 100 it
// is back where it started, while the facility's other pulls follow its own image.
TEST(CalcImage, AnOverriddenPairFollowsTheMeanImage) {
  Session s = KnownImageMarket();
  Model& m = s.model;
  m.Header.MaxImageOverrides = 1;
  m.ImageOverrides = Vec1<OverrideRec>(1);
  m.ImageOverrides[1] = {m.Facilities[1].MapKey, m.Sectors[3].MapKey, 150};
  m.Header.ImageOverrideCount = 1;
  WorkerPool pool(1);
  NullProgress progress;
  CalcMarket(m, s.calc, s.run, progress, pool);
  // Taken at the starting images of 100, as the reference for both pairs: one overridden, one
  // following F1's image.
  const float overridden = s.calc.PullMatrix(1, 3), own = s.calc.PullMatrix(1, 4);
  RefitResult r = CalcImage(m, s.calc, s.run, progress, pool);
  ASSERT_EQ(r.end, RefitEnd::Done);
  ASSERT_GT(r.pass, 0);
  // The growth factors of the passes multiply to the last sum / 300 and the normalisation
  // multiplies by 300 / the last sum, so they cancel.
  EXPECT_NEAR(s.calc.PullMatrix(1, 3) / overridden, 1.0f, 1e-4);
  EXPECT_NEAR(s.calc.PullMatrix(1, 4) / own, m.Facilities[1].Image / 100.0f, 1e-4);
  // TotalPull stays the sum of the open facilities' pulls.
  for (size_t x = 1; x <= 40; ++x) {
    // The passes adjust the total by differences instead of adding it up again, so it can drift by
    // rounding.
    const float sum = s.calc.PullMatrix(1, x) + s.calc.PullMatrix(2, x) + s.calc.PullMatrix(3, x);
    EXPECT_NEAR(s.calc.TotalPull[x] / sum, 1.0f, 1e-4) << x;
  }
}

// Set 2 replaces words within the messages, image by flavor, PCE by PCW and float by noise, while
// the rest of the text stays.
TEST(CalcImage, VocabularySetTwoWords) {
  Session s = KnownImageMarket();
  s.run.Vocabulary = MakeVocabularyWords(2);
  s.model.Facilities[2].ObservedVolume = 0;
  s.model.Facilities[2].MapKey = 1250;
  WorkerPool pool(1);
  ScriptedUi ui;
  RefitResult r = CalcImage(s.model, s.calc, s.run, ui, pool);
  const auto first = std::find(ui.statuses.begin(), ui.statuses.end(), "Calculating Flavor");
  ASSERT_NE(first, ui.statuses.end());
  EXPECT_EQ(*(first + 1), "Calculating Flavor\n0 : 300");
  EXPECT_EQ(r.notices.back().text.rfind(" Facility 12.5 was assigned an flavor of 0  The lower limit is ", 0), 0u);

  Session h = MakeHandMarket();
  h.run.Vocabulary = MakeVocabularyWords(2);
  h.model.Header.HighImage = 1000;
  h.model.Header.LowImage = 1;
  r = CalcImage(h.model, h.calc, h.run, ui, pool);
  EXPECT_EQ(r.notices.back().text,
            "sector 4 has no demand allocated to area stores.  Check location, current population, PCW and noise");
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
  // With the sectors' own population and Pce and a factor of 1 the result must be the volume
  // CalcMarket found.
  EXPECT_NEAR(CalcFacVolImage(s.model, s.calc, 1.0f, pop, pce, 1, 0), kHandVolume[0], 0.05);
  // Mode 2 multiplies the share and leaves the total alone. Mode 0 puts the factor into the total
  // too: a pull of 10 in 40 at factor 2 is a share of 0.5 in mode 2 and 20 / 50 = 0.4 in mode 0.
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
  // The market is not recalculated after the row is added, so the drop comes from the override
  // list being read here.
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
  // The callback runs before the calibration and reports a refused edit through AbortFlag; the
  // command then ends without a box of its own.
  CalibrationOutcome out = CalculateImage(s, ui, pool, [&] { s.run.AbortFlag = true; });
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_FALSE(out.facilityImages);
}

TEST(CalculateImageCommand, StopsWhenTheMarketTotalsFail) {
  Session s = KnownImageMarket();
  // Called directly, CalcImage fails on such targets with a division by zero; the command stops
  // earlier, at the market totals.
  for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].ObservedVolume = 0;
  const float image = s.model.Facilities[2].Image;
  WorkerPool pool(1);
  ScriptedUi ui;
  ui.Answer(Answer::OK);
  CalibrationOutcome out = CalculateImage(s, ui, pool, {});
  EXPECT_TRUE(s.run.TotalsFailed);
  ASSERT_EQ(ui.boxes.size(), 1u);  // the totals' own message only
  EXPECT_EQ(ui.boxes[0].text, TotalsFailureMessage(TotalsFailure::NoVolume, s.run.Vocabulary));
  EXPECT_FALSE(out.facilityImages);
  EXPECT_EQ(s.model.Facilities[2].Image, image);
  EXPECT_EQ(std::find(ui.statuses.begin(), ui.statuses.end(), "Calculating Image"), ui.statuses.end());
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
  // The highest image takes rank 1: F3 came from 200 and F1 from 50.
  EXPECT_EQ(s.model.Facilities[3].ImageRank, 1);
  EXPECT_EQ(s.model.Facilities[1].ImageRank, 3);
}

}  // namespace
}  // namespace tavri
