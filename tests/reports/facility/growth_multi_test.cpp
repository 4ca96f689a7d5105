/*
 * Checks the three-year growth table in two ways: through MnuRptGrowthMulti with scripted answers,
 * and by calling RptGrowthMulti on volumes and sizes set by hand. SetStrategy and Select write the
 * forecast and the facility list that the builder reads from the session, so both must be in place
 * before it runs. Facility k of n stands on row k + 6, the averages on row n + 8; the volumes of
 * years 1 to 3 are in columns 4, 6 and 8, each followed by its per-area figure.
 */
#include "reports/facility/growth_multi.h"

#include <gtest/gtest.h>

#include <vector>

#include "marketgen/market_generator.h"
#include "calc/population.h"
#include "reports/report_fixture.h"
#include "reports/prepare_report.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

// Overwrites the strategy if the number is already in use. The factors shift from index 0 to 1,
// and ForecastCount only grows, so redefining strategy 1 keeps strategy 2 selectable.
void SetStrategy(Model& m, int number, int16_t years, int16_t method, std::array<float, 3> ends) {
  ForecastStrategy& f = m.Forecasts[static_cast<size_t>(number)];
  f.Name.set("Plan " + std::to_string(number));
  f.Years = years;
  f.CalcMethod = method;
  for (size_t y = 1; y <= 3; ++y) f.EndFactors[y] = ends[y - 1];
  m.ForecastCount = std::max<int16_t>(m.ForecastCount, static_cast<int16_t>(number));
}

// Does the prompt's work for direct calls of the builder. Entries beyond the new count keep their
// old values, so Count alone marks the end.
void Select(Session& s, std::vector<int16_t> list) {
  s.selection.Count = static_cast<int16_t>(list.size());
  for (size_t k = 0; k < list.size(); ++k) s.selection.FacilityList[k + 1] = list[k];
}

class GrowthMulti : public ::testing::Test, public ReportFixture {
 protected:
  GrowthMulti() {
    s.run.ModelKind = "Tactics";
    s.run.MarketDate = {3, 2009};
    s.model.Header.InflationPct = 2.5f;
    SetStrategy(s.model, 1, 3, 1, {1.0f, 1.1f, 1.2f});
    // Two years only, for the test in which the command refuses it.
    SetStrategy(s.model, 2, 2, 1, {1, 1, 1});
  }
  Sheet& R() { return grids.spReport; }
  // The builder on the facilities as they stand (no preamble to recalculate them).
  void Build(int forecast, std::vector<int16_t> list) {
    Select(s, std::move(list));
    notices = RptGrowthMulti(s, forecast, R(), pool, ui);
  }
  // A cell without a number reads as -1, so a missing figure fails its comparison instead of
  // reading an empty optional.
  double At(int c, int r) { return R().Number(c, r).value_or(-1); }
  Notices notices;
};

TEST_F(GrowthMulti, TheCommandAsksForecastThenFacilitiesAndLaysOutTheTable) {
  ui.Input("1").Input("*");
  ReportContext ctx = Context();
  MnuRptGrowthMulti(ctx);
  EXPECT_EQ(s.run.ReportCode, "F10");
  ASSERT_EQ(ui.prompts.size(), 2u);
  EXPECT_EQ(ui.prompts[0].prompt, "For which forecast?\r1 - Plan 1            \r2 - Plan 2            ");
  EXPECT_EQ(ui.prompts[1].prompt, kGrowthFacilityPrompt);
  EXPECT_FALSE(window.reDoVisible);
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/growth_multi.txt"));
}

TEST_F(GrowthMulti, AStrategyOfTwoYearsIsRefusedBeforeTheFacilities) {
  ui.Input("2").Answer(Answer::OK);
  ReportContext ctx = Context();
  MnuRptGrowthMulti(ctx);
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"The forecast choice of 2 does not have a 3 year forecast"});
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::OK);
  // Only the forecast was asked for; the facility prompt never came.
  EXPECT_EQ(ui.prompts.size(), 1u);
  EXPECT_TRUE(window.tabs.empty());
}

