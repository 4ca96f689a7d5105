/*
 * Compares a customer survey with the model for one facility after another and stacks the tables
 * on a single sheet. MnuRptCorr gathers the choices, keeps the chosen facilities that have a
 * survey, estimates the rows and then runs the tables in order. RptCorrelation writes one table
 * and hands back through startRow where the next may begin; the sort and the lifestyle table in
 * MnuRptCorr both depend on that row. The StackedRows object is shared by the table writers, and a
 * false from either of them ends the run.
 */
#include "reports/single/correlation_report.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "calc/pull_kernel.h"
#include "grids/main_grids.h"
#include "model/designation_prompt.h"
#include "model/lifestyle.h"
#include "reports/lifestyle/survey_reports.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/stores_in_operation.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kColumns = 9;
constexpr double kWidths[kColumns] = {8, 8, 8, 8, 8, 8, 8, 8, 9};

// Facility and sector count from 1. An index outside the matrix reads as 0, so a matrix smaller
// than the model yields zero figures instead of an access out of bounds.
float MatrixAt(const Matrix1<float>& matrix, int facility, int sector) {
  if (facility < 1 || sector < 1 || static_cast<size_t>(facility) > matrix.rows() ||
      static_cast<size_t>(sector) > matrix.cols()) {
    return 0;
  }
  return matrix(static_cast<size_t>(facility), static_cast<size_t>(sector));
}

std::string MissingSectorsMessage(int32_t facilityKey, const std::vector<int32_t>& keys) {
  std::string list;
  for (int32_t key : keys) list += "   " + MapKeyText(key);
  return "Not all the sectors in the customer survey for facility " + MapKeyText(facilityKey) +
         " were in the model - sector(s) not in model - " + list;
}

}  // namespace

