/*
 * Checks how facilities are grouped into chains and how images, ratings, volumes and shares are
 * added up per chain and sorted. A case changes the fixture's model first, then makes the list and
 * result arrays from it and runs one calculation, which asks for the chain choice itself and fills
 * both. Slots count from 1. As the expected figures show, the fixture has five facilities with
 * five different chain names, and facility f has an observed volume of 10,000 x f on a size of
 * 1,000 x f.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graph_fixture.h"
#include "graphs/chain_aggregates.h"

namespace tavri {
namespace {

std::vector<std::string> Names(const ChainList& list) {
  std::vector<std::string> out;
  for (int k = 1; k <= list.numchains; ++k) out.push_back(list.chain[static_cast<size_t>(k)]);
  return out;
}

// Entry f is the slot of facility f's chain: a result starting 2, 1 puts facility 1 in slot 2 and
// facility 2 in slot 1.
std::vector<int> FacIdx(const GraphFixture& fx, const ChainList& list) {
  std::vector<int> out;
  for (int f = 1; f <= fx.s.model.Header.FacilityCount; ++f) out.push_back(list.chFacIdx[static_cast<size_t>(f)]);
  return out;
}

// With facility 1 closed, facility 2 comes first and alpha takes slot 1. Alpha is still listed, in
// slot 2, so the closed facility keeps a valid index.
TEST(SelectChains, AllChainsStartWithTheFirstOpenFacilityAndKeepClosedFacilitiesChains) {
  GraphFixture fx;
  fx.s.model.ClosedFlag[1] = -1;
  ChainList list = MakeChainList(fx.s.model);
  SelectChains(fx.s, fx.ui, fx.Ctx().chooseChains, list);
  EXPECT_FALSE(fx.s.run.AbortFlag);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"alpha", "Alpha", "Beta", "", "Gamma Grocers"}));
  EXPECT_EQ(FacIdx(fx, list), (std::vector<int>{2, 1, 3, 4, 5}));
  EXPECT_TRUE(fx.ui.boxes.empty());
}

TEST(SelectChains, ChosenChainsKeepTheDialogsOrderAndEndWithOthers) {
  GraphFixture fx;
  // The blanks around Beta must be trimmed before matching, or facility 3 would fall into Others.
  fx.chosen = {" Beta ", "Alpha"};
  ChainList list = MakeChainList(fx.s.model);
  SelectChains(fx.s, fx.ui, fx.Ctx().chooseChains, list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Beta", "Alpha", "Others"}));
  // Chains match exactly: "alpha" is not "Alpha".
  EXPECT_EQ(FacIdx(fx, list), (std::vector<int>{2, 3, 1, 3, 3}));
}

// Others is added only when a facility is left over. The empty string is a choice like the rest
// and matches facility 4.
TEST(SelectChains, EveryChainOfAModelWithOneChainPerFacilityHasNoOthers) {
  GraphFixture fx;
  fx.chosen = {"Alpha", "alpha", "Beta", "", "Gamma Grocers"};
  ChainList list = MakeChainList(fx.s.model);
  SelectChains(fx.s, fx.ui, fx.Ctx().chooseChains, list);
  EXPECT_EQ(list.numchains, 5);
  EXPECT_EQ(FacIdx(fx, list), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(SelectChains, AnEmptyChoiceStopsSilentlyAndNoOpenStoreStopsWithItsMessage) {
  GraphFixture fx;
  fx.chosen = {};
  ChainList list = MakeChainList(fx.s.model);
  SelectChains(fx.s, fx.ui, fx.Ctx().chooseChains, list);
  EXPECT_TRUE(fx.s.run.AbortFlag);
  EXPECT_EQ(list.numchains, 0);
  EXPECT_TRUE(fx.ui.boxes.empty());

  // A new fixture, since AbortFlag is already set in the first and would prove nothing here.
  GraphFixture closed;
  for (int f = 1; f <= 5; ++f) closed.s.model.ClosedFlag[static_cast<size_t>(f)] = -1;
  ChainList none = MakeChainList(closed.s.model);
  SelectChains(closed.s, closed.ui, closed.Ctx().chooseChains, none);
  EXPECT_TRUE(closed.s.run.AbortFlag);
  EXPECT_EQ(none.numchains, 0);
  EXPECT_EQ(closed.ui.Texts(), (std::vector<std::string>{" There are no open stores to report"}));
}

// Alpha has no open facility, so its count is 0 and its mean must come out as 0, not as 0 / 0.
// Beta and Gamma Grocers tie at 90 and keep the order they had before the sort.
TEST(ChainAggregates, ImageMeansCountOpenFacilitiesOnlyAndSortDescendingKeepingTies) {
  GraphFixture fx;
  fx.s.model.ClosedFlag[1] = -1;
  fx.s.model.Facilities[2].Image = 120;
  fx.s.model.Facilities[3].Image = 90;
  fx.s.model.Facilities[5].Image = 90;
  ChainList list = MakeChainList(fx.s.model);
  ChainValues v = MakeChainValues(fx.s.model);
  CalcChnImage(fx.s, fx.ui, fx.Ctx().chooseChains, list, v);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"alpha", "", "Beta", "Gamma Grocers", "Alpha"}));
  const double want[] = {120, 100, 90, 90, 0};
  const int counts[] = {1, 1, 1, 1, 0};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_DOUBLE_EQ(v.value[static_cast<size_t>(k)], want[k - 1]) << k;
    EXPECT_EQ(v.chCnt[static_cast<size_t>(k)], counts[k - 1]) << k;
  }
  // Each facility still points at its own chain after the sort.
  EXPECT_EQ(list.chain[static_cast<size_t>(list.chFacIdx[1])], "Alpha");
  EXPECT_EQ(list.chain[static_cast<size_t>(list.chFacIdx[3])], "Beta");
}

// Others averages 150, 200 and 250 to 200 and is sorted by that like a named chain, so it leads
// here although the selection puts it last.
TEST(ChainAggregates, RatingsAreTheMeansOfTheGivenIndices) {
  GraphFixture fx;
  fx.chosen = {"Alpha", "alpha"};
  Vec1<float> ipa(5);
  for (int f = 1; f <= 5; ++f) ipa[static_cast<size_t>(f)] = 50.0f * static_cast<float>(f);
  ChainList list = MakeChainList(fx.s.model);
  ChainValues v = MakeChainValues(fx.s.model);
  CalcChnFacImage(fx.s, fx.ui, fx.Ctx().chooseChains, list, v, ipa);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Others", "alpha", "Alpha"}));
  EXPECT_DOUBLE_EQ(v.value[1], (150.0 + 200 + 250) / 3);
  EXPECT_EQ(v.chCnt[1], 3);
  EXPECT_DOUBLE_EQ(v.value[2], 100);
}

// Facility 3 has size 0, so Beta gets 0 in place of a division by zero and sorts last, yet it is
// still counted. The others tie at 10, such as 10,000 / 1,000 for Alpha.
TEST(ChainAggregates, VolumePerSizeIsTheSumOverTheSumAndAChainWithoutSizeGetsZero) {
  GraphFixture fx;
  fx.s.model.FacilitySize[3] = 0;
  ChainList list = MakeChainList(fx.s.model);
  ChainValues v = MakeChainValues(fx.s.model);
  CalcChnVolPer(fx.s, fx.ui, fx.Ctx().chooseChains, list, v);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Alpha", "alpha", "", "Gamma Grocers", "Beta"}));
  EXPECT_DOUBLE_EQ(v.value[1], 10);
  EXPECT_DOUBLE_EQ(v.value[5], 0);
  EXPECT_EQ(v.chCnt[5], 1);
}

// alpha comes to 0 / 2,000 = 0 and Alpha to 1, so both sort behind the three chains still at 10.
TEST(ChainAggregates, TacticsVolumePerSizeTakesTheProjectedVolume) {
  GraphFixture fx("Tactics");
  FacilityRec& market = fx.s.model.Facilities[1];
  market.StoreClass = 2;
  market.ObservedVolume = 1000;
  fx.s.calc.FacilityVolume[1] = 800;   // 800 + 20 % of 1,000 = 1,000 on 1,000 of size
  fx.s.calc.FacilityVolume[2] = 0.5f;  // projects to 0, its size still counts
  ChainList list = MakeChainList(fx.s.model);
  ChainValues v = MakeChainValues(fx.s.model);
  CalcChnVolPer(fx.s, fx.ui, fx.Ctx().chooseChains, list, v);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Beta", "", "Gamma Grocers", "Alpha", "alpha"}));
  EXPECT_DOUBLE_EQ(v.value[3], 10);
  EXPECT_DOUBLE_EQ(v.value[4], 1);
  EXPECT_DOUBLE_EQ(v.value[5], 0);
  EXPECT_EQ(v.chCnt[5], 1);
}

// Store classes 1, 2 and 3 give the same 1,000 here. A volume or draw of 0.5 gives 0, and so does
// NaN, which would otherwise spread through the sums it enters.
TEST(ChainAggregates, ProjectedTotalVolume) {
  struct Case {
    int16_t storeClass;
    float draw, facilityVolume, observed, want;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {2, 80, 800, 1000, 1000}, {1, 80, 800, 1000, 1000}, {3, 80, 800, 1000, 1000}, {1, 80, 0.5f, 1000, 0},
      {1, 0.5f, 800, 1000, 0},  {1, 80, nan, 1000, 0},    {2, nan, 800, 1000, 0},
  };
  for (const Case& c : cases) {
    GraphFixture fx("Tactics");
    FacilityRec& r = fx.s.model.Facilities[1];
    r.StoreClass = c.storeClass;
    r.DrawPct = c.draw;
    r.ObservedVolume = c.observed;
    fx.s.calc.FacilityVolume[1] = c.facilityVolume;
    EXPECT_FLOAT_EQ(ProjectedTotalVolume(fx.s, 1), c.want) << c.storeClass << " " << c.draw << " " << c.facilityVolume;
  }
}

TEST(ChainAggregates, ObservedVolumeSharesLeaveATenthOutOfTheCountsButNotOutOfTheTotal) {
  GraphFixture fx;
  fx.s.model.Facilities[4].ObservedVolume = 0.1f;
  ChainList list = MakeChainList(fx.s.model);
  ChainShares sh = MakeChainShares(fx.s.model);
  CalcChnFVsel(fx.s, fx.ui, fx.Ctx().chooseChains, list, sh);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Gamma Grocers", "Beta", "alpha", "Alpha", ""}));
  // Kept in float because EXPECT_DOUBLE_EQ allows only a tiny rounding difference: the sum rounds
  // to 110,000.1015625, and a total of 110,000.1 in double would not match.
  const float total = 10000.0f + 20000 + 30000 + 0.1f + 50000;
  EXPECT_DOUBLE_EQ(sh.chMktShrBal[1], 50000.0 / total * 100);
  EXPECT_DOUBLE_EQ(sh.chMktShrBal[4], 10000.0 / total * 100);
  EXPECT_EQ(sh.chCntB[5], 0);
  EXPECT_DOUBLE_EQ(sh.chMktShrBal[5], 0);
}

// alpha drops from slot 2 to slot 5 on a projected share of 0, and its observed 20,000 / 150,000 =
// 13.3 % has to move with it, or the observed shares would stand beside the wrong chains.
TEST(ChainAggregates, TacticsVolumeSharesSortByTheProjectedShareMovingTheObservedOne) {
  GraphFixture fx("Tactics");
  fx.s.model.ClosedFlag[2] = -1;
  fx.s.calc.FacilityVolume[2] = 0;
  ChainList list = MakeChainList(fx.s.model);
  ChainShares sh = MakeChainShares(fx.s.model);
  CalcChnFVsel(fx.s, fx.ui, fx.Ctx().chooseChains, list, sh);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Gamma Grocers", "", "Beta", "Alpha", "alpha"}));
  const double projected = 130000;  // 10,000 x f for the open facilities 1, 3, 4 and 5
  EXPECT_DOUBLE_EQ(sh.chMktShrTac[1], 50000 / projected * 100);
  EXPECT_DOUBLE_EQ(sh.chMktShrTac[5], 0);
  EXPECT_EQ(sh.chCntT[5], 0);
  // The closed facility's observed volume still counts on the observed side.
  EXPECT_DOUBLE_EQ(sh.chMktShrBal[5], 20000.0 / 150000 * 100);
  EXPECT_DOUBLE_EQ(sh.chMktShrBal[1], 50000.0 / 150000 * 100);
}

// The last slot takes no part in the sort: 60,000 / 400,000 = 15 % stays behind Gamma Grocers' 10
// %, which is 80 % of 50,000 over the same potential. Vocabulary 2 gives the word Noise.
TEST(ChainAggregates, MarketSharesEndWithTheFloatWordEvenWhenItIsTheLargest) {
  GraphFixture fx("Balance", 2);
  fx.s.calc.MarketTotals.Float = 60000;
  ChainList list = MakeChainList(fx.s.model);
  ChainShares sh = MakeChainShares(fx.s.model);
  CalcChnMSsel(fx.s, fx.ui, fx.Ctx().chooseChains, list, sh);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Gamma Grocers", "", "Beta", "alpha", "Alpha", "Noise"}));
  const double want[] = {10, 8, 6, 4, 2, 15};
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(sh.chMktShrBal[static_cast<size_t>(k)], want[k - 1], 1e-9) << k;
}

// The two sides have their own divisors: the same 40,000 is 40 % of the base potential of 100,000
// in chMktShrBal and 10 % of 400,000 in chMktShrTac.
TEST(ChainAggregates, TacticsMarketSharesTakeTheBaseMarketAndTheMarketDate) {
  GraphFixture fx("Tactics");
  for (int sec = 1; sec <= 4; ++sec) {
    fx.s.model.Sectors[static_cast<size_t>(sec)].BasePce = 100;
    fx.s.model.Sectors[static_cast<size_t>(sec)].BaseFloatPct = 10;
  }
  ChainList list = MakeChainList(fx.s.model);
  ChainShares sh = MakeChainShares(fx.s.model);
  CalcChnMSsel(fx.s, fx.ui, fx.Ctx().chooseChains, list, sh);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Gamma Grocers", "", "Beta", "alpha", "Alpha", "Float"}));
  // Base potential 100 x (100 + 200 + 300 + 400) = 100,000; 80 % of 50,000 is 40 % of it.
  EXPECT_NEAR(sh.chMktShrBal[1], 40, 1e-9);
  EXPECT_NEAR(sh.chMktShrTac[1], 10, 1e-9);
  EXPECT_NEAR(sh.chMktShrBal[6], 10, 1e-9);
  EXPECT_NEAR(sh.chMktShrTac[6], 10, 1e-9);
}

TEST(ChainAggregates, NoPotentialOrVolumeGivesZeroEntriesAndNumbersThatAreNoNumbersCountAsZero) {
  GraphFixture fx;
  fx.s.calc.MarketTotals.Potential = 0;
  fx.s.model.Facilities[5].ObservedVolume = std::numeric_limits<float>::infinity();
  ChainList list = MakeChainList(fx.s.model);
  ChainShares sh = MakeChainShares(fx.s.model);
  CalcChnMSsel(fx.s, fx.ui, fx.Ctx().chooseChains, list, sh);
  // Comparing with 0 rules out infinity and NaN alike, since NaN equals nothing. The slots up to
  // numchains take in the float entry as well.
  for (int k = 1; k <= list.numchains; ++k) EXPECT_EQ(sh.chMktShrBal[static_cast<size_t>(k)], 0) << k;
}

}  // namespace
}  // namespace tavri
