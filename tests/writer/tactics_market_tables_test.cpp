#include "writer/tactics/tactics_market_tables.h"

#include <gtest/gtest.h>

#include "balance_fixture.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;

std::string R(size_t n, const std::string& text) { return std::string(n - text.size(), ' ') + text; }
std::string B(size_t n) { return std::string(n, ' '); }

// Six facilities at the market date Mar 2009 (field date Jan 2007), low draw 20:
//   1 draw 20 (at the low draw: hidden), volume 8,000;  2 draw 20.5 (shown), volume 8,000;
//   3 store class 2, draw 80, volume 900, observed 1,000 (forecast 1,100);
//   4 closed with observed volume 40,000;  5 closed without observed volume (no row);
//   6 class 1, draw 80, volume 800 (forecast 1,000), size 1 (no per-area figures).
struct T2Fixture {
  explicit T2Fixture(int16_t set = 1)
      : fx({.facilities = 6,
            .modelKind = "Tactics",
            .vocabularySet = set,
            .closed = {4, 5},
            .closedWithoutVolume = {5}}) {
    Session& s = fx.s;
    Model& m = s.model;
    m.Facilities[1].DrawPct = 20;
    m.Facilities[2].DrawPct = 20.5f;
    s.calc.FacilityVolume[1] = s.calc.FacilityVolume[2] = 8000;
    m.Facilities[3].StoreClass = 2;
    m.Facilities[3].ObservedVolume = 1000;
    s.calc.FacilityVolume[3] = 900;
    s.calc.FacilityVolume[4] = s.calc.FacilityVolume[5] = 0;
    m.FacilitySize[6] = 1;
    m.Facilities[6].ObservedVolume = 0;
    s.calc.FacilityVolume[6] = 800;
    m.CrossStreet[1].set("Main St & 1st Ave");
    s.sys.SysSettings.LowDraw = 20;
    SelectFacilities(s, {1, 2, 3, 4, 5, 6});
  }
  Texts T2(char flag) {
    WriterRun run = fx.Run();
    ReptT2(run, flag);
    return fx.Lines();
  }
  Texts T15() {
    WriterRun run = fx.Run();
    ReptT15(run);
    return fx.Lines();
  }
  WriterFixture fx;
};

TEST(ReptT2, GoldenWithLowDrawNotesAndAddresses) {
  T2Fixture f;
  f.fx.s.sys.SysSettings.IncludeAddresses = 1;
  const Texts lines = f.T2('Y');
  EXPECT_TRUE(MatchesTextGolden(f.fx.Text(), "writer/golden/t2_low_draw.txt"));
  // Heading: the market month and year, then the field date.
  EXPECT_EQ(lines[1], "Facility" + B(20) + " ---Mar  2009 ---   ----Jan 2007 ----       T.A.    %      Sales" + B(15));
  // Draw 20 at a low draw of 20 hides the forecast columns 27-45; 20.5 shows them.
  EXPECT_EQ(lines[4].substr(26, 19), B(19));
  EXPECT_EQ(lines[4].substr(45, 12), R(12, "10,000"));
  EXPECT_EQ(lines[5], B(11) + TextField("Main St & 1st Ave", 32));
  EXPECT_EQ(lines[7], B(43));  // a cross street never set
}

