#include "writer/tactics/tactics_chain_tables.h"

#include <gtest/gtest.h>

#include "writer_fixture.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;

std::string R(size_t n, const std::string& text) { return std::string(n - text.size(), ' ') + text; }

// Six facilities of the writer market (chains Alpha, alpha, Beta, "", Gamma Grocers, Alpha):
// facility f calculates 1,000 x f with an observed volume of 1,000 x f at draw 80, size 1,000 x f
// and image 100 + f. Facility 3 is closed (calculated 0, observed 3,000 kept), facility 4 draws
// 50 % (below the low draw of 60), facility 5 opened in the run (no observed volume). The market
// potential is 100,000, the field-date potential 200,000.
struct T16Fixture {
  explicit T16Fixture(int16_t vocabularySet = 1)
      : fx({.facilities = 6, .modelKind = "Tactics", .vocabularySet = vocabularySet, .closed = {3}}) {
    Session& s = fx.s;
    Model& m = s.model;
    for (size_t f = 1; f <= 6; ++f) {
      FacilityRec& r = m.Facilities[f];
      r.ObservedVolume = 1000.0f * static_cast<float>(f);
      r.Image = 100.0f + static_cast<float>(f);
      s.calc.FacilityVolume[f] = f == 3 ? 0.0f : 1000.0f * static_cast<float>(f);
    }
    m.Facilities[4].DrawPct = 50;
    m.Facilities[5].ObservedVolume = 0;
    for (size_t sec = 1; sec <= 4; ++sec) m.Sectors[sec].BasePce = 200;
    s.calc.MarketTotals.Potential = 100000;
    s.sys.SysSettings.LowDraw = 60;
    fx.ui.AnswerAllWith(Answer::OK);
  }
  Texts Run(int16_t sortCode, std::vector<std::string> names = {}) {
    WriterRun run = fx.Run();
    ReptT16(run, sortCode, names);
    return fx.Lines();
  }
  WriterFixture fx;
};

// The chain names of the table's rows, in print order.
Texts RowNames(const Texts& lines) {
  Texts names;
  for (size_t k = 3; k < lines.size() && !lines[k].empty(); ++k) {
    std::string name = lines[k].substr(1, 16);
    name.erase(name.find_last_not_of(' ') + 1);
    names.push_back(name);
  }
  return names;
}

TEST(ReptT16, EveryChainWithItsChange) {
  T16Fixture f;
  const Texts lines = f.Run(0);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0],
            "Chain              # of   --------------------Chain Total------------------   Vol/   Avg   Market "
            "-----Change-----");
  EXPECT_EQ(
      lines[1],
      "Name               Facs        Volume      Average          Size    Average   SqFt  Image   Share    Volume "
      "MktShr");
  // Alpha: facilities 1 and 6, 8,750 projected; 7,000 calculated against 5,600 observed in the
  // trade area: shares 7.00 and 2.80.
  EXPECT_EQ(lines[3], " Alpha           " + R(5, "2") + R(15, "8,750") + R(13, "4,375") + R(14, "7,000") +
                          R(11, "3,500") + R(7, "1.25") + R(6, "104") + R(9, "7.00") + R(10, "1,400") + R(7, "4.20"));
  // Beta's one facility is closed: 0 facilities, averages 0, minus its base.
  EXPECT_EQ(lines[5], " Beta            " + R(5, "0") + R(15, "0") + R(13, "0") + R(14, "0") + R(11, "0") +
                          R(7, "0.00") + R(6, "0") + R(9, ".00") + R(10, "-2,400") + R(7, "-1.20"));
  // The blank chain is marked by facility 4's draw; Gamma Grocers opened: its whole volume is change.
  EXPECT_EQ(lines[6].substr(0, 22), "*" + std::string(16, ' ') + R(5, "1"));
  EXPECT_EQ(lines[7].substr(0, 17), " Gamma Grocers   ");
  EXPECT_EQ(lines[7].substr(97), R(10, "5,000") + R(7, "5.00"));
  EXPECT_EQ(lines[9], "Totals           " + R(5, "5") + R(15, "25,500") + std::string(13, ' ') + R(14, "18,000") +
                          std::string(24, ' ') + R(9, "18.00") + std::string(17, ' '));
  EXPECT_EQ(lines[10], "Averages         " + std::string(20, ' ') + R(13, "5,100") + std::string(14, ' ') +
                           R(11, "3,600") + R(7, "1.42") + std::string(32, ' '));
  for (size_t k : {0u, 1u, 3u, 5u, 9u, 10u}) EXPECT_EQ(lines[k].size(), 114u) << k;
  EXPECT_TRUE(MatchesTextGolden(f.fx.Text(), "writer/golden/t16_every_chain.txt"));
}

