/*
 * Adds the sectors up by lifestyle segment and prints one row for each segment that has people.
 * The work runs in two passes: sector figures are multiplied by population and summed, then
 * divided by the segment's population as its row is written. One command prepares the report, sets
 * its code and shows the tab before the writing starts. The other resets the state of the sector
 * grid and hands over to a dialog callback.
 */
#include "reports/lifestyle/ls_demographics.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "model/lifestyle.h"
#include "reports/lifestyle/segments.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/sector/user_sector_report.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kColumns = 15;
constexpr int kFirstRow = 7;

// The sums of one segment; the shares are population-weighted percentages.
struct SegmentSums {
  // Spending and income stay multiplied by population until the row is written; households is an
  // estimate, population over household size.
  double pop = 0, spending = 0, income = 0, households = 0;
  std::array<double, 9> shares{};  // White, Black, Asian, other, Hispanic, under 18, over 65, college, military
};

// A value that is infinite or not a number gives an empty cell.
std::string Picture(double value, std::string_view picture) {
  return std::isfinite(value) ? FormatPicture(value, picture) : std::string();
}

}  // namespace

void WriteLifestyleDemo(const Session& s, Sheet& sheet, Progress& progress) {
  const Model& m = s.model;
  const Segments seg = SegmentsOf(s);
  std::vector<SegmentSums> sums(static_cast<size_t>(seg.Count()));
  ProgressSteps steps(progress, m.Header.SectorCount);
  for (int j = 1; j <= m.Header.SectorCount; ++j, steps.Advance()) {
    const int g = seg.ofSector[static_cast<size_t>(j)];
    // A negative number means the sector has no segment, so it enters none of the sums.
    if (g < 0) continue;
    const SectorRec& sec = m.Sectors[static_cast<size_t>(j)];
    const SectorDemo& demo = m.SectorDemos[static_cast<size_t>(j)];
    SegmentSums& sum = sums[static_cast<size_t>(g)];
    const double pop = sec.CurrentPop;
    sum.pop += pop;
    sum.spending += pop * sec.Pce;
    sum.income += pop * demo.MedianIncome;
    // HouseholdSize is held in hundredths: 250 means 2.5, so 1000 people add 400 households. A
    // size below 1 counts as 1, which also keeps a size of 0 from dividing by zero.
    const double h = demo.HouseholdSize / 100.0;
    sum.households += pop / (h < 1 ? 1.0 : h);
    const int16_t tenths[9] = {demo.WhitePct,   demo.BlackPct,  demo.AsianPct,  sec.OtherPct,   demo.HispanicPct,
                               demo.Under18Pct, demo.Over65Pct, sec.CollegePct, sec.MilitaryPct};
    // The percentages are held in tenths: 125 with 200 people adds 12.5 * 200 = 2500, and the
    // later division by the segment's population gives the weighted mean.
    for (size_t k = 0; k < 9; ++k) sum.shares[k] += tenths[k] / 10.0 * pop;
  }

  ReportSheetSpec spec;
  // Room for every segment; the count is cut back once the number of rows written is known.
  spec.rows = seg.Count() + 9;
  spec.cols = kColumns;
  spec.frozenRows = 5;
  spec.overflow = true;  // the title runs on over the fitted columns
  LayOutReportSheet(sheet, spec);
  sheet.SetFrozen(5, 1);
  sheet.SetHAlign(Block::All(), HAlign::Right);
  sheet.Print().orientation = PrintOrientation::Landscape;

  WriteHeading(sheet, 1, 3, ReportDateText(s, " "), HAlign::Left);
  WriteHeading(sheet, 5, 4, "Average");
  WriteHeading(sheet, 6, 4, "Avg Med ");
  const std::string heads[kColumns] = {"Lifestyle", "Population", s.run.Vocabulary.PceWord,
                                       "Potential", "HH size",    " Income",
                                       "% White",   "% Black",    "% Asian",
                                       "% Other",   "% Hispanic", "% Under 18",
                                       "% Over 65", "% College",  "% Military"};
  for (int c = 1; c <= kColumns; ++c) WriteHeading(sheet, c, 5, heads[c - 1]);

  int r = kFirstRow;
  for (int g = 0; g < seg.Count(); ++g) {
    const SegmentSums& sum = sums[static_cast<size_t>(g)];
    // A segment without people gets no row, which also guards the divisions by sum.pop below.
    if (!(sum.pop > 0)) continue;
    sheet.SetText(1, r, SegmentCode(m.Lifestyle, g, seg.second));
    sheet.SetText(2, r, Picture(sum.pop, "##,##0"));
    sheet.SetText(3, r, Picture(sum.spending / sum.pop, "##,##0.00"));
    sheet.SetText(4, r, Picture(sum.spending, "##,##0"));
    // People over estimated households, not a mean of the sizes: 1000 people at 2.5 and 1000 at 5
    // make 400 + 200 households, so the size shown is 2000 / 600 = 3.33.
    sheet.SetText(5, r, Picture(sum.households > 0 ? sum.pop / sum.households : 0.0, "##,##0.00"));
    sheet.SetText(6, r, Picture(sum.income / sum.pop, "##,##0"));
    for (size_t k = 0; k < 9; ++k)
      sheet.SetText(7 + static_cast<int>(k), r, Picture(sum.shares[k] / sum.pop, "##,##0.00"));
    ++r;
  }
  sheet.SetRowCount(r);
  FitWidthsToTexts(sheet, 1, kColumns, 1);
  // The title is written after the widths are fitted, so its long text does not widen column 2.
  WriteTitle(sheet, 2, 1, kLifestyleDemoTitle);
}

void RptLifestyleDemo(ReportContext& ctx) {
  Session& s = ctx.s;
  if (!PrepareReport(ctx)) return;
  s.run.ReportCode = "LS4";
  ctx.window.SetReDoVisible(false);
  ctx.window.ShowTab(kTabReport);
  BusyCursor busy(ctx.ui);
  WriteLifestyleDemo(s, ctx.grids.spReport, ctx.ui);
}

void ShowLSSecRpt(ReportContext& ctx) {
  Session& s = ctx.s;
  if (!PrepareReport(ctx)) return;
  ResetSecSort(s, ctx.grids.spsector1);
  s.grid.SecRowsChanged = false;
  s.run.SecColumnSorted = false;
  s.grid.SecGroupRows = 0;
  s.run.ReportCode = std::string(SecRptCode(SecRptMode::Lifestyle));
  // The callback is optional; where none is set, the command ends with the grid state and report
  // code changed.
  if (ctx.showSecRpt) ctx.showSecRpt(SecRptCode(SecRptMode::Lifestyle));
}

}  // namespace tavri
