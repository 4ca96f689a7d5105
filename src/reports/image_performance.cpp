/*
 * Builds the image alignment table on the report sheet from one AlignPerformance result and then
 * stores the ranks it gives. MnuRptImagePerform runs the checks, lays out the sheet, fills the
 * facility rows in two passes with the sums between them, and widens the columns once their texts
 * stand. Row numbers are worked out from the facility count in LayOut, WriteSums and the menu
 * command, so a shift of the rows has to be made in all three.
 */
#include "reports/image_performance.h"

#include <array>
#include <string>

#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "calc/ipa.h"
#include "grids/grid_write_back.h"
#include "grids/main_grids.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kCols = 31;
constexpr int kFirstRow = 5;  // facility p is on row p + 5
// Widths in characters, column c at index c - 1: the 16 is column 7, the store name.
constexpr std::array<double, kCols> kWidths = {7, 4, 6, 4, 4, 7, 16, 8, 5, 5, 5, 9, 7, 7, 7, 6,
                                               9, 6, 7, 7, 6, 3, 3,  3, 3, 3, 3, 3, 3, 5, 6};

// The list refers to an array that lives as long as a Band initialised in place with braces, as in
// LayOut; a copy that outlives it would be left without its columns.
struct Band {
  std::initializer_list<int> cols;
  Rgb color;
};

void WriteHeadings(Sheet& sheet, const Session& s) {
  const VocabularyWords& words = s.run.Vocabulary;
  const std::string perArea = s.model.Header.AreaUnit == kAreaSquareFeet ? "$/SF" : "$/SM";
  const int16_t kind = s.model.Header.RatingsKind;
  // Other kinds leave the text empty, and an empty text writes no heading, so column 29 then has
  // none.
  const std::string fifth = kind == 1 ? "RX" : kind == 3 ? "NF" : "";
  struct Heading {
    int col;
    std::string row3, row4;
  };
  const Heading headings[] = {
      {1, "Avg", "Index"},
      {2, "", "Rank"},
      {3, "Model", words.ImageWord},
      {4, "", "Rank"},
      {5, "Rank", "Diff"},
      {6, "", "Key"},
      {7, "", "Store"},
      {8, "", "Size"},
      {9, "", words.DrawWord},
      {10, "", words.CurveWord},
      {11, "", "Radius"},
      {12, "Obs  ", "Volume"},
      {13, "Obs V %", "Index"},
      {14, "", "Obs " + perArea},
      {15, "", ""},
      {16, "Obs " + perArea, "Index"},
      {17, "", "TA Vol"},
      {18, "TA V %", "Index"},
      {19, "", "TA " + perArea},
      {20, "", ""},
      {21, "TA " + perArea, "Index"},
      {22, "------------Supermarket Ratings------------", "Ops"},
      {23, "", "Ext"},
      {24, "", "Int"},
      {25, "", "M"},
      {26, "", "P"},
      {27, "", "D"},
      {28, "", "B"},
      {29, "", fifth},
      {30, "Total", "Pts"},
      {31, "Ratings", "Index"},
  };
  for (const Heading& h : headings) {
    // The ratings text starts at column 22 and is left-aligned so that it can run right over
    // columns 23 to 29, whose row 3 is empty.
    if (!h.row3.empty()) WriteHeading(sheet, h.col, 3, h.row3, h.col == 22 ? HAlign::Left : HAlign::Right);
    if (h.row4.empty()) continue;
    const HAlign align = h.row4 == "Index" ? HAlign::Center : h.col == 7 ? HAlign::Left : HAlign::Right;
    WriteHeading(sheet, h.col, 4, h.row4, align);
  }
}