TEST(ReptT2, FiguresAndColumns) {
  T2Fixture f;
  const Texts lines = f.T2('Y');
  ASSERT_GE(lines.size(), 14u);
  // Store 2: 8,000 / 20.5 x 100 = 39,024.39; observed 20,000 over 2,000 sq ft.
  const std::string& shown = lines[5];
  EXPECT_EQ(shown.substr(0, 26), "    2     Wholesale Outlet");
  EXPECT_EQ(shown.substr(26, 11), R(11, "39,024"));  // 27-37
  EXPECT_EQ(shown.substr(37, 8), R(8, "19.51"));     // 38-45
  EXPECT_EQ(shown.substr(45, 12), R(12, "20,000"));  // 46-57
  EXPECT_EQ(shown.substr(57, 8), R(8, "10.00"));     // 58-65
  EXPECT_EQ(shown.substr(65, 11), R(11, "3,900"));   // 66-76: 8,000 - 20,000 x 0.205
  EXPECT_EQ(shown.substr(76, 6), R(6, "95"));        // 77-82
  EXPECT_EQ(shown.substr(82, 10), R(10, "2,000"));   // 83-92
  EXPECT_EQ(shown.substr(92, 8), R(8, "21"));        // 93-100: 20.5 rounds away from zero
  EXPECT_EQ(shown.substr(100, 6), R(6, "100"));      // 101-106
  EXPECT_EQ(shown.size(), 106u);
  // Class 2: 900 + 20 % of 1,000.
  EXPECT_EQ(lines[6].substr(26, 11), R(11, "1,100"));
  // Closed with observed volume: its T.A. difference is minus its trade-area part.
  EXPECT_EQ(lines[7].substr(26, 19), " --closed--   -----");
  EXPECT_EQ(lines[7].substr(65, 11), R(11, "-32,000"));
  EXPECT_EQ(lines[7].substr(76, 16), B(16));
  // Class 1, draw 80, volume 800 forecasts 1,000; size 1 shows 0.00 per area; no observed
  // volume: % change 0.
  EXPECT_EQ(lines[8].substr(0, 45), "    6     Store 6         " + R(11, "1,000") + R(8, "0.00"));
  EXPECT_EQ(lines[8].substr(57, 8), R(8, "0.00"));
  EXPECT_EQ(lines[8].substr(76, 6), R(6, "0"));
  // Facility 5 (closed, no observed volume) has no row.
  EXPECT_EQ(lines[9], "");
  // Totals: the forecast of every open facility, hidden ones too, behind the low-draw marker.
  const float total = 40000.0f + 8000.0f / 20.5f * 100 + 1100 + 1000;
  // The observed volumes 10,000 + 20,000 + 1,000 + 40,000; the differences 6,000 + 3,900 + 100
  // - 32,000 + 800.
  EXPECT_EQ(lines[10], "Totals" + B(19) + R(12, "* " + FormatPicture(total, "###,###,##0")) + B(8) + R(12, "71,000") +
                           B(8) + R(11, "-21,200") + B(30));
  EXPECT_EQ(lines[12], "");
  EXPECT_EQ(lines[13], "The low draw for forecast volumes is 20");
  EXPECT_EQ(lines[14], "* Forecast total includes low draw stores whose volumes are not shown.");
  EXPECT_EQ(lines.size(), 15u);
}

TEST(ReptT2, Averages) {
  T2Fixture f;
  const Texts lines = f.T2('Y');
  const std::string& a = lines[11];
  // Forecasts over the four open facilities; their sizes 1,000 + 2,000 + 3,000 + 1.
  const float total = 40000.0f + 8000.0f / 20.5f * 100 + 1100 + 1000;
  EXPECT_EQ(a.substr(0, 25), "Averages" + B(17));
  EXPECT_EQ(a.substr(25, 12), R(12, FormatPicture(total / 4, "###,###,##0")));
  EXPECT_EQ(a.substr(37, 8), R(8, FormatPicture(total / 6001, "##0.00")));
  // Observed volume: facilities 1 to 4 (6 has none): 71,000 / 4 over 10,000 sq ft.
  EXPECT_EQ(a.substr(45, 12), R(12, "17,750"));
  EXPECT_EQ(a.substr(57, 8), R(8, "7.10"));
  EXPECT_EQ(a.substr(65, 17), B(17));
  EXPECT_EQ(a.substr(82, 10), R(10, "1,500"));  // open sizes 6,001 / 4
  EXPECT_EQ(a.substr(100, 6), R(6, "100"));
  EXPECT_EQ(a.size(), 106u);
}

TEST(ReptT2, FlagNAndClassThree) {
  // Flag N: no totals, no asterisk note, but the low-draw note.
  T2Fixture n;
  Texts lines = n.T2('N');
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(lines[10], "The low draw for forecast volumes is 20");

  // Low draw 0: class 3 hides its forecast in T2 (asterisk note only) and shows it in T15.
  T2Fixture c;
  c.fx.s.sys.SysSettings.LowDraw = 0;
  c.fx.s.model.Facilities[2].StoreClass = 3;
  lines = c.T2('Y');
  EXPECT_EQ(lines[5].substr(26, 19), B(19));
  EXPECT_EQ(lines[4].substr(26, 11), R(11, "40,000"));
  EXPECT_EQ(lines[10].substr(25, 2), "  ");  // no low-draw marker: only the class hid a row
  EXPECT_EQ(lines[12], "");
  EXPECT_EQ(lines[13], "* Forecast total includes low draw stores whose volumes are not shown.");
  EXPECT_EQ(lines.size(), 14u);

  T2Fixture plus;
  plus.fx.s.sys.SysSettings.LowDraw = 0;
  plus.fx.s.model.Facilities[2].StoreClass = 3;
  lines = plus.T15();
  EXPECT_EQ(lines[5].substr(26, 11), R(11, "39,024"));
}

