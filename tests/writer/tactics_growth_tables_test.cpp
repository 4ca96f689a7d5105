#include "writer/tactics/tactics_growth_tables.h"

#include <gtest/gtest.h>

#include "balance_fixture.h"
#include "base/number_format.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;

std::string R(size_t n, const std::string& text) { return std::string(n - text.size(), ' ') + text; }

// Facility 2 of the writer market, store class 1 with draw 50 %, volume 1,000 and size 2,000,
// pulls 20 of every sector's 100: its share is 20 % of the 10,000 the four sectors spend at the
// field date, so Calc Meth 2 at factor F sells 4,000 x F x the inflation factor of the month.
// Inflation 50 %, the market date 24 months after the field date (January 2009): months 15, 18,
// 21, 24, 30 and 36 inflate by 1.6875, 1.875, 2.0625, 2.25, 2.8125 and 3.375 (all exact).
struct GrowthFixture {
  explicit GrowthFixture(int16_t method, int16_t years = 3, int16_t vocabularySet = 1)
      : fx({.modelKind = "Tactics", .vocabularySet = vocabularySet}) {
    Session& s = fx.s;
    Model& m = s.model;
    s.run.MarketDate = {1, 2009};
    m.Header.MonthsToMarket = 24;
    m.Header.InflationPct = 50;
    m.Header.VolumePeriod = 0;
    m.ForecastCount = 2;
    ForecastStrategy& st = m.Forecasts[1];
    st.Name.set("  Steady growth");
    st.Years = years;
    st.CalcMethod = method;
    for (size_t q = 1; q <= 4; ++q) st.QuarterFactors[q] = 0.25f * static_cast<float>(q);
    for (size_t y = 1; y <= 10; ++y) {
      st.AvgFactors[y] = 1.5f;
      st.EndFactors[y] = y == 1 ? 2.0f : 1.0f;
    }
    m.Forecasts[2] = st;
    m.Forecasts[2].Years = 2;
    FacilityRec& r = m.Facilities[2];
    r.DrawPct = 50;
    r.SalesArea = 500;
    r.TotalArea = 0;
    m.FacilitySize[2] = 2000;
    s.calc.FacilityVolume[2] = 1000;
    for (size_t sec = 1; sec <= 4; ++sec) {
      for (size_t f = 1; f <= 5; ++f) s.calc.PullMatrix(f, sec) = 20;
      s.calc.TotalPull[sec] = 100;
    }
    fx.ui.AnswerAllWith(Answer::OK);
  }
  template <typename Table>
  Texts Run(Table table) {
    WriterRun run = fx.Run();
    table(run);
    return fx.Lines();
  }
  WriterFixture fx;
};

std::string Sales(double v) { return FormatPicture(v, "###,###,##0"); }
std::string PerArea(double v) { return FormatPicture(v, "##0.00"); }

TEST(ReptT24, ProjectedAveragesAndEndings) {
  GrowthFixture f(2);
  const Texts lines = f.Run([](WriterRun& r) { ReptT24(r, 2, 1); });
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Facility Map Key = 2" + std::string(35, ' ') + "Jan 2009");
  EXPECT_EQ(lines[1], "Steady growth");
  EXPECT_EQ(lines[3], std::string(17, ' ') + "Average Sales  /SqFt      Ending Sales   /SqFt");
  // Year 1: the average at the market date (2.25), the ending the current sales whatever End 1
  // says; year 2: the average six months before its end (2.8125), the ending at month 36.
  const double avg1 = 4000 * 1.5 * 2.25, end1 = 2000, avg2 = 4000 * 1.5 * 2.8125, end2 = 4000 * 3.375;
  EXPECT_EQ(lines[5], " 1st Year" + std::string(7, ' ') + R(12, Sales(avg1)) + R(9, PerArea(avg1 / 2000)) +
                          std::string(5, ' ') + R(12, Sales(end1)) + R(9, PerArea(end1 / 2000)));
  EXPECT_EQ(lines[6].substr(16, 21), R(12, Sales(avg2)) + R(9, PerArea(avg2 / 2000)));
  EXPECT_EQ(lines[6].substr(42), R(12, Sales(end2)) + R(9, PerArea(end2 / 2000)));
  EXPECT_EQ(lines[9], "Inflation is 50%");
  EXPECT_TRUE(MatchesTextGolden(f.fx.Text(), "writer/golden/t24_projected.txt"));
}

