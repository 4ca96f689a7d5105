/*
 * Matches customer survey rows to the model's sectors and builds the survey report by lifestyle
 * from them. AskLSSurveyRpt asks for the facilities, collects their (facility, survey) sections,
 * and creates one SectorKeyIndex and one StackedRows that the whole run shares. RptSurveyByLS then
 * sums demand, model sales and survey sales by segment, writes the rows and totals, and hands back
 * through startRow where the next section begins. The sector matching, the correlation sums and
 * the row counter know nothing of this report's layout.
 */
#include "reports/lifestyle/survey_reports.h"

#include <algorithm>
#include <cmath>

#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/main_grids.h"
#include "model/designation_prompt.h"
#include "model/lifestyle.h"
#include "reports/lifestyle/segments.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/stores_in_operation.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kSurveyByLSColumns = 8;
constexpr double kSurveyByLSWidth = 8;

// A facility or sector outside the sales matrix counts as no sales, so a matrix smaller than the
// model gives zeros instead of a read past its end.
float SalesOf(const Session& s, int facility, int sector) {
  const Matrix1<float>& sales = s.calc.SalesMatrix;
  if (facility < 1 || sector < 1 || static_cast<size_t>(facility) > sales.rows() ||
      static_cast<size_t>(sector) > sales.cols()) {
    return 0;
  }
  return sales(static_cast<size_t>(facility), static_cast<size_t>(sector));
}

// A percentage: sales of 50 against a demand of 200 give 25. Without demand the share is 0, which
// keeps a division by zero out of the correlation sums.
float ShareOf(float part, float demand) { return demand > 0 ? part / demand * 100.0f : 0.0f; }

}  // namespace

std::string NoDemandMessage(int32_t sectorKey) {
  // Sector keys are held in hundredths, so key 12345 is shown as 123.45.
  return " Sector " + FormatPicture(static_cast<double>(sectorKey) / 100.0, "####.00") +
         " ,which is in the survey data, has no demand.  Check current population and PCE.  Report aborted";
}

// Written so that a PCE that is no number has no demand either.
bool SectorWithoutDemand(float pce, int16_t currentPop) { return !(pce >= 0.01f) || currentPop < 1; }

SectorKeyIndex::SectorKeyIndex(const Model& m) {
  const int sectors = std::clamp<int>(m.Header.SectorCount, 0, static_cast<int>(m.Sectors.size()));
  keys_.reserve(static_cast<size_t>(sectors));
  for (int j = 1; j <= sectors; ++j) keys_.emplace_back(m.Sectors[static_cast<size_t>(j)].MapKey, j);
  // Pairs sort by key and then by sector number, so sectors that share a key stay in model order
  // and lie side by side for Find.
  std::sort(keys_.begin(), keys_.end());
}

std::pair<const std::pair<int32_t, int>*, const std::pair<int32_t, int>*> SectorKeyIndex::Find(int32_t key) const {
  // Sector numbers start at 1, so the pair (key, 0) sorts before every entry of that key and the
  // search lands on the first of them.
  const auto lo = std::lower_bound(keys_.begin(), keys_.end(), std::pair<int32_t, int>{key, 0});
  auto hi = lo;
  while (hi != keys_.end() && hi->first == key) ++hi;
  // The pointers lead into keys_ and hold only as long as the index lives. For an unknown key both
  // are equal, so a loop from first to last does nothing.
  return {keys_.data() + (lo - keys_.begin()), keys_.data() + (hi - keys_.begin())};
}

int SurveyRowsInUse(const SurveyRec& survey) { return std::clamp<int>(survey.RowCount, 0, kMaxSurveyRows); }

std::vector<SurveyedSector> SurveyedSectors(const SectorKeyIndex& index, const SurveyRec& survey) {
  std::vector<SurveyedSector> out;
  const int rows = SurveyRowsInUse(survey);
  for (int r = 1; r <= rows; ++r) {
    const auto [first, last] = index.Find(survey.Rows[static_cast<size_t>(r)].SectorKey);
    // Several sectors may carry one key, so a single survey row can yield more than one hit.
    for (auto* p = first; p != last; ++p) out.push_back({p->second, r});
  }
  // The row breaks ties between hits on one sector, because unique keeps the first of a run of
  // equals. With rows 3 and 7 both naming sector 12, row 3 sorts first and row 7 is dropped.
  std::sort(out.begin(), out.end(), [](const SurveyedSector& a, const SurveyedSector& b) {
    return a.sector != b.sector ? a.sector < b.sector : a.row < b.row;
  });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const SurveyedSector& a, const SurveyedSector& b) { return a.sector == b.sector; }),
            out.end());
  return out;
}