void LayOut(Sheet& sheet, const Session& s, int n) {
  // With n = 10 the facilities take rows 6 to 15, the totals row 17, the averages row 18, and row
  // 19 ends the sheet; rows 5 and 16 stay empty.
  const int last = n + 9;
  ReportSheetSpec spec;
  spec.rows = last;
  spec.cols = kCols;
  spec.frozenRows = 5;
  spec.widths = kWidths;
  LayOutReportSheet(sheet, spec);
  // The title and the ratings heading run on into the empty cells to their right.
  sheet.SetOverflow(true);
  WriteHeadings(sheet, s);

  for (int c : {1, 3, 13, 14, 15, 16, 18, 19, 20, 21, 31}) {
    FormatDataBlock(sheet, c, c, kFirstRow, last, DataFormat::Number(2, true));
  }
  for (int c : {2, 4, 5, 8, 9, 10, 11, 12, 17, 22, 23, 24, 25, 26, 27, 28, 29, 30}) {
    FormatDataBlock(sheet, c, c, kFirstRow, last, DataFormat::Number(0, true));
  }
  // The key stays text: a whole-number cell would show 12.5 and 13 alike.
  FormatDataBlock(sheet, 6, 6, kFirstRow, last, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 7, 7, kFirstRow, last, DataFormat::Text(HAlign::Left));

  const Band bands[] = {
      {{1, 2, 13, 15, 16, 18, 20, 21, 31}, {222, 222, 222}},
      {{3, 4}, {200, 200, 250}},
      {{6, 7}, {255, 210, 210}},
      {{8, 9, 10, 11}, {255, 210, 255}},
      {{12, 14}, {255, 255, 210}},
      {{17, 19}, {210, 255, 210}},
      {{22, 23, 24, 25, 26, 27, 28, 29, 30}, {0, 255, 255}},
  };
  for (const Band& b : bands) {
    for (int c : b.cols) sheet.SetBackColor(Block::Range(c, kFirstRow, c, last), b.color);
  }
}

void WriteFacilityRow(Sheet& sheet, const Model& m, const IpaRow& row, int r) {
  const FacilityRec& rec = m.Facilities[row.facility];
  sheet.SetText(6, r, MapKeyText(rec.MapKey));
  sheet.SetText(7, r, CutAtNul(rec.Name.str()));
  // Columns 1, 2 and 5 are left out here: the second pass of MnuRptImagePerform writes them.
  const std::pair<int, float> values[] = {
      {3, rec.Image},
      {4, static_cast<float>(row.imageRank)},
      {8, m.FacilitySize[row.facility]},
      {9, rec.DrawPct},
      {10, rec.Curve},
      {11, rec.Radius},
      {12, row.V},
      {13, row.IV},
      {14, row.D},
      {15, row.rD},
      {16, row.ID},
      {17, row.T},
      {18, row.IT},
      {19, row.E},
      {20, row.rE},
      {21, row.IE},
      {22, rec.Operation},
      {23, rec.ExteriorCondition},
      {24, static_cast<float>(rec.InteriorCondition)},
      {25, rec.Rating1},
      {26, rec.Rating2},
      {27, rec.Rating3},
      {28, rec.Rating4},
      {29, rec.Rating5},
      {30, row.R},
      {31, row.IR},
  };
  for (const auto& [c, v] : values) sheet.SetNumber(c, r, v);
}

// The table's widths are the least a column takes: a heading, rank or total that needs more
// widens its column, so that no figure shows cut. The ratings heading runs over its neighbours.
void WidenToFit(Sheet& sheet, int lastRow) {
  constexpr double kPadChars = 0.5;
  const TextMeasure& measure = sheet.Measure();
  for (int c = 1; c <= kCols; ++c) {
    std::string widest;
    int widestRow = 0;
    for (int r = 3; r <= lastRow; ++r) {
      if (c == 22 && r == 3) continue;
      std::string text = sheet.DisplayText(c, r);
      // The longest text is chosen by its count of characters, the upper one on a tie, and just
      // that one is measured, in the font of its own cell.
      if (text.size() > widest.size()) {
        widest = std::move(text);
        widestRow = r;
      }
    }
    if (widestRow == 0) continue;
    // Twips over twips per character give the unit of ColWidth: 840 twips at 120 a character are
    // 7, with the padding 7.5, so a column 7 wide grows and one 8 wide stays.
    const double need = measure.TextWidth(widest, sheet.Style(c, widestRow).font) / sheet.CharUnitTwips() + kPadChars;
    if (need > sheet.ColWidth(c)) sheet.SetColWidth(c, need);
  }
}

