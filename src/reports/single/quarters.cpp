/*
 * Builds a sheet of a facility's sales, four quarter rows and then a row per forecast year, and
 * the menu command that leads to it. The command settles the facility first and the strategy
 * number second, and a missing answer to either ends it before RptQuarters runs. One ForecastRun
 * supplies the size divisor and the sales for both groups of rows. It gathers notices as it goes,
 * so they are handed back after the last row.
 */
#include "reports/single/quarters.h"

#include <array>
#include <string>

#include "base/codec.h"
#include "base/sheet.h"
#include "grids/main_grids.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/single/forecast_figures.h"
#include "reports/single/forecast_rules.h"
#include "reports/single/single_facility_commands.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr std::array<std::string_view, 4> kQuarterLabels = {"1st Qtr.", "2nd Qtr.", "3rd Qtr.", "4th Qtr."};

}  // namespace

Notices RptQuarters(const Session& s, Sheet& sheet, ReportWindow& window, int facility, int forecast) {
  const Model& m = s.model;
  const ForecastStrategy& strategy = m.Forecasts[static_cast<size_t>(forecast)];
  const FacilityRec& rec = m.Facilities[static_cast<size_t>(facility)];
  const int years = ForecastYears(strategy);
  ForecastRun run(s, facility, strategy);

  constexpr std::array<double, 4> kWidths = {10, 12, 12, 12};
  // Quarters take rows 7 to 10, row 11 stays empty and the years start at row 12. With 5 years the
  // sheet has 17 rows and the last year is on row 16.
  BeginForecastSheet(sheet, window, years + 12, kWidths);

  WriteHeading(sheet, 4, 1, Trim(strategy.Name.trimmed()));
  WriteHeading(sheet, 2, 2, FacilityLine(rec.MapKey), HAlign::Left);
  WriteHeading(sheet, 4, 2, MarketDateText(s.run));
  WriteHeading(sheet, 3, 4, "------------Sales");
  WriteHeading(sheet, 4, 4, "Forecast------------", HAlign::Left);
  WriteHeading(sheet, 3, 5, "Sales");
  WriteHeading(sheet, 4, 5, PerAreaHeading(s));

  const int last = years + 11;
  StylePatch text;
  text.format = CellFormat::Static();
  text.hAlign = HAlign::Left;
  sheet.ApplyStyle(Block::Range(1, 6, 2, last), text);
  FormatDataBlock(sheet, 3, 3, 6, last, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 4, 4, 6, last, DataFormat::Number(2, true));

  const double size = run.SizeDivisor();
  auto writeRow = [&](int row, std::string_view label, double sales) {
    sheet.SetText(2, row, label);
    sheet.SetNumber(3, row, sales);
    sheet.SetNumber(4, row, sales / size);
  };

  const int months = m.Header.MonthsToMarket;
  // In the first vocabulary set the fourth quarter, which ends at the market date, is the
  // facility's volume as it stands.
  const bool projectFourth = s.sys.SysHeader.VocabularySet == 2;
  for (int q = 1; q <= 4; ++q) {
    writeRow(q + 6, kQuarterLabels[static_cast<size_t>(q - 1)], run.QuarterSales(q, months, projectFourth));
  }

  // EndFactors is read from index 1 here. The months grow by 12 a row: with MonthsToMarket 6, the
  // first three years are worked out at 6, 18 and 30.
  for (int y = 1; y <= years; ++y) {
    writeRow(y + 11, YearLabel(y),
             run.CalcForecastSales(strategy.EndFactors[static_cast<size_t>(y)], months + 12 * (y - 1)));
  }
  // The notices are a member of a local object, which a plain return would copy, hence the
  // explicit move.
  return std::move(run.notices);
}

void MnuRptQuarters(ReportContext& ctx) {
  const std::optional<int> facility = StartSingleFacilityReport(ctx, SingleFacilityCommandFor("1F7"));
  if (!facility) return;
  const std::optional<int16_t> forecast = AskForecastNumber(ctx.s.model, ctx.ui);
  if (!forecast) return;
  ShowNotices(ctx.ui, RptQuarters(ctx.s, ctx.grids.spReport, ctx.window, *facility, *forecast));
}

}  // namespace tavri