TEST(ReptT2, VocabularySetTwoAndAnEmptyList) {
  T2Fixture f(2);
  f.fx.s.model.FacilitySize[4] = 12345;
  f.fx.s.sys.SysSettings.LowDraw = 0;
  const Texts lines = f.T2('Y');
  EXPECT_TRUE(MatchesTextGolden(f.fx.Text(), "writer/golden/t2_set2.txt"));
  EXPECT_EQ(lines[0], B(32) + "Forecast" + B(13) + "Current");
  // The closed area in parentheses ends in column 87, one further than the open areas (86).
  EXPECT_EQ(lines[7].substr(76, 11), "   (12,345)");
  EXPECT_EQ(lines[5].substr(76, 10), R(10, "2,000"));
  EXPECT_EQ(lines[5].size(), 100u);
  EXPECT_EQ(lines[7].size(), 100u);

  T2Fixture empty;
  empty.fx.s.selection.Count = 0;
  empty.fx.s.sys.SysSettings.LowDraw = 0;
  const Texts none = empty.T2('Y');
  ASSERT_EQ(none.size(), 7u);
  EXPECT_EQ(none[5], "Totals" + B(19) + R(12, "0") + B(8) + R(12, "0") + B(8) + R(11, "0") + B(30));
  EXPECT_EQ(none[6], "Averages" + B(17) + R(12, "0") + R(8, "0.00") + R(12, "0") + R(8, "0.00") + B(17) + R(10, "0") +
                         B(8) + R(6, "0"));
}

TEST(ReptT15, GoldenInBothVocabularySets) {
  T2Fixture one;
  one.fx.s.model.Facilities[3].Radius = 0;  // the default radius, 1
  one.fx.s.model.Facilities[6].Radius = 2.5f;
  one.fx.s.model.Facilities[6].Curve = 0.5f;
  const Texts lines = one.T15();
  EXPECT_TRUE(MatchesTextGolden(one.fx.Text(), "writer/golden/t15_set1.txt"));
  EXPECT_EQ(lines[8].substr(106, 16), R(8, ".50") + R(8, "2.50"));
  EXPECT_EQ(lines[6].substr(114, 8), R(8, "1.00"));
  // Only shown forecasts enter the forecast totals: store 1 (draw 20) is left out.
  const float shown = 8000.0f / 20.5f * 100 + 1100 + 1000;
  EXPECT_EQ(lines[11].substr(25, 12), R(12, FormatPicture(shown / 3, "###,###,##0")));
  EXPECT_EQ(lines[10].size(), 122u);
  EXPECT_EQ(lines[11].size(), 122u);
  EXPECT_EQ(lines.size(), 12u);

  T2Fixture two(2);
  two.T15();
  EXPECT_TRUE(MatchesTextGolden(two.fx.Text(), "writer/golden/t15_set2.txt"));
}

TEST(ReptT2, RecalculatesAStaleMarketFirst) {
  T2Fixture f;
  f.fx.s.calc.MarketCalculated = false;
  f.fx.s.calc.DistancesCalculated = false;
  f.T2('Y');
  EXPECT_TRUE(f.fx.s.calc.MarketCalculated);
  EXPECT_TRUE(f.fx.s.calc.DistancesCalculated);
}

// ---- T14 ----

// Sectors 1-5 with tracts 102, 101.5, 102, 0 and 101.5 (sector 5 added): facility 2's shares from
// the writer market, market year 2009.
struct T14Fixture {
  explicit T14Fixture(int16_t set = 1) : fx({.sectors = 5, .modelKind = "Tactics", .vocabularySet = set}) {
    const float tracts[] = {102, 101.5f, 102, 0, 101.5f};
    for (size_t i = 1; i <= 5; ++i) fx.s.model.Sectors[i].CensusTract = tracts[i - 1];
  }
  Texts Run(int f) {
    WriterRun run = fx.Run();
    ReptT14(run, f);
    return fx.Lines();
  }
  WriterFixture fx;
};