// Rows are counted from R: headings down to R + 6, sectors from R + 8, so the nth sector stands in
// R + 7 + n. With R = 0 and 10 sectors the data fill rows 8 to 17, the totals stand in 19, the
// coefficients in 20, and startRow comes back as 22.
bool RptCorrelation(Session& s, Sheet& sheet, StackedRows& rows, ReportWindow& window, Ui& ui,
                    const SectorKeyIndex& index, int facility, int survey, int& startRow) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const SurveyRec& rec = m.Surveys[static_cast<size_t>(survey)];
  const FacilityRec& fac = m.Facilities[static_cast<size_t>(facility)];
  const int R = startRow;
  // A finished table moves startRow on by at least 12, so 0 marks the first table and the sheet is
  // not laid out again for the later ones.
  if (R == 0) {
    ReportSheetSpec spec;
    spec.cols = kColumns;
    spec.widths = kWidths;
    spec.overflow = true;  // the title, the facility line and the dashed captions run over their neighbours
    BeginReportSheet(sheet, window, spec);
  }
  const int rowCount = SurveyRowsInUse(rec);
  // The last line of a table with all its sectors is R + rowCount + 10, so this claims one row
  // more. It comes before the headings are written, so a refusal here leaves no half table behind.
  if (!rows.Set(R + rowCount + 11)) {
    ui.MsgBox(rows.CutOffMessage());
    return false;
  }

  HeadingRowsAsText(sheet, kColumns, R + 1, R + 7);
  WriteCell(sheet, 4, R + 1, kCorrelationTitle, true, HAlign::Center);
  WriteHeading(sheet, 1, R + 3, FacilityLine(fac.MapKey), HAlign::Left);
  WriteHeading(sheet, 6, R + 3, fac.Name.trimmed(), HAlign::Left);
  WriteHeading(sheet, 1, R + 5, "Sector");
  WriteHeading(sheet, 4, R + 5, kMarketShareCaption);
  WriteHeading(sheet, 7, R + 5, kSalesCaption);
  WriteHeading(sheet, 9, R + 5, "Lifestyle", HAlign::Center);
  const char* heads[] = {"Map Key", "Model", "Survey", "Dif.", "Model", "Survey", "Dif.", "Miles"};
  for (int c = 1; c <= 8; ++c) WriteHeading(sheet, c, R + 6, heads[c - 1]);
  WriteHeading(sheet, 9, R + 6, "Index", HAlign::Center);
  const int formatEnd = R + rowCount + 11;
  // The key column's format stops at the last survey row because the labels below it are
  // left-aligned; the number formats run on to formatEnd to cover the totals and coefficients.
  FormatDataBlock(sheet, 1, 1, R + 8, R + rowCount + 7, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 2, 4, R + 8, formatEnd, DataFormat::Number(2, false));
  FormatDataBlock(sheet, 5, 7, R + 8, formatEnd, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 8, 8, R + 8, formatEnd, DataFormat::Number(2, false));
  FormatDataBlock(sheet, 9, 9, R + 8, formatEnd, DataFormat::Text(HAlign::Center));

  const std::vector<SurveyedSector> surveyed = SurveyedSectors(index, rec);
  // Only sectors of the model that share a key can report more sectors than the survey has rows.
  if (R + static_cast<int>(surveyed.size()) + 10 > rows.Get() &&
      !rows.Set(R + static_cast<int>(surveyed.size()) + 10)) {
    ui.MsgBox(rows.CutOffMessage());
    return false;
  }
  CorrelationSums sales, shares;
  float shareDiffs = 0, salesDiffs = 0;
  int n = 0;
  for (const SurveyedSector& hit : surveyed) {
    const SectorRec& sec = m.Sectors[static_cast<size_t>(hit.sector)];
    const SurveyRow& row = rec.Rows[static_cast<size_t>(hit.row)];
    ++n;
    const int r = R + 7 + n;
    const float surveySales = row.Customers * row.AvgPurchase;
    const float modelSales = MatrixAt(s.calc.SalesMatrix, facility, hit.sector);
    sales.Add(surveySales, modelSales);
    // This test has to come before the share, which divides by population times Pce. The last row
    // written is r - 1, so r + 4 leaves the same distance of five rows as a finished table does.
    if (SectorWithoutDemand(sec.Pce, sec.CurrentPop)) {
      ui.MsgBox(NoDemandMessage(sec.MapKey));
      startRow = r + 4;
      return false;
    }
    // The survey's sales as a percentage of the sector's spending: 5,000 in sales from a
    // population of 2,000 with a Pce of 10 is 500,000 / 20,000 = 25.
    const float surveyShare = surveySales * 100.0f / (static_cast<float>(sec.CurrentPop) * sec.Pce);
    const float modelShare = MatrixAt(s.calc.ShareMatrix, facility, hit.sector);
    shares.Add(surveyShare, modelShare);
    const float distance =
        pull::PullDistance(h.MapScale, MatrixAt(s.calc.DistanceMatrix, facility, hit.sector), h.DistanceFactor);
    sheet.SetText(1, r, MapKeyText(sec.MapKey));  // the column is right-aligned as a block
    WriteFigure(sheet, 2, r, modelShare);
    WriteFigure(sheet, 3, r, surveyShare);
    WriteFigure(sheet, 4, r, modelShare - surveyShare);
    WriteFigure(sheet, 5, r, modelSales);
    WriteFigure(sheet, 6, r, surveySales);
    WriteFigure(sheet, 7, r, modelSales - surveySales);
    WriteFigure(sheet, 8, r, distance);
    sheet.SetText(9, r, sec.LifestyleCode.trimmed());
    shareDiffs += modelShare - surveyShare;
    salesDiffs += modelSales - surveySales;
  }
  const int L = R + 7 + n;
  // Set before the early returns below, so a table without matched sectors or without coefficients
  // still tells the caller where to go on.
  startRow = L + 5;
  if (n != rowCount) ui.MsgBox(MissingSectorsMessage(fac.MapKey, KeysNotInModel(index, rec)));
  if (n == 0) return true;
  const std::optional<float> shareCoefficient = shares.Coefficient(n);
  // The totals and both coefficients are written together or not at all: if the shares give no
  // coefficient, the one for sales is not even computed, and the table ends after its sectors.
  const std::optional<float> salesCoefficient = shareCoefficient ? sales.Coefficient(n) : std::nullopt;
  if (!salesCoefficient) return true;
  WriteHeading(sheet, 1, L + 2, "Totals", HAlign::Left);
  WriteFigure(sheet, 4, L + 2, shareDiffs);
  WriteFigure(sheet, 7, L + 2, salesDiffs);
  WriteHeading(sheet, 1, L + 3, "Correlation Coefficient", HAlign::Left);
  WriteFigure(sheet, 4, L + 3, *shareCoefficient);
  // Column 7 was formatted without decimals for sales; the coefficient needs two, or 0.87 would
  // show as 1.
  sheet.SetFormat(Block::Cell(7, L + 3), CellFormat::Number(2, false));
  WriteFigure(sheet, 7, L + 3, *salesCoefficient);
  return true;
}

