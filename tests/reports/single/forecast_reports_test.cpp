/*
 * Checks the growth pattern, total and sales, and quarters reports on a small market whose figures
 * can be worked out by hand. Tests that call a builder directly first run Calculate or
 * LinearGrowth, because the sheet is made from volumes already held in the session; later changes
 * to draw, size or factors then alter only the conversion into sales. Command tests instead go
 * through the scripted prompts. The builders write to one shared sheet, so each check reads the
 * latest report. Factor figures are compared with hand formulas, projected ones are turned back
 * into months, and a golden file holds the full set of projected figures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "calc/image_calibration.h"
#include "calc/pce.h"
#include "calc/population.h"
#include "calc/market_calc.h"
#include "reports/facility/growth_multi.h"
#include "reports/single/forecast_figures.h"
#include "reports/single/growth_pattern.h"
#include "reports/single/quarters.h"
#include "../report_fixture.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

// The hand market in Tactics mode, 24 months after its field date (January 2009), calculated,
// with strategy 1: three years, factors 1.1 to 1.4 for the quarters, 0.9 + y / 10 as average and
// 1 + y / 10 as ending factors, the factor method.
class ForecastReports : public ::testing::Test, public ReportFixture {
 protected:
  ForecastReports() {
    s.run.ModelKind = "Tactics";
    s.model.Header.MonthsToMarket = 24;
    // Must agree with MonthsToMarket: 24 months after January 2007 is January 2009. The headings
    // and the year labels are checked against this date.
    s.run.MarketDate = {1, 2009};
    ForecastStrategy& f = s.model.Forecasts[1];
    // The two leading spaces are deliberate: the headings are expected to show the name without
    // them.
    f.Name.set("  Steady growth");
    f.Years = 3;
    f.CalcMethod = 1;
    // The factor arrays are used from index 1, so quarter 2 has factor 1.2 and quarter 4 has 1.4.
    for (size_t q = 1; q <= 4; ++q) f.QuarterFactors[q] = 1.0f + 0.1f * static_cast<float>(q);
    // All ten years get factors although the strategy runs for three, so a test can raise Years
    // without meeting unset ones.
    for (size_t y = 1; y <= 10; ++y) {
      f.AvgFactors[y] = 0.9f + 0.1f * static_cast<float>(y);
      f.EndFactors[y] = 1.0f + 0.1f * static_cast<float>(y);
    }
    s.model.ForecastCount = 1;
  }

  // As the preamble leaves a Tactics market: current populations at the market date, then the
  // market.
  void Calculate() { CalcMarket(s.model, s.calc, s.run, ui, pool); }

  // Populations that grow by 1 % of the base a month, the same everywhere, so a projected volume
  // tells the month it was taken at. Inflation 0, draw 0 (sales are volumes), factors 1.
  void LinearGrowth() {
    for (int j = 1; j <= 4; ++j) {
      SectorRec& sec = s.model.Sectors[static_cast<size_t>(j)];
      // Second and third populations stand 60 and 120 months after the field date, so 1% of the
      // base a month gives 1 + 0.60 = 1.6 and 1 + 1.20 = 2.2 times the base.
      sec.SecondPop = static_cast<int16_t>(sec.BasePop * 1.6);
      sec.ThirdPop = static_cast<int16_t>(sec.BasePop * 2.2);
    }
    // The populations for the market date must be worked out again from the new trend; with the
    // flag left set, the old ones could be kept and the current volume would not stand at month
    // 24.
    s.calc.CurPopCalculated = false;
    s.model.Facilities[1].DrawPct = 0;
    ForecastStrategy& f = s.model.Forecasts[1];
    // Method 3 projects the volume instead of multiplying it by factors. The factors are still set
    // to 1 so that they cannot hide a wrong month.
    f.CalcMethod = 3;
    f.QuarterFactors.fill(1);
    f.AvgFactors.fill(1);
    f.EndFactors.fill(1);
    Calculate();
    Vec1<int16_t> pop;
    Vec1<float> pce;
    // Month 0 is the field date, so this population and spending give the volume that MonthOf
    // divides by.
    FindPop(s.model, s.run, 0, pop);
    ProjectPCE(s.model, 0, pce);
    volumeAtFieldDate = CalcFacVolImage(s.model, s.calc, 1, pop, pce, 1, 3);
  }
  // Turns a projected figure back into months after the field date: 1.18 times the field-date
  // volume gives (1.18 - 1) x 100 = 18. It holds only after LinearGrowth, with draw 0 and
  // inflation 0.
  double MonthOf(double figure) const { return (figure / volumeAtFieldDate - 1) * 100; }

  Sheet& R() { return grids.spReport; }
  // Stays 0 until LinearGrowth sets it, so MonthOf has no meaning in a test that calls only
  // Calculate.
  double volumeAtFieldDate = 0;
};

TEST_F(ForecastReports, GrowthPatternFactorMethod) {
  Calculate();
  // Class 1, draw 80: the base sales are the volume over the draw.
  const double base = s.calc.FacilityVolume[1] / 80.0 * 100;
  s.model.Header.InflationPct = 2.5f;
  Notices notices = RptGrowthPattern(s, R(), window, 1, 1);
  EXPECT_TRUE(notices.empty());
  // Two rows a year and ten more: 16 for three years, with the inflation note on the last.
  EXPECT_EQ(R().RowCount(), 2 * 3 + 10);
  EXPECT_EQ(R().ColCount(), 6);
  EXPECT_EQ(R().FrozenRows(), 0);
  EXPECT_EQ(R().DisplayText(4, 1), "THREE-YEAR GROWTH PATTERN - MAP KEY 1");
  EXPECT_EQ(R().DisplayText(4, 2), "1,000 SQUARE FEET");
  EXPECT_EQ(R().DisplayText(6, 3), "Steady growth");
  EXPECT_EQ(R().DisplayText(2, 4), "Facility Map Key = 1");
  EXPECT_EQ(R().DisplayText(6, 4), "Jan  2009");
  EXPECT_EQ(R().DisplayText(4, 8), "/SqFt");
  for (int y = 1; y <= 3; ++y) {
    SCOPED_TRACE(y);
    // Years stand on every second row: 10, 12 and 14. Year 1 has average factor 1.0 and ending
    // factor 1.1, so columns 3 and 5 differ and a swap of the two would show.
    const int row = 2 * y + 8;
    EXPECT_EQ(R().DisplayText(2, row), std::string(y == 1 ? "1st" : y == 2 ? "2nd" : "3rd") + " Year");
    EXPECT_NEAR(*R().Number(3, row), (0.9 + 0.1 * y) * base, base * 1e-6);
    EXPECT_NEAR(*R().Number(5, row), (1.0 + 0.1 * y) * base, base * 1e-6);
    // The facility has 1,000 square feet, so sales per square foot are the ending sales over
    // 1,000.
    EXPECT_NEAR(*R().Number(6, row), *R().Number(5, row) / 1000, 1e-6);
  }
  EXPECT_EQ(R().DisplayText(2, 16), "Inflation is 2.5%");
}

TEST_F(ForecastReports, YearsAreHeldWithinOneToTen) {
  Calculate();
  s.model.Header.AreaUnit = kAreaSquareMetres;
  s.model.FacilitySize[1] = 0;
  // A stored 0 is reported as one year, 2 x 1 + 10 = 12 rows, and 15 as ten years, 2 x 10 + 10 =
  // 30 rows.
  for (auto [years, word, rows] : {std::tuple{0, "ONE", 12}, std::tuple{15, "TEN", 30}}) {
    s.model.Forecasts[1].Years = static_cast<int16_t>(years);
    RptGrowthPattern(s, R(), window, 1, 1);
    // The hyphen is part of the comparison, so the number word must be followed directly by the
    // rest of the title.
    EXPECT_EQ(R().DisplayText(4, 1).substr(0, std::string(word).size() + 1), std::string(word) + "-");
    EXPECT_EQ(R().RowCount(), rows);
    EXPECT_EQ(R().DisplayText(4, 2), "0 SQUARE METERS");
    EXPECT_EQ(R().DisplayText(6, 8), "/SqMt");
    // Size 0 divides by 1.
    EXPECT_EQ(*R().Number(4, 10), *R().Number(3, 10));
  }
  // The limit applies to the report only; the strategy keeps the 15 it was given.
  EXPECT_EQ(s.model.Forecasts[1].Years, 15);
  EXPECT_EQ(R().DisplayText(2, 28), "10th Year");
}

// With the market at month 24, year 1 ends there and its average is taken six months earlier, at
// 18. Each further year adds 12, which gives averages at 18, 30 and 42 and endings at 24, 36 and
// 48.
TEST_F(ForecastReports, ProjectionsAreTakenAtTheirMonths) {
  LinearGrowth();
  const double current = s.calc.FacilityVolume[1];

  RptGrowthPattern(s, R(), window, 1, 1);
  EXPECT_NEAR(MonthOf(*R().Number(3, 10)), 18, 1e-3);
  EXPECT_NEAR(MonthOf(*R().Number(3, 12)), 30, 1e-3);
  EXPECT_NEAR(MonthOf(*R().Number(3, 14)), 42, 1e-3);
  EXPECT_EQ(*R().Number(5, 10), current);  // the first year ends with the volume as it stands
  EXPECT_NEAR(MonthOf(*R().Number(5, 12)), 36, 1e-3);
  EXPECT_NEAR(MonthOf(*R().Number(5, 14)), 48, 1e-3);

  // This report has only year ends, on rows 8, 10 and 12, so its months are 24, 36 and 48.
  RptGrowthTotalSales(s, R(), window, 1, 1);
  for (int y = 1; y <= 3; ++y) EXPECT_NEAR(MonthOf(*R().Number(2, 2 * y + 6)), 12 + 12 * y, 1e-3) << y;

  // The vocabulary set changes how the fourth quarter is reached: set 1 must give the current
  // volume to the last bit, set 2 a projection to month 24 that may differ by rounding.
  for (int set : {1, 2}) {
    SCOPED_TRACE(set);
    s.sys.SysHeader.VocabularySet = static_cast<int16_t>(set);
    RptQuarters(s, R(), window, 1, 1);
    // Quarters end three months apart within the year that closes at month 24: 15, 18, 21 and 24.
    EXPECT_NEAR(MonthOf(*R().Number(3, 7)), 15, 1e-3);
    EXPECT_NEAR(MonthOf(*R().Number(3, 8)), 18, 1e-3);
    EXPECT_NEAR(MonthOf(*R().Number(3, 9)), 21, 1e-3);
    if (set == 1) {
      EXPECT_EQ(*R().Number(3, 10), current);
    } else {
      EXPECT_NEAR(MonthOf(*R().Number(3, 10)), 24, 1e-3);
    }
    for (int y = 1; y <= 3; ++y) EXPECT_NEAR(MonthOf(*R().Number(3, y + 11)), 12 + 12 * y, 1e-3) << y;
  }
}

// With every factor at 1 and populations that do not change over time, both methods must give the
// same sheet. The class-2 store takes the comparison through the other draw rule as well.
TEST_F(ForecastReports, WithoutGrowthTheProjectionEqualsTheFactorMethod) {
  Calculate();
  ForecastStrategy& f = s.model.Forecasts[1];
  f.QuarterFactors.fill(1);
  f.AvgFactors.fill(1);
  f.EndFactors.fill(1);
  s.model.Facilities[1].StoreClass = 2;
  using Builder = Notices (*)(const Session&, Sheet&, ReportWindow&, int, int);
  for (Builder build : {Builder(RptGrowthPattern), Builder(RptGrowthTotalSales), Builder(RptQuarters)}) {
    f.CalcMethod = 1;
    build(s, R(), window, 1, 1);
    std::vector<double> factor;
    for (int r = 7; r <= R().RowCount(); ++r) {
      // An empty cell is recorded as -1, so a cell filled under one method and empty under the
      // other shows up as a difference.
      for (int c = 2; c <= R().ColCount(); ++c) factor.push_back(R().Number(c, r).value_or(-1));
    }
    f.CalcMethod = 3;
    build(s, R(), window, 1, 1);
    // Runs through the cells in the order they were stored, which relies on both methods giving a
    // sheet of the same size.
    size_t k = 0;
    for (int r = 7; r <= R().RowCount(); ++r) {
      for (int c = 2; c <= R().ColCount(); ++c, ++k) {
        // The tolerance is relative, so a cell that was 0 under the factor method must be exactly
        // 0 here.
        EXPECT_NEAR(R().Number(c, r).value_or(-1), factor[k], std::abs(factor[k]) * 1e-6) << c << "," << r;
      }
    }
  }
}

TEST_F(ForecastReports, TotalAndSalesColumns) {
  Calculate();
  FacilityRec& rec = s.model.Facilities[1];
  // Set after the calculation, so the volume stays and only the sales base changes: a draw of 25
  // makes sales four times the volume.
  rec.DrawPct = 25;
  // No selling area gives 0 in column 3, while column 4 still divides by the total area of 5,000.
  rec.SalesArea = 0;
  rec.TotalArea = 5000;
  RptGrowthTotalSales(s, R(), window, 1, 1);
  EXPECT_EQ(R().RowCount(), 2 * 3 + 9);
  EXPECT_EQ(R().DisplayText(2, 1), "THREE-YEAR GROWTH PATTERN - TOTAL AND SALES");
  EXPECT_EQ(R().DisplayText(3, 2), "MAP KEY 1");
  EXPECT_EQ(R().DisplayText(1, 3), "Forecast = Steady growth");
  EXPECT_EQ(R().DisplayText(6, 3), "Jan  2009");
  EXPECT_EQ(R().DisplayText(2, 6), "Weekly Sales");
  EXPECT_EQ(R().DisplayText(3, 6), "Square Foot");
  const double base = s.calc.FacilityVolume[1] / 25.0 * 100;
  for (int y = 1; y <= 3; ++y) {
    SCOPED_TRACE(y);
    const int row = 2 * y + 6;
    EXPECT_EQ(R().DisplayText(1, row), std::string(y == 1   ? "1st"
                                                   : y == 2 ? "2nd"
                                                            : "3rd") +
                                           " Year (" + std::to_string(2008 + y) + ")");
    const double sales = (1 + 0.1 * y) * base;
    EXPECT_NEAR(*R().Number(2, row), sales, sales * 1e-6);
    EXPECT_EQ(*R().Number(3, row), 0);
    EXPECT_NEAR(*R().Number(4, row), sales / 5000, sales * 1e-9);
    // Column 6 is the part from outside the market, 100 - 25 = 75%. The trailing blanks belong to
    // the text.
    EXPECT_EQ(R().DisplayText(6, row), "75%     ");
  }
  // The share: the factor times the volume, not the sales, over the year's spending (no float
  // deduction): 1.1 x 12,259.69 / 38,000.
  EXPECT_EQ(R().DisplayText(5, 8), "35.49%   ");
  EXPECT_EQ(R().DisplayText(1, 15), "Inflation is 0%");

  // No spending in any year: no share.
  for (int j = 1; j <= 4; ++j) s.model.Sectors[static_cast<size_t>(j)].BasePce = 0;
  s.model.Header.AreaUnit = kAreaSquareMetres;
  RptGrowthTotalSales(s, R(), window, 1, 1);
  // With nothing to divide by, the share cell is left empty and not set to 0.
  EXPECT_TRUE(R().IsEmpty(5, 8));
  EXPECT_EQ(R().DisplayText(3, 6), "Square Meter");
  EXPECT_EQ(R().DisplayText(3, 5), "Sales/Selling");
}

TEST_F(ForecastReports, QuartersLayout) {
  Calculate();
  s.model.Forecasts[1].Years = 1;
  RptQuarters(s, R(), window, 1, 1);
  EXPECT_EQ(R().RowCount(), 13);
  EXPECT_EQ(R().ColCount(), 4);
  EXPECT_EQ(R().DisplayText(4, 1), "Steady growth");
  EXPECT_EQ(R().DisplayText(2, 2), "Facility Map Key = 1");
  EXPECT_EQ(R().DisplayText(4, 2), "Jan  2009");
  EXPECT_EQ(R().DisplayText(2, 7), "1st Qtr.");
  EXPECT_EQ(R().DisplayText(2, 10), "4th Qtr.");
  EXPECT_TRUE(R().IsEmpty(2, 11));
  EXPECT_EQ(R().DisplayText(2, 12), "1st Year");
  const double base = s.calc.FacilityVolume[1] / 80.0 * 100;
  // Row 8 is the second quarter, with factor 1.2.
  EXPECT_NEAR(*R().Number(3, 8), 1.2 * base, base * 1e-6);
  EXPECT_NEAR(*R().Number(4, 8), 1.2 * base / 1000, base * 1e-9);
  // The year row uses the ending factor 1.1; the average factor of year 1 is 1.0 and would give a
  // lower figure.
  EXPECT_NEAR(*R().Number(3, 12), 1.1 * base, base * 1e-6);
}

TEST_F(ForecastReports, CommandsAskKeyThenForecastAndShowTheirCode) {
  struct Case {
    void (*command)(ReportContext&);
    const char* code;
    const char* title;
    std::string refusal;  // of the key 100000
  };
  const Case cases[] = {
      {MnuRptGrowthPattern, "1F3", "Growth Pattern Report", "100000 is not a valid facilty number."},
      {MnuRptGrowthTotalSales, "1F4", "Growth Pattern - Total & Sales", "100000 is not a valid facilty number."},
      {MnuRptQuarters, "1F7", "Growth Pattern Report", "100000 cannot be found"},
  };
  Calculate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The prompts are counted and indexed for each command, so those of the command before must
    // go.
    ui.prompts.clear();
    // Key 100000 is refused and asked again, key 1 is accepted, and the forecast question is then
    // cancelled: three prompts and one message.
    ui.Input("100000").Answer(Answer::Retry).Input("1").Input(std::nullopt);
    R().SetRowCount(1);
    R().SetColCount(1);
    R().SetText(1, 1, "kept");
    ReportContext ctx = Context();
    c.command(ctx);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{c.refusal});
    ASSERT_EQ(ui.prompts.size(), 3u);
    EXPECT_EQ(ui.prompts[0].title, c.title);
    EXPECT_EQ(ui.prompts[2].prompt.substr(0, 19), "For which forecast?");
    // No forecast chosen: the sheet stays.
    EXPECT_EQ(R().DisplayText(1, 1), "kept");
    // The code is set before the questions end, so it changes even though no report is built.
    EXPECT_EQ(s.run.ReportCode, c.code);
    EXPECT_TRUE(ui.AllAnswersUsed());
  }
}

TEST_F(ForecastReports, GrowthReportsGoOnAfterFailedTotalsOnAMarketNeverCalculated) {
  // Never calculated, the pulls not even sized, and no current population: the totals fail.
  s.calc.PullMatrix = Matrix1<float>();
  s.calc.TotalPull = Vec1<float>();
  for (int j = 1; j <= 4; ++j) s.model.Sectors[static_cast<size_t>(j)].CurrentPop = 0;
  s.model.Forecasts[1].CalcMethod = 3;
  struct Case {
    void (*command)(ReportContext&);
    int col, row;  // the first year's sales
  };
  for (const Case& c : {Case{MnuRptGrowthPattern, 3, 10}, Case{MnuRptGrowthTotalSales, 2, 8}}) {
    // The OK closes the message about the totals; the two inputs are the facility key and the
    // forecast number.
    ui.Answer(Answer::OK).Input("1").Input("1");
    ReportContext ctx = Context();
    c.command(ctx);
    EXPECT_TRUE(s.run.TotalsFailed);
    EXPECT_EQ(ui.TakeTexts().size(), 1u);  // the totals' own message
    EXPECT_EQ(window.ShownTab(), kTabReport);
    // The cell must hold a 0; an empty cell would not be equal to it.
    EXPECT_EQ(R().Number(c.col, c.row), 0.0);
  }
  // Quarters stops on failed totals.
  ui.Answer(Answer::OK);
  ReportContext ctx = Context();
  MnuRptQuarters(ctx);
  // The two growth commands asked two questions each, so a count still at four proves that
  // Quarters asked none.
  EXPECT_EQ(ui.prompts.size(), 4u);
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_F(ForecastReports, PopulationsBeyondTheLimitAreReportedAndTheReportGoesOn) {
  Calculate();
  // Sector 1's trend passes 32,766 after 16 years: 30,000 at the field date, 31,000 at 5 years,
  // 32,000 at 10.
  SectorRec& sec = s.model.Sectors[1];
  sec.BasePop = 30000;
  sec.SecondPop = 31000;
  sec.ThirdPop = 32000;
  // Changed after the calculation, so that the projections are what meets the limit. The three
  // years end at months 200, 212 and 224.
  s.model.Header.MonthsToMarket = 200;
  s.model.Forecasts[1].CalcMethod = 3;
  ui.AnswerAllWith(Answer::OK);
  ui.Input("1").Input("1");
  ReportContext ctx = Context();
  MnuRptGrowthTotalSales(ctx);
  // Each of the three years projects once: two boxes each.
  const std::vector<std::string> texts = ui.Texts();
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0], " in find pop");
  EXPECT_NE(texts[1].find(" The temporary current population is being set to 32767."), std::string::npos);
  // Row 12 is the last year, so the report ran to its end in spite of the messages.
  EXPECT_EQ(R().DisplayText(1, 12), "3rd Year (2011)");
  EXPECT_GT(*R().Number(2, 12), 0);
}

// Every sales figure of the growth reports on a growing market under both projection methods, a
// draw and a class-2 store, to the last bit: one forecast routine serves all of them, and these
// are the figures the reports gave before it did.
TEST_F(ForecastReports, GrowthFiguresUnderProjection) {
  LinearGrowth();
  // These settings must follow LinearGrowth, which sets draw 0, method 3 and factors of 1 and
  // would undo them.
  s.model.Header.InflationPct = 3;
  s.model.Facilities[1].DrawPct = 60;
  s.model.Facilities[2].DrawPct = 30;
  s.model.Facilities[2].StoreClass = 2;
  ForecastStrategy& f = s.model.Forecasts[1];
  f.Years = 3;
  for (size_t q = 1; q <= 4; ++q) f.QuarterFactors[q] = 0.8f + 0.05f * static_cast<float>(q);
  for (size_t y = 1; y <= 10; ++y) {
    f.AvgFactors[y] = 0.95f + 0.02f * static_cast<float>(y);
    f.EndFactors[y] = 1.0f + 0.03f * static_cast<float>(y);
  }
  std::vector<double> figures;
  // Appends a block of cells row by row, from row r0 to the end of the sheet, with -1 for a cell
  // without a number. The golden file has no labels, so the order of the calls and cells is part
  // of what is compared.
  auto take = [&](int c0, int c1, int r0) {
    for (int r = r0; r <= R().RowCount(); ++r) {
      for (int c = c0; c <= c1; ++c) figures.push_back(R().Number(c, r).value_or(-1));
    }
  };
  for (int16_t method : {2, 3}) {
    f.CalcMethod = method;
    for (int facility : {1, 2}) {
      RptGrowthPattern(s, R(), window, facility, 1);
      take(3, 6, 10);
      RptGrowthTotalSales(s, R(), window, facility, 1);
      take(2, 4, 8);
      for (int16_t set : {1, 2}) {
        s.sys.SysHeader.VocabularySet = set;
        RptQuarters(s, R(), window, facility, 1);
        take(3, 4, 7);
      }
      // Back to set 1, so that the next facility and the multi-facility report do not run under
      // set 2.
      s.sys.SysHeader.VocabularySet = 1;
    }
    s.selection.Count = 2;
    s.selection.FacilityList[1] = 1;
    s.selection.FacilityList[2] = 2;
    RptGrowthMulti(s, 1, R(), pool, ui);
    take(1, R().ColCount(), 1);
  }
  std::string dump;
  for (double x : figures) {
    char text[32];
    // Seventeen significant digits tell any two doubles apart, so a change in the last bit alters
    // the text. The longest such number, with its line end and terminator, fits in the 32
    // characters.
    std::snprintf(text, sizeof text, "%.17g\n", x);
    dump += text;
  }
  EXPECT_TRUE(MatchesGolden(dump, "reports/golden/growth_figures.txt"));
}

}  // namespace
}  // namespace tavri