TEST(ReptT14, TractsGroupedAscendingWithTheirColumns) {
  T14Fixture f;
  const Texts lines = f.Run(2);
  EXPECT_TRUE(MatchesTextGolden(f.fx.Text(), "writer/golden/t14_set1.txt"));
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[3].substr(17, 4), "2009");
  EXPECT_EQ(lines[3].substr(33, 7), "Suprmkt");
  EXPECT_EQ(lines[4].substr(25, 3), "PCE");
  EXPECT_EQ(lines[4].substr(55, 7), "to Site");
  // Tract .00, 101.50 (sectors 2 and 5) and 102.00 (sectors 1 and 3) in that order.
  EXPECT_EQ(lines[6].substr(0, 9), R(9, ".00"));
  EXPECT_EQ(lines[7].substr(0, 21), R(9, "101.50") + R(12, "700"));
  EXPECT_EQ(lines[8].substr(0, 21), R(9, "102.00") + R(12, "400"));
  for (size_t k = 6; k <= 8; ++k) EXPECT_EQ(lines[k].size(), 62u) << k;
  // Sector 2: 200 x 10 at share (14 + 6) % mod 20 = 0.5 %; sector 5: 500 x 10 at (14 + 15) % 20 + .5
  // = 9.5 %.
  EXPECT_EQ(lines[7].substr(21, 8), R(8, "10.00"));
  EXPECT_EQ(lines[7].substr(29, 11), R(11, "7,000"));
  EXPECT_EQ(lines[7].substr(50, 12), R(12, "485"));
  EXPECT_EQ(lines[10].substr(0, 11), "Totals/Avgs");
  EXPECT_EQ(lines[10].substr(11, 10), R(10, "1,500"));
  EXPECT_EQ(lines[12].substr(0, 43), "Projected Dollars from Beyond TA" + B(11));
  EXPECT_EQ(lines[12].substr(43, 7), R(7, "20.0"));
  EXPECT_EQ(lines[14].substr(0, 41), "Projected Total Sales (2009)" + B(13));
  EXPECT_EQ(lines[14].size(), 62u);
}

TEST(ReptT14, SetTwoClassTwoAndNoDraw) {
  T14Fixture f(2);
  FacilityRec& r = f.fx.s.model.Facilities[1];
  r.StoreClass = 2;
  r.ObservedVolume = 1000;
  const Texts lines = f.Run(1);
  EXPECT_TRUE(MatchesTextGolden(f.fx.Text(), "writer/golden/t14_set2.txt"));
  EXPECT_EQ(lines[4].substr(9 + 25, 3), "PCW");
  for (const std::string& l : lines) EXPECT_TRUE(l.empty() || l.substr(0, 9) == B(9)) << l;
  // Class 2: the dollars beyond the trade area are the 20 % of the observed volume.
  EXPECT_EQ(lines[12].substr(9 + 50, 12), R(12, "200"));

  // Draw below 1: total sales 0, and the beyond-TA line shows minus the projected dollars.
  T14Fixture d;
  d.fx.s.model.Facilities[2].DrawPct = 0.5f;
  const Texts low = d.Run(2);
  EXPECT_EQ(low[12].substr(43, 19), R(7, "99.5") + R(12, "-1,025"));
  EXPECT_EQ(low[14], "Projected Total Sales (2009)" + B(13) + R(21, "0"));

  // No share at all: a dollars-to-site of "0" stands in the 11 characters its pad of 10 gives.
  T14Fixture z;
  for (size_t i = 1; i <= 5; ++i) z.fx.s.calc.ShareMatrix(3, i) = 0;
  const Texts none = z.Run(3);
  EXPECT_EQ(none[6].size(), 61u);
  EXPECT_EQ(none[6].substr(50), R(11, "0"));
  EXPECT_EQ(none[12].substr(43), R(7, "20.0") + R(11, "0"));
}

TEST(ReptT14, NoSectorsAndAStaleFloat) {
  T14Fixture f;
  f.fx.s.model.Header.SectorCount = 0;
  f.fx.ui.Answer(Answer::OK);
  f.Run(1);
  EXPECT_TRUE(f.fx.Text().empty());
  EXPECT_EQ(f.fx.ui.Texts(), Texts{"You must have sector information to create this report"});

  // After a float change the shares are those of the recalculated market.
  T14Fixture g;
  g.fx.s.calc.MarketCalculated = false;
  g.Run(1);
  EXPECT_TRUE(g.fx.s.calc.MarketCalculated);
}

}  // namespace
}  // namespace tavri
