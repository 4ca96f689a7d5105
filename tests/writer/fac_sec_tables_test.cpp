#include "writer/tables/fac_sec_tables.h"

#include <gtest/gtest.h>

#include "support/hand_market.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

bool HasLine(const std::vector<std::string>& lines, std::string_view prefix) {
  for (const std::string& l : lines) {
    if (l.starts_with(prefix)) return true;
  }
  return false;
}

// Eight facilities, the third closed: a full block of seven, then the Total column alone.
TEST(FacMSBySec, SevenOpenFacilitiesGiveAFullBlockThenTheTotalColumnAlone) {
  WriterFixture fx({.facilities = 8, .sectors = 4, .closed = {3}});
  WriterRun run = fx.Run();
  ASSERT_EQ(WriteFacMSBySec(run, "*", "*"), 0);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b4_seven_open.txt"));
  const std::vector<std::string> lines = fx.Lines();
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(Lengths(lines), (std::vector<size_t>{0, 78, 78, 79, 0, 77, 77, 77, 77, 0, 77,  //
                                                 0, 78, 78, 78, 0, 77, 77, 77, 77, 0, 77}));
  EXPECT_EQ(lines[3], "Sector    --M.S.--  --M.S.--  --M.S.--  --M.S.--  --M.S.--  --M.S.--  --M.S.-- ");
  // Values end at 17, 27 ... 77; heads occupy 11-18 ... 71-78.
  for (int j = 0; j < 7; ++j) {
    EXPECT_NE(lines[5][static_cast<size_t>(16 + 10 * j)], ' ') << j;
    EXPECT_EQ(lines[2].substr(static_cast<size_t>(10 + 10 * j), 8).size(), 8u);
  }
  EXPECT_EQ(lines[13], " Facility  Total" + std::string(62, ' '));
  EXPECT_EQ(lines[16].substr(0, 17), "    1.5    100.25");  // the seven shares of sector 1.5
  EXPECT_EQ(lines[21].substr(0, 17), " Total      72.25");  // the sum of the seven Total cells
}

TEST(FacMSBySec, SixFacilitiesFillOneBlockWithTheTotalColumnLast) {
  WriterFixture fx({.facilities = 6, .sectors = 2});
  WriterRun run = fx.Run();
  ASSERT_EQ(WriteFacMSBySec(run, "*", "*"), 0);
  const std::vector<std::string> lines = fx.Lines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[1], "Jan 2007      1         2         3         4         5         6     ");
  EXPECT_EQ(lines[2], " Facility Store 1   Wholesal  Store 3   Store 4   Store 5   Store 6    Total");
  EXPECT_EQ(lines[3].size(), 79u);
  // Sector 1.5: shares 10.25, 17.5, 4.75, 12, 19.25, 6.5 and their sum.
  EXPECT_EQ(lines[5], "    1.5     10.25     17.50      4.75     12.00     19.25      6.50     70.25");
  // The Total column of the Total line: the sum of the six potential-weighted shares.
  float grand = 0;
  for (int f = 1; f <= 6; ++f) {
    const double weighted =
        static_cast<double>(1000.0f * WriterShare(f, 1)) + static_cast<double>(2000.0f * WriterShare(f, 2));
    grand += static_cast<float>(weighted / 3000.0);
  }
  EXPECT_EQ(lines[8].substr(67), "  " + NumField(grand, "##.00", 8));
}

// Thirteen: a full block of seven, then six and the Total column; fourteen: two full blocks and
// the Total column alone.
TEST(FacMSBySec, BlockKindsByFacilityCount) {
  const struct {
    int facilities;
    std::vector<size_t> dateLines;  // the length of each block's date line
  } cases[] = {{0, {78}}, {1, {78}}, {5, {78}}, {7, {78, 78}}, {13, {78, 70}}, {14, {78, 78, 78}}};
  for (const auto& c : cases) {
    // No open facility: the Total column alone.
    WriterFixture fx({.facilities = std::max(c.facilities, 1),
                      .sectors = 4,
                      .closed = c.facilities == 0 ? std::vector<int>{1} : std::vector<int>{}});
    WriterRun run = fx.Run();
    ASSERT_EQ(WriteFacMSBySec(run, "*", "*"), 0);
    std::vector<size_t> dates;
    for (const std::string& l : fx.Lines()) {
      if (l.starts_with("Jan 2007")) dates.push_back(l.size());
    }
    EXPECT_EQ(dates, c.dateLines) << c.facilities;
  }
}

