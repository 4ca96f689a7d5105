/*
 * Writes the facilities that ProjectSelection returns to a sheet in two shapes, a table with one
 * line per facility (two with addresses) and a matrix of three-row blocks. Each builder takes rows
 * and sums from that one call, works out the sheet's row count from them, then formats, fills and
 * at the end fits the columns. The row count and the closing lines are tied together, so a line
 * added below the totals needs a row added to the count.
 */
#include "reports/summary/projected_marketplace.h"

#include <array>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/main_grids.h"
#include "reports/facility/projected_marketplace_commands.h"
#include "reports/override_marks.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/run_on_texts.h"
#include "reports/summary/projection_rules.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr Rgb kClosedBack{200, 200, 200};
constexpr Rgb kClosedText{255, 0, 0};
constexpr int kFirstRow = 8;

// A text cell of its own in a number column.
void WriteTextCell(Sheet& sheet, int c, int r, std::string_view text, HAlign align, int maxLength = kSheetTextLimit) {
  // The column's number format already lies over this cell, so the cell gets its own text format
  // before the words go in.
  StylePatch p;
  p.format = CellFormat::Text(maxLength);
  p.hAlign = align;
  sheet.ApplyStyle(Block::Cell(c, r), p);
  sheet.SetText(c, r, text);
}

// "-closed-" in red where the projected volume would stand, dashes for its volume per size.
void WriteClosedMarks(Sheet& sheet, int volumeC, int volumeR, int perSizeC, int perSizeR) {
  WriteTextCell(sheet, volumeC, volumeR, kClosedMark, HAlign::Right);
  sheet.SetForeColor(Block::Cell(volumeC, volumeR), kClosedText);
  WriteTextCell(sheet, perSizeC, perSizeR, kClosedPerSize, HAlign::Right);
}

std::string LowDrawLine(const Session& s) {
  return "The low " + s.run.Vocabulary.DrawWordLower + " for forecast volumes is " +
         GeneralNumber(s.sys.SysSettings.LowDraw);
}

std::string LowDrawFootnote(const Session& s) {
  return "* Forecast total includes low " + s.run.Vocabulary.DrawWordLower + " stores whose volumes are not shown";
}

// month1 counts from 1. FieldMonth is stored one lower and goes in as FieldMonth + 1, so a stored
// 4 asks for month 5, while MarketDate.Month goes in as it stands.
std::string MonthYear(const RunFlags& run, int month1, int year) {
  return ShortMonth(run, month1) + " " + std::to_string(year);
}

// ---- the table ----

constexpr int kCols = 17;
// Columns 13, 15 and 17 are one unit wide because they hold just the override marks of the image,
// curve and radius to their left; column 2 is a gap.
constexpr std::array<double, kCols> kWidths = {5, 1, 14, 7, 5, 8, 5, 7, 5, 6, 5, 5, 1, 5, 1, 5, 1};

// The headings stack over rows 4 to 6. Each date is split over two columns, the month above the
// volume and the year left-aligned beside it, so both halves read as one.
void TableHeadings(const Session& s, Sheet& sheet) {
  const VocabularyWords& w = s.run.Vocabulary;
  WriteTitle(sheet, 6, 1, "PROJECTED MARKETPLACE");
  sheet.SetHAlign(Block::Cell(6, 1), HAlign::Center);
  WriteHeading(sheet, 1, 4, "Facility", HAlign::Center);
  WriteHeading(sheet, 4, 4, "            Forecast", HAlign::Left);
  WriteHeading(sheet, 6, 4, "              Current", HAlign::Left);
  WriteHeading(sheet, 10, 4, "Fcst");
  WriteHeading(sheet, 1, 5, "Map", HAlign::Center);
  WriteHeading(sheet, 4, 5, "------" + ShortMonth(s.run, s.run.MarketDate.Month));
  WriteHeading(sheet, 5, 5, std::to_string(s.run.MarketDate.Year) + "------", HAlign::Left);
  WriteHeading(sheet, 6, 5, "------" + ShortMonth(s.run, s.model.Header.FieldMonth + 1));
  WriteHeading(sheet, 7, 5, std::to_string(s.model.Header.FieldYear) + "------", HAlign::Left);
  WriteHeading(sheet, 8, 5, "T.A. ");
  WriteHeading(sheet, 9, 5, "%  ");
  WriteHeading(sheet, 10, 5, SizeBasisHeading(s));
  WriteHeading(sheet, 1, 6, "Key", HAlign::Center);
  WriteHeading(sheet, 3, 6, "Name", HAlign::Left);
  WriteHeading(sheet, 4, 6, "Volume");
  WriteHeading(sheet, 6, 6, "Volume");
  WriteHeading(sheet, 5, 6, PerAreaHeading(s));
  WriteHeading(sheet, 7, 6, PerAreaHeading(s));
  WriteHeading(sheet, 8, 6, "Diff.");
  WriteHeading(sheet, 9, 6, "Chg");
  WriteHeading(sheet, 10, 6, "Area");
  WriteHeading(sheet, 11, 6, w.DrawWord);
  WriteHeading(sheet, 12, 6, w.ImageWord);
  WriteHeading(sheet, 14, 6, w.CurveWord);
  WriteHeading(sheet, 16, 6, "Radius");
}

