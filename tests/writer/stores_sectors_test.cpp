/*
 * Checks the trade area summary (ReptB1), the two facility tables (ReptB2 and ReptB12) and the
 * sector table (ReptB16). Each test shapes the fixture's session, sets the designation text or the
 * selection the report works from, runs the report and compares the page by exact lines, column
 * positions or golden files. ReptB1 takes its figures from the stored market totals for the whole
 * trade area and from the selected sectors for a district, so those totals have to be filled
 * before the call unless their recomputation is what is tested.
 */
#include <gtest/gtest.h>

#include "balance_fixture.h"
#include "writer/tables/balance_tables.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

// Fills the totals ReptB1 prints for the trade area. The potential must not be 0 if these figures
// are to reach the page, because 0 makes the report recompute them.
void SetTotals(Session& s, int32_t population, double potential, double volume, double floatAmount) {
  MarketTotalsRec& t = s.calc.MarketTotals;
  t.Population = population;
  t.Potential = potential;
  t.Volume = volume;
  t.Float = floatAmount;
}

TEST(ReptB1, TradeAreaFromTheMarketTotals) {
  WriterFixture fx;
  SetTotals(fx.s, 1000, 10000, 8000, 2000);
  // Blanks around the asterisk do not matter: this still means the whole trade area.
  fx.s.selection.DesignationText = " * ";
  WriterRun run = fx.Run();
  ReptB1(run);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b1_trade_area.txt"));
  const std::vector<std::string> lines = fx.Lines();
  EXPECT_EQ(lines[0], "Trade Area" + std::string(14, ' ') + "Jan 2007");
  // Values end in column 32, the percentage in 33.
  for (size_t i : {2u, 3u, 4u, 5u, 7u}) EXPECT_NE(lines[i][31], ' ') << i;
  // The percent sign takes column 33, so the digits of the share stay in line with the values
  // above and below.
  EXPECT_EQ(lines[6].size(), 33u);
  EXPECT_TRUE(fx.ui.TakeTexts().empty());
}

// A district of sectors without float: no float amount, a share of ".%", the volume equal to the
// potential; the words of set 2.
TEST(ReptB1, DistrictWithoutFloatInTheSecondVocabulary) {
  WriterFixture fx({.vocabularySet = 2});
  SetTotals(fx.s, 1, 1, 1, 1);  // not read for a district
  // The text and the selected sectors are set separately and have to agree: sector 1 is keyed 1.5
  // and sector 3 is keyed 3.5.
  fx.s.selection.DesignationText = "1.5,3.5";
  SelectSectors(fx.s, {1, 3});
  WriterRun run = fx.Run();
  ReptB1(run);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b1_district_set2.txt"));
}

// Both ratios need a divisor above 1. A float of 1 over a potential of 1 prints an empty share,
// not 100, while over 2 it prints 50. P.C.E. is potential over population: 1 / 2 gives 0.50, but 2
// / 1 prints 0.00 because the population is only 1.
TEST(ReptB1, GuardsAtPotentialAndPopulationOfOne) {
  struct Case {
    int32_t population;
    double potential;
    std::string share, pce;
  };
  for (const Case& c : {Case{1, 1, ".%", "0.00"}, Case{2, 1, ".%", "0.50"}, Case{1, 2, "50.%", "0.00"}}) {
    WriterFixture fx;
    SetTotals(fx.s, c.population, c.potential, 0, 1);
    fx.s.selection.DesignationText = "*";
    WriterRun run = fx.Run();
    ReptB1(run);
    const std::vector<std::string> lines = fx.Lines();
    EXPECT_EQ(Trim(lines[6]), "Float Percent" + std::string(20 - c.share.size(), ' ') + c.share) << c.population;
    EXPECT_EQ(lines[7], "P.C.E." + std::string(26 - c.pce.size(), ' ') + c.pce) << c.population;
  }
}

// A potential of exactly 0 recomputes the totals first, its message shown through the Ui.
TEST(ReptB1, ZeroPotentialRecomputesTheTotalsFirst) {
  WriterFixture fx;
  for (size_t f = 1; f <= 5; ++f) fx.s.model.Facilities[f].ObservedVolume = 100;
  SetTotals(fx.s, 0, 0, 0, 0);
  fx.s.selection.DesignationText = "*";
  WriterRun run = fx.Run();
  ReptB1(run);
  // The recomputed figures are written back to the session as well as printed.
  EXPECT_EQ(fx.s.calc.MarketTotals.Population, 1000);
  EXPECT_EQ(fx.s.calc.MarketTotals.Potential, 10000);
  EXPECT_EQ(fx.Lines()[2], "Population" + std::string(17, ' ') + "1,000 ");
  EXPECT_TRUE(fx.ui.TakeTexts().empty());

  // Without sectors the recomputation has something to report, so one answer is queued for its
  // message; the report does not stop there.
  WriterFixture none({.facilities = 1, .sectors = 0});
  SetTotals(none.s, 0, 0, 0, 0);
  none.s.selection.DesignationText = "*";
  none.ui.Answer(Answer::OK);
  WriterRun run2 = none.Run();
  ReptB1(run2);
  EXPECT_EQ(none.ui.TakeTexts().size(), 1u);
  EXPECT_EQ(none.Lines().size(), 8u);  // printed all the same
}