TEST(ReptT16, SortCodes) {
  const std::vector<std::pair<int16_t, Texts>> cases = {
      {0, {"Alpha", "alpha", "Beta", "", "Gamma Grocers"}},  {1, {"", "Alpha", "Beta", "Gamma Grocers", "alpha"}},
      {2, {"Alpha", "alpha", "", "Gamma Grocers", "Beta"}},  {3, {"Alpha", "", "Gamma Grocers", "alpha", "Beta"}},
      {4, {"", "Gamma Grocers", "Alpha", "alpha", "Beta"}},  {5, {"Alpha", "Gamma Grocers", "", "alpha", "Beta"}},
      {6, {"", "Alpha", "alpha", "Gamma Grocers", "Beta"}},  {7, {"Gamma Grocers", "", "Alpha", "alpha", "Beta"}},
      {8, {"Alpha", "Gamma Grocers", "", "alpha", "Beta"}},  {9, {"Gamma Grocers", "", "Alpha", "alpha", "Beta"}},
      {10, {"Gamma Grocers", "Alpha", "", "alpha", "Beta"}},
  };
  for (const auto& [code, names] : cases) {
    T16Fixture f;
    EXPECT_EQ(RowNames(f.Run(code)), names) << code;
  }
}

TEST(ReptT16, NamedChainsAndOther) {
  T16Fixture f(2);
  f.fx.s.model.Header.AreaUnit = 0;
  const Texts lines = f.Run(0, {"Beta", " Alpha", "Nobody"});
  EXPECT_EQ(RowNames(lines), (Texts{"Beta", "Alpha", "Nobody", "Other"}));
  EXPECT_EQ(lines[1].substr(31), "Volume      Average         Size    Average    SqMt Flavor   Share    Volume MktShr");
  // A chain that matches nothing: zero sums, averages 0.
  EXPECT_EQ(lines[5], " Nobody          " + R(5, "0") + R(15, "0") + R(13, "0") + R(14, "0") + R(11, "0") +
                          R(7, "0.00") + R(6, "0") + R(9, ".00") + R(10, "0") + R(7, ".00"));
  // "alpha" differs from "Alpha" in case: it joins "", marked, and Gamma Grocers in Other.
  EXPECT_EQ(lines[6].substr(0, 22), "*Other           " + R(5, "3"));
  EXPECT_TRUE(MatchesTextGolden(f.fx.Text(), "writer/golden/t16_named_set2.txt"));
  EXPECT_EQ(RowNames(T16Fixture().Run(1, {"Beta", "Alpha", "Nobody"})), (Texts{"Alpha", "Beta", "Nobody", "Other"}));
}

TEST(ReptT16, TrimmedNamesStoredBack) {
  T16Fixture f;
  Model& m = f.fx.s.model;
  m.FacilityTexts[2].Chain.set("  alpha");
  m.FacilityTexts[3].Chain.clear();  // never set: NUL bytes
  m.FacilityTexts[4].Chain.set("Delta");
  m.ClosedFlag[4] = true;
  m.Facilities[4].ObservedVolume = 0;  // takes no part: left as it is
  m.FacilityTexts[4].Chain.bytes()[15] = 'x';
  const std::string untouched = m.FacilityTexts[4].Chain.str();
  const Texts lines = f.Run(0);
  EXPECT_EQ(m.FacilityTexts[2].Chain.str(), FixedText<16>("alpha").str());
  EXPECT_EQ(m.FacilityTexts[3].Chain.str(), std::string(16, ' '));
  EXPECT_EQ(m.FacilityTexts[4].Chain.str(), untouched);
  EXPECT_EQ(RowNames(lines), (Texts{"Alpha", "alpha", "", "Gamma Grocers"}));
}

