/*
 * Lists the chosen facilities with their observed volume and pull settings, then their averages.
 * The layout, heading, format and facility-row steps are separate functions, and the report runs
 * them in that order. The menu command stores the designation in the session before the report
 * reads the selected facilities. A ReDo run writes into the sheet as it already stands, so the
 * closing rows are placed by the sheet's actual row count.
 */
#include "reports/stores_in_operation.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "grids/main_grids.h"
#include "model/designation_prompt.h"
#include "reports/override_marks.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kCols = 13;
// The one-wide columns 9, 11 and 13 hold the override marks of the image, curve and radius to
// their left. Column 2 is a narrow gap that also takes the Average label.
constexpr std::array<double, kCols> kWidths = {7, 1, 17, 11, 7, 9, 7, 7, 1, 7, 1, 7, 1};

void LayOut(Session& s, Sheet& sheet, int rows) {
  LayOutReportSheet(sheet, StoresSheetSpec(rows));
  WriteTitle(sheet, 4, 1, "STORES IN OPERATION");
  WriteStoresHeadings(sheet, s);
  FormatStoresRows(sheet, rows);
}

}  // namespace

ReportSheetSpec StoresSheetSpec(int rows) {
  ReportSheetSpec spec;
  spec.rows = rows;
  spec.cols = kCols;
  spec.frozenRows = 6;
  spec.widths = kWidths;
  spec.overflow = true;  // the title, the long labels and the footnote run on into the empty cells beside them
  return spec;
}

void WriteStoresHeadings(Sheet& sheet, const Session& s) {
  const VocabularyWords& words = s.run.Vocabulary;
  WriteFacilityHeadings(sheet, s);
  WriteHeading(sheet, 6, 4, SizeBasisHeading(s));
  WriteHeading(sheet, 6, 5, "Area");
  WriteHeading(sheet, 7, 5, words.DrawWord);
  WriteHeading(sheet, 8, 5, words.ImageWord);
  WriteHeading(sheet, 10, 5, words.CurveWord);
  WriteHeading(sheet, 12, 5, "Radius");
}

void FormatStoresRows(Sheet& sheet, int last) {
  // With no row from kStoresFirstRow on, the ranges below would end before they begin.
  if (last < kStoresFirstRow) return;
  FormatDataBlock(sheet, 1, 1, kStoresFirstRow, last, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 3, 3, kStoresFirstRow, last, DataFormat::Text(HAlign::Left));
  for (int c : {4, 6, 8, 10}) FormatDataBlock(sheet, c, c, kStoresFirstRow, last, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 5, 5, kStoresFirstRow, last, DataFormat::Number(2, true));
  FormatDataBlock(sheet, 7, 7, kStoresFirstRow, last, DataFormat::Number(0, false));
  FormatDataBlock(sheet, 12, 12, kStoresFirstRow, last, DataFormat::Number(2, false));
  for (int c : {2, 9, 11, 13}) SetNotBold(sheet, c, c, kStoresFirstRow, last);
}

// Fills columns 6 to 13; the key, name, volume and volume per area are the caller's. The marks are
// looked up by map key, while the figures are read by the index f.
void WriteStoresFacility(Sheet& sheet, int row, const Model& m, size_t f, const FacilityOverrideMarks& marks) {
  const FacilityRec& rec = m.Facilities[f];
  sheet.SetNumber(6, row, m.FacilitySize[f]);
  sheet.SetNumber(7, row, rec.DrawPct);
  sheet.SetNumber(8, row, rec.Image);
  sheet.SetText(9, row, marks.image.Mark(rec.MapKey));
  sheet.SetNumber(10, row, rec.Curve);
  sheet.SetText(11, row, marks.curve.Mark(rec.MapKey));
  // A radius under 0.01 counts as not set, so the model's default is shown in its place.
  sheet.SetNumber(12, row, rec.Radius < 0.01f ? m.Header.DefaultRadius : rec.Radius);
  sheet.SetText(13, row, marks.radius.Mark(rec.MapKey));
}

