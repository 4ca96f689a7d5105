/*
 * Lists the chosen sectors one per row with their populations, growth, shares and household
 * figures, followed by a row of totals and one of averages. The menu command has the user
 * designate the sectors and then calls the report, which reads the resulting selection from the
 * session. The report goes over the sectors twice: the first pass builds the totals that serve as
 * divisors, and the second writes the rows while adding up averages already weighted by those
 * divisors. Shares are weighted by current population, household size and income by number of
 * households.
 */
#include "reports/sector/trade_area_by_sector.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "calc/geometry.h"
#include "calc/sector_radius.h"
#include "grids/main_grids.h"
#include "model/designation_prompt.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kFirstRow = 8;  // the first sector's row
constexpr int kShares = 9;    // columns 8 to 16

// The nine shares of columns 8 to 16 in their order, in tenths of a percent.
std::array<int16_t, kShares> Shares(const SectorRec& sec, const SectorDemo& d) {
  // The order must match the headings of columns 8 to 16, since both the rows and the averages
  // place entry i in column 8 + i.
  return {sec.CollegePct, sec.MilitaryPct, d.WhitePct,   d.BlackPct, d.AsianPct,
          sec.OtherPct,   d.HispanicPct,   d.Under18Pct, d.Over65Pct};
}

// Growth from `from` to `to` in percent, in single precision; 0 without a base.
float Growth(int from, int to) {
  // From 800 to 1000 gives 200 / 800 * 100 = 25. The quotient is formed in double, so no integer
  // division cuts it off.
  return from > 0 ? static_cast<float>(static_cast<double>(to - from) / from * 100) : 0.0f;
}

void WriteHeadings(const Session& s, Sheet& sheet, bool tactics, int cols) {
  const ModelHeader& h = s.model.Header;
  // In Tactics mode the estimate is dated by the market date, otherwise by the field date.
  // FieldMonth counts from 0, so it is raised by 1 to match MarketDate.Month. The third year is
  // counted from the field year in both modes.
  const int y = tactics ? s.run.MarketDate.Year : h.FieldYear;
  const int month1 = tactics ? s.run.MarketDate.Month : h.FieldMonth + 1;
  const std::string census = std::to_string(h.CensusYear);
  const std::string year = std::to_string(y);
  const std::string year3 = std::to_string(h.FieldYear + h.ThirdPopYears);

  WriteCell(sheet, 6, 1, "Trade Area Data by Sector - " + CutAtNul(h.Location.str()), true, HAlign::Center);
  WriteCell(sheet, 6, 2, FullMonth(s.run, month1) + " " + year + " - " + CutAtNul(h.ProjectNumber.str()), true,
            HAlign::Center);

  WriteHeading(sheet, 4, 4, "Est.", HAlign::Center);
  WriteHeading(sheet, 6, 4, "Est.", HAlign::Center);
  for (int c = 8; c <= 18; ++c) WriteHeading(sheet, c, 4, census, HAlign::Center);

  WriteHeading(sheet, 2, 5, "Census", HAlign::Center);
  WriteHeading(sheet, 3, 5, census, HAlign::Right);
  WriteHeading(sheet, 4, 5, year, HAlign::Center);
  WriteHeading(sheet, 5, 5, "% Growth", HAlign::Right);
  WriteHeading(sheet, 6, 5, year3, HAlign::Center);
  WriteHeading(sheet, 7, 5, "% Growth", HAlign::Right);
  for (int c = 8; c <= 16; ++c) WriteHeading(sheet, c, 5, "%", HAlign::Center);
  WriteHeading(sheet, 17, 5, "Avg. Hhld", HAlign::Center);
  WriteHeading(sheet, 18, 5, "Median", HAlign::Center);
  if (tactics) WriteHeading(sheet, 19, 5, std::to_string(s.run.MarketDate.Year), HAlign::Center);

  const std::pair<int, std::string_view> row6[] = {{1, "Sector"},  {2, "Tract"},    {4, "Pop."},   {6, "Pop."},
                                                   {8, "College"}, {9, "Military"}, {10, "White"}, {11, "Black"},
                                                   {12, "Asian"},  {13, "Other"},   {14, "Hisp."}, {15, "< 18"},
                                                   {16, "> 65"},   {17, "Size"},    {18, "Income"}};
  for (const auto& [c, text] : row6) WriteHeading(sheet, c, 6, text, HAlign::Center);
  WriteHeading(sheet, 3, 6, "Pop.", HAlign::Right);
  WriteHeading(sheet, 5, 6, census + "-" + year, HAlign::Right);
  WriteHeading(sheet, 7, 6, year + "-" + year3, HAlign::Right);
  if (tactics) WriteHeading(sheet, 19, 6, "Potential", HAlign::Center);
  sheet.SetBorder(Block::Range(1, 6, cols, 6), kBorderBottom, BorderLine::Thin);
}

}  // namespace