// Filters: a full block that is not the last filters by the cutoff; a full last block always
// leaves out sectors whose total is below 0.005; a short block filters by the cutoff but weighs
// every sector into its Total line.
TEST(FacMSBySec, SectorFiltersOfEachBlockKind) {
  const struct {
    int facilities;
    float cutoff;
    float share;  // every facility's share in sector 2.5
    bool printed;
  } cases[] = {
      {8, 0, 0, true},        {8, 1, 0, false},     {8, 1, 0.005f, true}, {8, 1, 0.0049f, false}, {6, 0, 0, false},
      {6, 0, 0.0008f, false}, {6, 0, 0.001f, true}, {3, 0, 0, true},      {3, 1, 0, false},       {3, 1, 0.002f, true},
  };
  for (const auto& c : cases) {
    WriterFixture fx({.facilities = c.facilities, .sectors = 4});
    fx.s.sys.SysSettings.MarketShareCutoff = c.cutoff;
    for (int f = 1; f <= c.facilities; ++f) fx.s.calc.ShareMatrix(static_cast<size_t>(f), 2) = c.share;
    WriterRun run = fx.Run();
    ASSERT_EQ(WriteFacMSBySec(run, "*", "*"), 0);
    const std::vector<std::string> lines = fx.Lines();
    // The first block's lines only.
    const std::vector<std::string> first(lines.begin(),
                                         lines.begin() + (c.facilities == 8 ? 11 : static_cast<long>(lines.size())));
    EXPECT_EQ(HasLine(first, "    2.5 "), c.printed) << c.facilities << " cutoff " << c.cutoff << " share " << c.share;
  }
}

TEST(FacMSBySec, ShortBlockWeighsUnprintedSectorsIntoItsTotal) {
  WriterFixture fx({.facilities = 1, .sectors = 2});
  fx.s.sys.SysSettings.MarketShareCutoff = 1;
  fx.s.calc.ShareMatrix(1, 2) = 0;  // sector 2.5 (potential 2000) is left out but still weighs
  WriterRun run = fx.Run();
  ASSERT_EQ(WriteFacMSBySec(run, "*", "*"), 0);
  const std::vector<std::string> lines = fx.Lines();
  ASSERT_EQ(lines.size(), 8u);
  // 10.25 x 1000 / (1000 + 2000)
  EXPECT_EQ(lines[7], " Total       3.42      3.42" + std::string(50, ' '));
}

TEST(FacMSBySec, NoTotalLineWithoutPotential) {
  WriterFixture fx({.facilities = 2, .sectors = 2});
  for (size_t sec = 1; sec <= 2; ++sec) fx.s.model.Sectors[sec].CurrentPop = 0;
  WriterRun run = fx.Run();
  ASSERT_EQ(WriteFacMSBySec(run, "*", "*"), 0);
  const std::vector<std::string> lines = fx.Lines();
  EXPECT_EQ(lines.size(), 7u);
  EXPECT_FALSE(HasLine(lines, " Total"));

  // An empty sector list: headings and empty lines only.
  WriterFixture empty({.facilities = 2, .sectors = 2});
  const std::vector<int16_t> facilities = {1, 2};
  BuildFacMSBySec({empty.s.model, facilities, {}, "Jan 2007"}, empty.s.calc.ShareMatrix, 0, empty.out);
  EXPECT_EQ(Lengths(empty.Lines()), (std::vector<size_t>{0, 78, 78, 78, 0}));
}

TEST(FacMSBySec, DesignationErrorsWriteNothingAndTheNextRowStandsAlone) {
  WriterFixture fx({.facilities = 3, .sectors = 2, .vocabularySet = 2});
  WriterRun run = fx.Run();
  fx.ui.Answer(Answer::OK);
  EXPECT_EQ(WriteFacMSBySec(run, "*", "FGa"), -1);
  EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{"Invalid facility group - FGa"});
  fx.ui.Answer(Answer::OK);
  EXPECT_EQ(WriteFacMSBySec(run, "SG", "*"), -1);
  EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{"Invalid sector group - SG"});
  EXPECT_TRUE(fx.Text().empty());
  EXPECT_EQ(WriteFacMSBySec(run, "*", "*"), 0);
  EXPECT_FALSE(fx.Text().empty());
  EXPECT_TRUE(fx.ui.TakeTexts().empty());
}