std::vector<int32_t> KeysNotInModel(const SectorKeyIndex& index, const SurveyRec& survey) {
  std::vector<int32_t> keys;
  const int rows = SurveyRowsInUse(survey);
  for (int r = 1; r <= rows; ++r) {
    const int32_t key = survey.Rows[static_cast<size_t>(r)].SectorKey;
    const auto [first, last] = index.Find(key);
    // A key that stands in two rows is listed twice, since nothing here removes repeats.
    if (key != 0 && first == last) keys.push_back(key);
  }
  return keys;
}

int FirstSurveyOf(const Session& s, int32_t facilityKey) {
  const int surveys = std::clamp<int>(s.model.Header.SurveyCount, 0, static_cast<int>(s.model.Surveys.size()));
  for (int k = 1; k <= surveys; ++k) {
    if (s.model.Surveys[static_cast<size_t>(k)].FacilityKey == facilityKey) return k;
  }
  return 0;
}

std::optional<float> CorrelationSums::Coefficient(int n) const {
  if (n < 1) return std::nullopt;
  // For the pairs (1, 2), (2, 4) and (3, 6) the sums are s = 6, ss = 14, m = 12, mm = 56 and sm =
  // 28. The argument is (56 - 48) * (14 - 12) = 16, and the result is (28 - 24) / 4 = 1.
  const double arg = (mm - m * m / n) * (ss - s * s / n);
  // Written as a negation so that an argument that is no number is turned away too, as arg <= 0
  // would let it through to the square root.
  if (!(arg > 0)) return std::nullopt;
  return static_cast<float>((sm - m * s / n) / std::sqrt(arg));
}

// estimate_ is clamped to limit_, so limit_ has to be initialised first; the order of the members
// in the class ensures that and must not be swapped.
StackedRows::StackedRows(Sheet& sheet, int64_t estimate, int limit)
    : sheet_(sheet),
      limit_(std::clamp(limit, 0, kSheetMaxRows)),
      estimate_(static_cast<int>(std::clamp<int64_t>(estimate, 0, limit_))) {}

// Cuts the sheet from the estimated height back to the last count set, also when the run stops
// early. If no Set succeeded, rows_ is still -1 and the sheet keeps its count.
StackedRows::~StackedRows() {
  if (rows_ >= 0) sheet_.SetRowCount(rows_);
}

bool StackedRows::Set(int rows) {
  if (rows > limit_) return false;
  rows_ = rows;
  // The sheet only grows here. With an estimate of 500, a first table of 40 rows makes it 500 rows
  // high at once, and later tables need no growth until they pass 500.
  const int keep = std::max(rows, estimate_);
  if (sheet_.RowCount() < keep) sheet_.SetRowCount(keep);
  return true;
}

std::string StackedRows::CutOffMessage() const {
  return "The report is longer than the " + FormatPicture(static_cast<double>(limit_), "#,##0") +
         " rows the grid can hold. It stops after row " +
         FormatPicture(static_cast<double>(std::max(rows_, 0)), "#,##0") + ".";
}

int64_t SurveyByLSRowsAtMost(const Session& s, const SurveyRec& survey) {
  const SegmentPair dims = s.model.Lifestyle.LifestyleDims;
  // The 15 is the farthest RptSurveyByLS moves startRow beyond its segment rows and its
  // first-character rows. The product is taken in 64 bits before the smaller of the two is chosen.
  return std::min<int64_t>(SurveyRowsInUse(survey), int64_t{dims.first} * dims.second) + dims.first + 15;
}

void WriteFigure(Sheet& sheet, int c, int r, double value) {
  if (std::isfinite(value)) {
    sheet.SetNumber(c, r, value);
  } else {
    sheet.ClearCell(c, r);
  }
}

void HeadingRowsAsText(Sheet& sheet, int c2, int r1, int r2) {
  StylePatch p;
  p.format = CellFormat::Text();
  sheet.ApplyStyle(Block::Range(1, r1, c2, r2), p);
}