void MnuRptStores(ReportContext& ctx) {
  Session& s = ctx.s;
  if (!PrepareReport(ctx)) return;
  DesignationPrompt prompt;
  prompt.prompt = kFacilityDesignationPrompt;
  prompt.defaultText = "*";
  const std::optional<std::string> answer = AskDesignation(s, ctx.ui, DesignationKind::Facility, prompt);
  if (!answer) return;
  // Kept for ReDo, which parses the report's own designation again.
  s.reports.StoresDesignation = s.selection.DesignationText;
  // An answer that yields no group is kept as 0.
  s.reports.StoresGroup = DesignationGroup(*answer, DesignationKind::Facility).value_or(0);
  // Set once the designation is accepted, so cancelling the prompt leaves the previous report code
  // in place.
  s.run.ReportCode = "F3";
  RptStoresInOper(s, ctx.grids.spReport, ctx.window, ctx.ui);
}

void RptStoresInOper(Session& s, Sheet& sheet, ReportWindow& window, Progress& progress) {
  const Model& m = s.model;
  window.SetReDoVisible(true);
  window.ShowTab(kTabReport);
  s.run.ReDoType = 5;
  s.reports.ReDoFacilityCount = m.Header.FacilityCount;
  s.reports.ReDoSectorCount = m.Header.SectorCount;

  // A negative count is taken as an empty selection. The count must not exceed FacilityList, which
  // is read up to n without a further check.
  const int n = std::max<int>(s.selection.Count, 0);
  const bool addresses = s.sys.SysSettings.IncludeAddresses != 0;
  // ReDo keeps the present layout, so the sheet is not laid out again. The flag is cleared at
  // once, which makes the next run a fresh one unless it is set again.
  if (s.run.ReDoActive) {
    s.run.ReDoActive = false;
  } else {
    // An address takes a second row per facility: 5 facilities need 20 rows with addresses and 15
    // without.
    LayOut(s, sheet, addresses ? 2 * n + 10 : n + 10);
  }

  const FacilityOverrideMarks marks(m);

  double volumeSum = 0;
  double sizeSum = 0;
  double imageSum = 0;
  int row = kStoresFirstRow;
  ProgressSteps steps(progress, n);
  for (int k = 1; k <= n; ++k, steps.Advance()) {
    const int f = s.selection.FacilityList[static_cast<size_t>(k)];
    const size_t i = static_cast<size_t>(f);
    const FacilityRec& rec = m.Facilities[i];
    const float size = m.FacilitySize[i];
    // A number shown as MapKeyText writes it: a workbook takes it as the number it shows.
    sheet.SetNumber(1, row, rec.MapKey / 100.0);
    sheet.SetText(3, row, CutAtNul(rec.Name.str()));
    sheet.SetNumber(4, row, rec.ObservedVolume);
    // A size of 1 or less is taken as no real size and shows 0; otherwise 300000 over 25000 shows
    // 12.
    sheet.SetNumber(5, row, size > 1.0f ? rec.ObservedVolume / size : 0.0f);
    WriteStoresFacility(sheet, row, m, i, marks);
    volumeSum += rec.ObservedVolume;
    sizeSum += size;
    imageSum += rec.Image;
    ++row;
    // The cross street goes under the name, and the extra step of the row keeps the next facility
    // from overwriting it.
    if (addresses) {
      sheet.SetText(3, row, CutAtNul(m.CrossStreet[i].str()));
      ++row;
    }
  }

  // A layout the user cut below three rows has no closing rows to write.
  const int average = sheet.RowCount() - 1;
  if (average < 1) return;
  // An empty selection divides its zero sums by 1, so the averages come out as 0.
  const double divisor = n > 0 ? n : 1;
  sheet.SetText(2, average, "Average");
  sheet.SetBold(Block::Cell(2, average), false);
  sheet.SetNumber(4, average, volumeSum / divisor);
  // Total volume over total size, not the mean of the column above. Stores of 300000 on 10000 and
  // 100000 on 30000 show 30 and 3.33, while the average is 400000 over 40000, which is 10.
  sheet.SetNumber(5, average, sizeSum > 0 ? volumeSum / sizeSum : 0.0);
  sheet.SetNumber(6, average, sizeSum / divisor);
  sheet.SetNumber(8, average, imageSum / divisor);
  // The last row explains the marks in the narrow columns, directly under the averages.
  const int last = sheet.RowCount();
  sheet.SetText(1, last, " * - Override");
  StylePatch plain;
  plain.bold = false;
  plain.hAlign = HAlign::Left;
  sheet.ApplyStyle(Block::Cell(1, last), plain);
}

}  // namespace tavri