// Tactics recalculates a stale market first (here the engine on the hand market); Balance shows
// the matrices as they stand.
TEST(FacMSBySec, TacticsRecalculatesWhenStaleBalanceNever) {
  for (const char* kind : {"Tactics", "Balance"}) {
    WriterFixture fx;
    BuildHandMarket(fx.s);
    fx.s.run.ModelKind = kind;
    fx.s.run.MarketDate = {6, 2008};
    WriterRun run = fx.Run();
    ASSERT_EQ(WriteFacMSBySec(run, "*", "*"), 0);
    const bool tactics = std::string(kind) == "Tactics";
    EXPECT_EQ(fx.s.calc.MarketCalculated, tactics) << kind;
    const std::vector<std::string> lines = fx.Lines();
    EXPECT_EQ(lines[1].substr(0, 8), tactics ? "Jun 2008" : "Jan 2007");
    // F1 and F2 open: a short block; sector 1 holds 66.30 and 23.70 after the calculation.
    EXPECT_EQ(lines[5], tactics ? "    1       66.30     23.70     90.00" + std::string(40, ' ')
                                : std::string("    1         .00       .00       .00") + std::string(40, ' '))
        << kind;
  }
}

TEST(FacVolBySec, EveryValueAndTotalWithStarsForAFigureTooWide) {
  WriterFixture fx({.facilities = 8, .sectors = 4});
  fx.s.calc.SalesMatrix(2, 3) = 1234567;
  WriterRun run = fx.Run();
  ASSERT_EQ(WriteFacVolBySec(run, "*", "*"), 0);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b15_eight.txt"));
  const std::vector<std::string> lines = fx.Lines();
  EXPECT_EQ(lines[7].substr(17, 10), " 1,234,567");  // ten characters fit the second field
  EXPECT_EQ(lines[10].substr(19, 8), "********");    // the Total cell holds eight
  EXPECT_EQ(lines[3], "Sector    -Sales--  -Sales--  -Sales--  -Sales--  -Sales--  -Sales--  -Sales-- ");
}

TEST(FacVolBySec, NoFacilitiesOrNoSectorsStillGiveTheTotalLine) {
  WriterFixture fx({.facilities = 2, .sectors = 2, .closed = {1, 2}});
  WriterRun run = fx.Run();
  ASSERT_EQ(WriteFacVolBySec(run, "*", "*"), 0);
  const std::vector<std::string> lines = fx.Lines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[5], "    1.5         0" + std::string(60, ' '));
  EXPECT_EQ(lines[8], " Total          0" + std::string(60, ' '));
}

TEST(FacDistToSec, PlanarMilesInBlocksOfSevenWithoutATotalColumn) {
  WriterFixture fx({.facilities = 8, .sectors = 3});
  WriterRun run = fx.Run();
  ASSERT_EQ(WriteFacDistToSec(run, "*", "*"), 0);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b17_eight.txt"));
  const std::vector<std::string> lines = fx.Lines();
  EXPECT_EQ(Lengths(lines), (std::vector<size_t>{0, 78, 78, 78, 0, 77, 77, 77, 0, 78,  //
                                                 0, 79, 79, 78, 0, 78, 78, 78, 0, 78}));
}

TEST(FacDistToSec, LatitudeLongitudeKilometresFromTheSouthWestCorner) {
  WriterFixture fx({.facilities = 3, .sectors = 3, .kilometres = true, .latLong = true});
  WriterRun run = fx.Run();
  ASSERT_EQ(WriteFacDistToSec(run, "*", "*"), 0);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b17_km_latlong.txt"));
}

TEST(FacDistToSec, FormatsClosedFacilitiesAndEmptySectorLists) {
  const struct {
    float x;  // of facility 1; sector 1.5 stands at (1, 0)
    const char* cell;
  } cases[] = {{1, "     .00"}, {1.75f, "     .75"}, {124.456f, "  123.46"}};
  for (const auto& c : cases) {
    WriterFixture fx({.facilities = 1, .sectors = 1});
    fx.s.model.Facilities[1].X = c.x;
    fx.s.model.Facilities[1].Y = 0;
    WriterRun run = fx.Run();
    ASSERT_EQ(WriteFacDistToSec(run, "*", "*"), 0);
    EXPECT_EQ(fx.Lines()[5].substr(9, 8), c.cell) << c.x;
  }
  WriterFixture closed({.facilities = 2, .sectors = 2, .closed = {1, 2}});
  WriterRun run = closed.Run();
  ASSERT_EQ(WriteFacDistToSec(run, "*", "*"), 0);
  const std::vector<std::string> lines = closed.Lines();
  EXPECT_EQ(lines[5], "    1.5 " + std::string(70, ' '));
  EXPECT_EQ(lines[8], " Total   " + std::string(69, ' '));
}

}  // namespace
}  // namespace tavri