TEST_F(GrowthMulti, FactorMethodScalesTheDrawAdjustedVolume) {
  struct Case {
    float draw;
    int16_t storeClass;
    double base;  // year 1; years 2 and 3 are 1.1 and 1.2 times it
  };
  // A draw of 0 means no adjustment. Otherwise classes 1 and 3 give 1,000 / 0.80 = 1,250, while
  // the expected 1,100 of class 2 equals 1,000 plus 20 % of the observed 500.
  const Case cases[] = {{0, 1, 1000}, {80, 1, 1250}, {80, 2, 1100}, {80, 3, 1250}};
  for (const Case& c : cases) {
    FacilityRec& f = s.model.Facilities[2];
    f.DrawPct = c.draw;
    f.StoreClass = c.storeClass;
    f.ObservedVolume = 500;
    // Set by hand, which is why the builder is called directly: the preamble could calculate this
    // value anew.
    s.calc.FacilityVolume[2] = 1000;
    s.model.FacilitySize[2] = 2000;
    Build(1, {2});
    EXPECT_NEAR(At(4, 7), c.base, 1e-9) << c.draw << "/" << c.storeClass;
    // The float literal matters. Factors are stored as float, and 1.1f is off from 1.1 by about
    // 2.4e-8, which on 1,000 is far more than the tolerance.
    EXPECT_NEAR(At(6, 7), c.base * 1.1f, 1e-9);
    EXPECT_NEAR(At(8, 7), c.base * 1.2f, 1e-9);
    EXPECT_NEAR(At(5, 7), c.base / 2000, 1e-12);
  }
}

TEST_F(GrowthMulti, OneFacilityHasNoAverageRowAndTheInflationOnRowEleven) {
  Build(1, {1});
  // n + 10 rows. The averages' row, 9, exists but stays empty.
  ASSERT_EQ(R().RowCount(), 11);
  EXPECT_EQ(R().DisplayText(1, 7), "1");
  EXPECT_TRUE(R().IsEmpty(3, 9));
  EXPECT_EQ(R().DisplayText(1, 11), "Inflation is 2.5%");
  EXPECT_EQ(R().Style(1, 11).hAlign, HAlign::Left);
  EXPECT_TRUE(R().Overflow());
}

TEST_F(GrowthMulti, SizeZeroDividesByOneAndCountsByMethod) {
  // The comma joins both assignments into one loop body, so each facility gets its volume and its
  // draw.
  for (size_t f = 1; f <= 3; ++f) s.calc.FacilityVolume[f] = 1000, s.model.Facilities[f].DrawPct = 0;
  s.model.FacilitySize[1] = 0;
  s.model.FacilitySize[2] = 1000;
  Build(1, {1, 2});
  EXPECT_DOUBLE_EQ(At(5, 7), At(4, 7));  // divided by 1
  // Averages on row n + 8: the size sum is 1 + 1000 under the factor method.
  EXPECT_EQ(R().DisplayText(3, 10), "Averages");
  // (1,000 + 1,000) / (1 + 1,000): the 1 that stands in for the missing size is also added to the
  // sum.
  EXPECT_FLOAT_EQ(static_cast<float>(At(5, 10)), 2000.0f / 1001.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(At(4, 10)), 1000.0f);

  // Here the size sum is 0 + 1,000, so the same two facilities give a slightly higher average per
  // area.
  SetStrategy(s.model, 1, 3, 2, {1, 1, 1});  // a projection method adds the size itself
  Build(1, {1, 2});
  const float sum = static_cast<float>(At(4, 7) + At(4, 8));
  EXPECT_FLOAT_EQ(static_cast<float>(At(5, 10)), sum / 1000.0f);
}

TEST_F(GrowthMulti, TheImageSumRoundsHalfToEvenAfterEachFacility) {
  // 100.5 rounds to 100, and 100 + 101.5 = 201.5 rounds to 202. Rounding halves up would give 101,
  // then 203, and an average of 101.5.
  s.model.Facilities[1].Image = 100.5f;
  s.model.Facilities[2].Image = 101.5f;
  Build(1, {1, 2});
  EXPECT_EQ(At(11, 10), 101);  // 100, then 202; 202 / 2
}

