/*
 * Writes two reports on one chosen facility with a row per census tract: a sales forecast and a
 * store volume report. Each command gets the facility from StartSingleFacilityReport, stops if
 * there is none, and shows the notices its report function returns once the sheet is done. Both
 * reports group the sectors by tract, take population times Pce as a sector's potential, and apply
 * the facility's percentage from ShareMatrix, which must therefore hold current shares beforehand.
 * The forecast adds in single precision and goes on to total sales, while the volume report adds
 * in double and measures routes around barriers.
 */
#include "reports/single/census_tract_reports.h"

#include <string>
#include <vector>

#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "calc/barrier_route.h"
#include "calc/geometry.h"
#include "grids/main_grids.h"
#include "reports/census_tracts.h"
#include "reports/prepare_report.h"
#include "reports/projected_volume.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/single/report_arrays.h"
#include "reports/single/single_facility_commands.h"
#include "session/session.h"

namespace tavri {

namespace {

// Sector numbers start at 1; 0 or a number past the last record gives a default SectorDemo instead
// of reading outside the list.
SectorDemo DemoOf(const Model& m, int j) {
  const size_t i = static_cast<size_t>(j);
  return i >= 1 && i <= m.SectorDemos.size() ? m.SectorDemos[i] : SectorDemo{};
}

// A picture with a percent sign is given a fraction, one without it the percentage itself; the
// calls below keep to this.
std::string Percent(double value, std::string_view picture) { return FormatPicture(value, picture); }

// One tract's sums as the forecast adds them, in single precision over its sectors in model order.
struct ForecastTract {
  // Apart from population, potential and toSite these are weighted sums: black and white are
  // persons, income is persons times median income, floatDollars is dollars times a percentage.
  // They mean something to a reader only after division by population or potential.
  float population = 0, potential = 0, floatDollars = 0, black = 0, white = 0, income = 0, toSite = 0;
  double xSum = 0, ySum = 0;
  int count = 0;
};

ForecastTract SumForecastTract(const Session& s, int facility, std::span<const int> sectors) {
  const Model& m = s.model;
  ForecastTract t;
  for (const int j : sectors) {
    const SectorRec& sec = m.Sectors[static_cast<size_t>(j)];
    const SectorDemo demo = DemoOf(m, j);
    const double p = sec.CurrentPop;
    // Rounded to single precision first, so that the potential, the float and the site dollars all
    // build on the same figure.
    const float a = static_cast<float>(p * sec.Pce);
    t.population += static_cast<float>(p);
    t.potential += a;
    t.floatDollars += a * sec.FloatPct;
    // The share is in tenths of a percent and is applied to the current population: 200 of 1,500
    // people adds 300.
    t.black += static_cast<float>(demo.BlackPct / 1000.0 * p);
    t.white += static_cast<float>(demo.WhitePct / 1000.0 * p);
    t.income += static_cast<float>(p * static_cast<double>(demo.MedianIncome));
    // The matrix holds percentages: a share of 25 on a potential of 40,000 brings 10,000 to the
    // site.
    t.toSite += ValueAt(s.calc.ShareMatrix, facility, j) / 100 * a;
    // The coordinates are added without weights, so the tract's centre is the plain mean of its
    // sectors' positions.
    t.xSum += sec.X;
    t.ySum += sec.Y;
    ++t.count;
  }
  return t;
}

}  // namespace

void MnuRptSalesByCensusTract(ReportContext& ctx) {
  const std::optional<int> facility = StartSingleFacilityReport(ctx, SingleFacilityCommandFor("1F13"));
  if (!facility) return;
  // The report runs the preamble once more and then carries a code of its own.
  if (!PrepareReport(ctx)) return;
  // Must follow both preambles, so that the finished report carries this code and not the one it
  // was started with.
  ctx.s.run.ReportCode = "T14";
  if (ctx.s.model.Header.SectorCount < 1) {
    ctx.ui.MsgBox(std::string(kNeedSectors));
    return;
  }
  ShowNotices(ctx.ui, RptSalesByCensusTract(ctx.s, ctx.grids.spReport, ctx.window, *facility, ctx.ui));
}

Notices RptSalesByCensusTract(const Session& s, Sheet& sheet, ReportWindow& window, int facility, Progress& progress) {
  const Model& m = s.model;
  const FacilityRec& rec = m.Facilities[static_cast<size_t>(facility)];
  const std::string unit = DistanceUnitText(m.Header);
  Notices notices;

  const CensusTracts tracts = GroupCensusTracts(m);
  const int T = static_cast<int>(tracts.Count());
  constexpr int kCols = 11;
  ReportSheetSpec spec;
  // With 5 tracts the rows are 9 to 13, the totals stand in 15, the dollars from beyond in 17 and
  // the total sales in 19, with an empty row between each.
  spec.rows = T + 14;
  spec.cols = kCols;
  spec.frozenRows = 7;
  spec.fontSize = 9;
  spec.overflow = true;  // titles and labels run on into the empty cells beside them
  BeginReportSheet(sheet, window, spec);

  const std::string year = std::to_string(s.run.MarketDate.Year);
  const std::pair<int, std::string_view> row5[] = {{2, "Dist/Dir"}, {3, "%"}, {9, "Available"}, {10, "Projected"}};
  const std::pair<int, std::string_view> row6[] = {{1, "Census"},
                                                   {2, "to"},
                                                   {3, "Tract"},
                                                   {4, year},
                                                   {5, "%"},
                                                   {6, "%"},
                                                   {9, m.Header.RatingsKind == 2 ? "Potential" : "Supermarket"},
                                                   {10, "Share of"},
                                                   {11, "Dollars"}};
  const std::pair<int, std::string_view> row7[] = {
      {1, "Tract"},   {2, "Map Sector"}, {3, "Used"},    {4, "Pop."},
      {5, "Black"},   {6, "White"},      {7, "MHI"},     {8, s.run.Vocabulary.PceWordDotted},
      {9, "Dollars"}, {10, "Market"},    {11, "to Site"}};
  // The heading lists name just the columns that have a text in that row; the other cells stay
  // empty.
  for (const auto& [c, text] : row5) WriteCell(sheet, c, 5, text, true, HAlign::Center);
  for (const auto& [c, text] : row6) WriteCell(sheet, c, 6, text, true, HAlign::Center);
  for (const auto& [c, text] : row7) WriteCell(sheet, c, 7, text, true, HAlign::Center);
  sheet.SetBorder(Block::Range(1, 5, kCols, 7), kBorderBottom, BorderLine::Thin);

  SetNotBold(sheet, 1, kCols, 9, T + 14);
  // Ends with the last tract, because the rows below carry labels in this column.
  FormatDataBlock(sheet, 1, 1, 9, T + 8, DataFormat::Number(2, false));
  FormatDataBlock(sheet, 2, 3, 9, T + 11, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 4, 4, 9, T + 11, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 5, 6, 9, T + 11, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 7, 7, 9, T + 11, DataFormat::Currency(0, true));
  FormatDataBlock(sheet, 8, 8, 9, T + 11, DataFormat::Currency(2, true));
  FormatDataBlock(sheet, 9, 9, 9, T + 11, DataFormat::Number(0, true));
  // Columns 10 and 11 are formatted down to the last row, since the two lines under the totals
  // also have figures there.
  FormatDataBlock(sheet, 10, 10, 9, T + 14, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 11, 11, 9, T + 14, DataFormat::Number(0, true));

  double totalPop = 0, totalPotential = 0, totalToSite = 0;
  ProgressSteps steps(progress, T);
  for (int k = 0; k < T; ++k, steps.Advance()) {
    const ForecastTract t = SumForecastTract(s, facility, tracts.SectorsOf(static_cast<size_t>(k)));
    const int row = 9 + k;
    // Distance and direction run from the facility to the tract's centre. The divisions rely on a
    // tract having at least one sector.
    const DistDir dd = CalcDistDir(m.Header, rec.X, rec.Y, t.xSum / t.count, t.ySum / t.count, notices);
    sheet.SetNumber(1, row, tracts.numbers[static_cast<size_t>(k)]);
    sheet.SetText(2, row, DistDirText(dd.Distance, unit, dd.Direction));
    // Ratios in double, as the totals row takes them.
    const double pop = t.population, potential = t.potential;
    // The float is averaged by potential and taken from 100: 30,000 at 10 and 10,000 at 30 make
    // 600,000 / 40,000 = 15, which shows as 85.0.
    sheet.SetText(3, row, potential > 0 ? Percent(100 - t.floatDollars / potential, "0.0") : "0.0");
    sheet.SetNumber(4, row, pop);
    // Without population there is nothing to divide by, and columns 5 to 8 stay blank.
    if (pop > 0) {
      sheet.SetText(5, row, Percent(t.black / pop, "0.0%"));
      sheet.SetText(6, row, Percent(t.white / pop, "0.0%"));
      sheet.SetNumber(7, row, t.income / pop);
      sheet.SetNumber(8, row, potential / pop);
    }
    sheet.SetNumber(9, row, potential);
    sheet.SetText(10, row, potential > 0 ? Percent(t.toSite / potential, "0.0%") : "0.0%");
    sheet.SetNumber(11, row, t.toSite);
    totalPop += t.population;
    totalPotential += t.potential;
    totalToSite += t.toSite;
  }

  const int totals = T + 10;
  sheet.SetText(1, totals, "Totals/Avgs");
  sheet.SetNumber(4, totals, totalPop);
  // Total potential over total population, not a mean of the rows: 1,000 people at 30 and 3,000 at
  // 40 give 150,000 / 4,000 = 37.5.
  sheet.SetNumber(8, totals, totalPop > 0 ? totalPotential / totalPop : 0.0);
  sheet.SetNumber(9, totals, totalPotential);
  sheet.SetText(10, totals, totalPotential > 0 ? Percent(totalToSite / totalPotential, "0.0%") : "0.0%");
  sheet.SetNumber(11, totals, totalToSite);

  // Fitted before the long labels and titles below are written, so that those run on over empty
  // cells instead of widening their columns.
  FitWidthsToTexts(sheet, 1, kCols, 0.6);

  const double draw = rec.DrawPct;
  const double sales = ProjectedVolume(rec, totalToSite);
  sheet.SetText(1, T + 12, "Projected Dollars from Beyond TA");
  // The percentage beyond the trade area is what the facility's draw leaves over: a draw of 85
  // shows as 15.0%.
  sheet.SetText(10, T + 12, Percent((100 - draw) / 100, "##0.0%"));
  // The difference between the projected sales and the tracts' total, so the two lines always add
  // up to the total sales below.
  sheet.SetNumber(11, T + 12, sales - totalToSite);
  sheet.SetText(1, T + 14, "Projected Total Sales (" + year + ")");
  sheet.SetNumber(11, T + 14, sales);

  WriteCell(sheet, 5, 1, "Sales Forecast by Census Tract  ", true, HAlign::Center);
  WriteCell(sheet, 1, 3, FacilityLine(rec.MapKey), true, HAlign::Left);
  WriteCell(sheet, 5, 3, ReportDateText(s), true, HAlign::Left);
  WriteCell(sheet, 9, 3, VocabularyLine(s.run.Vocabulary.DrawWord, rec.DrawPct), true, HAlign::Right);
  return notices;
}

void MnuRptStoreVolByCensusTract(ReportContext& ctx) {
  const std::optional<int> facility = StartSingleFacilityReport(ctx, SingleFacilityCommandFor("1F12"));
  if (!facility) return;
  // This command goes straight from the facility choice to its report, without the second preamble
  // and the change of code of the forecast.
  ShowNotices(ctx.ui, RptStoreVolByCensusTract(ctx.s, ctx.grids.spReport, ctx.window, *facility, ctx.ui));
}

Notices RptStoreVolByCensusTract(const Session& s, Sheet& sheet, ReportWindow& window, int facility,
                                 Progress& progress) {
  const Model& m = s.model;
  const FacilityRec& rec = m.Facilities[static_cast<size_t>(facility)];
  Notices notices;

  const CensusTracts tracts = GroupCensusTracts(m);
  const int T = static_cast<int>(tracts.Count());
  constexpr int kCols = 7;
  static constexpr double kWidths[kCols] = {8, 6, 9, 9, 10, 10, 10};
  ReportSheetSpec spec;
  // With 5 tracts the rows are 8 to 12, row 13 stays empty and the total stands in row 14, which
  // is T + 9.
  spec.rows = T + 10;
  spec.cols = kCols;
  spec.frozenRows = 7;
  spec.widths = kWidths;
  spec.overflow = true;  // titles and labels run on into the empty cells beside them
  BeginReportSheet(sheet, window, spec);

  const RunFlags& run = s.run;
  WriteCell(sheet, 4, 1, "STORE VOLUME REPORT BY CENSUS TRACT", true, HAlign::Center);
  WriteHeading(sheet, 1, 3, FacilityLine(rec.MapKey), HAlign::Left);
  // Always the field date, in Tactics too.
  WriteHeading(sheet, 4, 3, ShortMonth(run, m.Header.FieldMonth + 1) + "  " + std::to_string(m.Header.FieldYear),
               HAlign::Left);
  WriteHeading(sheet, 6, 3, VocabularyLine(run.Vocabulary.DrawWord, rec.DrawPct));
  const std::string_view row5[] = {"Census", "Tract", "Expected"};
  for (int c = 1; c <= 3; ++c) WriteHeading(sheet, c, 5, row5[c - 1]);
  const std::string& floatWord = run.Vocabulary.FloatWord;
  const std::string_view row6[] = {"Tract",
                                   "Share",
                                   "Volume",
                                   "Pop.",
                                   "Potential",
                                   floatWord,
                                   m.Header.DistanceUnit == kDistanceKilometres ? "Kilometers" : "Miles"};
  for (int c = 1; c <= kCols; ++c) WriteHeading(sheet, c, 6, row6[c - 1]);

  const int last = T + 9;
  SetNotBold(sheet, 1, kCols, 7, last);
  FormatDataBlock(sheet, 1, 1, 7, last, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 2, 2, 7, last, DataFormat::Number(2, false));
  FormatDataBlock(sheet, 3, 5, 7, last, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 6, 7, 7, last, DataFormat::Number(2, true));
  // Has to come after the column formats, which cover this cell too and would replace its format.
  sheet.SetFormat(Block::Cell(1, last), CellFormat::Static());

  // Built once for the whole report and used for each sector's measurement.
  const BarrierRoutes routes(m, GetModelBounds(m));
  RoutePath path;
  const double scale = m.Header.MapScale;
  double totalVolume = 0, totalPop = 0, totalPotential = 0;
  ProgressSteps steps(progress, T);
  for (int k = 0; k < T; ++k, steps.Advance()) {
    double population = 0, potential = 0, volume = 0, weightedFloat = 0;
    float distance = 0;
    int count = 0;
    for (const int j : tracts.SectorsOf(static_cast<size_t>(k))) {
      const SectorRec& sec = m.Sectors[static_cast<size_t>(j)];
      // Kept in double, unlike the forecast's single precision, so the last digits of the two
      // reports may differ.
      const double p = static_cast<double>(sec.CurrentPop) * sec.Pce;
      population += sec.CurrentPop;
      potential += p;
      volume += ValueAt(s.calc.ShareMatrix, facility, j) / 100.0 * p;
      weightedFloat += sec.FloatPct * p;
      // Measured from the facility to each sector and scaled to the heading's unit. The forecast
      // takes a single distance to the tract's centre instead.
      distance += static_cast<float>(routes.Measure(rec.X, rec.Y, sec.X, sec.Y, facility, path, notices) * scale);
      ++count;
    }
    const int row = 8 + k;
    sheet.SetText(1, row, FormatPicture(tracts.numbers[static_cast<size_t>(k)], "#0.00"));
    // The sectors' shares weighted by potential: 30,000 at 20 and 10,000 at 40 give a volume of
    // 10,000 and a share of 25. Without potential the cell stays blank.
    if (potential > 0) sheet.SetNumber(2, row, 100 * volume / potential);
    sheet.SetNumber(3, row, volume);
    sheet.SetNumber(4, row, population);
    sheet.SetNumber(5, row, potential);
    if (potential > 0) sheet.SetNumber(6, row, weightedFloat / potential);
    // A plain mean over the sectors, so a small sector's distance counts as much as a large one's.
    sheet.SetNumber(7, row, distance / static_cast<float>(count));
    totalVolume += volume;
    totalPop += population;
    totalPotential += potential;
  }
  // The total row carries the three sums alone; share, float and distance are averages and have no
  // total.
  sheet.SetText(1, last, "Total");
  sheet.SetNumber(3, last, totalVolume);
  sheet.SetNumber(4, last, totalPop);
  sheet.SetNumber(5, last, totalPotential);
  return notices;
}

}  // namespace tavri