void TableFormats(Sheet& sheet, bool commas, int last) {
  // Right-aligned text goes over the whole block first and the calls below replace it column by
  // column, so this call has to stay first. Columns 1, 2, 13, 15 and 17 keep it.
  FormatDataBlock(sheet, 1, kCols, kFirstRow, last, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 3, 3, kFirstRow, last, DataFormat::Text(HAlign::Left));
  for (int c : {4, 6, 8, 10, 14}) FormatDataBlock(sheet, c, c, kFirstRow, last, DataFormat::Number(0, commas));
  for (int c : {5, 7, 16}) FormatDataBlock(sheet, c, c, kFirstRow, last, DataFormat::Number(2, commas));
  FormatDataBlock(sheet, 9, 9, kFirstRow, last, DataFormat::Number(1, commas));
  // The draw goes without separators and the image with them, whatever the commas answer was.
  FormatDataBlock(sheet, 11, 11, kFirstRow, last, DataFormat::Number(0, false));
  FormatDataBlock(sheet, 12, 12, kFirstRow, last, DataFormat::Number(0, true));
  SetNotBold(sheet, 1, kCols, kFirstRow, last);
}

void TableRow(const Session& s, const FacilityOverrideMarks& marks, const ProjectedRow& row, int r, Sheet& sheet) {
  const Model& m = s.model;
  const size_t i = static_cast<size_t>(row.facility);
  const FacilityRec& rec = m.Facilities[i];
  const Projection& p = row.p;
  const float size = m.FacilitySize[i];
  sheet.SetText(1, r, MapKeyText(rec.MapKey));
  sheet.SetText(3, r, CutAtNul(rec.Name.str()));
  if (p.open) {
    // A projection held back for low draw or store class leaves both forecast cells empty, though
    // its volume still counts in the totals.
    if (p.shown) {
      sheet.SetNumber(4, r, p.projected);
      sheet.SetNumber(5, r, p.projectedPerSize);
    }
  } else {
    sheet.SetBackColor(Block::Range(1, r, kCols, r), kClosedBack);
    WriteClosedMarks(sheet, 4, r, 5, r);
  }
  sheet.SetNumber(6, r, rec.ObservedVolume);
  sheet.SetNumber(7, r, p.currentPerSize);
  sheet.SetNumber(8, r, p.tradeDiff);
  // 120,000 projected against 100,000 observed gives 20. Without an observed volume there is
  // nothing to divide by, and the cell stays empty. The change is written even where the
  // projection itself is held back.
  if (p.open && rec.ObservedVolume > 0)
    sheet.SetNumber(9, r, (p.projected - rec.ObservedVolume) * 100 / rec.ObservedVolume);
  if (p.open) {
    sheet.SetNumber(10, r, size);
  } else if (s.sys.SysHeader.VocabularySet == 2) {
    // The parenthesised size is text, so it needs a text cell. Trim drops the picture's padding:
    // 45000 becomes (45,000).
    WriteTextCell(sheet, 10, r, "(" + Trim(FormatPicture(size, "###,###,##0")) + ")", HAlign::Right);
  }
  sheet.SetNumber(11, r, rec.DrawPct);
  sheet.SetNumber(12, r, rec.Image);
  sheet.SetText(13, r, marks.image.Mark(rec.MapKey));
  sheet.SetNumber(14, r, rec.Curve);
  sheet.SetText(15, r, marks.curve.Mark(rec.MapKey));
  // A radius under 0.009 counts as not set, and the model's default is printed.
  sheet.SetNumber(16, r, rec.Radius < 0.009f ? m.Header.DefaultRadius : rec.Radius);
  sheet.SetText(17, r, marks.radius.Mark(rec.MapKey));
}

