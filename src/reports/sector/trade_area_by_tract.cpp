/*
 * Builds a sheet with one row per census tract by adding up the sectors that share a tract number.
 * The command refuses a model it cannot report on, runs the preamble, sets the report code and
 * hands over to the report function. That function groups the sectors, then passes over the tracts
 * twice: the first pass fills one TractSums per tract and the grand totals, the second writes the
 * rows and needs the household total for its weights. Ratios are taken from sums, not by averaging
 * the sectors' own percentages.
 */
#include "reports/sector/trade_area_by_tract.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/file_helpers.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "calc/geometry.h"
#include "grids/main_grids.h"
#include "reports/census_tracts.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/single/census_tract_reports.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kCols = 12;
constexpr int kFirstRow = 6;  // the first tract's row
constexpr int kGroups = 6;    // Asian, Black, Hispanic, White, under 18, over 65

// One tract's sums over its sectors in model order, with the widths the report keeps them in.
struct TractSums {
  // The two populations and the households are rounded to single precision at each addition, so
  // adding the sectors in another order can change the last digits.
  float census = 0;
  float current = 0;
  std::array<double, kGroups> persons{};
  float households = 0;
  double income = 0;
};

// A sector beyond the end of the demographic records reads as a default SectorDemo, so callers
// need no check of their own.
SectorDemo DemoOf(const Model& m, int j) {
  const size_t i = static_cast<size_t>(j);
  return i <= m.SectorDemos.size() ? m.SectorDemos[i] : SectorDemo{};
}

// Turns each sector's shares and averages into persons, households and household income, which can
// be added across sectors. The report divides them back afterwards.
TractSums SumTract(const Model& m, std::span<const int> sectors) {
  TractSums t;
  for (const int j : sectors) {
    const SectorRec& sec = m.Sectors[static_cast<size_t>(j)];
    const SectorDemo d = DemoOf(m, j);
    const double census = d.CensusPop;
    t.census += static_cast<float>(census);
    t.current += static_cast<float>(sec.CurrentPop);
    const std::array<int16_t, kGroups> shares = {d.AsianPct, d.BlackPct,   d.HispanicPct,
                                                 d.WhitePct, d.Under18Pct, d.Over65Pct};
    // Shares are stored in tenths of a percent and apply to the census population: 125 of 1,000
    // people gives 125 / 1000.0 * 1000 = 125 persons.
    for (int g = 0; g < kGroups; ++g)
      t.persons[static_cast<size_t>(g)] += shares[static_cast<size_t>(g)] / 1000.0 * census;
    // The command refuses sizes of 0; a sector without one adds no households.
    if (d.HouseholdSize == 0) continue;
    // The size is stored in hundredths: 250 means 2.5 persons, so 1,000 people make 400
    // households. The zero test above protects this division.
    const double households = census / (d.HouseholdSize / 100.0);
    t.households = static_cast<float>(t.households + households);
    t.income += households * static_cast<double>(d.MedianIncome);
  }
  return t;
}

// Looks at sectors in use that have a demographic record; with neither, the loop does not run and
// the answer is false.
bool AnyZeroHouseholdSize(const Model& m) {
  const size_t n = std::min(SectorsInUse(m), m.SectorDemos.size());
  for (size_t j = 1; j <= n; ++j) {
    if (m.SectorDemos[j].HouseholdSize == 0) return true;
  }
  return false;
}

void WriteHeadings(const ModelHeader& h, Sheet& sheet) {
  WriteCell(sheet, 6, 1, "Trade Area Data by Census Tract  ", true, HAlign::Center);
  const std::string_view row2[kCols] = {"", "", "", "", "", "", "", "", "", "", "Median", "Avg "};
  const std::string census = std::to_string(h.CensusYear);
  const std::string field = std::to_string(h.FieldYear);
  const std::string_view row3[kCols] = {"Census", census, field, "% Chg", "%    ", "%    ",
                                        "%    ",  "%   ", "%  ", "%  ",   "Hhld ", "Hhld"};
  const std::string years = FmtYear2(h.CensusYear) + "-" + FmtYear2(h.FieldYear);
  const std::string_view row4[kCols] = {"Tract ", "Pop",   "Pop", years, "Asian",  "Black",
                                        "Hisp",   "White", "<18", ">65", "Income", "Size"};
  for (int c = 1; c <= kCols; ++c) {
    const size_t i = static_cast<size_t>(c - 1);
    // Row 2 has texts over the last two columns only; the empty entries are skipped so that their
    // cells stay unwritten.
    if (!row2[i].empty()) WriteHeading(sheet, c, 2, row2[i]);
    WriteHeading(sheet, c, 3, row3[i]);
    WriteHeading(sheet, c, 4, row4[i]);
  }
  sheet.SetBorder(Block::Range(1, 4, kCols, 4), kBorderBottom, BorderLine::Thin);
}

}  // namespace

