/*
 * Builds the competitor report: a block of three rows for each chosen facility, then totals,
 * averages, volume per unit of area and a legend for the ratings. A menu command goes through
 * RunCompInfo, which prepares the report and sets its code, to RptCompInfo, which asks for the
 * facilities, sorts them if wanted and shows the tab. WriteCompInfo then has LayOut set up the
 * sheet before it fills the cells, because it replaces some of those formats later. The session's
 * facility list carries the choice from the prompt to the writer.
 */
#include "reports/facility/comp_info.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "grids/main_grids.h"
#include "model/designation_prompt.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/stores_in_operation.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kCols = 17;
// WriteCompInfo works out a facility's row as 3i + 4, which gives 7 for the first, so this
// constant and that formula have to change together.
constexpr int kFirstRow = 7;
constexpr float kFontSize = 9;
constexpr size_t kLegendLength = 110;

// Column widths for ratings kinds 1 to 3 and others; kind 2 and 4 widen some (Widths()).
constexpr std::array<double, kCols> kWidths = {6, 16, 6, 6, 8, 4, 3, 3, 4, 4, 4, 4, 4, 4, 4, 18, 11};

std::array<double, kCols> Widths(int kind) {
  std::array<double, kCols> w = kWidths;
  // The array counts from 0 and the columns from 1, so w[11] is column 12. The loop below names
  // columns and takes off the 1 itself.
  if (kind == 2) w[11] = 5;
  if (kind == 4) {
    for (int c : {6, 7, 8, 13}) w[static_cast<size_t>(c - 1)] = 5;
  }
  return w;
}

struct RatingHeading {
  const char* top;
  const char* bottom;
};

// Columns 11 to 15 by ratings kind; nullptr top marks a hidden column.
constexpr RatingHeading kHidden = {nullptr, nullptr};
// Indexed by kind, then by column less 11: kind 2 and column 12 give [2][1], "access-" over
// "bility". Kinds 1 and 3 show all five columns, kind 4 hides column 15, and kind 2 and the first
// entry hide columns 14 and 15.
constexpr std::array<std::array<RatingHeading, 5>, 5> kRatingHeadings = {{
    {{{"", ""}, {"", ""}, {"", ""}, kHidden, kHidden}},  // any other kind
    {{{"Meat", ""}, {"Pro-", "duce"}, {"Deli", ""}, {"Bak-", "ery"}, {"Rx", ""}}},
    {{{"visi-", "bility"}, {"access-", "bility"}, {"facil-", "ity"}, kHidden, kHidden}},
    {{{"Meat", ""}, {"Pro-", "duce"}, {"Deli", ""}, {"Bak-", "ery"}, {"Natrl", "Food"}}},
    {{{"beer", ""}, {"wine", ""}, {"liquor", ""}, {"other", "merch"}, kHidden}},
}};

const char* VolumePeriodWord(int16_t period) {
  switch (period) {
    case 0: return "Weekly";
    case 1: return "Monthly";
    case 2: return "Annual";
    default: return "";
  }
}

// Any scale but 5 or 10 gives nullptr, and WriteLegend then writes no text. The longer legend has
// 91 characters, so it fits within kLegendLength; a longer wording has to respect that limit.
const char* Legend(int16_t scale) {
  if (scale == 5) return "Evaluation Ratings: 0-N/A; 1-Poor; 2-Below Average; 3-Average; 4-Above Average; 5-Excellent";
  if (scale == 10) return "Evaluation Ratings: 0-N/A; 1-Poor;  5-Average;  10-Excellent";
  return nullptr;
}

void Heading(Sheet& sheet, int c, int r, std::string_view text, HAlign align) {
  sheet.SetText(c, r, text);
  sheet.SetHAlign(Block::Cell(c, r), align);
}

HAlign Row4Align(int c) {
  if (c == 1 || c == 9 || c == 10) return HAlign::Center;
  if (c == 2) return HAlign::Left;
  return HAlign::Right;
}