void MnuRptCorr(ReportContext& ctx) {
  Session& s = ctx.s;
  if (s.model.Header.SurveyCount <= 0) {
    ctx.ui.MsgBox(std::string(kNoSurveyData));
    return;
  }
  if (!PrepareReport(ctx)) return;
  s.run.ReportCode = "1F8";
  const DesignationPrompt prompt{std::string(kFacilityDesignationPrompt), std::string(kSurveyDesignationTitle), "*"};
  if (!AskDesignation(s, ctx.ui, DesignationKind::Facility, prompt)) return;
  // Stays false when the lifestyle scheme is off. It governs both the sort and the extra lifestyle
  // table, so answering No leaves out both.
  bool sorted = false;
  if (LifestyleSchemeOn(s.model.Header.LifestyleScheme)) {
    const Answer a = ctx.ui.MsgBox(std::string(kSortByLifestyleQuestion), MsgStyle(MsgButtons::YesNoCancel),
                                   std::string(kSortByLifestyleTitle));
    if (a == Answer::Cancel) return;
    sorted = a == Answer::Yes;
  }

  BusyCursor busy(ctx.ui);
  Sheet& sheet = ctx.grids.spReport;
  const SectorKeyIndex index(s.model);
  const Selection& sel = s.selection;
  // The tables in run order: (facility, its first survey).
  std::vector<std::pair<int, int>> tables;
  int64_t estimate = 0;
  const int chosen = std::min<int>(sel.Count, static_cast<int>(sel.FacilityList.size()));
  for (int k = 1; k <= chosen; ++k) {
    const int f = sel.FacilityList[static_cast<size_t>(k)];
    const int survey = FirstSurveyOf(s, s.model.Facilities[static_cast<size_t>(f)].MapKey);
    if (survey == 0) continue;
    tables.emplace_back(f, survey);
    const SurveyRec& rec = s.model.Surveys[static_cast<size_t>(survey)];
    // The 12 matches what RptCorrelation adds to startRow beyond the sector rows, so the two have
    // to change together.
    estimate += SurveyRowsInUse(rec) + 12 + (sorted ? SurveyByLSRowsAtMost(s, rec) : 0);
  }
  if (tables.empty()) {
    ctx.ui.MsgBox(std::string(kNoChosenSurvey));
    return;
  }
  StackedRows rows(sheet, estimate);
  int R = 0;
  // A facility's survey table a step.
  ProgressSteps steps(ctx.ui, static_cast<int64_t>(tables.size()));
  for (const auto& [f, survey] : tables) {
    steps.Advance();
    const int tableStart = R;
    if (!RptCorrelation(s, sheet, rows, ctx.window, ctx.ui, index, f, survey, R)) return;
    if (!sorted) continue;
    // R is already the next table's start, so R - 5 is the last sector row; the totals stay
    // outside the sort. It must run before RptSurveyByLS moves R on. A first table without sectors
    // returns R = 12, and 7 is below 8, so nothing is sorted.
    if (R - 5 >= tableStart + 8) sheet.SortRows(tableStart + 8, R - 5, SortKey{9, true});
    if (!RptSurveyByLS(s, sheet, rows, ctx.ui, index, f, survey, R)) return;
  }
}

}  // namespace tavri
