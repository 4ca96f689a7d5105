/*
 * Checks the parsing of chain names from a table row, the index sort, the projected volume and the
 * tables of chain shares, chain totals and sectors. The table tests share one path: build a
 * WriterFixture, change its model, calculation state or settings, take a WriterRun from it, call
 * the writer and read the text back from the fixture. Where sectors are to be printed, the
 * designation text is set and ParseSecGrp must return false before the writer runs. Expected
 * figures rest on the fixture's regular data, so a change there moves many of them at once.
 */
#include "writer/tables/chain_tables.h"

#include <gtest/gtest.h>

#include "base/codec.h"
#include "model/designations.h"
#include "reports/projected_volume.h"
#include "writer/tables/chain_rows.h"
#include "writer/tables/sector_summary.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

// A result above 0 is the number of names, 0 means none were listed, and -1 refuses the row. B6,
// B9 and T9 rows may go without names, but B18 may not. A lone "*" counts as no names, yet beside
// another name it is kept as one. Blanks after a comma stay in the name, and in "Alpha,,Beta" the
// second comma becomes the start of the next name.
TEST(ParseChainNames, ListsOfEachRowKind) {
  const struct {
    const char* row;
    int16_t result;
    std::vector<std::string> names;
  } cases[] = {
      {"B6 3", 0, {}},
      {"B6 3 *", 0, {}},
      {"B6 3 *,Alpha", 2, {"*", "Alpha"}},
      {"B6 3 Alpha,Beta", 2, {"Alpha", "Beta"}},
      {"B6 3 Alpha, Beta", 2, {"Alpha", " Beta"}},
      {"B6 3 Alpha,", 1, {"Alpha"}},
      {"B6 3 Alpha,,Beta", 2, {"Alpha", ",Beta"}},
      {"B6 3 ABCDEFGHIJKLMNOP", 1, {"ABCDEFGHIJKLMNOP"}},  // 16 characters
      {"B6 3 ABCDEFGHIJKLMNOPQ", -1, {}},                  // 17
      {"T3 1 x", 1, {"x"}},
      {"T16 10 Alpha", 1, {"Alpha"}},
      {"T16 9 Alpha", 1, {"Alpha"}},
      {"T16 9 Alpha", 1, {"Alpha"}},
      {"B18 SG4 Alpha", 1, {"Alpha"}},
      {"T22 1-4,7 Alpha,Beta", 2, {"Alpha", "Beta"}},
      {"B18 SG4 ", -1, {}},
      {"B18 SG4", -1, {}},
      {"B9 Alpha", 1, {"Alpha"}},
      {"B9", 0, {}},
      {"T9 *", 0, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    EXPECT_EQ(ParseChainNames(c.row, names, 10), c.result) << c.row;
    // After a refusal the contents of the list are left unchecked, so callers can't rely on them.
    if (c.result >= 0) {
      EXPECT_EQ(names, c.names) << c.row;
    }
  }
  std::vector<std::string> names;
  EXPECT_EQ(ParseChainNames("B6 3 a,b,c", names, 2), -1);  // more names than the caller holds
  // A list that exactly fills the limit is still accepted.
  EXPECT_EQ(ParseChainNames("B6 3 a,b", names, 2), 2);
}

// The index holds row numbers from 1, so row n has its key at keys[n - 1]. Keys 5, 9, 9, 1 give 2,
// 3, 1, 4: the two nines stay in row order. The list with the text "12" in front comes out
// descending, as c, b, a, 12, and a row without a key goes last.
TEST(SortIdxByValue, NumbersDescendingTextsAscendingEqualKeysKeepTheirOrder) {
  const struct {
    std::vector<RowSortKey> keys;
    std::vector<int16_t> order;
  } cases[] = {
      {{5.0, 9.0, 9.0, 1.0}, {2, 3, 1, 4}},
      {{std::string("beta"), std::string("Alpha"), std::string("alpha")}, {2, 3, 1}},
      {{std::string("12"), std::string("b"), std::string("a"), std::string("c")}, {4, 2, 3, 1}},
      {{std::monostate{}, 3.0, 2.0}, {2, 3, 1}},
      {{7.0}, {1}},
  };
  for (const auto& c : cases) {
    std::vector<int16_t> idx;
    // Starting from 1, 2, 3 and so on is what makes the kept order of equal keys visible.
    for (size_t i = 1; i <= c.keys.size(); ++i) idx.push_back(static_cast<int16_t>(i));
    SortIdxByValue(idx, c.keys);
    EXPECT_EQ(idx, c.order);
  }
}

TEST(ProjectedVolume, ByDrawClassAndVolume) {
  WriterFixture fx({.facilities = 3});
  Model& m = fx.s.model;
  CalcState& c = fx.s.calc;
  // Captures by reference, so each call sees the draw, class and volume as last changed below.
  const auto projected = [&] { return static_cast<float>(ProjectedVolume(m.Facilities[1], c.FacilityVolume[1])); };
  c.FacilityVolume[1] = 8000;
  EXPECT_FLOAT_EQ(projected(), 10000);  // 8000 / 80 x 100
  m.Facilities[1].StoreClass = 2;
  // 2,000 + 8,000 is 10,000 again, the same figure as before the class changed.
  EXPECT_FLOAT_EQ(projected(), 0.2f * 10000 + 8000);
  // Grossing up by so small a draw would give 8000 / 0.5 x 100 = 1,600,000; a draw below 1 % has
  // to project nothing instead.
  m.Facilities[1].DrawPct = 0.5f;
  EXPECT_EQ(projected(), 0);
  // The draw goes back to 80 so that the next zero can come only from the volume, which would
  // otherwise gross up to 0.625.
  m.Facilities[1].DrawPct = 80;
  c.FacilityVolume[1] = 0.5f;
  EXPECT_EQ(projected(), 0);
}

// Facilities 1-7: chains Alpha, alpha, Beta, "", Gamma Grocers, Alpha, alpha.
TEST(ChainMSBySec, EveryChainInOrderOfFirstOpenFacility) {
  // With facility 2 closed, alpha first appears at facility 7 and so moves behind Gamma Grocers.
  WriterFixture fx({.facilities = 7, .sectors = 3, .closed = {2}});
  fx.s.selection.DesignationText = "*";
  ASSERT_FALSE(ParseSecGrp(fx.s, fx.ui, 0));
  WriterRun run = fx.Run();
  WriteChainMSBySec(run, {});
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b9_every_chain.txt"));
  const std::vector<std::string> lines = fx.Lines();
  // Three heading lines, three sectors, one line between and the Market line. It is an ASSERT
  // because the lines are indexed next.
  ASSERT_EQ(lines.size(), 8u);
  // Names are cut to eight characters, and the blank fourth column belongs to the chain with an
  // empty name.
  EXPECT_EQ(lines[1], "Jan 2007  Alpha     Beta                Gamma Gr  alpha      Total            ");
  EXPECT_TRUE(lines[7].starts_with("Market   "));
}

TEST(ChainMSBySec, NamedChainsAndTheDistrictLine) {
  WriterFixture fx({.facilities = 5, .sectors = 4});
  fx.s.selection.DesignationText = "1.5,2.5";
  ASSERT_FALSE(ParseSecGrp(fx.s, fx.ui, 0));
  // Blanks around a name are dropped for matching, which makes " Beta " a repeat of the first;
  // upper and lower case still differ, so "alpha" leaves facility 1 (Alpha) out.
  const std::vector<std::string> names = {"Beta", "Nobody", " Beta ", "alpha"};
  WriterRun run = fx.Run();
  WriteChainMSBySec(run, names);
  const std::vector<std::string> lines = fx.Lines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "Jan 2007  Beta      Nobody    Beta      alpha      Total                      ");
  // Sector 1.5: Beta (facility 3) 4.75, the unknown chain and the repeated name nothing,
  // alpha (facility 2) 17.5; the Total column is their sum.
  EXPECT_EQ(lines[3], "    1.5      4.75       .00       .00     17.50     22.25                    ");
  // District: Beta's sales, 4.75% of 1000 and 7.75% of 2000, over a potential of 3000.
  EXPECT_EQ(lines[6].substr(0, 17), "District     6.75");
  // Alpha: 17.5% of 1000 and 0.5% of 2000; the Total is the sum of the chains' values.
  EXPECT_EQ(lines[6].substr(37, 20), "      6.17     12.92");
}

