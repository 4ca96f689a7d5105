/*
 * Adds sector sales and sector potential up by lifestyle segment and prints sales beside market
 * share, which is sales as a percentage of potential. The single facility table runs its segments
 * through three blocks side by side; the other table gives each facility a pair of columns and
 * repeats the totals by first character of the segment code underneath. The commands prepare the
 * report, get the choice of facilities and show the tab before calling the table writers. Both
 * writers read the session's sales matrix as it stands, with facilities as rows and sectors as
 * columns.
 */
#include "reports/lifestyle/ls_sales_reports.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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
#include "reports/single/single_facility_commands.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kFirstSegmentRow = 7;

float Potential(const SectorRec& sec) { return static_cast<float>(sec.CurrentPop) * sec.Pce; }

// Sales of 50 against a potential of 400 give 12.5. No potential gives 0, and so does a share
// under 0.005, negative ones included, as it would not reach 0.01 at two decimals.
float Share(double sales, double potential) {
  const double share = potential > 0 ? sales * 100.0 / potential : 0.0;
  return share < 0.005 ? 0.0f : static_cast<float>(share);
}

std::string ShareText(double share) { return FormatPicture(share, "0.00"); }

// A code or first character in column 1: static text, centred, not bold.
void WriteSegmentLabel(Sheet& sheet, int c, int r, const std::string& text) {
  sheet.SetFormat(Block::Cell(c, r), CellFormat::Static());
  sheet.SetText(c, r, text);
  sheet.SetHAlign(Block::Cell(c, r), HAlign::Center);
  sheet.SetBold(Block::Cell(c, r), false);
}

void WriteStatic(Sheet& sheet, int c, int r, const std::string& text) {
  sheet.SetFormat(Block::Cell(c, r), CellFormat::Static());
  sheet.SetText(c, r, text);
}

// A segment's sales as a whole-number cell with separators ("##,##0").
void WriteSales(Sheet& sheet, int c, int r, double sales) {
  sheet.SetFormat(Block::Cell(c, r), CellFormat::Number(0, true));
  sheet.SetNumber(c, r, sales);
}

// The layout both tables share. It right-aligns the whole sheet, so a heading or label that needs
// another alignment has to be written after it.
void LayOut(Sheet& sheet, ReportWindow& window, int rows, int cols, const std::vector<double>& widths) {
  window.SetReDoVisible(false);
  ReportSheetSpec spec;
  spec.rows = rows;
  spec.cols = cols;
  spec.frozenRows = 5;
  spec.widths = widths;
  spec.overflow = true;  // the title and the names run on over the narrow columns
  LayOutReportSheet(sheet, spec);
  sheet.SetFrozen(5, 1);
  sheet.SetHAlign(Block::All(), HAlign::Right);
}

std::string NameAsStored(const FacilityRec& rec) { return CutAtNul(rec.Name.str()); }

}  // namespace

void FitFacilityPairHeadings(Sheet& sheet, int facilities) {
  // Both fits come before the names are checked, because the check starts from the widths they
  // leave.
  FitColumnsToTexts(sheet, 1, 1, 3, 5);
  FitColumnsToTexts(sheet, 2, sheet.ColCount(), 5, 5);
  const TextMeasure& measure = sheet.Measure();
  const double unit = sheet.CharUnitTwips();
  for (int k = 1; k <= facilities; ++k) {
    const int c = 2 * k;
    std::string name = sheet.DisplayText(c, 4);
    // Trailing blanks must not widen the column. For a name of blanks alone the search gives npos,
    // and npos + 1 is 0, so the whole text is erased and the pair is skipped.
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.empty()) continue;
    // The measured width is divided by the character unit to compare with column widths, with 0.5
    // as margin. If 20 is needed and the pair has 9 and 5, the sales column grows by 6 to 15 and
    // the share column stays at 5.
    const double need = measure.TextWidth(name, sheet.Style(c, 4).font) / unit + 0.5;
    const double have = sheet.ColWidthAsSet(c) + sheet.ColWidthAsSet(c + 1);
    if (need > have) sheet.SetColWidth(c, sheet.ColWidthAsSet(c) + need - have);
  }
}

std::string TooManyReportFacilities(int maxFacilities) {
  return "The report can show at most " + std::to_string(maxFacilities) + " facilities.";
}

