#include <gtest/gtest.h>

#include <limits>

#include "writer/tables/balance_tables.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

void SetDistances(Session& s, size_t f, std::initializer_list<float> miles) {
  size_t i = 0;
  for (float d : miles) s.calc.DistanceMatrix(f, ++i) = d;
}

// Sector 2.5 lies exactly on the half-mile limit and so in the farther band; two empty bands
// repeat the cumulative columns; the last cumulative %Sales is the facility's draw %.
TEST(ReptB7, HalfMileBandsWithRunningTotals) {
  WriterFixture fx;
  SetDistances(fx.s, 1, {0.2f, 0.5f, 0.7f, 2.3f});
  WriterRun run = fx.Run();
  ReptB7(run, 1);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b7_miles.txt"));
  for (size_t i = 4; i <= 8; ++i) EXPECT_EQ(fx.Lines()[i].size(), 79u);
}

TEST(ReptB7, KilometreBandsMapScaleAndTheNinthKey) {
  {
    WriterFixture fx({.kilometres = true});
    SetDistances(fx.s, 1, {0.2f, 0.5f, 0.7f, 2.3f});
    WriterRun run = fx.Run();
    ReptB7(run, 1);
    const std::vector<std::string> lines = fx.Lines();
    ASSERT_EQ(lines.size(), 4u + 3u + 4u + 3u);
    EXPECT_EQ(lines[4].substr(0, 11), " 0.00- 1.00");
    EXPECT_EQ(lines[6].substr(0, 11), " 2.00- 3.00");
  }
  {
    // A map scale of 2 doubles every distance: 1.15 map units are 2.3 miles, five bands.
    WriterFixture fx;
    fx.s.model.Header.MapScale = 2;
    SetDistances(fx.s, 1, {0.1f, 0.25f, 0.35f, 1.15f});
    WriterRun run = fx.Run();
    ReptB7(run, 1);
    EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b7_miles.txt"));
  }
  {
    // Twelve sectors in one band: nine keys on the entry's first line, three after 12 blanks.
    WriterFixture fx({.facilities = 1, .sectors = 12});
    WriterRun run = fx.Run();
    ReptB7(run, 1);
    const std::vector<std::string> lines = fx.Lines();
    ASSERT_EQ(lines.size(), 4u + 1u + 4u + 2u);
    EXPECT_EQ(lines[9], " 0.00- 0.50  1.5  2.5  3.5  4.5  5.5  6.5  7.5  8.5  9.5");
    EXPECT_EQ(lines[10], std::string(12, ' ') + "10.5  11.5  12.5");
  }
}

TEST(ReptB7, BaseVolumeByStoreClassAndWithoutDraw) {
  struct Case {
    int16_t storeClass;
    float draw;
    std::string firstShare, lastCumulative;
  };
  // Class 2: (100 - 80) / 100 x 10,000 + 1,625 = 3,625; 102.5 x 100 / 3,625 = 2.83. Without a
  // draw % of at least 1 the base volume is not defined and both %Sales columns stay at 0.
  for (const Case& c : {Case{1, 80, "5.05", "80.00"}, Case{2, 80, "2.83", "44.83"}, Case{1, 0.5f, "0.00", ".00"}}) {
    WriterFixture fx;
    fx.s.model.Facilities[1].StoreClass = c.storeClass;
    fx.s.model.Facilities[1].DrawPct = c.draw;
    SetDistances(fx.s, 1, {0.2f, 0.5f, 0.7f, 2.3f});
    WriterRun run = fx.Run();
    ReptB7(run, 1);
    const std::vector<std::string> lines = fx.Lines();
    EXPECT_EQ(Trim(lines[4].substr(36, 7)), c.firstShare) << c.storeClass << " " << c.draw;
    EXPECT_EQ(Trim(lines[8].substr(72, 7)), c.lastCumulative) << c.storeClass << " " << c.draw;
  }
}

// Limits of 100 and more and sales of 10,000,000 and more print as stars, never cut.
TEST(ReptB7, FiguresTooWideForTheirColumnsPrintAsStars) {
  WriterFixture fx({.facilities = 1, .sectors = 1});
  fx.s.calc.DistanceMatrix(1, 1) = 100;
  fx.s.calc.SalesMatrix(1, 1) = 12345678;
  WriterRun run = fx.Run();
  ReptB7(run, 1);
  const std::vector<std::string> lines = fx.Lines();
  ASSERT_EQ(lines.size(), 4u + 201u + 4u + 201u);
  EXPECT_EQ(lines[4 + 198].substr(0, 11), "99.00-99.50");
  EXPECT_EQ(lines[4 + 199].substr(0, 11), "99.50-*****");
  EXPECT_EQ(lines[4 + 200].substr(0, 20), "*****-*****      100");
  EXPECT_EQ(lines[4 + 200].substr(27, 9), "*********");
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

// A distance that is no number (a damaged file) puts its sector in no band.
TEST(ReptB7, ASectorWithoutADistanceIsInNoBand) {
  WriterFixture fx;
  SetDistances(fx.s, 1, {0.2f, std::numeric_limits<float>::quiet_NaN(), 0.7f, std::numeric_limits<float>::infinity()});
  WriterRun run = fx.Run();
  ReptB7(run, 1);
  const std::vector<std::string> lines = fx.Lines();
  ASSERT_EQ(lines.size(), 4u + 2u + 4u + 2u);
  EXPECT_EQ(Trim(lines[10]), "0.00- 0.50  1.5");
  EXPECT_EQ(Trim(lines[11]), "0.50- 1.00  3.5");
}

}  // namespace
}  // namespace tavri