HAlign Row5Align(int c) {
  if (c == 1 || c == 14 || c == 15) return HAlign::Center;
  if (c == 2 || c == 16 || c == 17) return HAlign::Left;
  return HAlign::Right;
}

void LayOut(const Session& s, Sheet& sheet, int n) {
  const ModelHeader& h = s.model.Header;
  // A kind outside 1 to 4 becomes 0, the first entry of kRatingHeadings, which keeps the lookup
  // below inside the table.
  const int kind = h.RatingsKind >= 1 && h.RatingsKind <= 4 ? h.RatingsKind : 0;
  const std::array<double, kCols> widths = Widths(kind);
  // The last row is the legend's. With 2 facilities the blocks start at rows 7 and 10, the totals
  // are in row 13, the averages in 14, the volume per area in 15, the store count in 16 and the
  // legend in 17.
  const int rows = 3 * n + 11;
  ReportSheetSpec spec;
  spec.rows = rows;
  spec.cols = kCols;
  spec.fontSize = kFontSize;
  spec.widths = widths;
  LayOutReportSheet(sheet, spec);
  sheet.Print().orientation = PrintOrientation::Landscape;
  // The legend runs on across the empty cells to its right.
  sheet.SetOverflow(true);

  StylePatch title;
  title.bold = true;
  title.hAlign = HAlign::Center;
  sheet.SetText(7, 1, "Competitor Information & Evaluation");
  sheet.SetText(
      7, 2,
      Trim(h.Location.trimmed()) + " - " + FullMonth(s.run, h.FieldMonth + 1) + " " + std::to_string(h.FieldYear));
  sheet.ApplyStyle(Block::Range(7, 1, 7, 2), title);

  const std::array<std::pair<const char*, const char*>, 10> fixed = {{{"Map", "Key"},
                                                                      {"Name", "Address"},
                                                                      {"Total", "Area"},
                                                                      {"Sales", "Area"},
                                                                      {VolumePeriodWord(h.VolumePeriod), "Volume"},
                                                                      {"Check", "Outs"},
                                                                      {"Prim", "Park"},
                                                                      {"", "Ops"},
                                                                      {"Ext", "Cond"},
                                                                      {"Int", "Cond"}}};
  for (int c = 1; c <= 10; ++c) {
    const auto& [top, bottom] = fixed[static_cast<size_t>(c - 1)];
    if (*top) Heading(sheet, c, 4, top, Row4Align(c));
    Heading(sheet, c, 5, bottom, Row5Align(c));
  }
  for (int c = 11; c <= 15; ++c) {
    const RatingHeading& rh = kRatingHeadings[static_cast<size_t>(kind)][static_cast<size_t>(c - 11)];
    // A null top hides the column, while an empty one keeps it and writes no heading.
    // WriteCompInfo fills all five rating columns either way, hidden or not.
    if (!rh.top) {
      sheet.SetColHidden(c, true);
      continue;
    }
    if (*rh.top) Heading(sheet, c, 4, rh.top, Row4Align(c));
    if (*rh.bottom) Heading(sheet, c, 5, rh.bottom, Row5Align(c));
  }
  Heading(sheet, 16, 5, "Adjacent Retail", HAlign::Left);
  Heading(sheet, 17, 5, "Store Hours", HAlign::Left);
  sheet.SetFrozen(6, 1);
  sheet.SetBorder(Block::Range(1, 5, kCols, 5), kBorderBottom, BorderLine::Thin);

  // These formats run to the last row and so cover the totals as well. WriteCompInfo replaces them
  // afterwards for the average volume and the volume per area.
  FormatDataBlock(sheet, 1, 1, kFirstRow, rows, DataFormat::Text(HAlign::Center));
  FormatDataBlock(sheet, 2, 2, kFirstRow, rows, DataFormat::Text(HAlign::Left));
  FormatDataBlock(sheet, 3, 4, kFirstRow, rows, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 5, 5, kFirstRow, rows, DataFormat::Currency(0, true));
  FormatDataBlock(sheet, 6, 7, kFirstRow, rows, DataFormat::Number(0, false));
  FormatDataBlock(sheet, 8, 15, kFirstRow, rows, DataFormat::Number(0, false, HAlign::Center));
  FormatDataBlock(sheet, 16, 17, kFirstRow, rows, DataFormat::Text(HAlign::Left));
}