void RptFacSalesMSByLS(Session& s, Sheet& sheet, ReportWindow& window, int facility, Progress& progress) {
  const Model& m = s.model;
  const LifestyleState& ls = m.Lifestyle;
  const Segments seg = SegmentsOf(s);
  std::vector<float> sales(static_cast<size_t>(seg.Count()), 0.0f), potential(sales.size(), 0.0f);
  std::vector<bool> shown(sales.size(), false);
  const Matrix1<float>& salesMatrix = s.calc.SalesMatrix;
  // A facility outside the matrix has no sales, so no segment is listed and only the headings
  // appear. It must still be a valid index of m.Facilities, which the heading reads.
  const bool haveSales = facility >= 1 && static_cast<size_t>(facility) <= salesMatrix.rows();
  ProgressSteps steps(progress, m.Header.SectorCount);
  for (int j = 1; j <= m.Header.SectorCount; ++j, steps.Advance()) {
    const int g = seg.ofSector[static_cast<size_t>(j)];
    if (g < 0) continue;
    potential[static_cast<size_t>(g)] += Potential(m.Sectors[static_cast<size_t>(j)]);
    if (haveSales && static_cast<size_t>(j) <= salesMatrix.cols()) {
      sales[static_cast<size_t>(g)] += salesMatrix(static_cast<size_t>(facility), static_cast<size_t>(j));
    }
    // A segment is listed once its running sales pass 0.5, the point where a whole-number cell
    // shows 1 instead of 0.
    if (sales[static_cast<size_t>(g)] > 0.5f) shown[static_cast<size_t>(g)] = true;
  }
  std::vector<int> listed;
  for (int g = 0; g < seg.Count(); ++g) {
    if (shown[static_cast<size_t>(g)]) listed.push_back(g);
  }
  const int N = static_cast<int>(listed.size());
  // Rows in each block, at least a third of N rounded up, so three blocks hold the whole list: 8
  // segments give 10 / 3 = 3.33, so 3 rows (3, 3 and 2), and 9 give 3.67, so 4 rows (4, 4 and 1).
  const int P = static_cast<int>(std::lround((N + 2) / 3.0));

  const std::vector<double> widths{7, 9, 5, 6, 7, 9, 5, 6, 7, 9, 5, 6};
  LayOut(sheet, window, P + 7, 12, widths);
  const FacilityRec& rec = m.Facilities[static_cast<size_t>(facility)];
  WriteTitle(sheet, 2, 1, kLSReportTitle);
  WriteHeading(sheet, 5, 2, "Facility ID = " + MapKeyText(rec.MapKey) + "    (" + rec.Name.trimmed() + ")",
               HAlign::Center);
  WriteHeading(sheet, 1, 3, ReportDateText(s, " "), HAlign::Left);
  for (int b = 0; b < 3; ++b) {
    WriteHeading(sheet, 4 * b + 1, 5, "Lifestyle");
    WriteHeading(sheet, 4 * b + 2, 5, "Sales");
    WriteHeading(sheet, 4 * b + 3, 5, "M.S.");
  }
  for (int n = 0; n < N; ++n) {
    const int g = listed[static_cast<size_t>(n)];
    // The list fills a block downwards before it moves right. With P = 3, n = 4 falls in block 2
    // at row 8, so its code, sales and share go to columns 5, 6 and 7.
    const int b = n / std::max(P, 1) + 1;
    const int r = kFirstSegmentRow + n % std::max(P, 1);
    WriteSegmentLabel(sheet, 4 * b - 3, r, SegmentCode(ls, g, seg.second));
    WriteSales(sheet, 4 * b - 2, r, sales[static_cast<size_t>(g)]);
    WriteStatic(sheet, 4 * b - 1, r,
                ShareText(Share(sales[static_cast<size_t>(g)], potential[static_cast<size_t>(g)])));
  }
  // The fit starts at row 3 and leaves out the title and the facility line, whose long texts would
  // widen their columns.
  FitColumnsToTexts(sheet, 1, 12, 3, sheet.RowCount());
}