// A block has room for seven value columns. Six chains leave the last for the Total; seven use
// them all, and the Total goes alone into a second block with its own headings and sector lines.
TEST(ChainMSBySec, SixChainsFillOneBlockSevenSpillTheTotal) {
  for (int chains : {6, 7}) {
    WriterFixture fx({.facilities = chains, .sectors = 2});
    // The fixture's own names repeat from facility 6 on, which would give only five chains.
    for (int f = 1; f <= chains; ++f)
      fx.s.model.FacilityTexts[static_cast<size_t>(f)].Chain.set("C" + std::to_string(f));
    fx.s.selection.DesignationText = "*";
    ASSERT_FALSE(ParseSecGrp(fx.s, fx.ui, 0));
    WriterRun run = fx.Run();
    WriteChainMSBySec(run, {});
    const std::vector<std::string> lines = fx.Lines();
    if (chains == 6) {
      ASSERT_EQ(lines.size(), 7u);
      EXPECT_EQ(lines[1].substr(68), "   Total  ");
      EXPECT_EQ(lines[2].size(), 79u);
    } else {
      // Two blocks of seven lines, so index 8 is the second heading line of the second block.
      ASSERT_EQ(lines.size(), 14u);
      EXPECT_EQ(lines[8], "Jan 2007   Total  " + std::string(60, ' '));
    }
  }
}