// Row 3n + 11's legend: a text cell that holds up to 110 characters.
void WriteLegend(Sheet& sheet, int row, int16_t scale) {
  StylePatch cell;
  cell.format = CellFormat::Text(static_cast<int>(kLegendLength));
  cell.hAlign = HAlign::Left;
  sheet.ApplyStyle(Block::Cell(2, row), cell);
  if (const char* legend = Legend(scale)) sheet.SetText(2, row, legend);
}

}  // namespace

// Orders the indices in place by what bytes() gives for each name, with no trimming or case
// folding here. The sort is stable, so facilities with equal names keep the order they had in the
// list.
void SortByFacilityName(const Model& m, std::span<int16_t> facilities) {
  std::stable_sort(facilities.begin(), facilities.end(), [&m](int16_t a, int16_t b) {
    return m.Facilities[static_cast<size_t>(a)].Name.bytes() < m.Facilities[static_cast<size_t>(b)].Name.bytes();
  });
}

void WriteCompInfo(const Session& s, Sheet& sheet, Progress& progress) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const int n = std::max<int>(s.selection.Count, 0);
  LayOut(s, sheet, n);

  float volumeSum = 0;
  float totalAreaSum = 0;
  float salesAreaSum = 0;
  int count = 0;
  ProgressSteps steps(progress, n);
  for (int i = 1; i <= n; ++i, steps.Advance()) {
    const size_t f = static_cast<size_t>(s.selection.FacilityList[static_cast<size_t>(i)]);
    const FacilityRec& rec = m.Facilities[f];
    const int first = 3 * i + 4;
    const int second = first + 1;
    sheet.SetText(1, first, MapKeyText(rec.MapKey));
    sheet.SetText(2, first, CutAtNul(rec.Name.str()));
    sheet.SetText(2, second, CutAtNul(m.CrossStreet[f].str()));
    sheet.SetNumber(3, first, rec.TotalArea);
    sheet.SetNumber(4, first, rec.SalesArea);
    sheet.SetNumber(5, first, rec.ObservedVolume);
    sheet.SetNumber(6, first, rec.Checkouts);
    sheet.SetNumber(7, first, rec.Parking);
    sheet.SetNumber(8, first, rec.Operation);
    sheet.SetNumber(9, first, rec.ExteriorCondition);
    sheet.SetNumber(10, first, rec.InteriorCondition);
    const std::array<float, 5> ratings = {rec.Rating1, rec.Rating2, rec.Rating3, rec.Rating4, rec.Rating5};
    for (int k = 0; k < 5; ++k) sheet.SetNumber(11 + k, first, ratings[static_cast<size_t>(k)]);
    sheet.SetText(16, first, CutAtNul(rec.AdjacentRetail1.str()));
    sheet.SetText(16, second, CutAtNul(rec.AdjacentRetail2.str()));
    sheet.SetText(17, first, CutAtNul(rec.Hours.str()));
    volumeSum += rec.ObservedVolume;
    totalAreaSum += static_cast<float>(rec.TotalArea);
    salesAreaSum += static_cast<float>(rec.SalesArea);
    ++count;
  }
  // Rules off the figures above the totals, under the last facility's first row. Without
  // facilities that row would be 4, in the middle of the headings, hence the test.
  if (n > 0) sheet.SetBorder(Block::Range(3, 3 * n + 4, 5, 3 * n + 4), kBorderBottom, BorderLine::Thin);

  const int totals = 3 * n + 7;
  sheet.SetText(2, totals, "Totals:");
  sheet.SetNumber(3, totals, totalAreaSum);
  sheet.SetNumber(4, totals, salesAreaSum);
  sheet.SetNumber(5, totals, volumeSum);
  float averageVolume = volumeSum;
  float averageTotal = totalAreaSum;
  float averageSales = salesAreaSum;
  if (count > 0) {
    averageVolume /= static_cast<float>(count);
    averageTotal /= static_cast<float>(count);
    averageSales /= static_cast<float>(count);
  }
  const int averages = totals + 1;
  sheet.SetText(2, averages, "Averages:");
  sheet.SetNumber(3, averages, averageTotal);
  sheet.SetNumber(4, averages, averageSales);
  FormatDataBlock(sheet, 5, 5, averages, averages, DataFormat::Currency(2, true));
  sheet.SetNumber(5, averages, averageVolume);

  const int perArea = averages + 1;
  sheet.SetText(2, perArea, h.AreaUnit == kAreaSquareFeet ? "$/SF:" : "$/SM:");
  FormatDataBlock(sheet, 3, 4, perArea, perArea, DataFormat::Number(2, false));
  // Average volume over average area, which is not the mean of the facilities' own ratios. Volumes
  // 100,000 and 300,000 on areas 20,000 and 30,000 give 200,000 / 25,000 = 8.00, while the mean of
  // 5 and 10 would be 7.50. An average area of 0 gives 0 instead of a division by zero.
  sheet.SetNumber(3, perArea, averageTotal > 0 ? averageVolume / averageTotal : 0.0f);
  sheet.SetNumber(4, perArea, averageSales > 0 ? averageVolume / averageSales : 0.0f);
  sheet.SetText(2, perArea + 1, "Total Stores = " + std::to_string(n));
  WriteLegend(sheet, perArea + 2, h.RatingsScale);
  // The widths above are the least a column takes; headings and figures that need more widen their
  // column. Names, addresses and adjacent retail keep running on into the empty cells beside them;
  // the store hours, the last column, count without their field's padding.
  FitColumnsToTexts(sheet, 1, 1, 4, perArea);
  FitColumnsToTexts(sheet, 3, 15, 4, perArea);
  FitColumnsToTexts(sheet, 17, 17, 4, perArea, TrailingBlanks::Ignore);
}