bool RptMultiFacSalesMSByLS(Session& s, Sheet& sheet, ReportWindow& window, Ui& ui) {
  const Selection& sel = s.selection;
  const int F = std::clamp<int>(sel.Count, 0, static_cast<int>(sel.FacilityList.size()));
  if (F > kLSMultiMaxFacilities) {
    ui.MsgBox(TooManyReportFacilities(kLSMultiMaxFacilities));
    return false;
  }
  BusyCursor busy(ui);
  const Model& m = s.model;
  const LifestyleState& ls = m.Lifestyle;
  const Segments seg = SegmentsOf(s);
  const int L = seg.first;
  const int G = seg.Count();
  const Matrix1<float>& salesMatrix = s.calc.SalesMatrix;

  std::vector<int> chosen(static_cast<size_t>(F));
  std::vector<bool> closed(static_cast<size_t>(F));
  std::vector<int> open;  // positions in the list of the open facilities
  for (int k = 0; k < F; ++k) {
    // FacilityList is read from index 1, while the vectors kept for each facility here start at 0.
    chosen[static_cast<size_t>(k)] = sel.FacilityList[static_cast<size_t>(k + 1)];
    const int f = chosen[static_cast<size_t>(k)];
    // Closed here also covers a number outside the model or beyond the rows of the sales matrix.
    // The range tests must stay in front, since ClosedFlag is indexed by the same number.
    closed[static_cast<size_t>(k)] = f < 1 || f > m.Header.FacilityCount || m.ClosedFlag[static_cast<size_t>(f)] != 0 ||
                                     static_cast<size_t>(f) > salesMatrix.rows();
    if (!closed[static_cast<size_t>(k)]) open.push_back(k);
  }
  // Every open facility's segment potential is the same sum, sector by sector.
  std::vector<float> potential(static_cast<size_t>(G), 0.0f);
  std::vector<float> sales(static_cast<size_t>(G) * static_cast<size_t>(F), 0.0f);  // [segment][facility]
  std::vector<bool> shown(static_cast<size_t>(G), false);
  // With no open facility the sectors are not read and no segment is listed; the rows by first
  // character are still written.
  if (!open.empty()) {
    ProgressSteps steps(ui, m.Header.SectorCount);
    for (int j = 1; j <= m.Header.SectorCount; ++j, steps.Advance()) {
      const int g = seg.ofSector[static_cast<size_t>(j)];
      if (g < 0) continue;
      potential[static_cast<size_t>(g)] += Potential(m.Sectors[static_cast<size_t>(j)]);
      // Unlike the single facility table, a segment is listed as soon as it has a sector, with or
      // without sales. A sector beyond the matrix columns still counts here and in the potential.
      shown[static_cast<size_t>(g)] = true;
      if (static_cast<size_t>(j) > salesMatrix.cols()) continue;
      const float* column = salesMatrix.column(static_cast<size_t>(j));
      float* row = sales.data() + static_cast<size_t>(g) * static_cast<size_t>(F);
      // The column holds one sector's sales with facility 1 at offset 0, hence the - 1. Only open
      // facilities are read, and those are known to lie within the matrix rows.
      for (int k : open) row[k] += column[chosen[static_cast<size_t>(k)] - 1];
    }
  }
  std::vector<int> listed;
  for (int g = 0; g < G; ++g) {
    if (shown[static_cast<size_t>(g)]) listed.push_back(g);
  }
  const int N = static_cast<int>(listed.size());

  const int cols = std::max(2 * F + 2, 7);
  std::vector<double> widths(static_cast<size_t>(cols), Sheet::kDefaultColWidth);
  widths[0] = 7;
  for (int k = 1; k <= F + 1; ++k) {
    // The vector counts from 0 and the columns from 1, so sales column 2k is entry 2k - 1 and
    // share column 2k + 1 is entry 2k. The loop runs one pair past the last facility, and the two
    // tests keep it inside the vector.
    if (2 * k <= cols) widths[static_cast<size_t>(2 * k - 1)] = 9;
    if (2 * k + 1 <= cols) widths[static_cast<size_t>(2 * k)] = 5;
  }
  // With N = 10 and L = 4 the segments take rows 7 to 16, rows 17 and 18 stay blank, and the first
  // characters take rows 19 to 22, the last row.
  const int lastRow = 8 + N + L;
  LayOut(sheet, window, lastRow, cols, widths);
  WriteTitle(sheet, F < 3 ? 1 : 4, 1, kLSReportTitle);
  WriteHeading(sheet, 1, 3, ReportDateText(s, " "), HAlign::Left);
  WriteHeading(sheet, 1, 4, "Facility");
  WriteHeading(sheet, 1, 5, "Lifestyle", HAlign::Left);
  for (int n = 0; n < N; ++n) {
    WriteSegmentLabel(sheet, 1, kFirstSegmentRow + n, SegmentCode(ls, listed[static_cast<size_t>(n)], seg.second));
  }
  const int firstCharRow = 9 + N;
  for (int i = 1; i <= L; ++i)
    WriteSegmentLabel(sheet, 1, firstCharRow + i - 1, ls.SegmentFirstChars[static_cast<size_t>(i)]);

  std::vector<double> firstSales(static_cast<size_t>(L)), firstPotential(static_cast<size_t>(L));
  for (int k = 0; k < F; ++k) {
    const int c = 2 * (k + 1);
    // The clamp brings a number outside the model to the nearest one for the heading; such an
    // entry was marked closed above, so its columns hold dashes.
    const FacilityRec& rec = m.Facilities[static_cast<size_t>(
        std::clamp(chosen[static_cast<size_t>(k)], 1, std::max<int>(m.Header.FacilityCount, 1)))];
    WriteHeading(sheet, c, 3, MapKeyText(rec.MapKey));
    WriteHeading(sheet, c, 4, "         " + NameAsStored(rec), HAlign::Left);
    WriteHeading(sheet, c, 5, "--Sales--");
    WriteHeading(sheet, c + 1, 5, "--M.S.--");
    if (closed[static_cast<size_t>(k)]) {
      for (int r = kFirstSegmentRow; r < kFirstSegmentRow + N; ++r) {
        WriteStatic(sheet, c, r, "----");
        WriteStatic(sheet, c + 1, r, "----");
      }
      for (int i = 0; i < L; ++i) {
        WriteStatic(sheet, c, firstCharRow + i, "----");
        WriteStatic(sheet, c + 1, firstCharRow + i, "----");
      }
      continue;
    }
    // The two vectors serve every facility in turn, so without this reset the sums of the one
    // before would carry over.
    std::fill(firstSales.begin(), firstSales.end(), 0.0);
    std::fill(firstPotential.begin(), firstPotential.end(), 0.0);
    // Without segment rows the ranges would end above their first row, so they are formatted only
    // when N is above 0.
    if (N > 0) {
      sheet.SetFormat(Block::Range(c, kFirstSegmentRow, c, kFirstSegmentRow + N - 1), CellFormat::Number(0, true));
      sheet.SetFormat(Block::Range(c + 1, kFirstSegmentRow, c + 1, kFirstSegmentRow + N - 1),
                      CellFormat::Number(2, false));
    }
    for (int n = 0; n < N; ++n) {
      const int g = listed[static_cast<size_t>(n)];
      const float v = sales[static_cast<size_t>(g) * static_cast<size_t>(F) + static_cast<size_t>(k)];
      const float p = potential[static_cast<size_t>(g)];
      sheet.SetNumber(c, kFirstSegmentRow + n, v);
      sheet.SetNumber(c + 1, kFirstSegmentRow + n, Share(v, p));
      // Segments are numbered first character by first character, seg.second to each. With 5
      // second characters, g = 7 gives 7 / 5 = 1, the entry of the second first character.
      firstSales[static_cast<size_t>(g / seg.second)] += v;
      firstPotential[static_cast<size_t>(g / seg.second)] += p;
    }
    for (int i = 0; i < L; ++i) {
      WriteSales(sheet, c, firstCharRow + i, firstSales[static_cast<size_t>(i)]);
      // The share comes from the summed figures, not from a mean of the segment shares: 10 of 100
      // and 90 of 300 make 100 of 400, so 25, where the mean of 10 and 30 would be 20.
      WriteStatic(sheet, c + 1, firstCharRow + i,
                  ShareText(Share(firstSales[static_cast<size_t>(i)], firstPotential[static_cast<size_t>(i)])));
    }
  }
  // Set last and over whole blocks, so it overrides the alignment that cells from row 5 down were
  // written with; rows 3 and 4 keep theirs.
  sheet.SetHAlign(Block::Range(1, 6, 1, lastRow), HAlign::Center);
  sheet.SetHAlign(Block::Range(2, 5, cols, lastRow), HAlign::Right);
  FitFacilityPairHeadings(sheet, F);
  return true;
}