TEST(ReptB2, FacilityLinesWithAddressesTotalsAndAverages) {
  WriterFixture fx;
  fx.s.sys.SysSettings.IncludeAddresses = 1;
  fx.s.model.CrossStreet[1].set("Main St & 1st Ave");
  fx.s.model.FacilitySize[3] = 1;  // too small for a volume per area
  fx.s.model.Facilities[4].ObservedVolume = 0;
  SelectFacilities(fx.s, {1, 2, 3, 4, 5});
  WriterRun run = fx.Run();
  ReptB2(run);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b2_addresses.txt"));
}

TEST(ReptB12, RadiusCurveAndTheSecondVocabularyInMetres) {
  WriterFixture fx({.vocabularySet = 2});
  fx.s.model.Header.AreaUnit = kAreaSquareMetres;
  // A SizeBasis of 0 selects total area, which the last test in this file checks in the ReptB2
  // headings.
  fx.s.model.Header.SizeBasis = 0;
  fx.s.model.Facilities[1].Radius = 2.5f;
  fx.s.model.Facilities[2].Radius = 0.009f;   // below 0.01: the model's default radius
  fx.s.sys.SysSettings.IncludeAddresses = 1;  // B12 has no address lines
  SelectFacilities(fx.s, {1, 2});
  WriterRun run = fx.Run();
  ReptB12(run);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b12_set2_metres.txt"));
  EXPECT_EQ(fx.Lines()[3].size(), 95u);
}

// With nothing selected ReptB2 still prints its Total line, padded to 79 characters like a
// facility line, but no averages. ReptB12 stops after its three heading lines.
TEST(ReptB2, AnEmptySelectionPrintsHeadingsAndZeroTotalsOnly) {
  WriterFixture fx;
  SelectFacilities(fx.s, {});
  WriterRun run = fx.Run();
  ReptB2(run);
  std::vector<std::string> lines = fx.Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4], " Total   " + std::string(32, ' ') + "0" + std::string(19, ' ') + "0" + std::string(17, ' '));

  WriterFixture plus;
  SelectFacilities(plus.s, {});
  WriterRun run2 = plus.Run();
  ReptB12(run2);
  lines = plus.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Facility" + std::string(27, ' ') + "---Jan  2007 ---" + std::string(6, ' ') + "Sales");
}

TEST(ReptB16, LatitudeLongitudeSectorsWithTotalsAndWeightedAverages) {
  WriterFixture fx({.latLong = true});
  // Only sector 2 gets a float percentage of its own here, so the average in the last line depends
  // on how the sectors are weighted.
  fx.s.model.Sectors[2].FloatPct = 12.5f;
  SelectSectors(fx.s, {1, 2, 3});
  WriterRun run = fx.Run();
  ReptB16(run);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b16_latlong.txt"));
  const std::vector<std::string> lines = fx.Lines();
  EXPECT_EQ(lines[1].substr(0, 37), "Map Key     Longitude     Latitude   ");
  // Each average ends nine columns left of what it averages.
  const std::string& avg = lines.back();
  for (size_t col : {34u, 44u, 54u, 64u, 73u}) EXPECT_NE(avg[col - 1], ' ') << col;
  // The averages line ends with its last figure and is not padded to the table's width.
  EXPECT_EQ(avg.size(), 73u);
}

TEST(ReptB16, PlanarHeadingSecondVocabularyAndAnEmptySelection) {
  WriterFixture fx({.vocabularySet = 2});
  SelectSectors(fx.s, {});
  WriterRun run = fx.Run();
  ReptB16(run);
  const std::vector<std::string> lines = fx.Lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "Map Key        X             Y      P.C.W.      2007      2012      2017    Noise");
  EXPECT_EQ(lines[4], "Total   " + std::string(32, ' ') + std::string(12, ' ') + "0" + std::string(9, ' ') + "0" +
                          std::string(9, ' ') + "0" + std::string(9, ' '));
  // The nine column shift in numbers: the first total above ends in column 53 and its average in
  // column 44, then 63 and 54, 73 and 64. The averages of an empty selection are zeros, so no
  // division by the sector count or the population may reach the page.
  EXPECT_EQ(lines[5], "Average " + std::string(14, ' ') + std::string(9, ' ') + ".00" + std::string(9, ' ') + "0" +
                          std::string(9, ' ') + "0" + std::string(9, ' ') + "0" + std::string(6, ' ') + ".00");
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

TEST(ReptB2, SecondVocabularyMetresAndTotalAreaHeadings) {
  WriterFixture fx({.vocabularySet = 2});
  fx.s.model.Header.AreaUnit = kAreaSquareMetres;
  fx.s.model.Header.SizeBasis = 0;
  SelectFacilities(fx.s, {1});
  WriterRun run = fx.Run();
  ReptB2(run);
  const std::vector<std::string> lines = fx.Lines();
  // Total replaces the Sales heading that ReptB12 prints above with the fixture's own size basis.
  EXPECT_EQ(lines[0], "Facility" + std::string(27, ' ') + "---Jan  2007 ---" + std::string(6, ' ') + "Total" +
                          std::string(18, ' '));
  EXPECT_EQ(lines[1], " Map Key    Name" + std::string(21, ' ') + "Volume   /SqMt" + std::string(7, ' ') +
                          "Area   % Expl   Flavor");
  // Changing the words and units leaves the width of a facility line at 79.
  EXPECT_EQ(lines[3].size(), 79u);
}

}  // namespace
}  // namespace tavri