// ---- the matrix ----

constexpr int kMatrixCols = 5;
constexpr std::array<double, kMatrixCols> kMatrixWidths = {8, 1, 20, 10, 10};

// Takes half of row 1's height, so row 1 itself must keep its full height. Rows outside the sheet
// are passed over.
void HalfHeight(Sheet& sheet, int r) {
  if (r >= 1 && r <= sheet.RowCount()) sheet.SetRowHeight(r, sheet.RowHeight(1) / 2);
}

void MatrixHeadings(const Session& s, Sheet& sheet) {
  const std::string perArea = "Volume" + PerAreaHeading(s);
  WriteTitle(sheet, 3, 1, "PROJECTED MARKETPLACE MATRIX");
  WriteHeading(sheet, 4, 3, "Current", HAlign::Center);
  WriteHeading(sheet, 5, 3, "Forecast", HAlign::Center);
  WriteHeading(sheet, 4, 4, MonthYear(s.run, s.model.Header.FieldMonth + 1, s.model.Header.FieldYear), HAlign::Center);
  WriteHeading(sheet, 5, 4, MonthYear(s.run, s.run.MarketDate.Month, s.run.MarketDate.Year), HAlign::Center);
  WriteHeading(sheet, 1, 5, "Facility", HAlign::Center);
  WriteHeading(sheet, 3, 5, "Name", HAlign::Left);
  WriteHeading(sheet, 4, 5, "Volume", HAlign::Center);
  WriteHeading(sheet, 5, 5, "Volume", HAlign::Center);
  WriteHeading(sheet, 1, 6, "Map Key", HAlign::Center);
  WriteHeading(sheet, 3, 6, "Address", HAlign::Left);
  WriteHeading(sheet, 4, 6, perArea, HAlign::Center);
  WriteHeading(sheet, 5, 6, perArea, HAlign::Center);
}

}  // namespace