TEST(ReptT24, FactorMethodIndentedInVocabularySetTwo) {
  GrowthFixture f(1, 12, 2);
  f.fx.s.model.FacilitySize[2] = 0;
  f.fx.s.model.Header.AreaUnit = 0;
  const Texts lines = f.Run([](WriterRun& r) { ReptT24(r, 2, 1); });
  ASSERT_EQ(lines.size(), 17u);  // ten years
  const std::string I(20, ' ');
  EXPECT_EQ(lines[1], "Steady growth");  // never indented
  // Size 0: the sales themselves per area; the ending columns begin at column 71.
  EXPECT_EQ(lines[5], I + " 1st Year" + std::string(7, ' ') + R(12, "3,000") + R(9, "3000.00") + std::string(13, ' ') +
                          R(12, "4,000") + R(9, "4000.00"));
  EXPECT_EQ(lines[5].find("4,000"), 70u + 12 - 5);
  EXPECT_EQ(lines[14].substr(0, 29), I + "10th Year");
  EXPECT_EQ(lines[0].substr(0, 40), I + "Facility Map Key = 2");
  EXPECT_EQ(lines[16], I + "Inflation is 50%");
  EXPECT_TRUE(MatchesTextGolden(f.fx.Text(), "writer/golden/t24_factor_set2.txt"));
}

TEST(ReptT13, QuartersBeforeTheMarketDateAndYears) {
  GrowthFixture f(2);
  const Texts lines = f.Run([](WriterRun& r) { ReptT13(r, 2, 1); });
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "Facility Map Key = 2" + std::string(10, ' ') + "Jan 2009");
  EXPECT_EQ(lines[3], std::string(18, ' ') + "Weekly Sales  /SqFt");
  // Quarters 1 to 3 at months 15, 18 and 21; the fourth is the current sales in set 1.
  const double q[] = {4000 * 0.25 * 1.6875, 4000 * 0.5 * 1.875, 4000 * 0.75 * 2.0625, 2000};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(lines[5 + static_cast<size_t>(k)].substr(16, 12), R(12, Sales(q[k]))) << k;
  EXPECT_EQ(lines[5], " 1st Qtr." + std::string(7, ' ') + R(12, Sales(q[0])) + R(9, PerArea(q[0] / 2000)));
  EXPECT_EQ(lines[10].substr(0, 28), " 1st Year" + std::string(7, ' ') + R(12, Sales(4000 * 2 * 2.25)));
  EXPECT_EQ(lines[12].substr(16, 12), R(12, Sales(4000 * 5.0625)));
  EXPECT_TRUE(MatchesTextGolden(f.fx.Text(), "writer/golden/t13_projected.txt"));

  // Set 2: the fourth quarter follows Qtr 4 at the market date.
  GrowthFixture set2(2, 3, 2);
  const Texts more = set2.Run([](WriterRun& r) { ReptT13(r, 2, 1); });
  EXPECT_EQ(more[8], std::string(20, ' ') + " 4th Qtr." + std::string(7, ' ') + R(12, Sales(4000 * 1.0 * 2.25)) +
                         R(9, PerArea(4000 * 2.25 / 2000)));
}