TEST(ReptT16, NoOpenStoresAndNoPotential) {
  WriterFixture none({.modelKind = "Tactics", .closed = {1, 2, 3, 4, 5}, .closedWithoutVolume = {1, 2, 3, 4, 5}});
  none.ui.AnswerAllWith(Answer::OK);
  WriterRun run = none.Run();
  ReptT16(run, 3, {});
  EXPECT_TRUE(none.Text().empty());
  EXPECT_EQ(none.ui.Texts(), Texts{" There are no open stores to report"});
  // A named chain still prints, with totals blank and no averages line.
  std::vector<std::string> beta = {"Beta"};
  ReptT16(run, 0, beta);
  const Texts lines = none.Lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[5].substr(0, 22), "Totals           " + std::string(5, ' '));

  // No potential at either date, no size: shares, changes and volume per area are 0.
  T16Fixture zero;
  Session& s = zero.fx.s;
  s.calc.MarketTotals.Potential = 0;
  for (size_t sec = 1; sec <= 4; ++sec) s.model.Sectors[sec].BasePce = 0;
  for (size_t f = 1; f <= 6; ++f) s.model.FacilitySize[f] = 0;
  const Texts zeros = zero.Run(10);
  EXPECT_EQ(zeros[3].substr(0, 17), " Alpha           ");
  EXPECT_EQ(zeros[3].substr(75), R(7, "0.00") + R(6, "104") + R(9, ".00") + R(10, "1,400") + R(7, ".00"));
  EXPECT_EQ(zeros[10].substr(17 + 20 + 13 + 14, 18), R(11, "0") + "*******");
}

// Nine chains C1 to C9, one open facility each (facility f calculates 100 x f and holds f % of
// every sector), and sector 4 keyed 12345.
struct ShareFixture {
  ShareFixture() : fx({.facilities = 10, .modelKind = "Tactics", .closed = {10}}) {
    Session& s = fx.s;
    for (size_t f = 1; f <= 10; ++f) {
      s.model.FacilityTexts[f].Chain.set(" C" + std::to_string(f == 10 ? 1 : f) + " ");
      s.calc.FacilityVolume[f] = 100.0f * static_cast<float>(f);
      for (size_t sec = 1; sec <= 4; ++sec) s.calc.ShareMatrix(f, sec) = static_cast<float>(f);
    }
    s.model.Sectors[4].MapKey = 1234500;
    s.run.MarketDate = {7, 2010};
    fx.ui.AnswerAllWith(Answer::OK);
  }
  Texts Run(std::vector<std::string> names = {}) {
    WriterRun run = fx.Run();
    ReptChnMktShrSec(run, names);
    return fx.Lines();
  }
  WriterFixture fx;
};

TEST(ReptChnMktShrSec, FullAndShortBlocks) {
  ShareFixture f;
  const Texts lines = f.Run();
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[1], "Jul 2010  C1        C2        C3        C4        C5        C6        C7      ");
  EXPECT_EQ(lines[2], "Sector    --M.S.--  --M.S.--  --M.S.--  --M.S.--  --M.S.--  --M.S.--  --M.S.-- ");
  EXPECT_EQ(lines[3], "    1.5 " + R(9, "1.00") + R(10, "2.00") + R(10, "3.00") + R(10, "4.00") + R(10, "5.00") +
                          R(10, "6.00") + R(10, "7.00"));
  // The whole 8-character key of 12345.
  EXPECT_EQ(lines[6].substr(0, 9), "12345    ");
  // Shares of the potential of 10,000: C1 is facility 1 only (facility 10 is closed).
  EXPECT_EQ(lines[8], " Market      1.00      2.00      3.00      4.00      5.00      6.00      7.00");
  EXPECT_EQ(lines[10], "Jul 2010  C8        C9      " + std::string(50, ' '));
  EXPECT_EQ(lines[11], "Sector    --M.S.--  --M.S.--" + std::string(50, ' '));
  EXPECT_EQ(lines[12], "    1.5      8.00      9.00" + std::string(50, ' '));
  EXPECT_EQ(lines[17], " Market      8.00      9.00" + std::string(50, ' '));
  EXPECT_EQ(f.fx.s.model.FacilityTexts[1].Chain.str(), FixedText<16>("C1").str());
  EXPECT_TRUE(MatchesTextGolden(f.fx.Text(), "writer/golden/chain_share_nine.txt"));
}

TEST(ReptChnMktShrSec, NamedChainsWithoutOtherAndNoOpenStores) {
  ShareFixture f;
  const Texts lines = f.Run({"C3", "Nobody"});
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[1].substr(0, 28), "Jul 2010  C3        Nobody  ");
  EXPECT_EQ(lines[3].substr(0, 27), "    1.5      3.00       .00");
  EXPECT_EQ(lines[8].substr(0, 27), " Market      3.00       .00");

  WriterFixture none({.modelKind = "Tactics", .closed = {1, 2, 3, 4, 5}});
  none.ui.AnswerAllWith(Answer::OK);
  WriterRun run = none.Run();
  ReptChnMktShrSec(run, {});
  EXPECT_TRUE(none.Text().empty());
  EXPECT_EQ(none.ui.Texts(), Texts{" There are no open stores to report"});
}

}  // namespace
}  // namespace tavri
