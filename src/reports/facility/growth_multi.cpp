/*
 * Asks for a forecast strategy and a set of facilities, then writes one sheet row per facility
 * with three yearly volumes and the same volumes divided by facility size. The command settles the
 * questions first, because the writer indexes the strategy table with the number it is given and
 * takes its facilities from the session's selection. YearEndSales works out the volumes in one
 * call before the row loop starts. Each row is also fed to GrowthSums for the averages, and the
 * collected notices go back to the command, which shows them once the report is written.
 */
#include "reports/facility/growth_multi.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "base/worker_pool.h"
#include "calc/image_calibration.h"
#include "calc/pce.h"
#include "calc/population.h"
#include "grids/main_grids.h"
#include "model/designation_prompt.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/single/forecast_figures.h"
#include "reports/single/forecast_rules.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kCols = 11;
// Rows 1 to 6 hold the headings and are frozen by LayOut, so this value and frozenRows must change
// together.
constexpr int kFirstRow = 7;
constexpr int kYears = 3;
constexpr std::array<double, kCols> kWidths = {7, 1, 16, 8, 6, 8, 6, 8, 6, 6, 5};
constexpr const char* kForecastHeading = "               Forecast";

void LayOut(const Session& s, Sheet& sheet, int rows) {
  ReportSheetSpec spec;
  spec.rows = rows;
  spec.cols = kCols;
  spec.frozenRows = 6;
  spec.widths = kWidths;
  LayOutReportSheet(sheet, spec);
  // The inflation line runs on across the empty cells to its right.
  sheet.SetOverflow(true);

  const VocabularyWords& words = s.run.Vocabulary;
  const std::string month = "----" + ShortMonth(s.run, s.run.MarketDate.Month);
  const std::string perArea = s.model.Header.AreaUnit == kAreaSquareFeet ? "/SqFt" : "/SqMt";
  WriteTitle(sheet, 4, 1, "THREE YEAR GROWTH PATTERN");
  WriteHeading(sheet, 1, 4, "Facility  ");
  WriteHeading(sheet, 1, 5, "Map Key");
  WriteHeading(sheet, 3, 5, "   Name", HAlign::Left);
  for (int y = 0; y < kYears; ++y) {
    // Each year takes two neighbouring columns, volume and then volume per area: 4 and 5, 6 and 7,
    // 8 and 9. The dashes before the month and after the year make the two cells read as one date
    // across the pair.
    const int c = 4 + 2 * y;
    WriteHeading(sheet, c, 3, kForecastHeading, HAlign::Left);
    WriteHeading(sheet, c, 4, month);
    WriteHeading(sheet, c, 5, "Volume");
    WriteHeading(sheet, c + 1, 4, std::to_string(s.run.MarketDate.Year + y) + "----");
    WriteHeading(sheet, c + 1, 5, perArea);
  }
  WriteHeading(sheet, 10, 5, words.DrawWord);
  WriteHeading(sheet, 11, 5, words.ImageWord);

  if (rows < kFirstRow) return;
  FormatDataBlock(sheet, 1, 1, kFirstRow, rows, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 3, 3, kFirstRow, rows, DataFormat::Text(HAlign::Left));
  for (int c : {4, 6, 8, 11}) FormatDataBlock(sheet, c, c, kFirstRow, rows, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 5, 5, kFirstRow, rows, DataFormat::Number(2, true));
  FormatDataBlock(sheet, 7, 7, kFirstRow, rows, DataFormat::Number(2, true));
  FormatDataBlock(sheet, 9, 9, kFirstRow, rows, DataFormat::Number(2, false));
  FormatDataBlock(sheet, 10, 10, kFirstRow, rows, DataFormat::Number(0, false));
  SetNotBold(sheet, 1, kCols, kFirstRow, rows);
}

}  // namespace

std::string NoThreeYearForecastMessage(int forecast) {
  return "The forecast choice of " + std::to_string(forecast) + " does not have a 3 year forecast";
}