TEST(ReptT18, SalesAreasAndShares) {
  GrowthFixture f(2, 2);
  f.fx.s.model.Facilities[2].DrawPct = 80;
  const Texts lines = f.Run([](WriterRun& r) { ReptT18(r, 2, 1); });
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "Facility Map Key = 2" + std::string(50, ' ') + "Jan 2009");
  EXPECT_EQ(lines[1], "Forecast = Steady growth");
  EXPECT_EQ(lines[5], std::string(21, ' ') + " Estimated    Sales/Sq. Ft.   Sales/Sq. Ft.   Share of      %");
  EXPECT_EQ(lines[6], std::string(21, ' ') + "Weekly Sales   Selling Area    Total Area      Market     Beyond");
  // Year 1 at month 24, factor 2: volume 2,000 x 2 x 2.25 = 9,000 of a market of 22,500 (40 %);
  // sales 9,000 / 80 % = 11,250; no total area shows 0.00.
  EXPECT_EQ(lines[8], "2009 ( 1st Year)   " + R(12, "11,250") + R(14, "22.50") + R(15, "0.00") + R(14, "40.00%") +
                          R(9, "20") + "%");
  EXPECT_EQ(lines[9].substr(0, 16), "2010 ( 2nd Year)");
  EXPECT_EQ(lines[11], "Inflation is 50%");
  EXPECT_TRUE(MatchesTextGolden(f.fx.Text(), "writer/golden/t18_projected.txt"));

  // No spending at all: the share shows 0.00%; square metres.
  GrowthFixture none(3, 0);
  for (size_t sec = 1; sec <= 4; ++sec) none.fx.s.model.Sectors[sec].BasePce = 0;
  none.fx.s.model.Header.AreaUnit = 0;
  const Texts empty = none.Run([](WriterRun& r) { ReptT18(r, 2, 1); });
  ASSERT_EQ(empty.size(), 11u);  // Years 0 gives one year
  EXPECT_NE(empty[5].find("Sales/Sq. Mt."), std::string::npos);
  EXPECT_EQ(empty[8].substr(16 + 3 + 12 + 14 + 15, 14), R(14, "0.00%"));
}

TEST(GrowthTables, OtherMethodMultipliesThePull) {
  // Calc Meth 3 at factor 2: share 40 / (20 + 100) of every sector.
  GrowthFixture f(3);
  const Texts lines = f.Run([](WriterRun& r) { ReptT24(r, 2, 1); });
  const double end2 = 4000 * 3.375;  // factor 1 in year 2: share 0.2
  EXPECT_EQ(lines[6].substr(42, 12), R(12, Sales(end2)));
  const double avg1 = 10000 * 2.25 * (30.0 / 110.0) * 2;  // factor 1.5: 30 / (10 + 100)
  EXPECT_EQ(lines[5].substr(16, 12), R(12, Sales(avg1)));
}

TEST(GrowthTables, RefusalsAndOverflow) {
  // An unknown strategy writes nothing; so does T10 with a strategy of two years, which T24 takes.
  GrowthFixture f(1);
  EXPECT_TRUE(f.Run([](WriterRun& r) { ReptT24(r, 2, 3); }).empty());
  EXPECT_TRUE(f.Run([](WriterRun& r) { ReptT13(r, 2, 0); }).empty());
  EXPECT_TRUE(f.Run([](WriterRun& r) { ReptT18(r, 2, 3); }).empty());
  EXPECT_TRUE(f.Run([](WriterRun& r) { ReptT10(r, 3); }).empty());
  SelectFacilities(f.fx.s, {1, 2});
  EXPECT_TRUE(f.Run([](WriterRun& r) { ReptT10(r, 2); }).empty());
  EXPECT_EQ(f.fx.ui.Texts(),
            (Texts{"invalid forecast choice ", "invalid forecast choice ", "invalid forecast choice ",
                   "invalid forecast choice ", "The forecast choice of 2 does not have a 3 year forecast"}));
  EXPECT_EQ(f.Run([](WriterRun& r) { ReptT24(r, 2, 2); }).size(), 9u);

  // Sales of a billion do not fit 12 characters.
  GrowthFixture big(1);
  big.fx.s.calc.FacilityVolume[2] = 5e8f;
  const Texts lines = big.Run([](WriterRun& r) { ReptT24(r, 2, 1); });
  EXPECT_EQ(lines[5].substr(16, 12), "************");
}