void MnuRptTradeAreaDataSector(ReportContext& ctx) {
  Session& s = ctx.s;
  if (!PrepareReport(ctx)) return;
  // Set before the prompt: it stays also when the prompt ends the command.
  s.run.ReportCode = "S3";
  DesignationPrompt prompt;
  prompt.prompt = kSectorDesignationPrompt;
  prompt.title = std::string(kTradeAreaSectorTitle);
  prompt.defaultText = "*";
  // The count must be read after this call, as the designation is what settles the selection. If
  // the prompt ends without one, no sheet is touched.
  if (!AskDesignation(s, ctx.ui, DesignationKind::Sector, prompt)) return;
  RptTradeAreaDataSector(s, ctx.grids.spReport, ctx.window, s.selection.Count, ctx.ui);
}

// At most count entries of the selection are used, fewer if the list is shorter. With no valid
// sector the sheet still gets its headings, totals and averages, all figures being 0.
void RptTradeAreaDataSector(const Session& s, Sheet& sheet, ReportWindow& window, int count, Progress& progress) {
  const Model& m = s.model;
  const bool tactics = IsTactics(s.run);

  // The chosen sectors that exist, in the designation's order.
  std::vector<int> chosen;
  const int listed = std::min(count, static_cast<int>(s.selection.SectorList.size()));
  // Sectors and SectorDemos are read with the same index, so a sector has to lie within both.
  const int sectors = static_cast<int>(std::min(SectorsInUse(m), m.SectorDemos.size()));
  for (int k = 1; k <= listed; ++k) {
    const int j = s.selection.SectorList[static_cast<size_t>(k)];
    // Numbers out of range are dropped silently. Duplicates are kept: a sector listed twice gets
    // two rows and counts twice in the sums.
    if (j >= 1 && j <= sectors) chosen.push_back(j);
  }
  const int n = static_cast<int>(chosen.size());

  const int cols = tactics ? 19 : 18;
  static constexpr double kWidths[] = {7, 7, 7, 7, 8, 7, 8, 6, 6, 5, 5, 5, 5, 5, 5, 5, 7, 7, 8};
  ReportSheetSpec spec;
  // The sectors fill rows 8 to n + 7, row n + 8 stays empty, and totals and averages follow. Three
  // sectors take rows 8 to 10, with totals in row 12 and averages in row 13.
  spec.rows = n + 10;
  spec.cols = cols;
  spec.frozenRows = 6;
  spec.fontSize = 9;
  spec.widths = kWidths;
  spec.overflow = true;  // the titles and the row labels run on over the empty cells beside them
  BeginReportSheet(sheet, window, spec);
  sheet.SetFrozen(6, 1);
  WriteHeadings(s, sheet, tactics, cols);

  const int last = n + 7;
  const int totals = n + 9;
  const int averages = n + 10;
  // Columns 1 and 2 are formatted only down to the last sector, which keeps this centring off the
  // labels "Totals:" and "Averages:". The other columns run on through the averages row.
  FormatDataBlock(sheet, 1, 1, kFirstRow, last, DataFormat::Text(HAlign::Center));
  FormatDataBlock(sheet, 2, 2, kFirstRow, last, DataFormat::Number(2, false));
  FormatDataBlock(sheet, 3, 4, kFirstRow, averages, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 5, 5, kFirstRow, averages, DataFormat::Number(1, true));
  FormatDataBlock(sheet, 6, 6, kFirstRow, averages, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 7, 16, kFirstRow, averages, DataFormat::Number(1, true));
  FormatDataBlock(sheet, 17, 17, kFirstRow, averages, DataFormat::Number(2, true, HAlign::Center));
  FormatDataBlock(sheet, 18, cols, kFirstRow, averages, DataFormat::Currency(0, true));

  // First pass: the sums and the household divisor.
  double sumCensus = 0, sumCurrent = 0, sumThird = 0, sumPotential = 0, households = 0;
  for (const int j : chosen) {
    const SectorRec& sec = m.Sectors[static_cast<size_t>(j)];
    const SectorDemo& d = m.SectorDemos[static_cast<size_t>(j)];
    sumCensus += d.CensusPop;
    sumCurrent += sec.CurrentPop;
    sumThird += sec.ThirdPop;
    // Rounded to single precision per sector, exactly as the cell in column 19 is, so the total is
    // the sum of the figures in the rows.
    sumPotential += static_cast<float>(sec.CurrentPop * sec.Pce);
    // HouseholdSize is in hundredths, so this sum is in hundreds of households: 500 people at size
    // 250 add 2, meaning 200 households. The scale cancels out when the weights are formed below.
    if (d.HouseholdSize > 0.1) households += static_cast<double>(sec.BasePop) / d.HouseholdSize;
  }
  // With no current population at all, 1 stands in as divisor and the share averages come out as
  // 0.
  const double popDivisor = sumCurrent == 0 ? 1 : sumCurrent;

  // Second pass: the rows and the weighted sums.
  std::array<double, kShares> shareSums{};
  double sizeSum = 0, incomeSum = 0;
  ProgressSteps steps(progress, n);
  for (int k = 0; k < n; ++k, steps.Advance()) {
    const int j = chosen[static_cast<size_t>(k)];
    const SectorRec& sec = m.Sectors[static_cast<size_t>(j)];
    const SectorDemo& d = m.SectorDemos[static_cast<size_t>(j)];
    const int r = kFirstRow + k;
    sheet.SetText(1, r, MapKeyText(sec.MapKey));
    sheet.SetNumber(2, r, sec.CensusTract);
    sheet.SetNumber(3, r, d.CensusPop);
    sheet.SetNumber(4, r, sec.CurrentPop);
    sheet.SetNumber(5, r, Growth(d.CensusPop, sec.CurrentPop));
    sheet.SetNumber(6, r, sec.ThirdPop);
    sheet.SetNumber(7, r, Growth(sec.CurrentPop, sec.ThirdPop));
    const std::array<int16_t, kShares> shares = Shares(sec, d);
    for (int i = 0; i < kShares; ++i) sheet.SetNumber(8 + i, r, shares[static_cast<size_t>(i)] / 10.0);
    sheet.SetNumber(17, r, d.HouseholdSize / 100.0);
    sheet.SetNumber(18, r, d.MedianIncome);
    if (tactics) sheet.SetNumber(19, r, static_cast<float>(sec.CurrentPop * sec.Pce));

    // The sector's part of the total current population: 1000 of 4000 people weighs 0.25.
    const double w = sec.CurrentPop / popDivisor;
    // A sector without a household size has q = 0 and weighs nothing.
    const double q = d.HouseholdSize * households;
    // For q above 1 this is the sector's part of all households. Take 500 people at size 250 and
    // 900 at size 300: households is 2 + 3 = 5, the weights are 500 / 1250 = 0.4 and 900 / 1500 =
    // 0.6, and the size sum is 100 + 180 = 280, shown as 2.80.
    const double h = q > 1 ? sec.BasePop / q : q;
    for (int i = 0; i < kShares; ++i) shareSums[static_cast<size_t>(i)] += shares[static_cast<size_t>(i)] * w;
    sizeSum += d.HouseholdSize * h;
    incomeSum += static_cast<double>(d.MedianIncome) * h;
  }

  const std::array<int, 3> ruled = {3, 4, 6};
  // Draws the summing line under the last sector, only in columns that have a total.
  for (const int c : ruled) sheet.SetBorder(Block::Cell(c, last), kBorderBottom, BorderLine::Thin);
  if (tactics) sheet.SetBorder(Block::Cell(19, last), kBorderBottom, BorderLine::Thin);

  sheet.SetText(1, totals, "Totals:");
  sheet.SetNumber(3, totals, sumCensus);
  sheet.SetNumber(4, totals, sumCurrent);
  sheet.SetNumber(6, totals, sumThird);
  if (tactics) sheet.SetNumber(19, totals, sumPotential);

  sheet.SetText(1, averages, "Averages:");
  // Growth of the totals, not the mean of the rows. Sectors going from 100 to 200 and from 900 to
  // 900 show 100 and 0, while this cell shows (1100 - 1000) / 1000 * 100 = 10.
  sheet.SetNumber(5, averages, sumCensus > 0 ? (sumCurrent - sumCensus) / sumCensus * 100 : 0.0);
  sheet.SetNumber(7, averages, sumCurrent > 0 ? (sumThird - sumCurrent) / sumCurrent * 100 : 0.0);
  // The sums were weighted as they were built, so only the scale is left to undo: tenths of a
  // percent here, hundredths of a person in column 17, and nothing for income.
  for (int i = 0; i < kShares; ++i) sheet.SetNumber(8 + i, averages, shareSums[static_cast<size_t>(i)] / 10);
  sheet.SetNumber(17, averages, sizeSum / 100);
  sheet.SetNumber(18, averages, incomeSum);
  // A heading or figure wider than its layout width widens its column rather than show cut.
  FitColumnsToTexts(sheet, 1, cols, 4, averages);
}

}  // namespace tavri