Notices RptGrowthMulti(const Session& s, int forecast, Sheet& sheet, WorkerPool& pool, Progress& progress) {
  const Model& m = s.model;
  const ForecastStrategy& strategy = m.Forecasts[static_cast<size_t>(forecast)];
  const int method = strategy.CalcMethod;
  // A negative count is taken as an empty selection; cast to size_t unchanged, it would become a
  // huge length.
  const int n = std::max<int>(s.selection.Count, 0);
  const size_t count = static_cast<size_t>(n);
  const int16_t* list = s.selection.FacilityList.raw();
  Notices notices;

  // Indexed by year first and then by position in the selection, not by facility number, so
  // volume[y][k] belongs to facility list[k].
  const std::vector<std::vector<double>> volume =
      YearEndSales(s, strategy, std::span<const int16_t>(list, count), kYears, pool, notices);

  // Facilities fill rows 7 to n + 6, the averages go in n + 8 and the inflation line in n + 10.
  // With three facilities that is rows 7 to 9, 11 and 13.
  const int rows = n + 10;
  LayOut(s, sheet, rows);
  GrowthSums sums;
  ProgressSteps steps(progress, n);
  for (size_t k = 0; k < count; ++k, steps.Advance()) {
    const size_t f = static_cast<size_t>(list[k]);
    const FacilityRec& rec = m.Facilities[f];
    const float facilitySize = m.FacilitySize[f];
    // A facility without a recorded size is divided by 1, so its per-area figure equals its volume
    // instead of a division by zero.
    const float size = facilitySize == 0 ? 1.0f : facilitySize;
    const int row = kFirstRow + static_cast<int>(k);
    WriteMapKey(sheet, 1, row, rec.MapKey);
    sheet.SetText(3, row, CutAtNul(rec.Name.str()));
    std::array<double, kYears> sales{};
    for (int y = 0; y < kYears; ++y) {
      const double v = volume[static_cast<size_t>(y)][k];
      sales[static_cast<size_t>(y)] = v;
      sheet.SetNumber(4 + 2 * y, row, v);
      sheet.SetNumber(5 + 2 * y, row, v / size);
    }
    // The sums get the stored size, zero included, and not the 1 that stands in for it in the
    // division above.
    sums.Add(rec.Image, facilitySize, method == 1, sales);
    sheet.SetNumber(10, row, rec.DrawPct);
    sheet.SetNumber(11, row, rec.Image);
  }
  // With a single facility the averages would only repeat its row, so they start at two. The draw
  // column gets no average.
  if (n > 1) {
    const int row = n + 8;
    sheet.SetText(3, row, "Averages");
    for (int y = 0; y < kYears; ++y) {
      sheet.SetNumber(4 + 2 * y, row, sums.AverageSales(y));
      sheet.SetNumber(5 + 2 * y, row, sums.AveragePerArea(y));
    }
    sheet.SetNumber(11, row, sums.AverageImage());
  }
  sheet.SetText(1, rows, "Inflation is " + GeneralNumber(m.Header.InflationPct) + "%");
  // Column 1 was formatted right-aligned for the map keys; this one cell is set back to left so
  // that its long text runs to the right.
  sheet.SetHAlign(Block::Cell(1, rows), HAlign::Left);
  // The widths above are the least a column takes; the dates, headings and figures that need more
  // widen their column. The forecast headings and the inflation line keep running on.
  FitColumnsToTexts(sheet, 1, 1, 4, rows - 1);
  FitColumnsToTexts(sheet, 4, kCols, 4, rows - 1);
  return notices;
}

void MnuRptGrowthMulti(ReportContext& ctx) {
  Session& s = ctx.s;
  if (!PrepareReport(ctx)) return;
  // Set ahead of the questions, so the code stays F10 even when one of them is cancelled.
  s.run.ReportCode = "F10";
  const std::optional<int16_t> forecast = AskForecastNumber(s.model, ctx.ui);
  if (!forecast) return;
  // The writer asks for three years of volumes whatever the strategy holds, so shorter strategies
  // have to be turned away here, before the facilities are asked for.
  if (s.model.Forecasts[static_cast<size_t>(*forecast)].Years <= 2) {
    ctx.ui.MsgBox(NoThreeYearForecastMessage(*forecast));
    return;
  }
  DesignationPrompt prompt;
  prompt.prompt = kGrowthFacilityPrompt;
  prompt.defaultText = "*";
  if (!AskDesignation(s, ctx.ui, DesignationKind::Facility, prompt)) return;
  ctx.window.SetReDoVisible(false);
  ctx.window.ShowTab(kTabReport);
  BusyCursor busy(ctx.ui);
  const Notices notices = RptGrowthMulti(s, *forecast, ctx.grids.spReport, ctx.pool, ctx.ui);
  ShowNotices(ctx.ui, notices);
}

}  // namespace tavri
