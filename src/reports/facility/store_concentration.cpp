/*
 * Finds, for each selected facility, the mean distance to its nearest six others and lists the
 * results with an overall average. The command fills the selection, and the writer passes it to
 * SixClosestAverages, which splits it into chunks for the worker pool and returns the averages in
 * selection order. SixClosest scans the whole model for one facility, so the work grows with the
 * selected count times the model's count. The sheet is touched only after the pool has finished.
 */
#include "reports/facility/store_concentration.h"

#include <algorithm>
#include <array>

#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "base/worker_pool.h"
#include "calc/geometry.h"
#include "grids/main_grids.h"
#include "model/designation_prompt.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/stores_in_operation.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kCols = 3;
constexpr int kFirstRow = 5;
constexpr std::array<double, kCols> kWidths = {10, 20, 10};
// Listed facilities per task: enough work to outweigh the hand-over.
constexpr size_t kChunk = 16;

// The six slots of one facility: filled in scan order, the largest replaced by a strictly
// smaller distance. The sum is the slots' in slot order, so it does not depend on who computes it.
float SixClosest(const Model& m, int f, Notices& notices) {
  const ModelHeader& h = m.Header;
  const FacilityRec& self = m.Facilities[static_cast<size_t>(f)];
  std::array<float, 6> slot{};
  int filled = 0;
  int largest = 0;
  // Finds the slot that the next closer facility will replace. Among equal distances the lowest
  // slot wins, because the comparison is strict.
  auto findLargest = [&] {
    largest = 0;
    for (int k = 1; k < 6; ++k)
      if (slot[static_cast<size_t>(k)] > slot[static_cast<size_t>(largest)]) largest = k;
  };
  const int count = std::min<int>(h.FacilityCount, static_cast<int>(m.Facilities.size()));
  for (int g = 1; g <= count; ++g) {
    // The facility is left out by its number, not by its position, so another one at the same
    // coordinates still counts.
    if (g == f) continue;
    const FacilityRec& other = m.Facilities.unchecked(static_cast<size_t>(g));
    const float d = static_cast<float>(DistanceInUnits(h, self.X, self.Y, other.X, other.Y, notices));
    // The first six distances are taken as they come, and only a full set needs its largest known.
    // With slots 4, 9, 2, 7, 5, 3 a distance of 6 replaces the 9, and the 7 becomes the one to
    // beat; the average is then 27 / 6 = 4.5.
    if (filled < 6) {
      slot[static_cast<size_t>(filled++)] = d;
      if (filled == 6) findLargest();
    } else if (d < slot[static_cast<size_t>(largest)]) {
      slot[static_cast<size_t>(largest)] = d;
      findLargest();
    }
  }
  // Without this return a lone facility would divide zero by zero below.
  if (filled == 0) return 0.0f;
  float sum = 0.0f;
  for (int k = 0; k < filled; ++k) sum += slot[static_cast<size_t>(k)];
  return sum / static_cast<float>(filled);
}

void LayOut(Sheet& sheet, int rows) {
  ReportSheetSpec spec;
  spec.rows = rows;
  spec.cols = kCols;
  spec.frozenRows = 4;
  spec.widths = kWidths;
  LayOutReportSheet(sheet, spec);
  StylePatch heading;
  heading.bold = true;
  heading.hAlign = HAlign::Center;
  auto head = [&](int c, int r, std::string_view text) {
    sheet.SetText(c, r, text);
    sheet.ApplyStyle(Block::Cell(c, r), heading);
  };
  head(2, 1, "Store Concentration");
  head(3, 2, "Average Distance to ");
  head(1, 3, "Map Key");
  head(2, 3, "Name");
  head(3, 3, "6 Closest Competitors");
  if (rows >= kFirstRow) {
    // The whole body is text, because the distances are written as strings with their unit
    // attached.
    StylePatch body;
    body.format = CellFormat::Text();
    body.hAlign = HAlign::Center;
    body.bold = false;
    sheet.ApplyStyle(Block::Range(1, kFirstRow, kCols, rows), body);
  }
}

}  // namespace