// Sums by segment first and writes afterwards, because the row count depends on how many segments
// were surveyed and a sector without demand must end the section before any cell is touched.
bool RptSurveyByLS(Session& s, Sheet& sheet, StackedRows& rows, Ui& ui, const SectorKeyIndex& index, int facility,
                   int survey, int& startRow) {
  const Model& m = s.model;
  const LifestyleState& ls = m.Lifestyle;
  const SurveyRec& rec = m.Surveys[static_cast<size_t>(survey)];
  const Segments seg = SegmentsOf(s);
  const int F = seg.first, G = seg.second;
  const size_t cells = static_cast<size_t>(seg.Count());
  std::vector<float> demand(cells, 0.0f), modelSales(cells, 0.0f), surveySales(cells, 0.0f);
  std::vector<bool> present(cells, false);
  for (const SurveyedSector& hit : SurveyedSectors(index, rec)) {
    const SectorRec& sec = m.Sectors[static_cast<size_t>(hit.sector)];
    if (SectorWithoutDemand(sec.Pce, sec.CurrentPop)) {
      ui.MsgBox(NoDemandMessage(sec.MapKey));
      return false;
    }
    const int g = seg.ofSector[static_cast<size_t>(hit.sector)];
    // A sector whose pair lies outside the scheme adds to no segment. It has already passed the
    // demand check above, so it can still end the run.
    if (g < 0) continue;
    const SurveyRow& row = rec.Rows[static_cast<size_t>(hit.row)];
    // Demand is people times PCE per person, summed over the same sectors as the two sales figures
    // so that the shares have a common base.
    demand[static_cast<size_t>(g)] += static_cast<float>(sec.CurrentPop) * sec.Pce;
    modelSales[static_cast<size_t>(g)] += SalesOf(s, facility, hit.sector);
    surveySales[static_cast<size_t>(g)] += row.Customers * row.AvgPurchase;
    present[static_cast<size_t>(g)] = true;
  }
  const int P = static_cast<int>(std::count(present.begin(), present.end(), true));

  const int R = startRow;
  // The section's last possible row. With R = 0, P = 10 and F = 3 the segments fill rows 10 to 18
  // and on to 19 at most in the counting below, so the count of 26 is fixed by the final table,
  // which starts at S + 6 = 24 and takes 3 rows.
  if (!rows.Set(R + P + F + 13)) {
    ui.MsgBox(rows.CutOffMessage());
    return false;
  }
  // Kept now because the count in rows shrinks further down for each first character without
  // demand, while the formats are laid over the full height.
  const int formatEnd = rows.Get();
  const FacilityRec& fac = m.Facilities[static_cast<size_t>(facility)];
  HeadingRowsAsText(sheet, 7, R + 1, R + 7);
  WriteCell(sheet, 4, R + 1, kSurveyByLSTitle, true, HAlign::Center);
  WriteHeading(sheet, 1, R + 3, FacilityLine(fac.MapKey), HAlign::Left);
  WriteHeading(sheet, 6, R + 3, fac.Name.trimmed(), HAlign::Left);
  WriteHeading(sheet, 1, R + 5, "Lifestyle", HAlign::Center);
  WriteHeading(sheet, 4, R + 5, kMarketShareCaption);
  WriteHeading(sheet, 7, R + 5, kSalesCaption);
  WriteHeading(sheet, 1, R + 6, "Segment", HAlign::Center);
  const char* heads[] = {"Model", "Survey", "Dif."};
  for (int k = 0; k < 3; ++k) {
    WriteHeading(sheet, 2 + k, R + 6, heads[k]);
    WriteHeading(sheet, 5 + k, R + 6, heads[k]);
  }
  FormatDataBlock(sheet, 1, 1, R + 8, formatEnd, DataFormat::Text(HAlign::Center));
  FormatDataBlock(sheet, 2, 4, R + 8, formatEnd, DataFormat::Number(2, false));
  FormatDataBlock(sheet, 5, 7, R + 8, formatEnd, DataFormat::Number(0, true));

  auto writeRow = [&sheet](int r, const std::string& label, float ms, float ss, float demand) {
    sheet.SetText(1, r, label);
    WriteFigure(sheet, 2, r, ShareOf(ms, demand));
    WriteFigure(sheet, 3, r, ShareOf(ss, demand));
    WriteFigure(sheet, 4, r, ShareOf(ms, demand) - ShareOf(ss, demand));
    WriteFigure(sheet, 5, r, ms);
    WriteFigure(sheet, 6, r, ss);
    WriteFigure(sheet, 7, r, ms - ss);
  };
  std::vector<double> firstSurvey(static_cast<size_t>(F), 0.0), firstModel(firstSurvey), firstDemand(firstSurvey);
  CorrelationSums sales, shares;
  float shareDiffs = 0, salesDiffs = 0;
  int r = R + 9;
  for (int i = 0; i < F; ++i) {
    for (int j = 0; j < G; ++j) {
      // The same numbering as SegmentsOf, so g indexes the sums and is also what SegmentCode
      // expects.
      const size_t g = static_cast<size_t>(i * G + j);
      if (!present[g]) continue;
      const float modelShare = ShareOf(modelSales[g], demand[g]);
      const float surveyShare = ShareOf(surveySales[g], demand[g]);
      firstSurvey[static_cast<size_t>(i)] += surveySales[g];
      firstModel[static_cast<size_t>(i)] += modelSales[g];
      firstDemand[static_cast<size_t>(i)] += demand[g];
      sales.Add(surveySales[g], modelSales[g]);
      shares.Add(surveyShare, modelShare);
      writeRow(r++, SegmentCode(ls, static_cast<int>(g), G), modelSales[g], surveySales[g], demand[g]);
      shareDiffs += modelShare - surveyShare;
      salesDiffs += modelSales[g] - surveySales[g];
    }
  }
  const int S = R + 8 + P;
  const std::optional<float> shareCoefficient = shares.Coefficient(P);
  // Both coefficients must exist. If either is missing, the section ends without the totals and
  // the table by first character, and the next section starts after a gap.
  const std::optional<float> salesCoefficient = shareCoefficient ? sales.Coefficient(P) : std::nullopt;
  if (!salesCoefficient) {
    startRow = S + 6;
    return true;
  }
  WriteHeading(sheet, 1, S + 2, "Totals", HAlign::Left);
  WriteFigure(sheet, 4, S + 2, shareDiffs);
  WriteFigure(sheet, 7, S + 2, salesDiffs);
  WriteHeading(sheet, 1, S + 3, "Correlation Coefficient", HAlign::Left);
  WriteFigure(sheet, 4, S + 3, *shareCoefficient);
  // Column 7 was formatted for whole sales figures, which would round a coefficient such as 0.87
  // to 1, so this cell gets two decimals of its own.
  sheet.SetFormat(Block::Cell(7, S + 3), CellFormat::Number(2, false));
  WriteFigure(sheet, 7, S + 3, *salesCoefficient);

  r = S + 6;
  for (int i = 0; i < F; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (firstDemand[k] > 0) {
      // SegmentFirstChars counts from 1 while k counts from 0. The shares come from the summed
      // sales and demand and are not averages of the segment shares.
      writeRow(r++, ls.SegmentFirstChars[k + 1], static_cast<float>(firstModel[k]), static_cast<float>(firstSurvey[k]),
               static_cast<float>(firstDemand[k]));
    } else {
      // The count set above reserved a row for each first character; one without demand writes no
      // row and gives its own back.
      rows.Set(rows.Get() - 1);
    }
  }
  // r is already the first free row, and the next title goes one below startRow, so two empty rows
  // part the sections.
  startRow = r + 1;
  return true;
}

