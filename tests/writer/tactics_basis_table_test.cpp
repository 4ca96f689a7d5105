#include "writer/tactics/tactics_market_tables.h"

#include <gtest/gtest.h>

#include "base/number_format.h"
#include "calc/basis_of_sales.h"
#include "calc/market_calc.h"
#include "session/vocabulary.h"
#include "support/hand_market.h"
#include "writer_fixture.h"

namespace tavri {
namespace {

using Texts = std::vector<std::string>;

std::string R(size_t n, const std::string& text) { return std::string(n - text.size(), ' ') + text; }
std::string B(size_t n) { return std::string(n, ' '); }

// The writer market in Tactics mode (market date Mar 2009), strategy 1 of the given years, study
// facility 1, and tables filled by hand: every step and year holds a value of its own, so a figure
// on the page names the entry it came from.
struct T12Fixture {
  explicit T12Fixture(int16_t years, int16_t set = 1) : fx({.modelKind = "Tactics", .vocabularySet = set}) {
    Model& m = fx.s.model;
    m.ForecastCount = 1;
    m.Forecasts[1].Years = years;
    request.strategy = 1;
    request.study = 1;
    t.BasisFacTransfer = Vec1<std::array<float, 5>>(5);
    t.BasisExistingSales = 5000;
    t.BasisRelated = {1000, 200, 30, 4};
    t.BasisCompetition = {2000, 400, 60, 8};
    t.BasisFloat = {100, 20, 3, 0.5f};
    t.BasisOutsideTA = {300, 60, 9, 1};
    const float population[] = {500, 50, 5}, inflation[] = {250, 25, 2.5f};
    for (size_t y = 1; y <= 3; ++y) {
      t.BasisPopulation[y] = population[y - 1];
      t.BasisInflation[y] = inflation[y - 1];
    }
    for (size_t k = 0; k < 4; ++k) {
      t.BasisTotalTransfer[k] = t.BasisRelated[k] + t.BasisCompetition[k] + t.BasisFloat[k] + t.BasisOutsideTA[k];
      if (k >= 1) t.BasisTotalTransfer[k] += t.BasisPopulation[k] + t.BasisInflation[k];
    }
    // Facility 3 loses 600, 150, 20 and 5 of its 10,000; facility 4 has no reference volume.
    t.BasisFacTransfer[3] = {10000, -600, -150, -20, -5};
    t.BasisFacTransfer[4] = {0, -400, -50, -10, -1};
  }
  Texts Run() {
    BuildT12(fx.s, t, request, fx.out);
    return fx.Lines();
  }
  WriterFixture fx;
  BasisRequest request;
  BasisOfSalesTables t;
};

TEST(ReptT12, WithoutReplacementOrRelatedStores) {
  T12Fixture f(3);
  const Texts lines = f.Run();
  EXPECT_TRUE(MatchesTextGolden(f.fx.Text(), "writer/golden/t12_plain.txt"));
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "Store 1" + B(9) + "  ------------Sales Transfer------------- --Total Transfer--");
  EXPECT_EQ(lines[2], "Map Key     1      Mar 2009 Percent   Mar 2010   Mar 2011      Sales Percent");
  // Competition first: 2,400 of the first year's 3,400 + 1,430 (steps 0 and 1).
  EXPECT_EQ(lines[4].substr(0, 35), "Competition     " + R(11, "2,400") + R(8, "49.69"));
  EXPECT_EQ(lines[9], "");
  for (size_t k : {1u, 2u, 4u, 5u, 6u, 7u, 8u, 10u, 11u}) EXPECT_EQ(lines[k].size(), 76u) << k;
  EXPECT_EQ(lines[8].substr(0, 27), "Outside Trade Area" + R(9, "360"));
  // The Total row's percentages are the sums of those above them.
  float P1 = 0;
  for (float a1 : {2400.0f, 500.0f, 250.0f, 120.0f, 360.0f}) P1 += a1 / 4830.0f * 100;
  EXPECT_EQ(lines[10].substr(27, 8), R(8, FormatPicture(P1, "#0.00")));
  EXPECT_EQ(lines[11], "Cumulative      " + R(11, "4,830") + B(8) + R(11, "5,007") + R(11, "5,028") + B(19));
}

TEST(ReptT12, ReplacementRelatedStoresAndFiveYearsTakenAsThree) {
  T12Fixture f(5);
  f.request.replaced = 2;
  f.request.related = {1, 3, 2, 4};
  const Texts lines = f.Run();
  EXPECT_TRUE(MatchesTextGolden(f.fx.Text(), "writer/golden/t12_related.txt"));
  EXPECT_EQ(lines[4], "Existing Sales  " + R(11, "5,000") + R(8, "103.52") + B(22) + R(11, "5,000") + R(8, "99.44"));
  EXPECT_EQ(lines[5].substr(0, 27), "Related Stores  " + R(11, "1,200"));
  // Three empty lines, then the related table 88 wide: the study and the replaced facility are
  // passed over.
  const size_t top = 17;
  EXPECT_EQ(lines[top - 3] + lines[top - 2] + lines[top - 1], "");
  EXPECT_EQ(lines[top], "   Related Stores              ------------Sales Transfer------------   -Total Transfer-");
  EXPECT_EQ(lines[top + 1], " Map Key  Name                 Mar 2009  Percent  Mar 2010   Mar 2011      Sales Percent");
  EXPECT_EQ(lines[top + 3], "    3   " + B(3) + TextField("Store 3", 16) + B(2) + R(10, "-750") + R(8, "-7.50") +
                                R(11, "-20") + R(11, "-5") + R(11, "-775") + R(8, "-7.75"));
  EXPECT_EQ(lines[top + 4], "    4   " + B(3) + TextField("Store 4", 16) + B(2) + R(10, "-450") + R(8, "0.00") +
                                R(11, "-10") + R(11, "-1") + R(11, "-461") + R(8, "0.00"));
  // Totals: the first column the step-0 loss alone; percentages over facility 3's 10,000.
  EXPECT_EQ(lines[top + 6], " Total" + B(23) + R(10, "-1,000") + R(8, "-10.00") + R(11, "-30") + R(11, "-6") +
                                R(11, "-1,236") + R(8, "-12.36"));
  EXPECT_EQ(lines[top + 7], " Cumulative" + B(18) + R(10, "-1,000") + B(8) + R(11, "-1,030") + R(11, "-1,036") + B(19));
  EXPECT_EQ(lines.size(), top + 8);
  for (size_t k = top; k < lines.size(); ++k) EXPECT_TRUE(lines[k].empty() || lines[k].size() == 88u) << k;
}

TEST(ReptT12, OnlyTheStudyAndTheReplacedFacilityListed) {
  T12Fixture f(1);
  f.request.replaced = 2;
  f.request.related = {1, 2};
  const Texts lines = f.Run();
  const size_t top = lines.size() - 6;
  EXPECT_EQ(lines[top].substr(0, 17), "   Related Stores");
  EXPECT_EQ(lines[top + 2], "");
  EXPECT_EQ(lines[top + 3], "");
  EXPECT_EQ(lines[top + 4],
            " Total" + B(23) + R(10, "-1,000") + R(8, "0.00") + R(11, "0") + R(11, "0") + R(11, "0") + R(8, "0.00"));
  EXPECT_EQ(lines[top + 5].substr(0, 39), " Cumulative" + B(18) + R(10, "-1,000"));
}

TEST(ReptT12, EntriesBeyondTheStrategysYearsPrintAsZero) {
  // One year: steps 2 and 3 and years 2 and 3 hold what an earlier calculation could have left.
  T12Fixture f(1);
  const Texts lines = f.Run();
  EXPECT_EQ(lines[5].substr(0, 16 + 11 + 8 + 22),
            "Population      " + R(11, "500") + lines[5].substr(27, 8) + R(11, "0") + R(11, "0"));
  EXPECT_EQ(lines[6].substr(35, 22), R(11, "0") + R(11, "0"));                 // Inflation
  EXPECT_EQ(lines[7].substr(35, 33), R(11, "0") + R(11, "0") + R(11, "120"));  // Float: steps 0 and 1 only
  // The grand total stops at step 1, and so does the Total row.
  EXPECT_EQ(lines[10].substr(35, 33), R(11, "0") + R(11, "0") + R(11, "4,830"));

  // A study of class 2 has no outside-the-trade-area sales.
  T12Fixture c(3);
  c.fx.s.model.Facilities[1].StoreClass = 2;
  EXPECT_EQ(c.Run()[8].substr(0, 27), "Outside Trade Area" + R(9, "0"));
}

TEST(ReptT12, NoSalesNoFirstYearNoiseAndOverflow) {
  T12Fixture none(3);
  none.t.BasisTotalTransfer = {0.5f, 0, 0, 0};
  Texts lines = none.Run();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4], "The above facility has no vol - basis of sales skipped");

  // Steps 0 and 1 without sales but later years with some: the first-year percentages are 0.00.
  T12Fixture late(3, 2);
  late.t.BasisTotalTransfer = {-100, 100, 500, 0};
  lines = late.Run();
  EXPECT_EQ(lines[4].substr(27, 8), R(8, "0.00"));
  EXPECT_EQ(lines[10].substr(27, 8), R(8, "0.00"));
  EXPECT_EQ(lines[7].substr(0, 16), "Noise" + B(11));

  // An amount wider than its column prints as asterisks.
  T12Fixture wide(3);
  wide.t.BasisCompetition[2] = -2e9f;
  lines = wide.Run();
  EXPECT_EQ(lines[4].substr(35, 11), std::string(11, '*'));
}

