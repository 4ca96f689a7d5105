/*
 * Lists all facilities of the model, numbered from 1, comparing the calculated volume of each with
 * the observed one. A fresh run goes through the preamble and lays out the sheet before filling
 * it; a redo skips both and writes new values over the existing rows. The two paths are told apart
 * by ReDoActive in the session, which the writer clears once it has acted on it. The calculated
 * volumes are read from the session as they stand, so they must be up to date before the writer is
 * called.
 */
#include "reports/facility_sales.h"

#include <algorithm>
#include <array>

#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "grids/main_grids.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kFirstRow = 7;
constexpr int kCols = 9;
constexpr std::array<double, kCols> kWidths = {7, 1, 17, 11, 7, 9, 9, 7, 7};

void LayOut(Session& s, Sheet& sheet, int rows) {
  ReportSheetSpec spec;
  spec.rows = rows;
  spec.cols = kCols;
  spec.frozenRows = 6;
  spec.widths = kWidths;
  spec.overflow = true;  // the title and the long labels run on into the empty cells beside them
  LayOutReportSheet(sheet, spec);
  const VocabularyWords& words = s.run.Vocabulary;
  WriteTitle(sheet, 4, 1, "FACILITY SALES");
  WriteFacilityHeadings(sheet, s);
  WriteHeading(sheet, 6, 4, "Trade Area");
  WriteHeading(sheet, 6, 5, "Diff  ");
  WriteHeading(sheet, 7, 4, SizeBasisHeading(s));
  WriteHeading(sheet, 7, 5, "Area");
  WriteHeading(sheet, 8, 5, words.DrawWord);
  WriteHeading(sheet, 9, 5, words.ImageWord);

  const int last = rows;
  FormatDataBlock(sheet, 1, 1, kFirstRow, last, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 3, 3, kFirstRow, last, DataFormat::Text(HAlign::Left));
  for (int c : {4, 6, 7, 9}) FormatDataBlock(sheet, c, c, kFirstRow, last, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 5, 5, kFirstRow, last, DataFormat::Number(2, true));
  FormatDataBlock(sheet, 8, 8, kFirstRow, last, DataFormat::Number(0, false));
}

}  // namespace

void MnuRptListFacSales(ReportContext& ctx) {
  Session& s = ctx.s;
  if (!s.run.ReDoActive && !PrepareReport(ctx)) return;
  RptListFacSales(s, ctx.grids.spReport, ctx.window, ctx.ui);
}

void RptListFacSales(Session& s, Sheet& sheet, ReportWindow& window, Progress& progress) {
  const Model& m = s.model;
  const int n = std::max<int>(m.Header.FacilityCount, 0);
  s.run.ReportCode = "F4";
  window.SetReDoVisible(true);
  // Stored on redo runs as well, so these counts describe the model as of the latest run.
  s.reports.ReDoSectorCount = m.Header.SectorCount;
  s.reports.ReDoFacilityCount = m.Header.FacilityCount;
  s.run.ReDoType = 6;
  window.ShowTab(kTabReport);
  if (s.run.ReDoActive) {
    // Cleared here so that the next ordinary call lays the sheet out again.
    s.run.ReDoActive = false;
  } else {
    // Facilities take rows 7 to n + 6 and the average row is n + 8, with a blank row between.
    LayOut(s, sheet, n + 8);
  }

  double volumeSum = 0;
  double diffSum = 0;
  double sizeSum = 0;
  double imageSum = 0;
  ProgressSteps steps(progress, n);
  for (int f = 1; f <= n; ++f, steps.Advance()) {
    const size_t i = static_cast<size_t>(f);
    const FacilityRec& rec = m.Facilities[i];
    const float size = m.FacilitySize[i];
    // The observed volume is first cut to its draw percentage. An observed 10000 at a draw of 80
    // gives 8000, so a calculated 9000 shows a difference of 1000; a negative figure means the
    // calculation fell short.
    const double diff = static_cast<double>(s.calc.FacilityVolume[i]) -
                        static_cast<double>(rec.DrawPct) / 100.0 * static_cast<double>(rec.ObservedVolume);
    const int row = f + 6;
    sheet.SetText(1, row, MapKeyText(rec.MapKey));
    sheet.SetText(3, row, CutAtNul(rec.Name.str()));
    sheet.SetNumber(4, row, rec.ObservedVolume);
    // Sizes of 1 or less print zero here, which also keeps a zero size out of the division. Their
    // size and volume still enter the sums.
    sheet.SetNumber(5, row, size > 1.0f ? rec.ObservedVolume / size : 0.0f);
    sheet.SetNumber(6, row, diff);
    sheet.SetNumber(7, row, size);
    sheet.SetNumber(8, row, rec.DrawPct);
    sheet.SetNumber(9, row, rec.Image);
    volumeSum += rec.ObservedVolume;
    diffSum += diff;
    sizeSum += size;
    imageSum += rec.Image;
  }

  // Placed by the facility count of this run, also in a redo.
  const int average = n + 8;
  // With no facilities the divisor is 1, so the average row shows zeros.
  const double divisor = n > 0 ? n : 1;
  sheet.SetText(2, average, "Average");
  sheet.SetNumber(4, average, volumeSum / divisor);
  // This is total volume over total size, not the mean of the column above. Two volumes of 1000 on
  // sizes 10 and 40 show 100 and 25 in their rows but 2000 / 50 = 40 here.
  sheet.SetNumber(5, average, sizeSum > 0 ? volumeSum / sizeSum : 0.0);
  sheet.SetNumber(6, average, diffSum / divisor);
  sheet.SetNumber(7, average, sizeSum / divisor);
  sheet.SetNumber(9, average, imageSum / divisor);
}

}  // namespace tavri