// The sheet is cleared for the report before the question is asked, so a refused designation
// leaves the prepared sheet without sections.
void AskLSSurveyRpt(ReportContext& ctx) {
  Session& s = ctx.s;
  if (s.model.Header.SurveyCount <= 0) {
    ctx.ui.MsgBox(std::string(kNoSurveyData));
    return;
  }
  if (!PrepareReport(ctx)) return;
  s.run.ReportCode = "LS3";
  Sheet& sheet = ctx.grids.spReport;
  const std::vector<double> widths(kSurveyByLSColumns, kSurveyByLSWidth);
  ReportSheetSpec spec;
  spec.cols = kSurveyByLSColumns;
  spec.widths = widths;
  spec.overflow = true;  // the title and the dashed captions run over their neighbours
  BeginReportSheet(sheet, ctx.window, spec);

  const DesignationPrompt prompt{std::string(kFacilityDesignationPrompt), std::string(kSurveyDesignationTitle), "*"};
  if (!AskDesignation(s, ctx.ui, DesignationKind::Facility, prompt)) return;

  BusyCursor busy(ctx.ui);
  const SectorKeyIndex index(s.model);
  const int surveys = std::clamp<int>(s.model.Header.SurveyCount, 0, static_cast<int>(s.model.Surveys.size()));
  const Selection& sel = s.selection;
  const int chosen = std::min<int>(sel.Count, static_cast<int>(sel.FacilityList.size()));
  // The sections in run order: (facility, survey).
  std::vector<std::pair<int, int>> sections;
  // Adding up the estimates of all sections beforehand lets StackedRows size the sheet for the
  // whole run.
  int64_t estimate = 0;
  for (int k = 1; k <= chosen; ++k) {
    const int f = sel.FacilityList[static_cast<size_t>(k)];
    const int32_t key = s.model.Facilities[static_cast<size_t>(f)].MapKey;
    for (int v = 1; v <= surveys; ++v) {
      const SurveyRec& survey = s.model.Surveys[static_cast<size_t>(v)];
      if (survey.FacilityKey != key) continue;
      sections.emplace_back(f, v);
      estimate += SurveyByLSRowsAtMost(s, survey);
    }
  }
  if (sections.empty()) {
    ctx.ui.MsgBox(std::string(kNoChosenSurvey));
    return;
  }
  StackedRows rows(sheet, estimate);
  int R = 0;
  // A facility's survey a step.
  ProgressSteps steps(ctx.ui, static_cast<int64_t>(sections.size()));
  for (const auto& [f, v] : sections) {
    steps.Advance();
    // A section that fails has shown its message already; the sections written before it stay on
    // the sheet.
    if (!RptSurveyByLS(s, sheet, rows, ctx.ui, index, f, v, R)) return;
  }
}

}  // namespace tavri