TEST(ChainMSBySec, NoOpenFacilityIsReportedAndNothingWritten) {
  WriterFixture fx({.facilities = 2, .sectors = 2, .closed = {1, 2}});
  fx.ui.Answer(Answer::OK);
  WriterRun run = fx.Run();
  WriteChainMSBySec(run, {});
  EXPECT_EQ(fx.ui.TakeTexts(), std::vector<std::string>{" There are no open stores to report"});
  EXPECT_TRUE(fx.Text().empty());
}

// Balance recalculates when stale, Tactics never.
TEST(ChainMSBySec, RecalculationIsTheReverseOfTheFacilityTables) {
  for (const char* kind : {"Balance", "Tactics"}) {
    WriterFixture fx({.facilities = 2, .sectors = 2, .modelKind = kind});
    fx.s.calc.MarketCalculated = false;
    fx.s.selection.DesignationText = "*";
    ASSERT_FALSE(ParseSecGrp(fx.s, fx.ui, 0));
    WriterRun run = fx.Run();
    WriteChainMSBySec(run, {});
    // The flag was cleared above, so it is true here only if the writer recalculated. The sector
    // summary differs: in Tactics it does recalculate.
    EXPECT_EQ(fx.s.calc.MarketCalculated, std::string(kind) == "Balance") << kind;
  }
}

TEST(ChainSummary, EveryChainWithMarksTotalsAndFootnote) {
  WriterFixture fx({.facilities = 7, .sectors = 2});
  fx.s.sys.SysSettings.LowDraw = 5;
  // Facility 6 shares Alpha with facility 1, and its 4 below the limit of 5 is enough to mark the
  // whole chain.
  fx.s.model.Facilities[6].DrawPct = 4;  // marks Alpha's row
  fx.s.calc.MarketTotals.Potential = 100000;
  WriterRun run = fx.Run();
  WriteChainSummary(run, 0, {});
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b6_every_chain.txt"));
  for (const std::string& line : fx.Lines()) {
    if (!line.empty() && !line.starts_with("* Chain")) {
      EXPECT_EQ(line.size(), 100u) << line;
    }
  }
  EXPECT_EQ(fx.Lines().back(), "* Chain includes facilities with draw less than 05.00");
}

