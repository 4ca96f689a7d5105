/*
 * Writes two year-by-year growth sheets for one facility under one forecast strategy. Each menu
 * command settles the facility, then asks for the strategy, then has its sheet function fill the
 * report grid, and finally shows the notices that function returns. Both sheet functions let one
 * ForecastRun do the calculation, set the cell formats before the yearly loop, and add the
 * inflation note below the table. Years count from 1, as do the strategy's factors, and each year
 * takes every second row.
 */
#include "reports/single/growth_pattern.h"

#include <array>
#include <string>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/sheet.h"
#include "grids/main_grids.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/single/forecast_figures.h"
#include "reports/single/forecast_rules.h"
#include "reports/single/report_arrays.h"
#include "reports/single/single_facility_commands.h"
#include "session/session.h"

namespace tavri {

namespace {

std::string InflationNote(const Session& s) {
  return "Inflation is " + GeneralNumber(s.model.Header.InflationPct) + "%";
}

// A unit other than kAreaSquareFeet is worded as metric by both sheets.
bool SquareFeet(const Session& s) { return s.model.Header.AreaUnit == kAreaSquareFeet; }

// The alignment is set after WriteTitle so that centring is what the cell ends up with.
void WriteCentred(Sheet& sheet, int c, int r, std::string_view text) {
  WriteTitle(sheet, c, r, text);
  sheet.SetHAlign(Block::Cell(c, r), HAlign::Center);
}

}  // namespace

// Both facility and forecast index the model directly, without a check here, so the caller must
// pass valid numbers. The menu command gets its forecast from a prompt that accepts 1 to the
// forecast count.
Notices RptGrowthPattern(const Session& s, Sheet& sheet, ReportWindow& window, int facility, int forecast) {
  const Model& m = s.model;
  const ForecastStrategy& strategy = m.Forecasts[static_cast<size_t>(forecast)];
  const FacilityRec& rec = m.Facilities[static_cast<size_t>(facility)];
  const int years = ForecastYears(strategy);
  ForecastRun run(s, facility, strategy);

  constexpr std::array<double, 6> kWidths = {10, 10, 10, 10, 10, 10};
  BeginForecastSheet(sheet, window, 2 * years + 8, kWidths);

  WriteCentred(sheet, 4, 1,
               std::string(NumberWord(years)) + "-YEAR GROWTH PATTERN - MAP KEY " + MapKeyText(rec.MapKey));
  WriteCentred(sheet, 4, 2,
               FormatPicture(ValueAt(m.FacilitySize, facility), "###,##0") +
                   (SquareFeet(s) ? " SQUARE FEET" : " SQUARE METERS"));
  WriteHeading(sheet, 6, 3, Trim(strategy.Name.trimmed()));
  WriteHeading(sheet, 2, 4, FacilityLine(rec.MapKey), HAlign::Left);
  WriteHeading(sheet, 6, 4, MarketDateText(s.run));
  WriteHeading(sheet, 4, 6, "----------------------------Sales");
  WriteHeading(sheet, 5, 6, "Forecast----------------------------", HAlign::Left);
  WriteHeading(sheet, 3, 8, "Average");
  WriteHeading(sheet, 4, 8, PerAreaHeading(s));
  WriteHeading(sheet, 5, 8, "Ending");
  WriteHeading(sheet, 6, 8, PerAreaHeading(s));

  // The last year's row, which must agree with the row formula in the loop and the size given to
  // BeginForecastSheet. Five years give 18, with the years on rows 10, 12, 14, 16 and 18.
  const int last = 2 * years + 8;
  sheet.ApplyStyle(Block::Range(1, 9, 2, last), [] {
    StylePatch p;
    p.format = CellFormat::Static();
    p.hAlign = HAlign::Left;
    return p;
  }());
  for (int col : {3, 5}) FormatDataBlock(sheet, col, col, 9, last, DataFormat::Number(0, true));
  for (int col : {4, 6}) FormatDataBlock(sheet, col, col, 9, last, DataFormat::Number(2, true));

  const int months = m.Header.MonthsToMarket;
  const double size = run.SizeDivisor();
  for (int y = 1; y <= years; ++y) {
    const size_t k = static_cast<size_t>(y);
    // The average at mid-year, the ending at the year's end; the first year ends at the market
    // date, where a projection ends with the facility's volume as it stands.
    const int end = months + 12 * (y - 1);
    // With 24 months to market, year 1 ends at month 24 and its average is taken at month 18; year
    // 3 ends at month 48 with its average at month 42.
    const double average = run.CalcForecastSales(strategy.AvgFactors[k], end - 6);
    // Under the factor method the first year is no exception: it goes through CalcForecastSales
    // with its own ending factor, like the later years.
    const double ending = y == 1 && !run.FactorMethod() ? run.Sales(run.CurrentVolume())
                                                        : run.CalcForecastSales(strategy.EndFactors[k], end);
    const int row = 2 * y + 8;
    sheet.SetText(2, row, YearLabel(y));
    sheet.SetNumber(3, row, average);
    sheet.SetNumber(4, row, average / size);
    sheet.SetNumber(5, row, ending);
    sheet.SetNumber(6, row, ending / size);
  }

  // The sheet is lengthened before the note is written, because the note lies two rows below the
  // last year, on row 20 for five years.
  sheet.SetRowCount(last + 2);
  WriteHeading(sheet, 2, last + 2, InflationNote(s), HAlign::Left);
  // The notices are a member of a local object, which a plain return would copy, so they are moved
  // out explicitly. This has to follow the last calculation, since the run is left without them.
  return std::move(run.notices);
}

// Takes one set of figures a year from YearAt, always at the year's end, and derives the per-area
// and share columns from it. The facility and forecast indices must be valid here too.
Notices RptGrowthTotalSales(const Session& s, Sheet& sheet, ReportWindow& window, int facility, int forecast) {
  const Model& m = s.model;
  const ForecastStrategy& strategy = m.Forecasts[static_cast<size_t>(forecast)];
  const FacilityRec& rec = m.Facilities[static_cast<size_t>(facility)];
  const int years = ForecastYears(strategy);
  ForecastRun run(s, facility, strategy);

  constexpr std::array<double, 6> kWidths = {17, 10, 10, 10, 10, 10};
  BeginForecastSheet(sheet, window, 2 * years + 7, kWidths);

  WriteTitle(sheet, 2, 1, std::string(NumberWord(years)) + "-YEAR GROWTH PATTERN - TOTAL AND SALES");
  WriteCentred(sheet, 3, 2, "MAP KEY " + MapKeyText(rec.MapKey));
  WriteTitle(sheet, 1, 3, "Forecast = " + Trim(strategy.Name.trimmed()));
  WriteTitle(sheet, 6, 3, MarketDateText(s.run));
  sheet.SetHAlign(Block::Cell(6, 3), HAlign::Right);
  const std::string_view unit = SquareFeet(s) ? "Square Foot" : "Square Meter";
  const std::array<std::string_view, 5> row5 = {"Estimated", "Sales/Selling", "Sales/Total", "Share of", "%"};
  const std::array<std::string_view, 5> row6 = {"Weekly Sales", unit, unit, "Market", "Beyond"};
  for (int c = 2; c <= 6; ++c) {
    WriteCentred(sheet, c, 5, row5[static_cast<size_t>(c - 2)]);
    WriteCentred(sheet, c, 6, row6[static_cast<size_t>(c - 2)]);
  }

  // One row beyond the last year: years stand on rows 8, 10 and so on, so five years end on row 16
  // and last is 17.
  const int last = 2 * years + 7;
  StylePatch label;
  label.format = CellFormat::Static();
  label.hAlign = HAlign::Left;
  label.bold = true;
  sheet.ApplyStyle(Block::Range(1, 8, 1, last), label);
  FormatDataBlock(sheet, 2, 2, 8, last, DataFormat::Currency(0, true));
  FormatDataBlock(sheet, 3, 4, 8, last, DataFormat::Currency(2, true));
  StylePatch text;
  text.format = CellFormat::Static();
  text.hAlign = HAlign::Right;
  sheet.ApplyStyle(Block::Range(5, 8, 6, last), text);

  const int months = m.Header.MonthsToMarket;
  // The part beyond the trade area is the complement of the draw, so a draw of 80 shows 20% in
  // every year's row. The trailing spaces hold the right-aligned text off the cell's edge.
  const std::string beyond = GeneralNumber(100 - rec.DrawPct) + "%     ";
  for (int y = 1; y <= years; ++y) {
    const size_t k = static_cast<size_t>(y);
    const int month = months + 12 * (y - 1);
    const ForecastRun::YearFigures figures = run.YearAt(strategy.EndFactors[k], month);
    const float spending = figures.spending;
    const double sales = figures.sales;
    const double shareVolume = figures.volume;
    const int row = 2 * y + 6;
    // Year 1 carries the market date's own calendar year: with a market date in 2000, year 3 is
    // labelled 2002.
    sheet.SetText(1, row, std::string(YearLabel(y)) + " (" + std::to_string(s.run.MarketDate.Year + y - 1) + ")");
    sheet.SetNumber(2, row, sales);
    // An area below 1 shows 0, which keeps a facility without a recorded area from causing a
    // division by zero.
    sheet.SetNumber(3, row, rec.SalesArea < 1 ? 0.0 : sales / rec.SalesArea);
    sheet.SetNumber(4, row, rec.TotalArea < 1 ? 0.0 : sales / rec.TotalArea);
    // A year without spending has no meaningful share, so its cell is left unwritten.
    if (spending > 0) sheet.SetText(5, row, FormatPicture(shareVolume / spending, "0.00%") + "   ");
    sheet.SetText(6, row, beyond);
  }

  // Fitting comes after the loop because it needs the finished texts, and starts at row 5 so that
  // the long titles above do not widen the columns.
  FitColumnsToTexts(sheet, 2, 6, 5, last);
  sheet.SetRowCount(last + 2);
  WriteHeading(sheet, 1, last + 2, InflationNote(s), HAlign::Left);
  return std::move(run.notices);
}

// The strategy prompt is built after StartSingleFacilityReport has run. Giving up at either step
// returns before the sheet function is called.
void MnuRptGrowthPattern(ReportContext& ctx) {
  const std::optional<int> facility = StartSingleFacilityReport(ctx, SingleFacilityCommandFor("1F3"));
  if (!facility) return;
  const std::optional<int16_t> forecast = AskForecastNumber(ctx.s.model, ctx.ui);
  if (!forecast) return;
  ShowNotices(ctx.ui, RptGrowthPattern(ctx.s, ctx.grids.spReport, ctx.window, *facility, *forecast));
}

void MnuRptGrowthTotalSales(ReportContext& ctx) {
  const std::optional<int> facility = StartSingleFacilityReport(ctx, SingleFacilityCommandFor("1F4"));
  if (!facility) return;
  const std::optional<int16_t> forecast = AskForecastNumber(ctx.s.model, ctx.ui);
  if (!forecast) return;
  // The sheet is complete before the notices appear, since the report call is evaluated as an
  // argument of ShowNotices.
  ShowNotices(ctx.ui, RptGrowthTotalSales(ctx.s, ctx.grids.spReport, ctx.window, *facility, *forecast));
}

}  // namespace tavri