// Fills the table from row 8 down, then places the closing lines relative to q, the first row
// after the facilities. Formats go on before the rows, because the closed marks replace them in
// their own cells.
void BuildProjMkt(const Session& s, bool totals, Sheet& sheet, Progress& progress) {
  const Model& m = s.model;
  const ProjectedList list = ProjectSelection(s);
  const ProjectionSums& sum = list.sums;
  const bool addresses = s.sys.SysSettings.IncludeAddresses != 0;
  const bool footnote = totals && sum.lowDraw;
  const int facilityRows = static_cast<int>(list.rows.size()) * (addresses ? 2 : 1);

  ReportSheetSpec spec;
  // Ten facilities with addresses take 20 rows, so the count is 7 + 20 + 5 = 32. Then q is 28, the
  // low-draw line falls on q + 4 = 32, the last row, and the footnote needs the extra row 33.
  spec.rows = 7 + facilityRows + 5 + (footnote ? 1 : 0);
  spec.cols = kCols;
  spec.frozenRows = 7;
  spec.widths = kWidths;
  spec.overflow = true;  // the headings, the closing labels and the footnote run on
  LayOutReportSheet(sheet, spec);
  TableHeadings(s, sheet);
  TableFormats(sheet, CommasWanted(s.run), spec.rows);

  const FacilityOverrideMarks marks(m);
  int r = kFirstRow;
  ProgressSteps steps(progress, static_cast<int64_t>(list.rows.size()));
  for (const ProjectedRow& row : list.rows) {
    steps.Advance();
    TableRow(s, marks, row, r++, sheet);
    if (addresses) sheet.SetText(3, r++, CutAtNul(m.CrossStreet[static_cast<size_t>(row.facility)].str()));
  }

  const int q = r;
  if (totals) {
    sheet.SetText(3, q + 1, sum.lowDraw ? "Totals *" : "Totals");
    sheet.SetNumber(4, q + 1, sum.projected);
    sheet.SetNumber(6, q + 1, sum.current);
    sheet.SetNumber(8, q + 1, sum.tradeDiff);
    sheet.SetText(3, q + 2, "Averages");
    if (sum.open >= 1) {
      sheet.SetNumber(4, q + 2, sum.projected / sum.open);
    } else {
      sheet.SetText(4, q + 2, "");
    }
    // The per-size averages divide sum by sum, so large stores weigh more: 100,000 on 10,000 and
    // 600,000 on 30,000 give 700,000 / 40,000 = 17.5, not the 15 midway between 10 and 20.
    sheet.SetNumber(5, q + 2, sum.openSize > 0 ? sum.projected / sum.openSize : 0.0);
    sheet.SetNumber(6, q + 2, sum.withVolume >= 1 ? sum.current / sum.withVolume : 0.0);
    sheet.SetNumber(7, q + 2, sum.volumeSize > 0 ? sum.current / sum.volumeSize : 0.0);
    sheet.SetNumber(10, q + 2, sum.open >= 1 ? sum.openSize / sum.open : 0.0);
  }
  // This line depends on the setting alone and appears without totals too; the footnote needs
  // totals.
  if (s.sys.SysSettings.LowDraw > 0) sheet.SetText(3, q + 4, LowDrawLine(s));
  // Left-aligned, so the line runs on to the right rather than into the key column.
  if (footnote) WriteTextCell(sheet, 2, q + 5, LowDrawFootnote(s), HAlign::Left, 200);

  // The layout's widths are the least: figures, keys and headings widen their columns, and the
  // headings and closing lines that run on get the room they need.
  FitColumnsToTexts(sheet, 4, kCols, 6, q + 2);
  FitColumnsToTexts(sheet, 1, 1, 4, q + 2);
  for (int c : {4, 6, 8, 9, 10}) FitColumnsToTexts(sheet, c, c, 5, 5);
  FitRunOnTexts(sheet, 4, spec.rows);
}