void RptCompInfo(ReportContext& ctx, char order) {
  Session& s = ctx.s;
  DesignationPrompt prompt;
  prompt.prompt = kFacilityDesignationPrompt;
  prompt.title = kCompInfoPromptTitle;
  prompt.defaultText = "*";
  // A false answer ends the report before the list is sorted, the tab is switched or the sheet is
  // written.
  if (!AskDesignation(s, ctx.ui, DesignationKind::Facility, prompt)) return;
  if (order == 'N') {
    const size_t n = static_cast<size_t>(std::max<int>(s.selection.Count, 0));
    // The new order goes into the selection itself, which is how WriteCompInfo gets to see it. The
    // span has to cover the same entries that it reads as FacilityList[1] to FacilityList[n].
    SortByFacilityName(s.model, std::span<int16_t>(s.selection.FacilityList.raw(), n));
  }
  ctx.window.SetReDoVisible(false);
  ctx.window.ShowTab(kTabReport);
  WriteCompInfo(s, ctx.grids.spReport, ctx.ui);
}

namespace {

void RunCompInfo(ReportContext& ctx, const char* code, char order) {
  if (!PrepareReport(ctx)) return;
  // Tested before the code is set, so a model without facilities brings up the message and this
  // function leaves ReportCode alone.
  if (ctx.s.model.Header.FacilityCount < 1) {
    ctx.ui.MsgBox(kCompInfoNeedsFacilities);
    return;
  }
  ctx.s.run.ReportCode = code;
  RptCompInfo(ctx, order);
}

}  // namespace

// RptCompInfo sorts for 'N' only, so 'M' leaves the facilities in the order in which
// AskDesignation put them in the list.
void MnuRptCompInfoMK(ReportContext& ctx) { RunCompInfo(ctx, "F6", 'M'); }
void MnuRptCompInfoName(ReportContext& ctx) { RunCompInfo(ctx, "F7", 'N'); }

}  // namespace tavri
