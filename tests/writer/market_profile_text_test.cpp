#include <gtest/gtest.h>

#include "profile_fixture.h"
#include "writer/tables/balance_tables.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

TEST(ReptMktProfile, StoresWriteTheCompetitionSection) {
  WriterFixture fx({.facilities = 3, .sectors = 3, .closed = {3}});
  SetProfileMarket(fx.s);
  WriterRun run = fx.Run();
  ReptB11(run);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b11_stores.txt"));
  EXPECT_TRUE(fx.ui.TakeTexts().empty());
}

TEST(ReptMktProfile, ChainsInTheSecondVocabularyAndMetres) {
  WriterFixture fx({.facilities = 3, .sectors = 3, .vocabularySet = 2, .closed = {3}});
  SetProfileMarket(fx.s);
  fx.s.model.Header.AreaUnit = kAreaSquareMetres;
  WriterRun run = fx.Run();
  ReptB13(run);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b13_chains_set2.txt"));
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == line) return i;
  }
  return lines.size();
}

// Equal shares keep the order of first appearance; a chain of several facilities; open
// facilities without a chain form one chain with an empty name.
TEST(ReptMktProfile, ChainOrderCountsAndTheEmptyChain) {
  WriterFixture fx;  // chains Alpha, alpha, Beta, "", Gamma Grocers
  fx.s.calc.MarketTotals.Potential = 100000;
  fx.s.model.FacilityTexts[5].Chain.set("  Beta ");
  for (size_t f = 1; f <= 5; ++f) fx.s.model.Facilities[f].ObservedVolume = 1000;
  WriterRun run = fx.Run();
  ReptB13(run);
  const std::vector<std::string> lines = fx.Lines();
  const size_t chains = IndexOf(lines, "Chains");
  ASSERT_LT(chains, lines.size());
  const std::vector<std::string> names = {lines[chains + 3], lines[chains + 10], lines[chains + 17],
                                          lines[chains + 24]};
  EXPECT_EQ(names, (std::vector<std::string>{"Beta", "Alpha", "alpha", ""}));
  EXPECT_EQ(lines[chains + 4], "2 Facilities");
  EXPECT_EQ(lines[chains + 6], "1.60% Market Share");
  EXPECT_EQ(lines.size(), chains + 29);
}

// Without sectors no sector is named; a size of 1 gives sales per area of 10,000, never the low
// one; ratings kind 2 has no image line.
TEST(ReptMktProfile, NoSectorsNoLowFacilityAndRatingsKindTwo) {
  WriterFixture fx({.facilities = 2, .sectors = 0});
  fx.s.calc.MarketTotals = {};
  fx.s.calc.MarketTotals.Potential = 5000;
  fx.s.model.Header.RatingsKind = 2;
  fx.s.model.FacilitySize[1] = fx.s.model.FacilitySize[2] = 1;
  WriterRun run = fx.Run();
  ReptB11(run);
  const std::vector<std::string> lines = fx.Lines();
  EXPECT_EQ(Trim(lines[10]), "P.C.E. is $.00, ranging from a high of $.00 in Sector  to a low");
  EXPECT_EQ(Trim(lines[11]).substr(0, 22), "of $.00 in Sector .  T");
  const size_t high = IndexOf(lines, "Sales Per Sales Area Square Foot - Average    $.00   ");
  ASSERT_LT(high, lines.size());
  EXPECT_EQ(lines[high + 1], "    High (Wholesale Outlet - Map Key 2)  $20000.00   ");
  EXPECT_EQ(lines[high + 2], "");
  const size_t block = IndexOf(lines, "Competition");
  ASSERT_LT(block, lines.size());
  EXPECT_EQ(lines[block + 16].substr(0, 12), "Image Rank -");
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

// Ratings kind 3 names natural foods, a scale of 10 has its own legend; the store profile alike.
TEST(ReptMktProfile, NaturalFoodsAndTheTenPointScale) {
  WriterFixture fx({.facilities = 1, .sectors = 1});
  fx.s.model.Header.RatingsKind = 3;
  fx.s.model.Header.RatingsScale = 10;
  WriterRun run = fx.Run();
  ReptB11(run);
  std::vector<std::string> lines = fx.Lines();
  EXPECT_EQ(Trim(lines[lines.size() - 5]), "Image - 100                                          Natural Foods - 0");
  EXPECT_EQ(lines.back(), "Evaluation Ratings: 0-N/A; 1-Poor;  5-Average;  10-Excellent");

  WriterFixture b20({.facilities = 1, .sectors = 1});
  b20.s.model.Header.RatingsKind = 3;
  b20.s.model.Header.RatingsScale = 10;
  b20.s.model.Facilities[1].ImageRank = 1;
  WriterRun run20 = b20.Run();
  ReptB20(run20, 0);
  lines = b20.Lines();
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[13].substr(65), "Natural Foods:           0");
  EXPECT_EQ(lines[17], "Evaluation Ratings: 0-N/A; 1-Poor;  5-Average;  10-Excellent");
}

}  // namespace
}  // namespace tavri
