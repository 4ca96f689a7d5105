#include "calc/ipa.h"

#include <gtest/gtest.h>

#include "session.h"
#include "support/hand_market.h"

namespace tavri {
namespace {

// Four facilities with one attribute each deciding: observed volume only.
Session Four(std::array<float, 4> images, std::array<float, 4> observed) {
  Session s = MakeHandMarket();
  Model& m = s.model;
  m.Header.FacilityCount = 4;
  for (size_t k = 1; k <= 5; ++k) m.Header.IpaWeights[k] = 0;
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
  EXPECT_EQ(r.ranks[3].ipaRank, 4);
  EXPECT_EQ(IpaDiff(r.ranks[0]), 3 - 2);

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
  s.model.Header.FacilityCount = 0;
  EXPECT_EQ(IpaRefusalMessage(CalcIPA(s.model).refusal), "You cannot calculate IPA without facilities");
}

TEST(CalcIPA, NonFiniteImagesSortLast) {
  Session s = Four({std::numeric_limits<float>::quiet_NaN(), 50, std::numeric_limits<float>::infinity(), 80},
                   {10, 20, 20, 5});
  CalcIPA(s.model);
  EXPECT_EQ(s.model.Facilities[4].ImageRank, 1);
  EXPECT_EQ(s.model.Facilities[2].ImageRank, 2);
  EXPECT_EQ(s.model.Facilities[1].ImageRank, 3);
  EXPECT_EQ(s.model.Facilities[3].ImageRank, 4);
}

}  // namespace
}  // namespace tavri