void BuildProjMktMatrix(const Session& s, bool totals, Sheet& sheet, Progress& progress) {
  const Model& m = s.model;
  const ProjectedList list = ProjectSelection(s);
  const ProjectionSums& sum = list.sums;
  const bool footnote = totals && sum.lowDraw;
  const int blocks = static_cast<int>(list.rows.size());

  ReportSheetSpec spec;
  // Ten facilities give 7 + 30 + 6 = 43 rows. With q at 38 the low-draw line under the totals
  // falls on q + 5 = 43 and the footnote on the added row 44.
  spec.rows = 7 + 3 * blocks + 6 + (footnote ? 1 : 0);
  spec.cols = kMatrixCols;
  spec.frozenRows = 7;
  spec.widths = kMatrixWidths;
  spec.overflow = true;  // the labels of the narrow second column and the closing lines run on
  LayOutReportSheet(sheet, spec);
  MatrixHeadings(s, sheet);
  HalfHeight(sheet, 2);
  HalfHeight(sheet, 7);

  const int last = spec.rows;
  // Every third row from 8 gets whole numbers and the one below it two decimals; the spacer gets
  // no number format. The pattern runs on past the last block, so the totals row q is already
  // formatted.
  for (int r = kFirstRow; r <= last; r += 3) {
    FormatDataBlock(sheet, 4, 5, r, r, DataFormat::Number(0, true));
    if (r + 1 <= last) FormatDataBlock(sheet, 4, 5, r + 1, r + 1, DataFormat::Number(2, true));
  }
  FormatDataBlock(sheet, 1, 1, kFirstRow, last, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 3, 3, kFirstRow, last, DataFormat::Text(HAlign::Left));
  SetNotBold(sheet, 1, kMatrixCols, kFirstRow, last);

  int r = kFirstRow;
  ProgressSteps steps(progress, static_cast<int64_t>(list.rows.size()));
  for (const ProjectedRow& row : list.rows) {
    steps.Advance();
    const size_t i = static_cast<size_t>(row.facility);
    const FacilityRec& rec = m.Facilities[i];
    const Projection& p = row.p;
    sheet.SetText(1, r, MapKeyText(rec.MapKey));
    sheet.SetText(3, r, CutAtNul(rec.Name.str()));
    sheet.SetNumber(4, r, rec.ObservedVolume);
    // Here the address always has its row, whatever IncludeAddresses says.
    sheet.SetText(3, r + 1, CutAtNul(m.CrossStreet[i].str()));
    sheet.SetNumber(4, r + 1, p.currentPerSize);
    if (!p.open) {
      sheet.SetBackColor(Block::Range(1, r, kMatrixCols, r), kClosedBack);
      WriteClosedMarks(sheet, 5, r, 5, r + 1);
    } else if (p.shown) {
      sheet.SetNumber(5, r, p.projected);
      sheet.SetNumber(5, r + 1, p.projectedPerSize);
    }
    HalfHeight(sheet, r + 2);
    r += 3;
  }

  const int q = r;
  if (totals) {
    sheet.SetText(2, q, sum.lowDraw ? "Totals *" : "Totals");
    sheet.SetNumber(4, q, sum.current);
    sheet.SetNumber(5, q, sum.projected);
    HalfHeight(sheet, q + 1);
    // The pattern above suits row q but not these two: q + 2 falls on a spacer and q + 3 on a
    // whole-number row, while the averages need whole numbers and then two decimals.
    FormatDataBlock(sheet, 4, 5, q + 2, q + 2, DataFormat::Number(0, true));
    FormatDataBlock(sheet, 4, 5, q + 3, q + 3, DataFormat::Number(2, true));
    sheet.SetText(2, q + 2, "Averages");
    sheet.SetNumber(4, q + 2, sum.withVolume >= 1 ? sum.current / sum.withVolume : 0.0);
    if (sum.open >= 1) {
      sheet.SetNumber(5, q + 2, sum.projected / sum.open);
    } else {
      sheet.SetText(5, q + 2, "");
    }
    sheet.SetNumber(4, q + 3, sum.volumeSize > 0 ? sum.current / sum.volumeSize : 0.0);
    sheet.SetNumber(5, q + 3, sum.openSize > 0 ? sum.projected / sum.openSize : 0.0);
    // Column 1 is right-aligned, so lines starting there need a left-aligned cell of their own to
    // run on to the right.
    if (s.sys.SysSettings.LowDraw > 0) WriteTextCell(sheet, 1, q + 5, " " + LowDrawLine(s), HAlign::Left);
    if (footnote) WriteTextCell(sheet, 1, q + 6, LowDrawFootnote(s), HAlign::Left, 200);
  } else if (s.sys.SysSettings.LowDraw > 0) {
    sheet.SetText(3, q + 4, LowDrawLine(s));
  }

  FitColumnsToTexts(sheet, 4, 5, 3, last);
  FitColumnsToTexts(sheet, 1, 1, 5, q - 1);  // the closing lines run on instead
  FitRunOnTexts(sheet, 1, last);
}

void RptProjMkt(ReportContext& ctx, bool totals) {
  // The question has no title of its own.
  AskCommaFormat(ctx.s, ctx.ui);
  // The commas answer has to be given before the build, because TableFormats gets it through
  // CommasWanted.
  ctx.window.SetReDoVisible(false);
  ctx.window.ShowTab(kTabReport);
  BuildProjMkt(ctx.s, totals, ctx.grids.spReport, ctx.ui);
}

void RptProjMktMatrix(ReportContext& ctx) {
  // There is no commas question here, since the matrix prints its numbers with separators in every
  // case.
  const bool totals = ctx.ui.MsgBox(kReportTotalsQuestion, MsgButtons::YesNo) == Answer::Yes;
  ctx.window.SetReDoVisible(false);
  ctx.window.ShowTab(kTabReport);
  BuildProjMktMatrix(ctx.s, totals, ctx.grids.spReport, ctx.ui);
}

}  // namespace tavri