std::vector<float> SixClosestAverages(const Model& m, std::span<const int16_t> facilities, WorkerPool& pool,
                                      Notices& notices) {
  std::vector<float> averages(facilities.size());
  // Rounded up so that a last partial chunk gets its own task: 40 facilities give 55 / 16 = 3
  // tasks, covering 0 to 15, 16 to 31 and 32 to 39. An empty selection gives no tasks.
  const size_t tasks = (facilities.size() + kChunk - 1) / kChunk;
  // Each task writes to its own notice list and its own stretch of averages, so the workers need
  // no lock between them.
  std::vector<Notices> taskNotices(tasks);
  pool.Run(tasks, [&](size_t t) {
    const size_t end = std::min(facilities.size(), (t + 1) * kChunk);
    for (size_t k = t * kChunk; k < end; ++k) averages[k] = SixClosest(m, facilities[k], taskNotices[t]);
  });
  // Merged in task order after the run, so the order of the notices does not depend on which
  // worker finished first.
  for (const Notices& list : taskNotices)
    for (const Notice& n : list) AddNoticeOnce(notices, n);
  return averages;
}

Notices RptStoreConcentration(const Session& s, Sheet& sheet, WorkerPool& pool, Progress& progress) {
  const Model& m = s.model;
  const int n = std::max<int>(s.selection.Count, 0);
  const std::span<const int16_t> list(s.selection.FacilityList.raw(), static_cast<size_t>(n));
  Notices notices;
  const std::vector<float> averages = SixClosestAverages(m, list, pool, notices);
  const std::string unit = m.Header.DistanceUnit == kDistanceKilometres ? " km. " : " mi. ";

  // Facilities fill rows 5 to n + 4, one row stays blank and the average goes in n + 6; three
  // facilities use rows 5 to 7 and the average row 9.
  const int rows = n + 6;
  LayOut(sheet, rows);
  double sum = 0;
  ProgressSteps steps(progress, n);
  for (int k = 0; k < n; ++k, steps.Advance()) {
    const FacilityRec& rec = m.Facilities[static_cast<size_t>(list[static_cast<size_t>(k)])];
    const int row = kFirstRow + k;
    sheet.SetText(1, row, MapKeyText(rec.MapKey));
    sheet.SetText(2, row, CutAtNul(rec.Name.str()));
    sheet.SetText(3, row, FormatPicture(averages[static_cast<size_t>(k)], "#.00") + unit);
    // Adds the unrounded value, so the final average can differ slightly from one worked out from
    // the printed figures.
    sum += averages[static_cast<size_t>(k)];
  }
  sheet.SetText(1, rows, "Average");
  // With nothing selected the sum is still zero and is printed as it is, which avoids dividing by
  // zero.
  sheet.SetText(3, rows, FormatPicture(n > 0 ? sum / n : sum, "#.00") + unit);
  // The widths are fitted last because they depend on the texts written above.
  for (int c = 1; c <= kCols; ++c) sheet.FitColWidth(c, 0.5, false);
  return notices;
}

void MnuRptStoreConcentration(ReportContext& ctx) {
  Session& s = ctx.s;
  if (!PrepareReport(ctx)) return;
  s.run.ReportCode = "F8";
  DesignationPrompt prompt;
  prompt.prompt = kFacilityDesignationPrompt;
  prompt.defaultText = "*";
  if (!AskDesignation(s, ctx.ui, DesignationKind::Facility, prompt)) return;
  ctx.window.SetReDoVisible(false);
  ctx.window.ShowTab(kTabReport);
  BusyCursor busy(ctx.ui);
  const Notices notices = RptStoreConcentration(s, ctx.grids.spReport, ctx.pool, ctx.ui);
  ShowNotices(ctx.ui, notices);
}

}  // namespace tavri
