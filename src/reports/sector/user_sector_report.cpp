/*
 * Builds the user's own selection of sector grid columns as a report, either one row per sector or
 * one row per lifestyle segment. The dialog's helpers list the columns, check a choice and tie the
 * mode to its report code; CreateSecRpt then runs the report for the mode. Both reports turn the
 * choices into ReportColumns, set up the sheet through BeginUserReport, fill it and close with
 * FinishUserReport. Their figures come from the texts the grid shows, not from the model. The
 * lifestyle report also needs the rules from ColAggTypes and the model's segment indexes.
 */
#include "reports/sector/user_sector_report.h"

#include <algorithm>
#include <cmath>

#include "base/codec.h"
#include "base/grouped_number.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/grid_write_back.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "session/session.h"

namespace tavri {

namespace {

// The grid column the lifestyle report treats apart: it is averaged by way of households, whatever
// rule the column has.
constexpr int kHouseholdSizeCol = 15;
constexpr int kPrintMargin = 500;  // twips, left and right

// The report's columns: headings (column 1's first) and the sector grid column each copies.
struct ReportColumns {
  std::vector<std::string> titles;
  // Runs parallel to titles: entry c - 1 of both belongs to report column c, so the two must grow
  // together.
  std::vector<int> gridCols;
  int Count() const { return static_cast<int>(titles.size()); }
};

// Up to the first combo box without a choice or with a blank text; later choices are ignored.
ReportColumns CollectColumns(const SecRptChoices& choices, std::string_view first) {
  // Column 1 starts out as the sector key. The lifestyle report writes segment codes there instead
  // and does not use this grid column.
  ReportColumns cols{{std::string(first)}, {kSecKeyCol}};
  for (const SecRptChoice& c : choices.columns) {
    if (c.listPos < 0 || Trim(c.text).empty()) break;
    cols.titles.push_back(c.text);
    // List position 0 is grid column 2, so position 13 gives column 15, the household size.
    cols.gridCols.push_back(c.listPos + 2);
  }
  return cols;
}

// A negative count is taken as 0, so that row counts and vector sizes built on it stay valid.
int SectorCount(const Session& s) { return std::max<int>(s.model.Header.SectorCount, 0); }

// The common set-up of both reports: the Report tab, the counts, every cell right-aligned, the
// headings bold and centred on row h.
void BeginUserReport(ReportContext& ctx, const ReportColumns& cols, int rows, int h) {
  Sheet& sheet = ctx.grids.spReport;
  ReportSheetSpec spec;
  spec.rows = rows;
  spec.cols = cols.Count();
  spec.overflow = true;  // the title runs on over the empty cells of its row
  BeginReportSheet(sheet, ctx.window, spec);
  // Comes before the headings, whose centring would otherwise be overwritten.
  sheet.SetHAlign(Block::All(), HAlign::Right);
  for (int c = 1; c <= cols.Count(); ++c)
    WriteCell(sheet, c, h, cols.titles[static_cast<size_t>(c - 1)], true, HAlign::Center);
}

// Widths to the widest text and one character, then the title over the middle column.
void FinishUserReport(Sheet& sheet, int n, const std::string& title) {
  // The widths are fitted before the title is written, so that a long title does not widen the
  // column it stands in.
  FitWidthsToTexts(sheet, 1, n, 1);
  if (!title.empty()) WriteSpanTitle(sheet, 1, n, 1, title);
}

// A number cell's shown text as a number; anything else counts 0.
double CellNumber(const Sheet& grid, int c, int r) { return ParseGroupedNumber(grid.DisplayText(c, r)).value_or(0.0); }

// How a grid cell shows its number, for a block of report cells (not the grid's limits); a check
// box shows its figure.
CellFormat CopiedFormat(const Sheet& grid, int g) {
  // Row 1 speaks for the whole grid column, so the report's column gets a single format.
  const CellFormat f = grid.Format(g, 1);
  if (f.kind == CellKind::CheckBox) return CellFormat::Number(0);
  CellFormat copy;
  copy.kind = f.kind;
  copy.decimals = f.decimals;
  copy.separator = f.separator;
  copy.dollarSign = f.dollarSign;
  return copy;
}

// Joins the character for each of the two indexes; an index past the end of its list adds nothing,
// which leaves a shorter code rather than a bad read.
std::string SegmentCode(const LifestyleState& ls, int i, int j) {
  auto at = [](const Vec1<std::string>& chars, int k) {
    return static_cast<size_t>(k) <= chars.size() ? chars[static_cast<size_t>(k)] : std::string();
  };
  return at(ls.SegmentFirstChars, i) + at(ls.SegmentSecondChars, j);
}

}  // namespace

std::string_view SecRptCode(SecRptMode mode) { return mode == SecRptMode::Sector ? "S4" : "LS5"; }

// Must accept the same codes that SecRptCode gives out, or ActivatedSecRptMode would no longer
// recognise them and would keep the former mode.
std::optional<SecRptMode> SecRptModeOf(std::string_view code) {
  if (code == "S4") return SecRptMode::Sector;
  if (code == "LS5") return SecRptMode::Lifestyle;
  return std::nullopt;
}

std::string_view SecRptLabel(SecRptMode mode) {
  return mode == SecRptMode::Sector ? kSecRptSectorLabel : kSecRptLifestyleLabel;
}

SecRptMode ActivatedSecRptMode(SecRptMode current, std::string_view reportCode) {
  return SecRptModeOf(reportCode).value_or(current);
}

std::vector<std::string> SecRptColumnList(const Sheet& spsector1) {
  std::vector<std::string> list;
  // Row 0 of the grid holds the headings. Leaving a column out here would shift the later
  // positions and break the + 2 mapping.
  for (int g = 2; g <= kSecCols; ++g) list.emplace_back(spsector1.Value(g, 0).text);
  return list;
}

bool SecRptListHides(const Sheet& spsector1, int listPos) { return spsector1.ColHidden(listPos + 2); }

SecRptChoiceOutcome CheckSecRptChoice(SecRptMode mode, const Sheet& spsector1, int listPos, std::string_view text,
                                      Ui& ui) {
  // Sector mode copies texts as they are shown, so any column will do; the checks below matter
  // only when figures are aggregated.
  if (Trim(text).empty() || mode != SecRptMode::Lifestyle) return SecRptChoiceOutcome::Keep;
  const int g = listPos + 2;
  if (spsector1.Format(g, 1).kind != CellKind::Number) {
    ui.MsgBox(std::string(kSecRptNonNumeric));
    return SecRptChoiceOutcome::Refused;
  }
  // Columns after the lifestyle column let the user pick the rule. Those from kSecHiLiteCol up to
  // it bring the message below, yet the choice is kept.
  if (g > kSecLifestyleCol) return SecRptChoiceOutcome::ShowFrame;
  if (g >= kSecHiLiteCol) ui.MsgBox(std::string(kSecRptCannotAggregate));
  return SecRptChoiceOutcome::Keep;
}

std::vector<AggRule> ColAggTypes(const SecRptChoices& choices) {
  // One entry more than there are columns, so that a grid column number is its own index. A column
  // that nothing below names stays weighted by population.
  std::vector<AggRule> rules(static_cast<size_t>(kSecCols) + 1, AggRule::Weighted);
  // Sets an inclusive range of columns; where ranges overlap, the later call wins.
  auto set = [&rules](int from, int to, AggRule rule) {
    for (int g = from; g <= to; ++g) rules[static_cast<size_t>(g)] = rule;
  };
  set(1, 2, AggRule::None);
  set(3, 7, AggRule::Sum);
  set(9, 9, AggRule::Sum);
  set(11, 11, AggRule::None);
  set(12, 13, AggRule::Sum);
  set(kSecAreaCol, kSecAreaCol, AggRule::Sum);
  set(kSecHiLiteCol, kSecLifestyleCol, AggRule::None);
  for (const SecRptChoice& c : choices.columns) {
    const int g = c.listPos + 2;
    // An empty choice has position -1 and so g = 1, which this test drops; it also keeps the index
    // within the vector.
    if (!c.frameShown || g < 2 || g > kSecCols) continue;
    rules[static_cast<size_t>(g)] =
        c.option == AggRule::Sum || c.option == AggRule::Average ? c.option : AggRule::Weighted;
  }
  return rules;
}

void CreateSecRpt(ReportContext& ctx, SecRptMode mode, const SecRptChoices& choices) {
  // Set before the report runs, so the code stays set even when the report is refused for want of
  // columns.
  ctx.s.run.ReportCode = std::string(SecRptCode(mode));
  if (mode == SecRptMode::Sector) {
    RptUserSector(ctx, choices);
  } else {
    RptUserLifestyle(ctx, choices);
  }
}

void RptUserSector(ReportContext& ctx, const SecRptChoices& choices) {
  const ReportColumns cols = CollectColumns(choices, "Sector");
  // A count of 1 means that just the key column is there. The test comes before BeginUserReport,
  // so a refusal leaves the sheet as it was.
  if (cols.Count() == 1) {
    ctx.ui.MsgBox(std::string(kSecRptNoColumns));
    return;
  }
  const Sheet& grid = ctx.grids.spsector1;
  Sheet& sheet = ctx.grids.spReport;
  const std::string title = Trim(choices.title);
  const int n = SectorCount(ctx.s);
  // The title takes row 1 and row 2 stays empty, hence row 3 for the headings. With 20 sectors the
  // data then fills rows 5 to 24, and n + h + 1 is 24.
  const int h = title.empty() ? 1 : 3;
  BeginUserReport(ctx, cols, n + h + 1, h);
  sheet.Print().marginLeft = kPrintMargin;
  sheet.Print().marginRight = kPrintMargin;
  // The grid's rows as they stand, sorted or not, with the grid's own formatting; a column a step.
  ProgressSteps steps(ctx.ui, cols.Count());
  for (int c = 1; c <= cols.Count(); ++c, steps.Advance()) {
    const int g = cols.gridCols[static_cast<size_t>(c - 1)];
    for (int r = 1; r <= n; ++r) sheet.SetText(c, h + 1 + r, grid.DisplayText(g, r));
  }
  FinishUserReport(sheet, cols.Count(), title);
}

void RptUserLifestyle(ReportContext& ctx, const SecRptChoices& choices) {
  const std::vector<AggRule> rules = ColAggTypes(choices);
  const ReportColumns cols = CollectColumns(choices, "Lifestyle");
  if (cols.Count() == 1) {
    ctx.ui.MsgBox(std::string(kSecRptNoColumns));
    return;
  }
  const Session& s = ctx.s;
  const LifestyleState& ls = s.model.Lifestyle;
  const Sheet& grid = ctx.grids.spsector1;
  Sheet& sheet = ctx.grids.spReport;
  const std::string title = Trim(choices.title);
  const int d1 = std::max<int>(ls.LifestyleDims.first, 0);
  const int d2 = std::max<int>(ls.LifestyleDims.second, 0);
  const int h = title.empty() ? 2 : 3;
  // Leaves room for every possible segment; rows behind the ones actually listed stay empty.
  const int rows = d1 * d2 + h + 1;
  BeginUserReport(ctx, cols, rows, h);

  // Each sector's segment (-1 when its indexes lie outside the dimensions) and the grid row that
  // shows it, so that a sort of the grid pairs nothing wrongly.
  const int n = std::min(SectorCount(s), static_cast<int>(ls.SectorSegmentIndex.size()));
  const GridRows gridRows = SectorRows(s);
  std::vector<int> segmentOf(static_cast<size_t>(n) + 1, -1);
  std::vector<int> rowOf(static_cast<size_t>(n) + 1, 0);
  std::vector<char> present(static_cast<size_t>(d1 * d2), 0);
  for (int m = 1; m <= n; ++m) {
    const SegmentPair seg = ls.SectorSegmentIndex[static_cast<size_t>(m)];
    if (seg.first >= 1 && seg.first <= d1 && seg.second >= 1 && seg.second <= d2) {
      // Numbers the segments from 0, row by row: with d2 = 5 the pair (2, 3) becomes 1 * 5 + 2 =
      // 7. The range test above keeps the result inside present.
      const int k = (seg.first - 1) * d2 + (seg.second - 1);
      segmentOf[static_cast<size_t>(m)] = k;
      present[static_cast<size_t>(k)] = 1;
    }
    // A sector without a grid row keeps 0 here, and its figures then count as 0.
    if (m <= gridRows.Records()) rowOf[static_cast<size_t>(m)] = gridRows(m);
  }

  // The present segments in code order, first character outer.
  std::vector<int> listed;
  for (int i = 1; i <= d1; ++i) {
    for (int j = 1; j <= d2; ++j) {
      const int k = (i - 1) * d2 + (j - 1);
      if (!present[static_cast<size_t>(k)]) continue;
      // The size of the list before the push gives the next free row, so the code must be written
      // first. Absent segments leave no gap.
      sheet.SetText(1, h + 2 + static_cast<int>(listed.size()), SegmentCode(ls, i, j));
      listed.push_back(k);
    }
  }

  std::vector<double> population(static_cast<size_t>(n) + 1, 0.0);
  for (int m = 1; m <= n; ++m) {
    const int r = rowOf[static_cast<size_t>(m)];
    if (r > 0) population[static_cast<size_t>(m)] = CellNumber(grid, kSecCurPopCol, r);
  }

  // Indexed by segment number, not by report row, and used again for each column, which is why
  // they are cleared at the top of the loop.
  std::vector<double> sum(present.size()), pop(present.size()), count(present.size());
  for (int c = 2; c <= cols.Count(); ++c) {
    const int g = cols.gridCols[static_cast<size_t>(c - 1)];
    const AggRule rule = rules[static_cast<size_t>(g)];
    std::fill(sum.begin(), sum.end(), 0.0);
    std::fill(pop.begin(), pop.end(), 0.0);
    std::fill(count.begin(), count.end(), 0.0);
    StylePatch format;
    format.format = CopiedFormat(grid, g);
    sheet.ApplyStyle(Block::Range(c, h + 2, c, rows), format);

    for (int m = 1; m <= n; ++m) {
      const int r = rowOf[static_cast<size_t>(m)];
      const double p = population[static_cast<size_t>(m)];
      float v = r > 0 ? static_cast<float>(CellNumber(grid, g, r)) : 0.0f;
      if (g == kHouseholdSizeCol && v > 0) {
        // 1,000 people at size 2.5 add 400 households and 900 at size 3 add 300. The segment then
        // shows 1,900 / 700, about 2.71.
        v = static_cast<float>(p / v);  // the sector's households
      } else if (rule == AggRule::Weighted) {
        // Values 10 and 20 with populations 1,000 and 3,000 add up to 70,000; divided by 4,000
        // below, that gives 17.5.
        v = static_cast<float>(v * p);
      }
      const int k = segmentOf[static_cast<size_t>(m)];
      // A sector outside the segment dimensions has no row to go to and is left out.
      if (k < 0) continue;
      sum[static_cast<size_t>(k)] += v;
      pop[static_cast<size_t>(k)] += p;
      count[static_cast<size_t>(k)] += 1;
    }

    for (size_t i = 0; i < listed.size(); ++i) {
      const size_t k = static_cast<size_t>(listed[i]);
      // The plain sum stands for the rules Sum and None, and also where the divisor of an average
      // is 0.
      double result = sum[k];
      if (g == kHouseholdSizeCol) {
        result = sum[k] > 0 ? pop[k] / sum[k] : sum[k];
      } else if (rule == AggRule::Weighted && pop[k] > 0) {
        result = sum[k] / pop[k];
      } else if (rule == AggRule::Average && count[k] > 0) {
        result = sum[k] / count[k];
      }
      // Walks the list in the order in which the codes were written, so each figure lands beside
      // its own segment.
      sheet.SetNumber(c, h + 2 + static_cast<int>(i), result);
    }
  }
  FinishUserReport(sheet, cols.Count(), title);
}

void MnuRptSecCreate(ReportContext& ctx) {
  if (!PrepareReport(ctx)) return;
  ctx.s.run.ReportCode = std::string(SecRptCode(SecRptMode::Sector));
  // Opens the dialog when a handler is set; the report itself is made later, through CreateSecRpt.
  if (ctx.showSecRpt) ctx.showSecRpt(SecRptCode(SecRptMode::Sector));
}

}  // namespace tavri