void MnuRptTrdAreaDataByCensusTract(ReportContext& ctx) {
  Session& s = ctx.s;
  if (s.model.Header.SectorCount < 1) {
    ctx.ui.MsgBox(std::string(kNeedSectors));
    return;
  }
  if (AnyZeroHouseholdSize(s.model)) {
    ctx.ui.MsgBox(std::string(kTractZeroHouseholdSize));
    return;
  }
  if (!PrepareReport(ctx)) return;
  // The preamble has committed the last edit, which may have emptied a household size.
  if (AnyZeroHouseholdSize(s.model)) {
    ctx.ui.MsgBox(std::string(kTractZeroHouseholdSize));
    return;
  }
  // Set once all the refusals are passed, so a refused run does not take this report's code.
  s.run.ReportCode = "TA1";
  RptTrdAreaDataByCensusTract(s, ctx.grids.spReport, ctx.window, ctx.ui);
}

void RptTrdAreaDataByCensusTract(const Session& s, Sheet& sheet, ReportWindow& window, Progress& progress) {
  const Model& m = s.model;
  const CensusTracts tracts = GroupCensusTracts(m);
  const int n = static_cast<int>(tracts.Count());

  static constexpr double kWidths[kCols] = {7, 7, 7, 7, 5, 5, 5, 5, 5, 5, 7, 6};
  ReportSheetSpec spec;
  // With 3 tracts the rows are 6 to 8, row 9 stays empty, the totals stand in row 10 and the
  // averages in row 11, which is n + 8.
  spec.rows = n + 8;
  spec.cols = kCols;
  spec.fontSize = 9;
  spec.widths = kWidths;
  spec.overflow = true;  // the title runs on over the empty cells beside it
  BeginReportSheet(sheet, window, spec);
  WriteHeadings(m.Header, sheet);
  sheet.SetFrozen(4, 1);

  const int totalsRow = n + 7;
  const int averagesRow = n + 8;
  FormatDataBlock(sheet, 1, 1, 5, n + 5, DataFormat::Number(2, false));
  // Column 1 changes from number to text here, because the last two rows carry labels instead of
  // tract numbers.
  FormatDataBlock(sheet, 1, 1, totalsRow, averagesRow, DataFormat::Text(HAlign::Left));
  FormatDataBlock(sheet, 2, 3, 5, averagesRow, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 4, 10, 5, averagesRow, DataFormat::Number(1, false));
  FormatDataBlock(sheet, 11, 11, 5, averagesRow, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 12, 12, 5, averagesRow, DataFormat::Number(2, true));

  std::vector<TractSums> sums(static_cast<size_t>(n));
  double census = 0, current = 0, households = 0;
  // A tract a step in each of the two passes.
  ProgressSteps steps(progress, 2 * static_cast<int64_t>(n));
  for (int k = 0; k < n; ++k, steps.Advance()) {
    const TractSums t = SumTract(m, tracts.SectorsOf(static_cast<size_t>(k)));
    census += t.census;
    current += t.current;
    households += t.households;
    // Kept for the second pass, because a tract's income weight needs the household total of all
    // tracts.
    sums[static_cast<size_t>(k)] = t;
  }
  if (census == 0) census = 1;

  std::array<double, kGroups> groupTotals{};
  double weightedIncome = 0;
  for (int k = 0; k < n; ++k, steps.Advance()) {
    const TractSums& t = sums[static_cast<size_t>(k)];
    const int r = kFirstRow + k;
    sheet.SetNumber(1, r, tracts.numbers[static_cast<size_t>(k)]);
    sheet.SetNumber(2, r, t.census);
    sheet.SetNumber(3, r, t.current);
    // The divisor for the change, the shares and the household size; a census of 0 is replaced by
    // 1 to avoid dividing by zero.
    const double base = t.census == 0 ? 1.0 : t.census;
    sheet.SetNumber(4, r, (t.current - base) * 100 / base);
    for (int g = 0; g < kGroups; ++g) sheet.SetNumber(5 + g, r, t.persons[static_cast<size_t>(g)] / base * 100);
    // A tract with practically no households leaves income and size blank and adds nothing to the
    // average income.
    if (t.households > 0.1) {
      const double weight = t.households / households;
      const double income = t.income / t.households;
      sheet.SetNumber(11, r, income);
      sheet.SetNumber(12, r, base / t.households);
      // Tracts of 400 households at 50,000 and 100 at 70,000 give 0.8 * 50,000 + 0.2 * 70,000 =
      // 54,000.
      weightedIncome += weight * income;
    }
    for (int g = 0; g < kGroups; ++g) groupTotals[static_cast<size_t>(g)] += t.persons[static_cast<size_t>(g)];
  }

  sheet.SetText(1, totalsRow, "   Totals");
  sheet.SetNumber(2, totalsRow, census);
  sheet.SetNumber(3, totalsRow, current);
  sheet.SetText(1, averagesRow, "Averages");
  sheet.SetNumber(4, averagesRow, (current - census) * 100 / census);
  // Total persons over total census population, so a large tract counts for more than a small one.
  for (int g = 0; g < kGroups; ++g)
    sheet.SetNumber(5 + g, averagesRow, groupTotals[static_cast<size_t>(g)] / census * 100);
  sheet.SetNumber(11, averagesRow, weightedIncome);
  if (households > 0) sheet.SetNumber(12, averagesRow, census / households);
  // A heading or figure wider than its layout width widens its column rather than show cut.
  FitColumnsToTexts(sheet, 1, kCols, 2, averagesRow);
}

}  // namespace tavri