void AskLSFacSales(ReportContext& ctx) {
  Session& s = ctx.s;
  if (!PrepareReport(ctx)) return;
  // The code is set before the prompt, so it stands even when the user backs out; LS1 sets its
  // code only after the designation is accepted.
  s.run.ReportCode = "LS2";
  // Each pass asks for one key: Retry goes round again and End leaves. A closed facility offers
  // the same choice through its message box.
  for (;;) {
    const FacilityKeyAnswer key = AskFacilityKey(s, ctx.ui, kLSFacSalesTitle, false);
    if (key.outcome == KeyOutcome::Retry) continue;
    if (key.outcome == KeyOutcome::End) return;
    if (s.model.ClosedFlag[static_cast<size_t>(key.facility)] != 0) {
      if (ctx.ui.MsgBox(kLSMustBeOpen, MsgStyle(MsgButtons::RetryCancel)) == Answer::Retry) continue;
      return;
    }
    ctx.window.ShowTab(kTabReport);
    BusyCursor busy(ctx.ui);
    RptFacSalesMSByLS(s, ctx.grids.spReport, ctx.window, key.facility, ctx.ui);
    return;
  }
}

void AskLSMultiFacSales(ReportContext& ctx) {
  Session& s = ctx.s;
  if (!PrepareReport(ctx)) return;
  const DesignationPrompt prompt{kLSMultiFacPrompt, "", "*", false, InputPlacement::HalfWindowDown};
  if (!AskDesignation(s, ctx.ui, DesignationKind::Facility, prompt)) return;
  // Tested before the code is set and the tab is shown, so a list that is too long leaves both as
  // they were.
  if (s.selection.Count > kLSMultiMaxFacilities) {
    ctx.ui.MsgBox(TooManyReportFacilities(kLSMultiMaxFacilities));
    return;
  }
  s.run.ReportCode = "LS1";
  ctx.window.ShowTab(kTabReport);
  RptMultiFacSalesMSByLS(s, ctx.grids.spReport, ctx.window, ctx.ui);
}

}  // namespace tavri
