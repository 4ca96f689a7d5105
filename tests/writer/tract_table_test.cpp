/*
 * Checks the census tract report on small markets with hand-set demographics. SetTracts overwrites
 * the fixture's sectors, ReptB10 writes into the fixture's in-memory sink, and the tests read that
 * text back, whole or by column. The cases include a tract shared by two sectors, a sector without
 * people, a one-sector market and an empty one.
 */
#include <gtest/gtest.h>

#include "writer/tables/balance_tables.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

struct Demo {
  float tract;
  // Scaled whole numbers: the four group shares of a populated row add up to 1000, so 250 stands
  // for 25.0 %, and a household size of 250 stands for 2.50.
  int16_t asian, black, hispanic, white, under18, over65, householdSize;
  int32_t income;
};

// Sectors 1 and 3 share tract 201.5, sector 2 is tract 101 and sector 4 has no tract, no
// households and no current population.
void SetTracts(Session& s) {
  const Demo demos[] = {{201.5f, 100, 200, 100, 600, 250, 120, 250, 40000},
                        {101, 100, 300, 100, 500, 300, 100, 250, 30000},
                        {201.5f, 50, 100, 50, 800, 200, 150, 250, 50000},
                        {0, 0, 0, 0, 0, 0, 0, 0, 0}};
  for (size_t i = 1; i <= 4; ++i) {
    const Demo& d = demos[i - 1];
    s.model.Sectors[i].CensusTract = d.tract;
    SectorDemo& sd = s.model.SectorDemos[i];
    sd.AsianPct = d.asian;
    sd.BlackPct = d.black;
    sd.HispanicPct = d.hispanic;
    sd.WhitePct = d.white;
    sd.Under18Pct = d.under18;
    sd.Over65Pct = d.over65;
    sd.HouseholdSize = d.householdSize;
    sd.MedianIncome = d.income;
  }
  s.model.Sectors[1].CurrentPop = 110;
  s.model.Sectors[4].CurrentPop = 0;
  s.model.Header.CensusYear = 1990;
}

TEST(ReptB10, TractsInAscendingOrderWithTotalsAndAverages) {
  WriterFixture fx;
  SetTracts(fx.s);
  WriterRun run = fx.Run();
  ReptB10(run);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b10_tracts.txt"));
  const std::vector<std::string> lines = fx.Lines();
  // Line indexes count from 0, so lines[3] is the fourth line of the report.
  for (size_t i : {3u, 4u, 6u, 7u, 8u, 12u}) EXPECT_EQ(lines[i].size(), 94u) << i;
  EXPECT_EQ(lines[10].size(), 65u);
}

TEST(ReptB10, ChangePeriodOfTheCensusYear2000AndASingleSector) {
  WriterFixture fx({.facilities = 1, .sectors = 1});
  fx.s.model.Header.CensusYear = 2000;
  fx.s.model.SectorDemos[1].HouseholdSize = 200;
  WriterRun run = fx.Run();
  ReptB10(run);
  const std::vector<std::string> lines = fx.Lines();
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[4].substr(32, 5), "00-07");
  EXPECT_EQ(lines[6].substr(0, 29), "      .00       100       100");
  // A stored 200 prints as 2.00; these seven characters from offset 87 end the line at 94, the
  // full width checked in the test above.
  EXPECT_EQ(lines[6].substr(87), "   2.00");
}

TEST(ReptB10, NoSectorsSaysSoAndWritesNothing) {
  WriterFixture fx({.facilities = 1, .sectors = 0});
  fx.ui.Answer(Answer::OK);
  WriterRun run = fx.Run();
  ReptB10(run);
  EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{"You must have sector information to create this report"});
  EXPECT_TRUE(fx.Text().empty());
}

}  // namespace
}  // namespace tavri