// The calculation on the hand market (study F1 of class 1, replacing the closed F3, F2 related)
// through the run's entry: the same tables as CalcBasisOfSales on a copy, and the market put back
// at its date.
TEST(ReptT12, ThroughTheCalculationOnTheHandMarket) {
  WriterFixture fx;
  Session& s = fx.s;
  BuildHandMarket(s);
  s.run.ModelKind = "Tactics";
  s.run.Vocabulary = MakeVocabularyWords(1);
  s.run.MarketDate = {1, 2008};
  s.model.Header.MonthsToMarket = 12;
  s.model.ForecastCount = 1;
  s.model.Forecasts[1].Years = 2;
  for (size_t k = 1; k <= 10; ++k) s.model.Forecasts[1].EndFactors[k] = 1.1f;
  CalcMarket(s.model, s.calc, s.run, fx.ui, fx.pool);
  BasisRequest request{.strategy = 1, .study = 1, .replaced = 3, .related = {2}};

  Session copy = s;
  const BasisOfSalesRun direct =
      CalcBasisOfSales(copy.model, copy.calc, copy.run, copy.sys.SysSettings, request, fx.ui, fx.pool);
  ASSERT_EQ(direct.refusal, BasisRefusal::None);
  VectorSink sink;
  ReportText expected(sink);
  BuildT12(copy, direct.tables, request, expected);

  WriterRun run = fx.Run();
  ReptT12(run, request);
  EXPECT_EQ(fx.Text(), std::string(sink.bytes().begin(), sink.bytes().end()));
  EXPECT_TRUE(s.calc.MarketCalculated);
  EXPECT_FALSE(s.model.ClosedFlag[1]);
  EXPECT_TRUE(s.model.ClosedFlag[3]);
  const Texts lines = fx.Lines();
  EXPECT_EQ(lines[4].substr(0, 16), "Existing Sales  ");
  EXPECT_EQ(lines[5].substr(0, 16), "Related Stores  ");
}

}  // namespace
}  // namespace tavri
