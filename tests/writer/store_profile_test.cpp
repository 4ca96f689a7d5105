#include <gtest/gtest.h>

#include "grids/facility_grid.h"
#include "grids/main_grids.h"
#include "balance_fixture.h"
#include "profile_fixture.h"
#include "support/session_snapshot.h"
#include "writer/tables/balance_tables.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

// Facility 1 is not ranked, so every facility is ranked by image (equal images in stored order)
// into the model and the facility grid's rank column; the closed facility 3 has no trade area but
// is a competitor on facility 1's rim; sector 3.5 lies outside the radius of 2.
TEST(ReptB20, ProfilesRanksAndTradeAreas) {
  WriterFixture fx({.facilities = 3, .sectors = 3, .closed = {3}});
  SetProfileMarket(fx.s);
  fx.s.model.Facilities[1].ImageRank = 0;
  MainGrids grids;
  grids.spfacil1.SetRowCount(3);
  WriterRun run = fx.Run();
  run.grids = &grids;
  ReptB20(run, 2);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b20_profiles.txt"));
  const std::vector<int16_t> ranks = {fx.s.model.Facilities[1].ImageRank, fx.s.model.Facilities[2].ImageRank,
                                      fx.s.model.Facilities[3].ImageRank};
  EXPECT_EQ(ranks, (std::vector<int16_t>{2, 1, 3}));
  EXPECT_EQ(grids.spfacil1.DisplayText(kFacRankCol, 1), "2");
  EXPECT_EQ(grids.spfacil1.DisplayText(kFacRankCol, 2), "1");
  EXPECT_TRUE(fx.ui.TakeTexts().empty());
}

// The stored ranks stay when facility 1 has one; the Corvell option with the sales-area basis
// leaves the sizes at the total areas; the radius is written as the single it is.
TEST(ReptB20, StoredRanksCorvellSizesAndTheRadiusText) {
  WriterFixture fx({.facilities = 3, .sectors = 3, .closed = {3}});
  SetProfileMarket(fx.s);
  fx.s.sys.SysSettings.CorvellReportOption = 1;
  fx.s.model.Facilities[2].ImageRank = 0;
  for (size_t f = 1; f <= 3; ++f) fx.s.model.FacilitySize[f] = 1;
  WriterRun run = fx.Run();
  ReptB20(run, 1.1f);
  EXPECT_EQ(fx.s.model.Facilities[1].ImageRank, 3);
  EXPECT_EQ(fx.s.model.Facilities[2].ImageRank, 0);
  for (size_t f = 1; f <= 3; ++f) EXPECT_EQ(fx.s.model.FacilitySize[f], 1000.0f * static_cast<float>(f)) << f;
  const std::vector<std::string> lines = fx.Lines();
  EXPECT_EQ(lines[14], "Image Rank:              3 of 3" + std::string(34 + 27, ' '));
  EXPECT_EQ(lines[19], "1.10000002384186 Mile Trade Area ");
  EXPECT_EQ(lines[22].substr(0, 28 + 25), "Number of Competitors       1" + std::string(24, ' '));
}

TEST(ReptB20, LabelsByPeriodAndVocabularyAndNoDemographicsWithoutHouseholds) {
  WriterFixture fx({.facilities = 1, .sectors = 2, .vocabularySet = 2});
  fx.s.model.Header.VolumePeriod = 1;
  fx.s.model.Header.RatingsScale = 7;  // no legend, both empty lines stay
  fx.s.model.Facilities[1].MapKey = 1275;
  WriterRun run = fx.Run();
  ReptB20(run, 5);  // sectors without a household size: no households
  const std::vector<std::string> lines = fx.Lines();
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[2], "Map Key 13");
  EXPECT_EQ(lines[5].substr(0, 25), "Monthly Volume: " + std::string(9, ' '));
  EXPECT_EQ(lines[12].substr(0, 25), TextField("% Expl: ", 25));
  EXPECT_EQ(lines[13].substr(0, 25), TextField("Flavor: ", 25));
  EXPECT_EQ(lines[16], "");
  EXPECT_EQ(lines[17], "");
  EXPECT_EQ(lines[18], "5 Mile Trade Area ");
  EXPECT_EQ(lines[19], "");
}

TEST(ReptB20, NoFacilitiesSaysSoAndChangesNothing) {
  WriterFixture fx({.facilities = 0, .sectors = 2});
  const SessionSnapshot before = SessionSnapshot::Take(fx.s);
  fx.ui.Answer(Answer::OK);
  WriterRun run = fx.Run();
  ReptB20(run, 2);
  EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{"You must have facilities for the Market Profile Report."});
  EXPECT_TRUE(fx.Text().empty());
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(fx.s)));
}

// Every Balance table but B20 only reads the session; B20 changes the ranks (facility 1 unranked)
// and, under the Corvell option, the sizes, and nothing else.
TEST(BalanceTables, OnlyTheStoreProfileChangesTheModel) {
  WriterFixture fx({.facilities = 3, .sectors = 3, .closed = {3}});
  SetProfileMarket(fx.s);
  fx.s.sys.SysSettings.CorvellReportOption = 1;
  fx.s.model.Facilities[1].ImageRank = 0;
  for (size_t f = 1; f <= 3; ++f) fx.s.model.FacilitySize[f] = static_cast<float>(fx.s.model.Facilities[f].SalesArea);
  for (size_t l = 1; l <= 3; ++l) fx.s.calc.DistanceMatrix(1, l) = static_cast<float>(l);
  fx.s.selection.DesignationText = "*";
  SelectFacilities(fx.s, {1, 2, 3});
  fx.ui.AnswerAllWith(Answer::OK);
  WriterRun run = fx.Run();
  const SessionSnapshot before = SessionSnapshot::Take(fx.s);
  ReptB1(run);
  ReptB2(run);
  ReptB12(run);
  ReptB7(run, 1);
  ReptB8(run);
  ReptB10(run);
  ReptB11(run);
  ReptB13(run);
  ReptB16(run);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(fx.s)));
  ReptB20(run, 2);
  SessionSnapshot after = SessionSnapshot::Take(fx.s);
  EXPECT_FALSE(SameState(before, after));
  for (size_t f = 1; f <= 3; ++f) {
    EXPECT_EQ(after.model.FacilitySize[f], static_cast<float>(after.model.Facilities[f].TotalArea));
    after.model.FacilitySize[f] = before.model.FacilitySize[f];
    after.model.Facilities[f].ImageRank = before.model.Facilities[f].ImageRank;
  }
  EXPECT_TRUE(SameState(before, after));
}

}  // namespace
}  // namespace tavri