// Facilities 1, 2 and 3 of the writer market under Calc Meth 1: volumes 1,000, 2,000 and 3,000
// at draw 50, sizes 1,000, 0 and 3,000, images 100.5, 101.5 and 100.
struct T10Fixture : GrowthFixture {
  T10Fixture() : GrowthFixture(1) {
    Session& s = fx.s;
    for (size_t f = 1; f <= 3; ++f) {
      s.calc.FacilityVolume[f] = 1000.0f * static_cast<float>(f);
      s.model.Facilities[f].DrawPct = 50;
    }
    s.model.FacilitySize[2] = 0;
    s.model.Facilities[1].Image = 100.5f;
    s.model.Facilities[2].Image = 101.5f;
  }
};

TEST(ReptT10, ThreeYearsOfSeveralFacilities) {
  T10Fixture f;
  SelectFacilities(f.fx.s, {1, 2, 3});
  const Texts lines = f.Run([](WriterRun& r) { ReptT10(r, 1); });
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1],
            std::string(25, ' ') + "       Forecast          Forecast          Forecast   " + std::string(13, ' '));
  EXPECT_EQ(lines[2], "Facility" + std::string(21, ' ') + "---Jan 2009---    ---Jan 2010---    ---Jan 2011---" +
                          std::string(13, ' '));
  EXPECT_EQ(lines[3],
            "Map Keys  Name" + std::string(16, ' ') + "Volume  /SqFt     Volume  /SqFt     Volume  /SqFt  Draw  Image");
  EXPECT_EQ(lines[5], "    1    Store 1         " + R(11, "4,000") + R(7, "4.00") + R(11, "2,000") + R(7, "2.00") +
                          R(11, "2,000") + R(7, "2.00") + R(7, "50") + R(6, "101"));
  // Size 0 divides by 1 and counts 1 in the sums of the factor method.
  EXPECT_EQ(lines[6].substr(25, 18), R(11, "8,000") + R(7, "8000.00"));
  // Image sum rounded at each step: 100.5 -> 100, + 101.5 -> 202, + 100 -> 302; 302 / 3 -> 101.
  EXPECT_EQ(lines[9], "       Averages          " + R(11, "8,000") + R(7, "6.00") + R(11, "4,000") + R(7, "3.00") +
                          R(11, "4,000") + R(7, "3.00") + R(13, "101"));
  EXPECT_EQ(lines[11], "Inflation is 50%" + std::string(77, ' '));
  for (size_t k : {1u, 2u, 3u, 5u, 9u}) EXPECT_EQ(lines[k].size(), 92u) << k;
  EXPECT_TRUE(MatchesTextGolden(f.fx.Text(), "writer/golden/t10_three.txt"));

  // One facility: no averages.
  T10Fixture one;
  SelectFacilities(one.fx.s, {2});
  const Texts single = one.Run([](WriterRun& r) { ReptT10(r, 1); });
  ASSERT_EQ(single.size(), 8u);
  EXPECT_EQ(single[6], "");
  EXPECT_EQ(single[7].substr(0, 16), "Inflation is 50%");
}