// Facility f has a volume of 10,000 x f and a size of 1,000 x f. Chain alpha (facilities 2 and 7)
// thus totals 90,000 and averages 45,000, ahead of Alpha (1 and 6) with 70,000 and 35,000. Names
// sort ascending with capitals before small letters, figures descending, and ties keep the order
// of first appearance, as code 0 does.
TEST(ChainSummary, SortCodesOrderTheRows) {
  const struct {
    int16_t sortCol;
    std::vector<std::string> first;  // names in printed order
  } cases[] = {
      {0, {"Alpha", "alpha", "Beta", "", "Gamma Grocers"}},
      {1, {"", "Alpha", "Beta", "Gamma Grocers", "alpha"}},
      {2, {"Alpha", "alpha", "Beta", "", "Gamma Grocers"}},
      {3, {"alpha", "Alpha", "Gamma Grocers", "", "Beta"}},
      {5, {"alpha", "Alpha", "Gamma Grocers", "", "Beta"}},
      {4, {"Gamma Grocers", "alpha", "", "Alpha", "Beta"}},  // 50,000, 45,000, 40,000, 35,000, 30,000
      {6, {"Gamma Grocers", "alpha", "", "Alpha", "Beta"}},  // 5000, 4500, 4000, 3500, 3000
      {7, {"Alpha", "alpha", "Beta", "", "Gamma Grocers"}},  // every volume per size is 10
      {8, {"Alpha", "alpha", "Beta", "", "Gamma Grocers"}},  // every image 100
      {9, {"alpha", "Alpha", "Gamma Grocers", "", "Beta"}},
  };
  for (const auto& c : cases) {
    WriterFixture fx({.facilities = 7, .sectors = 2});
    WriterRun run = fx.Run();
    WriteChainSummary(run, c.sortCol, {});
    const std::vector<std::string> lines = fx.Lines();
    std::vector<std::string> order;
    // Rows start after three heading lines; character 0 is the low draw mark, and the name fills
    // the next 16.
    for (size_t i = 3; i < 3 + c.first.size(); ++i) order.push_back(Trim(lines[i].substr(1, 16)));
    EXPECT_EQ(order, c.first) << c.sortCol;
  }
}

TEST(ChainSummary, NamedChainsOtherRowAndSquareMetres) {
  WriterFixture fx({.facilities = 5, .sectors = 2, .vocabularySet = 2});
  fx.s.model.Header.AreaUnit = 0;
  fx.s.sys.SysSettings.LowDraw = 5;
  // Gamma Grocers is not among the names, so its low draw must put the mark on the Other row.
  fx.s.model.Facilities[5].DrawPct = 1;
  const std::vector<std::string> names = {"Beta", "Alpha"};
  WriterRun run = fx.Run();
  WriteChainSummary(run, 0, names);
  const std::vector<std::string> lines = fx.Lines();
  EXPECT_EQ(lines[1],
            "Name               Facs        Volume      Average         Size        Average   SqMt Flavor   Share");
  // With sort code 0 the rows follow the caller's list, not the facilities, where Alpha comes
  // first.
  EXPECT_EQ(lines[3].substr(0, 22), " Beta                1");
  EXPECT_EQ(lines[4].substr(0, 22), " Alpha               1");
  // Other gathers the three chains left out: alpha, the empty name and Gamma Grocers.
  EXPECT_EQ(lines[5].substr(0, 22), "*Other               3");
  EXPECT_FALSE(lines.back().starts_with("*"));  // no footnote in vocabulary set 2
}

// Tactics: a facility with a draw % below 1 projects no volume but its calculated volume still
// counts in the share.
TEST(ChainSummary, TacticsProjectsVolumes) {
  WriterFixture fx({.facilities = 1, .sectors = 2, .modelKind = "Tactics"});
  fx.s.calc.FacilityVolume[1] = 8000;
  fx.s.model.Facilities[1].DrawPct = 0.5f;
  WriterRun run = fx.Run();
  WriteChainSummary(run, 0, {});
  const std::vector<std::string> lines = fx.Lines();
  // Five characters of facility count, then fifteen of projected volume.
  EXPECT_EQ(lines[3].substr(17, 20), "    1              0");
  EXPECT_EQ(lines[3].substr(91), "   266.67");  // 8000 of a potential of 3000
}