void WriteSums(Sheet& sheet, const IpaSums& t, int n) {
  const int total = n + 7, average = n + 8;
  // The combined figure is held a hundredfold, here as in the rows: 10250 is written as 102.5.
  const std::pair<int, float> totals[] = {{1, t.combined / 100.0f},
                                          {3, t.image},
                                          {8, t.size},
                                          {12, t.V},
                                          {13, t.IV},
                                          {15, t.rD},
                                          {16, t.ID},
                                          {17, t.T},
                                          {18, t.IT},
                                          {20, t.rE},
                                          {21, t.IE},
                                          {30, t.R},
                                          {31, t.IR}};
  for (const auto& [c, v] : totals) sheet.SetNumber(c, total, v);
  // The per-area columns 14 and 19 have an average but no total, and the index columns a total but
  // no average.
  const std::pair<int, float> averages[] = {{12, t.aV}, {14, t.mD}, {15, t.qD}, {17, t.aT},
                                            {19, t.mE}, {20, t.qE}, {30, t.aR}};
  for (const auto& [c, v] : averages) sheet.SetNumber(c, average, v);
}

}  // namespace

void MnuRptImagePerform(ReportContext& ctx) {
  Session& s = ctx.s;
  if (s.model.Header.FacilityCount < 1) {
    ctx.ui.MsgBox(std::string(kIpaNoFacilities));
    return;
  }
  if (!PrepareReport(ctx)) return;
  s.run.ReportCode = "F9";
  int weights = 0;
  for (int16_t w : s.model.Header.IpaWeights) weights += w;
  if (weights != 100) {
    ctx.ui.MsgBox(std::string(kIpaWeightsNot100));
    return;
  }

  const IpaTable table = AlignPerformance(s.model, IpaOrder::Image);
  const int n = static_cast<int>(table.rows.size());
  Sheet& sheet = ctx.grids.spReport;
  ctx.window.SetReDoVisible(false);
  ctx.window.ShowTab(kTabReport);
  LayOut(sheet, s, n);
  // A facility a step in each of the two passes over the rows.
  ProgressSteps steps(ctx.ui, 2 * static_cast<int64_t>(n));
  for (int p = 1; p <= n; ++p, steps.Advance())
    WriteFacilityRow(sheet, s.model, table.rows[static_cast<size_t>(p - 1)], p + 5);
  WriteSums(sheet, table.sums, n);

  for (int p = 1; p <= n; ++p, steps.Advance()) {
    const IpaRow& row = table.rows[static_cast<size_t>(p - 1)];
    sheet.SetNumber(1, p + 5, row.combined / 100.0f);
    sheet.SetNumber(2, p + 5, row.ipaRank);
    // Rows are in image order, so p is the image place: third on image and seventh by index gives
    // 4, and a minus means the index ranks the facility higher than its image does.
    sheet.SetNumber(5, p + 5, row.ipaRank - p);
  }
  // Runs after both passes and the sums, since it measures the texts as shown; a figure written
  // later could be wider than its column.
  WidenToFit(sheet, n + 9);
  // The ratings heading runs over the rating columns, the fifth one's included.
  SpreadRunOnText(sheet, 22, 3, 22, 29);
  WriteTitle(sheet, 11, 1, s.run.Vocabulary.ImageWord + " Performance Alignment");
  // The ranks go into the records first: WriteIpaColumns gets the session and the grid but not the
  // table.
  WriteIpaRanks(s.model, table);
  WriteIpaColumns(s, ctx.grids.spfacil1);
}

}  // namespace tavri