TEST_F(GrowthMulti, HeadingsNameTheMarketMonthAndThreeYears) {
  struct Case {
    MonthOfYear date;
    int16_t area;
    std::vector<std::string> row4;  // columns 4 to 9
    const char* perArea;
  };
  // Months count from 1 here, so 3 is March; month 0 has no name and leaves dashes in its place.
  const Case cases[] = {
      {{3, 2009}, kAreaSquareFeet, {"----Mar", "2009----", "----Mar", "2010----", "----Mar", "2011----"}, "/SqFt"},
      {{0, 2009}, kAreaSquareMetres, {"-------", "2009----", "-------", "2010----", "-------", "2011----"}, "/SqMt"},
  };
  for (const Case& c : cases) {
    s.run.MarketDate = c.date;
    s.model.Header.AreaUnit = c.area;
    Build(1, {1, 2, 3});
    std::vector<std::string> row4;
    for (int col = 4; col <= 9; ++col) row4.push_back(R().DisplayText(col, 4));
    EXPECT_EQ(row4, c.row4);
    EXPECT_EQ(R().DisplayText(7, 5), c.perArea);
  }
}

TEST_F(GrowthMulti, ProjectionAtFlatMarketGivesTheCurrentVolumeEveryYear) {
  ReportContext ctx = Context();
  s.model.Header.InflationPct = 0;
  // Equal populations and equal expenditure figures, together with zero inflation, leave the
  // projection nothing to grow by. The draws are cleared below because they would raise the volume
  // above the calculated one.
  for (size_t i = 1; i <= 4; ++i) {
    SectorRec& r = s.model.Sectors[i];
    r.SecondPop = r.ThirdPop = r.CurrentPop = r.BasePop;
    r.Pce = r.BasePce;
  }
  for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].DrawPct = 0;
  // The sectors have changed, so the old results must not count as current when PrepareReport
  // runs.
  s.calc.MarketCalculated = false;
  ASSERT_TRUE(PrepareReport(ctx));
  SetStrategy(s.model, 1, 3, 3, {1, 1, 1});
  Build(1, {1, 2, 3});
  EXPECT_TRUE(notices.empty());
  for (int k = 0; k < 3; ++k) {
    const double current = s.calc.FacilityVolume[static_cast<size_t>(k + 1)];
    // The tolerance is relative, but never below 1e-5, so that a volume of zero can still be
    // compared.
    for (int c : {4, 6, 8}) EXPECT_NEAR(At(c, 7 + k), current, 1e-5 * std::max(1.0, current)) << k << " " << c;
  }
}

TEST_F(GrowthMulti, PopulationMessagesShowOncePerYearWhateverTheFacilityCount) {
  {
    ReportContext ctx = Context();
    // The preamble runs on the unchanged sectors; the steep growth set below is seen only by the
    // builder.
    ASSERT_TRUE(PrepareReport(ctx));
  }
  SectorRec& r = s.model.Sectors[1];
  r.BasePop = 20000;
  r.SecondPop = 26000;
  r.ThirdPop = 32000;
  s.model.Header.MonthsToMarket = 200;
  SetStrategy(s.model, 1, 3, 3, {1, 1, 1});
  Build(1, {1, 2, 3});
  Notices expected;
  for (int y = 0; y < 3; ++y) {
    // The expected list is made by asking FindPop once for each year, at months 200, 212 and 224.
    // Notices repeated for each of the three facilities would make the builder's list longer.
    Vec1<int16_t> pop(4);
    const Notices year = FindPop(s.model, s.run, 200 + 12 * y, pop);
    expected.insert(expected.end(), year.begin(), year.end());
  }
  // Without a notice the comparison below would pass while proving nothing.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(notices, expected);
}

TEST(GrowthMultiImages, AThousandImagesOfOneHundredDoNotOverflowTheSum) {
  Session s;
  MarketSpec spec;
  spec.facilities = 1000;
  spec.sectors = 20;
  GenerateMarket(spec, s);
  SetStrategy(s.model, 1, 3, 1, {1, 1, 1});
  std::vector<int16_t> list;
  for (int16_t f = 1; f <= 1000; ++f) {
    // The images add up to 100,000, beyond the 32,767 that an int16_t can hold.
    s.model.Facilities[static_cast<size_t>(f)].Image = 100;
    list.push_back(f);
  }
  Select(s, list);
  Sheet sheet;
  WorkerPool pool(2);
  NullProgress quiet;
  RptGrowthMulti(s, 1, sheet, pool, quiet);
  // Averages row n + 8 for n = 1,000.
  EXPECT_EQ(sheet.Number(11, 1008), 100.0);
}

}  // namespace
}  // namespace tavri