TEST(ReptT10List, SegmentsShareOneTable) {
  T10Fixture f;
  f.fx.s.model.Forecasts[2].Years = 3;
  f.fx.s.model.Forecasts[2].CalcMethod = 2;
  const Texts lines = f.Run([](WriterRun& r) { ReptT10List(r, 7, "T10 1 1,3;2 2"); });
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[5].substr(0, 9), "    1    ");
  EXPECT_EQ(lines[6].substr(0, 9), "    3    ");
  // Facility 2 under strategy 2 (Calc Meth 2): 4,000 x 2 x 2.25 in year 1.
  // Per area 18,000.00 does not fit its 7 characters.
  EXPECT_EQ(lines[7].substr(0, 43), "    2    Wholesale Outlet" + R(11, "18,000") + "*******");
  EXPECT_EQ(lines[8], "");
  // Totals of the three lines: 4,000 + 12,000 + 18,000 in year 1.
  EXPECT_EQ(lines[9].substr(0, 36), "       Totals     " + R(18, "34,000"));
  EXPECT_EQ(lines[10].substr(0, 25), "       Averages          ");
  EXPECT_EQ(lines[12], "Inflation is 50%" + std::string(77, ' '));
  EXPECT_TRUE(MatchesTextGolden(f.fx.Text(), "writer/golden/t10_list.txt"));
  EXPECT_EQ(f.fx.s.selection.Count, 1);  // the last segment's list stays

  // One line in all: the totals but no averages.
  T10Fixture one;
  const Texts single = one.Run([](WriterRun& r) { ReptT10List(r, 7, "T10 1 2;1 FG9"); });
  EXPECT_EQ(one.fx.ui.Texts().back(), "Row 7 in the FI file - has a faulty facility group ");
  ASSERT_EQ(single.size(), 6u);  // the heading and the first segment's line
}

TEST(ReptT10List, EverySegmentReadBeforeWriting) {
  struct Case {
    std::string row;
    std::string message;
    bool normalPointer;
  };
  const std::vector<Case> cases = {
      {"T10 1 1;3 2", "Row 4 in the FI file requests an invalid forecast number - 3 ", true},
      {"T10 x1 1;1 2", "Row 4 in the FI file requests an invalid forecast number - x1", true},
      {"T10 1 1;12;1 2", "Row 4 in the FI file requests an invalid forecast number - 12", true},
      {"T10 1 1;;1 2", "Row 4 in the FI file requests an invalid forecast number - ;1", true},
  };
  for (const Case& c : cases) {
    T10Fixture f;
    f.fx.ui.SetBusy(true);  // as the run sets it
    const Texts lines = f.Run([&](WriterRun& r) { ReptT10List(r, 4, c.row); });
    EXPECT_TRUE(lines.empty()) << c.row;
    EXPECT_EQ(f.fx.ui.Texts(), Texts{c.message}) << c.row;
    EXPECT_EQ(f.fx.ui.BusyDepth(), c.normalPointer ? 0 : 1) << c.row;
  }
  // A two-digit number that runs over its ";": no ";" after the designation's start.
  T10Fixture over;
  over.fx.s.model.ForecastCount = 12;
  for (size_t k = 3; k <= 12; ++k) over.fx.s.model.Forecasts[k] = over.fx.s.model.Forecasts[1];
  over.fx.ui.SetBusy(true);
  EXPECT_TRUE(over.Run([](WriterRun& r) { ReptT10List(r, 4, "T10 1 1;12;3 2"); }).empty());
  EXPECT_EQ(over.fx.ui.Texts(), Texts{"Row 4 in the FI file has problems - contact programmer"});
  EXPECT_EQ(over.fx.ui.BusyDepth(), 1);

  // Faults found while writing end the table after the lines before them.
  T10Fixture group;
  group.fx.ui.SetBusy(true);
  const Texts partial = group.Run([](WriterRun& r) { ReptT10List(r, 4, "T10 1 1;1 FGx"); });
  EXPECT_EQ(group.fx.ui.Texts(), Texts{"Row 4 in the FI file - has a faulty facility group number"});
  EXPECT_EQ(partial.size(), 6u);
  EXPECT_EQ(group.fx.ui.BusyDepth(), 0);
  T10Fixture two;
  const Texts stopped = two.Run([](WriterRun& r) { ReptT10List(r, 4, "T10 1 1;2 2"); });
  EXPECT_EQ(two.fx.ui.Texts(), Texts{"The forecast choice of 2 does not have a 3 year forecast"});
  EXPECT_EQ(stopped.size(), 6u);
}

}  // namespace
}  // namespace tavri
