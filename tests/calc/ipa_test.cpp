/*
 * Checks how facilities are ranked and scored for performance. Each score adds weighted values
 * that are taken relative to the facilities' averages, so with weights totalling 100 a facility
 * that is average throughout reaches 10000. CalcIPA writes image and score ranks into the facility
 * records, AlignPerformance returns a table of the parts, and CalcPerfAlign returns the bare index
 * and changes no rank. Small markets with round numbers let the results be followed by hand.
 */
#include "calc/ipa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "session/session.h"
#include "support/hand_market.h"

namespace tavri {
namespace {

// Four facilities with one attribute each deciding: observed volume only.
Session Four(std::array<float, 4> images, std::array<float, 4> observed) {
  Session s = MakeHandMarket(1);
  Model& m = s.model;
  m.Header.FacilityCount = 4;
  for (size_t k = 1; k <= 5; ++k) m.Header.IpaWeights[k] = 0;
  // All weight on the first attribute makes the score follow the observed volume; a PriceWeight of
  // 100 percent leaves scores unchanged.
  m.Header.IpaWeights[1] = 100;
  m.Header.PriceWeight = 100;
  for (size_t f = 1; f <= 4; ++f) {
    m.Facilities[f].Image = images[f - 1];
    m.Facilities[f].ObservedVolume = observed[f - 1];
    m.FacilitySize[f] = 1000;
  }
  return s;
}

TEST(CalcIPA, CompetitionRanksAndStableImageOrder) {
  Session s = Four({100, 120, 100, 80}, {10, 20, 20, 5});
  IpaResult r = CalcIPA(s.model);
  ASSERT_EQ(r.refusal, IpaRefusal::None);
  // Image order: F2, F1, F3 (equal images keep index order), F4.
  EXPECT_EQ(s.model.Facilities[2].ImageRank, 1);
  EXPECT_EQ(s.model.Facilities[1].ImageRank, 2);
  EXPECT_EQ(s.model.Facilities[3].ImageRank, 3);
  EXPECT_EQ(s.model.Facilities[4].ImageRank, 4);
  // Scores: 20, 20 share 1; 10 is 3; 5 is 4.
  EXPECT_EQ(s.model.Facilities[2].IpaRankText.str(), "1     ");
  EXPECT_EQ(s.model.Facilities[3].IpaRankText.str(), "1     ");
  EXPECT_EQ(s.model.Facilities[1].IpaRankText.str(), "3     ");
  // The returned ranks count from 0 in record order, while Facilities counts from 1, so ranks[3]
  // is F4.
  EXPECT_EQ(r.ranks[3].ipaRank, 4);
  // The difference is score rank minus image rank, positive when a facility performs below its
  // image.
  EXPECT_EQ(IpaDiff(r.ranks[0]), 3 - 2);

  // A tie in the middle: two facilities share 2 and the next gets 4.
  Session t = Four({100, 100, 100, 100}, {30, 20, 20, 5});
  r = CalcIPA(t.model);
  EXPECT_EQ(r.ranks[0].ipaRank, 1);
  EXPECT_EQ(r.ranks[1].ipaRank, 2);
  EXPECT_EQ(r.ranks[2].ipaRank, 2);
  EXPECT_EQ(r.ranks[3].ipaRank, 4);
}

TEST(CalcIPA, IdenticalFacilitiesScoreTenThousandAndAllRankFirst) {
  Session s = Four({100, 100, 100, 100}, {10, 10, 10, 10});
  for (size_t k = 1; k <= 5; ++k) s.model.Header.IpaWeights[k] = 20;
  for (size_t f = 1; f <= 4; ++f) {
    s.model.Facilities[f].DrawPct = 50;
    s.model.Facilities[f].Rating1 = 3;
  }
  IpaResult r = CalcIPA(s.model);
  for (size_t f = 0; f < 4; ++f) {
    // Each relative value is 100, and five weights of 20 give 5 * 20 * 100 = 10000.
    EXPECT_FLOAT_EQ(r.ranks[f].score, 10000.0f);
    EXPECT_EQ(r.ranks[f].ipaRank, 1);
    EXPECT_EQ(r.ranks[f].imageRank, static_cast<int16_t>(f + 1));
  }
}

TEST(CalcIPA, PriceStoreAdjustmentOnATrimmedUpperCasedType) {
  Session s = Four({100, 100, 100, 100}, {10, 10, 10, 10});
  s.model.Header.PriceWeight = 50;
  s.model.FacilityTexts[2].FacilityType.set("price");
  s.model.FacilityTexts[3].FacilityType.set(" PriC");
  IpaResult r = CalcIPA(s.model);
  // PriceWeight is a percentage: 10000 * 50 / 100 = 5000. The shorter type on F3 does not match
  // after trimming and keeps its score.
  EXPECT_FLOAT_EQ(r.ranks[1].score, 5000.0f);
  EXPECT_FLOAT_EQ(r.ranks[2].score, 10000.0f);
  EXPECT_EQ(r.ranks[1].ipaRank, 4);
}

TEST(CalcIPA, RefusalsWriteNothing) {
  Session s = Four({100, 120, 100, 80}, {10, 20, 20, 5});
  s.model.Header.IpaWeights[1] = 99;
  IpaResult r = CalcIPA(s.model);
  EXPECT_EQ(r.refusal, IpaRefusal::WeightsNot100);
  EXPECT_EQ(IpaRefusalMessage(r.refusal), "Warning: Performance Alignment Weights do not total to 100");
  EXPECT_EQ(s.model.Facilities[2].ImageRank, 0);
  // The weights still total 99 here, so the facility count is checked before them.
  s.model.Header.FacilityCount = 0;
  EXPECT_EQ(IpaRefusalMessage(CalcIPA(s.model).refusal), "You cannot calculate IPA without facilities");
}

// NaN compares false with everything, which breaks the order a sort relies on, so non-finite
// images have to be set apart. Infinity also goes last and not first, and both keep record order.
TEST(CalcIPA, NonFiniteImagesSortLast) {
  Session s =
      Four({std::numeric_limits<float>::quiet_NaN(), 50, std::numeric_limits<float>::infinity(), 80}, {10, 20, 20, 5});
  CalcIPA(s.model);
  EXPECT_EQ(s.model.Facilities[4].ImageRank, 1);
  EXPECT_EQ(s.model.Facilities[2].ImageRank, 2);
  EXPECT_EQ(s.model.Facilities[1].ImageRank, 3);
  EXPECT_EQ(s.model.Facilities[3].ImageRank, 4);
}

// The worked example: A (volume 200, size 20, draw 50, ratings 40) and B (100, 10, 50, 20), the
// weights 20 each; A has the higher image.
Session Pair() {
  Session s = MakeHandMarket();
  Model& m = s.model;
  m.Header.FacilityCount = 2;
  for (size_t k = 1; k <= 5; ++k) m.Header.IpaWeights[k] = 20;
  m.Header.PriceWeight = 50;
  const float volume[] = {200, 100}, size[] = {20, 10}, ratings[] = {40, 20}, image[] = {120, 100};
  for (size_t f = 1; f <= 2; ++f) {
    FacilityRec& r = m.Facilities[f];
    // Clearing the record drops the hand market's other values and ranks; later tests rely on
    // ImageRank starting at 0.
    r = FacilityRec{};
    r.ObservedVolume = volume[f - 1];
    r.DrawPct = 50;
    r.Rating1 = ratings[f - 1];
    r.Image = image[f - 1];
    m.FacilitySize[f] = size[f - 1];
    m.ClosedFlag[f] = false;
    m.FacilityTexts[f].FacilityType.set("");
  }
  return s;
}

TEST(AlignPerformance, WorkedExampleRowsAndSums) {
  Session s = Pair();
  const IpaTable t = AlignPerformance(s.model, IpaOrder::Image);
  ASSERT_EQ(t.rows.size(), 2u);
  const IpaRow& a = t.rows[0];
  EXPECT_EQ(a.facility, 1u);
  EXPECT_EQ(a.imageRank, 1);
  EXPECT_EQ(a.ipaRank, 1);
  // A's volume, draw and ratings stand at 200 / 150, 100 / 75 and 40 / 30, each 133.33 percent,
  // and its two per-area values at 100: 20 * (3 * 133.33 + 2 * 100) = 12000.
  EXPECT_FLOAT_EQ(a.combined, 12000);
  EXPECT_FLOAT_EQ(a.D, 10);
  EXPECT_FLOAT_EQ(a.T, 100);
  EXPECT_FLOAT_EQ(a.E, 5);
  EXPECT_FLOAT_EQ(a.IV, 200.0f * 100 / 150);
  EXPECT_FLOAT_EQ(a.ID, 100);
  EXPECT_FLOAT_EQ(t.rows[1].combined, 8000);
  EXPECT_EQ(t.rows[1].ipaRank, 2);
  // The averages row: plain averages of V, T and R, market rates per area (total over total), the
  // averages of the relative per-area values.
  EXPECT_FLOAT_EQ(t.sums.aV, 150);
  EXPECT_FLOAT_EQ(t.sums.aT, 75);
  EXPECT_FLOAT_EQ(t.sums.aR, 30);
  EXPECT_FLOAT_EQ(t.sums.mD, 10);
  EXPECT_FLOAT_EQ(t.sums.mE, 5);
  EXPECT_FLOAT_EQ(t.sums.qD, 100);
  EXPECT_FLOAT_EQ(t.sums.combined, 20000);
  EXPECT_FLOAT_EQ(t.sums.image, 220);
  EXPECT_FLOAT_EQ(t.sums.size, 30);
}

TEST(AlignPerformance, SizesOfOneOrLessAndZeroAveragesNeverDivideByZero) {
  Session s = Pair();
  s.model.FacilitySize[1] = 1;  // scores 0 per area, still counted in n
  IpaTable t = AlignPerformance(s.model, IpaOrder::Image);
  EXPECT_EQ(t.rows[0].D, 0);
  EXPECT_EQ(t.rows[0].E, 0);
  EXPECT_EQ(t.rows[0].ID, 0);
  EXPECT_FLOAT_EQ(t.rows[1].ID, 200);  // B is 10 per area against an average of 5
  // The market rate divides total volume by total size, 300 / (1 + 10), so A still counts here
  // although its own rate is 0.
  EXPECT_FLOAT_EQ(t.sums.mD, 300.0f / 11);

  for (size_t f = 1; f <= 2; ++f) {
    s.model.FacilitySize[f] = 0;
    s.model.Facilities[f].ObservedVolume = 0;
  }
  t = AlignPerformance(s.model, IpaOrder::Image);
  // An average of zero is replaced by 1, which turns the terms into 0 / 1 = 0.
  for (float divisor : {t.sums.aV, t.sums.aT, t.sums.mD, t.sums.mE, t.sums.qD, t.sums.qE}) EXPECT_EQ(divisor, 1);
  // Only the ratings term is left: 20 x (40 / 30 x 100).
  EXPECT_FLOAT_EQ(t.rows[0].combined, 20 * (40.0f * 100 / 30));
  for (const IpaRow& r : t.rows) EXPECT_TRUE(std::isfinite(r.combined));
}

// The index is the combined score over 100, so 12000 reads 120. It does not apply the price store
// adjustment, and closed facilities are scored as well.
TEST(CalcPerfAlign, IndexByFacilityInRecordOrder) {
  struct Case {
    const char* what;
    std::function<void(Model&)> change;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {"worked example", [](Model&) {}, {120, 80}},
      {"price store unadjusted, closed scored",
       [](Model& m) {
         m.FacilityTexts[1].FacilityType.set("Price");
         m.ClosedFlag[2] = true;
       },
       {120, 80}},
      {"record order whatever the images", [](Model& m) { m.Facilities[2].Image = 500; }, {120, 80}},
      {"all alike",
       [](Model& m) {
         m.Facilities[2] = m.Facilities[1];
         m.FacilitySize[2] = m.FacilitySize[1];
       },
       {100, 100}},
      {"volume weight only",
       [](Model& m) {
         for (size_t k = 1; k <= 5; ++k) m.Header.IpaWeights[k] = k == 1 ? 100 : 0;
       },
       {200.0f * 100 / 150, 100.0f * 100 / 150}},
  };
  for (const Case& c : cases) {
    Session s = Pair();
    c.change(s.model);
    const std::string ipaText = s.model.Facilities[1].IpaRankText.str();
    const Vec1<float> index = CalcPerfAlign(s.model);
    ASSERT_EQ(index.size(), c.expected.size()) << c.what;
    for (size_t f = 1; f <= index.size(); ++f) EXPECT_FLOAT_EQ(index[f], c.expected[f - 1]) << c.what << " " << f;
    EXPECT_EQ(s.model.Facilities[1].ImageRank, 0) << c.what;
    EXPECT_EQ(s.model.Facilities[1].IpaRankText.str(), ipaText) << c.what;
  }
  Session none = Pair();
  none.model.Header.FacilityCount = 0;
  // Without facilities the index is empty; there is no refusal to return as in CalcIPA.
  EXPECT_TRUE(CalcPerfAlign(none.model).empty());
}

TEST(CalcIPA, PriceStoreAndTiesOnTheWorkedExample) {
  Session s = Pair();
  s.model.FacilityTexts[1].FacilityType.set("pRiCe");
  IpaResult r = CalcIPA(s.model);
  // 12000 halved falls below B's 8000, so the better image now has the lower score.
  EXPECT_FLOAT_EQ(r.ranks[0].score, 6000);
  EXPECT_EQ(r.ranks[0].ipaRank, 2);
  EXPECT_EQ(r.ranks[1].ipaRank, 1);
  EXPECT_EQ(IpaDiff(r.ranks[0]), 1);

  // Two equal combined values share rank 1; the third is 3. Equal images keep record order.
  Session t = Pair();
  Model& m = t.model;
  m.Header.FacilityCount = 3;
  m.Facilities[2] = m.Facilities[1];
  // Size, closed flag and type live in arrays beside the record, so copying a FacilityRec does not
  // bring them along.
  m.FacilitySize[2] = m.FacilitySize[1];
  m.Facilities[3] = m.Facilities[1];
  m.Facilities[3].ObservedVolume = 50;
  m.FacilitySize[3] = 20;
  m.ClosedFlag[3] = false;
  m.FacilityTexts[3].FacilityType.set("");
  r = CalcIPA(m);
  EXPECT_EQ(r.ranks[0].ipaRank, 1);
  EXPECT_EQ(r.ranks[1].ipaRank, 1);
  EXPECT_EQ(r.ranks[2].ipaRank, 3);
  EXPECT_EQ(r.ranks[0].imageRank, 1);
  EXPECT_EQ(r.ranks[1].imageRank, 2);
  EXPECT_EQ(r.ranks[2].imageRank, 3);
  // ImageOrder returns facility numbers counted from 1, best image first.
  const std::vector<size_t> order = ImageOrder(m);
  EXPECT_EQ(order, (std::vector<size_t>{1, 2, 3}));
}

}  // namespace
}  // namespace tavri