// 1,000,003 grossed up by a draw of 7 % is 14,285,757.14; worked out in single precision a step at
// a time it came to 14,285,758, one more than the sheet reports show for the same facility.
TEST(ChainSummary, TacticsProjectsAsTheSheetReportsDo) {
  WriterFixture fx({.facilities = 1, .sectors = 2, .modelKind = "Tactics"});
  // In single precision 1,000,003 / 7 is held as 142,857.578125, and times 100 that is
  // 14,285,757.81, which rounds up to the wrong unit.
  fx.s.calc.FacilityVolume[1] = 1000003;
  fx.s.model.Facilities[1].DrawPct = 7;
  // Class 1 takes the plain gross-up; class 2 would mix in the calculated volume and give another
  // figure.
  fx.s.model.Facilities[1].StoreClass = 1;
  WriterRun run = fx.Run();
  WriteChainSummary(run, 0, {});
  EXPECT_EQ(fx.Lines()[3].substr(17, 20), "    1     14,285,757");
}

TEST(SectorSummary, LinesTotalsAndAverages) {
  WriterFixture fx({.facilities = 2, .sectors = 3});
  fx.s.model.Sectors[2].FloatPct = 12.5f;
  fx.s.selection.DesignationText = "*";
  ASSERT_FALSE(ParseSecGrp(fx.s, fx.ui, 0));
  WriterRun run = fx.Run();
  WriteSectorSummary(run);
  EXPECT_TRUE(MatchesTextGolden(fx.Text(), "writer/golden/b3_sectors.txt"));
  const std::vector<std::string> lines = fx.Lines();
  EXPECT_EQ(lines[0], " Sector    -----Jan 2007-----                 -------Float-------");
  EXPECT_EQ(lines[1], "Map Key    Population    PCE      Potential   Percent      Amount");
  for (const std::string& line : lines) {
    if (!line.empty()) {
      EXPECT_EQ(line.size(), 65u) << line;
    }
  }
}

// The indent is seven blanks, hence lines of 72 characters against 65 in the test above.
TEST(SectorSummary, TacticsInSetTwoIndentsAndRecalculatesAfterTheFirstLine) {
  WriterFixture fx({.facilities = 2, .sectors = 2, .modelKind = "Tactics", .vocabularySet = 2});
  fx.s.calc.MarketCalculated = false;
  fx.s.selection.DesignationText = "*";
  ASSERT_FALSE(ParseSecGrp(fx.s, fx.ui, 0));
  WriterRun run = fx.Run();
  WriteSectorSummary(run);
  EXPECT_TRUE(fx.s.calc.MarketCalculated);
  const std::vector<std::string> lines = fx.Lines();
  EXPECT_EQ(lines[0], "        Sector    -----Mar 2009-----                 -------Noise-------");
  EXPECT_EQ(lines[1], "       Map Key    Population    PCW      Potential   Percent      Amount");
  for (const std::string& line : lines) {
    if (!line.empty()) {
      EXPECT_EQ(line.size(), 72u) << line;
    }
  }
}

TEST(SectorSummary, ZeroPopulationsGiveZeroAverages) {
  WriterFixture fx({.facilities = 1, .sectors = 2});
  for (size_t s = 1; s <= 2; ++s) fx.s.model.Sectors[s].CurrentPop = 0;
  fx.s.selection.DesignationText = "*";
  ASSERT_FALSE(ParseSecGrp(fx.s, fx.ui, 0));
  WriterRun run = fx.Run();
  WriteSectorSummary(run);
  // With both populations 0 there is nothing to divide by, and the averages must still print as
  // .00.
  EXPECT_EQ(fx.Lines().back(), "Average                   .00                    .00             ");
}

}  // namespace
}  // namespace tavri
