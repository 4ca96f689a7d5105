/*
 * Writes two tables with one row for each designated sector: the summary (S1) of current
 * population, potential and float, and the parameters (S2) with position and four populations.
 * Both go through AskSectors, which must succeed first because it leaves the sector selection that
 * SelectedCount and SelectedSector read. Rows are then written from the model while
 * SectorPotentialSums gathers the potentials, and the closing rows take their weighted averages
 * from it. The two reports share the row layout: data from row 6, totals at n + 7 and averages at
 * n + 8.
 */
#include "reports/sector/sector_reports.h"

#include <array>
#include <optional>
#include <string>

#include "base/progress_steps.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "calc/sector_radius.h"
#include "grids/main_grids.h"
#include "model/designation_prompt.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "session/session.h"

namespace tavri {

// The caller passes the population, so the same arithmetic serves different dates: the summary
// gives the current one, the parameters the base one. A population of 2,000 with a Pce of 25 has a
// potential of 50,000, and a FloatPct of 25 makes the float amount 12,500. The potential is
// multiplied in single precision before it is widened; doing it in double could change the last
// digits.
SectorPotential SectorPotentialOf(const SectorRec& r, int16_t pop) {
  SectorPotential p;
  p.pop = pop;
  p.potential = static_cast<double>(static_cast<float>(pop) * r.Pce);
  p.floatAmount = static_cast<double>(r.FloatPct / 100) * p.potential;
  return p;
}

namespace {

// Must agree with the 5 + i by which both reports place their rows, since the column formats start
// here.
constexpr int kFirstRow = 6;

// The preamble, the code, and the sectors: false when the command ends there.
bool AskSectors(ReportContext& ctx, const char* code) {
  if (!PrepareReport(ctx)) return false;
  // Set before the prompt, so the code stays changed even when no sectors are designated.
  ctx.s.run.ReportCode = code;
  DesignationPrompt prompt;
  prompt.prompt = kSectorDesignationPrompt;
  prompt.defaultText = "*";
  return AskDesignation(ctx.s, ctx.ui, DesignationKind::Sector, prompt).has_value();
}

// A negative count is read as no sectors.
int SelectedCount(const Session& s) {
  return std::min(std::max<int>(s.selection.Count, 0), static_cast<int>(s.selection.SectorList.size()));
}

// Here i counts from 1, as the callers' loops do, and the list entry found there is itself the
// index into the model's sectors.
const SectorRec& SelectedSector(const Session& s, int i) {
  return s.model.Sectors[static_cast<size_t>(s.selection.SectorList[static_cast<size_t>(i)])];
}

// Ten sectors fill rows 6 to 15, row 16 stays blank, and the labels stand in 17 and 18, the last
// of the n + 8 rows both reports lay out.
void WriteClosingLabels(Sheet& sheet, int n) {
  WriteHeading(sheet, 1, n + 7, "Totals", HAlign::Left);
  WriteHeading(sheet, 1, n + 8, "Averages", HAlign::Left);
}

}  // namespace

void MnuRptSectorSummary(ReportContext& ctx) {
  if (!AskSectors(ctx, "S1")) return;
  const Session& s = ctx.s;
  const int n = SelectedCount(s);
  Sheet& sheet = ctx.grids.spReport;
  static constexpr std::array<double, 6> kWidths = {7, 8, 6, 9, 7, 8};
  ReportSheetSpec spec;
  spec.rows = n + 8;
  spec.cols = 6;
  spec.frozenRows = 5;
  spec.widths = kWidths;
  spec.overflow = true;  // the title runs on over the columns beside it
  BeginReportSheet(sheet, ctx.window, spec);

  const VocabularyWords& words = s.run.Vocabulary;
  WriteTitle(sheet, 3, 1, "SECTOR SUMMARY      ");
  WriteHeading(sheet, 1, 3, "Sector");
  WriteHeading(sheet, 2, 3, ReportMonthHeading(s, "----"));
  WriteHeading(sheet, 3, 3, ReportYearHeading(s, "----"));
  WriteHeading(sheet, 6, 3, "     ----------" + words.FloatWord + "---------");
  WriteHeading(sheet, 1, 4, "Map Key");
  WriteHeading(sheet, 2, 4, " Pop.");
  WriteHeading(sheet, 3, 4, words.PceWord);
  WriteHeading(sheet, 4, 4, "Potential");
  WriteHeading(sheet, 5, 4, "Percent");
  WriteHeading(sheet, 6, 4, "Amount");

  const int last = n + 8;
  FormatDataBlock(sheet, 1, 1, kFirstRow, last, DataFormat::Text(HAlign::Right));
  for (int c : {2, 4, 6}) FormatDataBlock(sheet, c, c, kFirstRow, last, DataFormat::Number(0, true));
  for (int c : {3, 5}) FormatDataBlock(sheet, c, c, kFirstRow, last, DataFormat::Number(2, true));

  SectorPotentialSums sums;
  ProgressSteps steps(ctx.ui, n);
  for (int i = 1; i <= n; ++i, steps.Advance()) {
    const SectorRec& r = SelectedSector(s, i);
    const SectorPotential p = SectorPotentialOf(r, r.CurrentPop);
    const int row = 5 + i;
    WriteMapKey(sheet, 1, row, r.MapKey);
    sheet.SetNumber(2, row, p.pop);
    sheet.SetNumber(3, row, r.Pce);
    sheet.SetNumber(4, row, p.potential);
    sheet.SetNumber(5, row, r.FloatPct);
    sheet.SetNumber(6, row, p.floatAmount);
    sums.Add(p);
  }
  WriteClosingLabels(sheet, n);
  sheet.SetNumber(2, n + 7, sums.pop);
  sheet.SetNumber(4, n + 7, sums.potential);
  sheet.SetNumber(6, n + 7, sums.floatAmount);
  // These averages come from the summed population, potential and float amount, not from adding up
  // columns 3 and 5, whose total cells stay blank.
  sheet.SetNumber(3, n + 8, sums.AveragePce());
  sheet.SetNumber(5, n + 8, sums.AverageFloatPct());
  // The float heading stands over the two columns before it; the others fit their column.
  FitColumnsToTexts(sheet, 1, 5, 3, 4);
  FitColumnsToTexts(sheet, 6, 6, 4, 4);
  // Totals can be wider than any single row, so the columns are fitted to the closing rows as
  // well.
  FitColumnsToTexts(sheet, 2, 6, n + 7, n + 8);
}

void MnuRptSectorParam(ReportContext& ctx) {
  if (!AskSectors(ctx, "S2")) return;
  const Session& s = ctx.s;
  const int n = SelectedCount(s);
  Sheet& sheet = ctx.grids.spReport;
  static constexpr std::array<double, 9> kWidths = {7, 9, 9, 8, 8, 8, 8, 6, 7};
  ReportSheetSpec spec;
  spec.rows = n + 8;
  spec.cols = 9;
  spec.frozenRows = 5;
  spec.widths = kWidths;
  spec.overflow = true;
  BeginReportSheet(sheet, ctx.window, spec);

  const ModelHeader& h = s.model.Header;
  const VocabularyWords& words = s.run.Vocabulary;
  WriteTitle(sheet, 4, 1, "Sector Parameters  ");
  WriteHeading(sheet, 1, 3, "Sector");
  WriteHeading(sheet, 4, 3, "Census");
  WriteHeading(sheet, 5, 3, std::to_string(h.FieldYear));
  // The later populations are dated by their distance from the field year: a field year of 2000
  // with SecondPopYears of 5 is headed 2005.
  WriteHeading(sheet, 6, 3, std::to_string(h.FieldYear + h.SecondPopYears));
  WriteHeading(sheet, 7, 3, std::to_string(h.FieldYear + h.ThirdPopYears));
  WriteHeading(sheet, 1, 4, "Map Key");
  WriteHeading(sheet, 2, 4, "Longitude");
  WriteHeading(sheet, 3, 4, "Latitude");
  for (int c = 4; c <= 7; ++c) WriteHeading(sheet, c, 4, "Pop");
  WriteHeading(sheet, 8, 4, words.PceWordDotted);
  WriteHeading(sheet, 9, 4, words.FloatWord + " %");

  const int last = n + 8;
  FormatDataBlock(sheet, 1, 1, kFirstRow, last, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 2, 3, kFirstRow, last, DataFormat::Number(s.run.CoordDecimals, false));
  FormatDataBlock(sheet, 4, 7, kFirstRow, last, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 8, 9, kFirstRow, last, DataFormat::Number(2, true));

  std::array<double, 4> pops{};
  SectorPotentialSums base;  // weighted by the base population
  ProgressSteps steps(ctx.ui, n);
  for (int i = 1; i <= n; ++i, steps.Advance()) {
    const SectorRec& r = SelectedSector(s, i);
    // The census population lies in SectorDemos, which is read with the same index as Sectors, so
    // the index is needed beside the record.
    const size_t index = static_cast<size_t>(s.selection.SectorList[static_cast<size_t>(i)]);
    const int row = 5 + i;
    // The order must match the headings of columns 4 to 7: census, field year, second and third
    // population. The loop below writes by position alone.
    const std::array<double, 4> rowPops = {static_cast<double>(s.model.SectorDemos[index].CensusPop),
                                           static_cast<double>(r.BasePop), static_cast<double>(r.SecondPop),
                                           static_cast<double>(r.ThirdPop)};
    WriteMapKey(sheet, 1, row, r.MapKey);
    sheet.SetNumber(2, row, r.X);
    sheet.SetNumber(3, row, r.Y);
    for (int k = 0; k < 4; ++k) {
      sheet.SetNumber(4 + k, row, rowPops[static_cast<size_t>(k)]);
      pops[static_cast<size_t>(k)] += rowPops[static_cast<size_t>(k)];
    }
    sheet.SetNumber(8, row, r.Pce);
    sheet.SetNumber(9, row, r.FloatPct);
    // The base population goes with the field year's column, so the averages of Pce and float are
    // weighted for that date and can differ from those in the summary, which uses the current
    // population.
    base.Add(SectorPotentialOf(r, r.BasePop));
  }
  WriteClosingLabels(sheet, n);
  // The parser never leaves an empty selection, so the plain means divide by at least 1.
  const double divisor = n > 0 ? n : 1;
  for (int k = 0; k < 4; ++k) {
    sheet.SetNumber(4 + k, n + 7, pops[static_cast<size_t>(k)]);
    sheet.SetNumber(4 + k, n + 8, pops[static_cast<size_t>(k)] / divisor);
  }
  // Pce and float percentages get an average but no total, as a sum of rates would mean nothing.
  sheet.SetNumber(8, n + 8, base.AveragePce());
  sheet.SetNumber(9, n + 8, base.AverageFloatPct());
  FitColumnsToTexts(sheet, 1, 9, 3, 4);
  FitColumnsToTexts(sheet, 2, 9, n + 7, n + 8);
}

}  // namespace tavri
