/*
 * Measures a trade area for each chosen open facility and writes the results as one sheet row
 * apiece. The menu command asks for the radius and limits and hands a request to the report
 * function, which works in two passes: MeasureTradeArea first turns each facility into a Row of
 * raw sums, then WriteRow divides those sums into averages and percentages. The passes can't be
 * merged, because the number of segment columns, and so the headings and formats, is known only
 * when every facility has been measured. One SegmentTable serves all facilities in turn, so it has
 * to be cleared before each is measured.
 */
#include "reports/sector/trade_area_by_facility.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "grids/main_grids.h"
#include "model/lifestyle.h"
#include "reports/lifestyle/radius_ls_wt_range.h"
#include "reports/prepare_report.h"
#include "reports/projected_volume.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/summary/trade_area.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kFirstRow = 7;
// Each segment takes two columns, so a row can add at most 20 columns to the fixed ones.
constexpr int kMaxSegments = 10;
constexpr float kFontSize = 9;

// Two-digit years of the headings: the year modulo 100 in the picture "00".
std::string Yy(int year) { return FormatPicture(static_cast<double>(year % 100), "00"); }

// Population-weighted shares of columns 12 to 20, in column order.
enum Share { kCollege, kMilitary, kWhite, kBlack, kAsian, kOther, kHispanic, kUnder18, kOver65, kShares };

// Holds sums, not finished figures. A share is the sum of tenths of a percent times current
// population, and WriteRow divides it by current population and by 10. Only the segment texts are
// final here.
struct Row {
  int facility = 0;
  float volume = 0;
  int competitors = 0;
  double census = 0, current = 0, third = 0, potential = 0, households = 0;
  double shares[kShares] = {};
  double householdSize = 0, income = 0;                       // household-weighted sums
  std::vector<std::pair<std::string, std::string>> segments;  // code, "#0.00" share
};

// The segment populations of one trade area, first-character position outer.
class SegmentTable {
 public:
  // A negative dimension counts as 0, which leaves the table without cells. Add then rejects every
  // position and TakeLargest finds nothing. The two dimensions must stay declared before cells_,
  // since members are initialised in declaration order and the cell count is computed from them.
  explicit SegmentTable(SegmentPair dims)
      : first_(std::max<int>(dims.first, 0)),
        second_(std::max<int>(dims.second, 0)),
        cells_(static_cast<size_t>(first_) * static_cast<size_t>(second_)) {}

  void Clear() { std::fill(cells_.begin(), cells_.end(), 0); }
  // A segment index outside the dimensions counts in no segment.
  void Add(SegmentPair at, int population) {
    if (at.first < 1 || at.first > first_ || at.second < 1 || at.second > second_) return;
    cells_[Cell(at.first, at.second)] += population;
  }
  // The largest cell, the first scanned of equal ones; nothing when every cell is 0. The cell is
  // emptied, so the next call finds the next largest.
  std::optional<std::pair<SegmentPair, int32_t>> TakeLargest() {
    // Starting at 0 with a strict comparison means an empty cell is never returned, and among
    // equal cells the one with the lowest first, then lowest second position wins.
    int32_t best = 0;
    SegmentPair at;
    for (int i = 1; i <= first_; ++i) {
      for (int j = 1; j <= second_; ++j) {
        const int32_t v = cells_[Cell(i, j)];
        if (v > best) {
          best = v;
          at = {static_cast<int16_t>(i), static_cast<int16_t>(j)};
        }
      }
    }
    if (best == 0) return std::nullopt;
    // Emptying the cell makes the table usable for one ranking only: after the calls for one
    // facility the largest populations are gone.
    cells_[Cell(at.first, at.second)] = 0;
    return std::make_pair(at, best);
  }

 private:
  // Positions count from 1 and the cells from 0, with the second position running fastest. With
  // second_ = 4, position (2, 3) is cell 1 * 4 + 2 = 6. There is no range check here, so callers
  // must stay within the dimensions.
  size_t Cell(int i, int j) const {
    return static_cast<size_t>(i - 1) * static_cast<size_t>(second_) + static_cast<size_t>(j - 1);
  }
  int first_, second_;
  std::vector<int32_t> cells_;
};

// The weight facility f gives a sector's segment; nothing when the segment has no weight.
std::optional<int> SegmentWeight(const Model& m, SegmentPair at, size_t f) {
  const LifestyleWeightArray& w = m.LifestyleWeights;
  // The range tests must come before the lookup below. The facility is tested only against the
  // upper end, so f must be at least 1.
  if (at.first < 1 || static_cast<size_t>(at.first) > w.firstCount() || at.second < 1 ||
      static_cast<size_t>(at.second) > w.secondCount() || f > w.facilities()) {
    return std::nullopt;
  }
  return w(static_cast<size_t>(at.first), static_cast<size_t>(at.second), f);
}

// Makes one pass over the facilities for the competitors and one over the sectors for the sums. f
// must be a valid facility number, counted from 1. The segment table is working storage whose
// earlier contents are discarded.
Row MeasureTradeArea(const Session& s, const TradeAreaRequest& request, size_t f, SegmentTable& segments,
                     Notices& notices) {
  const Model& m = s.model;
  const FacilityRec& rec = m.Facilities[f];
  Row row;
  row.facility = static_cast<int>(f);
  const TradeAreaCircle circle(m.Header, rec.X, rec.Y, request.radius);

  const size_t facilities = FacilitiesInUse(m);
  for (size_t g = 1; g <= facilities; ++g) {
    // The facility is not its own competitor, and closed ones don't compete.
    if (g == f || m.ClosedFlag[g]) continue;
    if (circle.Inside(m.Facilities[g].X, m.Facilities[g].Y, notices)) ++row.competitors;
  }

  // The table still holds what the previous facility left, which is everything beyond its ten
  // largest segments.
  segments.Clear();
  const size_t sectors = SectorsInUse(m);
  const bool weighted = request.index == kTradeAreaWeightRange;
  const Vec1<SegmentPair>& segmentOf = m.Lifestyle.SectorSegmentIndex;
  for (size_t k = 1; k <= sectors; ++k) {
    const SegmentPair at = k <= segmentOf.size() ? segmentOf[k] : SegmentPair{};
    if (weighted) {
      const std::optional<int> w = SegmentWeight(m, at, f);
      // Both limits are inclusive, and a sector without a weight is left out even when the range
      // includes 0. This filter affects sectors only; the competitor count above is the same in
      // both forms of the report.
      if (!w || !(request.lo <= *w && *w <= request.hi)) continue;
    }
    const SectorRec& sec = m.Sectors[k];
    if (!circle.Inside(sec.X, sec.Y, notices)) continue;
    const SectorDemo& demo = m.SectorDemos[k];
    const double cp = sec.CurrentPop;
    row.census += demo.CensusPop;
    row.current += cp;
    row.third += sec.ThirdPop;
    row.potential += cp * sec.Pce;
    segments.Add(at, sec.CurrentPop);
    // HouseholdSize is in hundredths of a person: a base population of 500 at size 250 gives 500 /
    // 2.5 = 200 households. A sector with no size gives 0 households, which avoids the division by
    // zero and keeps it out of the size and income averages, though its population still counts.
    const double h = demo.HouseholdSize > 0.1 ? sec.BasePop / (demo.HouseholdSize / 100.0) : 0.0;
    row.households += h;
    // The order must match the Share enum and the column headings from 12 on, because WriteRow
    // places share j in column 12 + j.
    const int16_t shares[kShares] = {sec.CollegePct, sec.MilitaryPct,  demo.WhitePct,   demo.BlackPct, demo.AsianPct,
                                     sec.OtherPct,   demo.HispanicPct, demo.Under18Pct, demo.Over65Pct};
    // Weighting by current population lets large sectors count for more. Shares of 200 and 400
    // tenths in sectors of 3000 and 1000 people sum to 1,000,000; divided by 4000 people and by 10
    // that is 25.0 percent.
    for (int j = 0; j < kShares; ++j) row.shares[j] += shares[j] * cp;
    // Size times households gives people back: 250 * 200 / 100 = 500. The average written later is
    // therefore people per household over the whole area, not a plain mean of the sectors' sizes.
    row.householdSize += demo.HouseholdSize * h / 100;
    row.income += static_cast<double>(demo.MedianIncome) * h;
  }

  // Tactics mode starts from the calculated volume, taken as 0 when the results don't reach this
  // facility. Otherwise the observed volume is used.
  if (IsTactics(s.run)) {
    const float volume = f <= s.calc.FacilityVolume.size() ? s.calc.FacilityVolume[f] : 0.0f;
    row.volume = HeldProjectedVolume(rec, volume);
  } else {
    row.volume = rec.ObservedVolume;
  }

  // The shares below divide by current population, so an area without people gets no segments.
  if (row.current > 0 && LifestyleSchemeOn(m.Header.LifestyleScheme)) {
    // Each call removes what it returns, so the segments come out in descending order of
    // population. The percentages need not add up to 100: only ten are kept, and people in sectors
    // whose segment lies outside the dimensions count in row.current but in no cell. A segment of
    // 300 people out of 1200 reads "25.00".
    for (int n = 0; n < kMaxSegments; ++n) {
      const auto largest = segments.TakeLargest();
      if (!largest) break;
      row.segments.emplace_back(MakeLifestyleCode(m.Lifestyle, largest->first.first, largest->first.second),
                                FormatPicture(largest->second * 100.0 / row.current, "#0.00"));
    }
  }
  return row;
}

// baseCols is the last fixed column, 22 or 23, and cols the last column of the sheet; whatever
// lies between them is headed as segment pairs.
void WriteHeadings(Sheet& sheet, const Session& s, int baseCols, int cols) {
  const ModelHeader& h = s.model.Header;
  const bool tactics = IsTactics(s.run);
  const int census = h.CensusYear;
  // The estimate year follows the market date in Tactics mode, but the third year is counted from
  // the field year in both modes. The growth headings join these years, as in "00-05" for 2000 and
  // 2005.
  const int estimate = tactics ? s.run.MarketDate.Year : h.FieldYear;
  const int third = h.FieldYear + h.ThirdPopYears;
  const std::string c = std::to_string(census);

  for (int col = 12; col <= 22; ++col) {
    WriteHeading(sheet, col, 4, (col >= 14 && col <= 18 ? " " : "  ") + c, HAlign::Center);
  }
  const std::pair<int, std::string> row5[] = {{4, "$ per "},
                                              {5, "$ per "},
                                              {6, "# of "},
                                              {7, c},
                                              {8, "Est. " + Yy(estimate)},
                                              {9, "% Gth"},
                                              {10, "Est. " + Yy(third)},
                                              {11, "% Gth"},
                                              {12, "%    "},
                                              {13, "%    "},
                                              {14, "%   "},
                                              {15, "%  "},
                                              {16, "%  "},
                                              {17, "%  "},
                                              {18, "%  "},
                                              {19, "%  "},
                                              {20, "%  "},
                                              {21, "Avg.   "},
                                              {22, "Median "}};
  for (const auto& [col, text] : row5) WriteHeading(sheet, col, 5, text);
  const std::pair<int, std::string> row6[] = {{1, "Facility"},
                                              {3, "Volume"},
                                              {4, h.AreaUnit == kAreaSquareFeet ? "Sq.Ft." : "Sq.Mt."},
                                              {5, "capita"},
                                              {6, "cmp"},
                                              {7, "Pop."},
                                              {8, "Pop. "},
                                              {9, Yy(census) + "-" + Yy(estimate)},
                                              {10, "Pop. "},
                                              {11, Yy(estimate) + "-" + Yy(third)},
                                              {12, "College"},
                                              {13, "Military"},
                                              {14, "White"},
                                              {15, "Black"},
                                              {16, "Asian"},
                                              {17, "Other"},
                                              {18, "Hisp."},
                                              {19, "<18"},
                                              {20, ">65"},
                                              {21, "Hhld Size"},
                                              {22, "Income "}};
  for (const auto& [col, text] : row6) WriteHeading(sheet, col, 6, text);
  WriteHeading(sheet, 2, 6, "   Name", HAlign::Left);
  if (tactics) {
    WriteHeading(sheet, 23, 5, std::to_string(s.run.MarketDate.Year), HAlign::Center);
    WriteHeading(sheet, 23, 6, "Potential");
  }
  // Steps through whole pairs. With baseCols 23 and cols 27 the pairs are 24-25 and 26-27; with no
  // segments cols equals baseCols and nothing is written.
  for (int col = baseCols + 1; col + 1 <= cols; col += 2) {
    WriteHeading(sheet, col, 5, "LS", HAlign::Center);
    WriteHeading(sheet, col, 6, "Seg", HAlign::Center);
    WriteHeading(sheet, col + 1, 5, "%Cur", HAlign::Center);
    WriteHeading(sheet, col + 1, 6, "Pop", HAlign::Center);
  }
  sheet.SetBorder(Block::Range(1, 6, cols, 6), kBorderBottom, BorderLine::Thin);
}

void FormatRows(Sheet& sheet, int baseCols, int cols, int lastRow) {
  // Without rows lastRow is 6, and the blocks below would run backwards from row 7.
  if (lastRow < kFirstRow) return;
  SetNotBold(sheet, 1, cols, kFirstRow, lastRow);
  FormatDataBlock(sheet, 1, 1, kFirstRow, lastRow, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 2, 2, kFirstRow, lastRow, DataFormat::Text(HAlign::Left));
  FormatDataBlock(sheet, 3, 3, kFirstRow, lastRow, DataFormat::Currency(0, true));
  FormatDataBlock(sheet, 4, 5, kFirstRow, lastRow, DataFormat::Currency(2, true));
  FormatDataBlock(sheet, 6, 8, kFirstRow, lastRow, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 9, 9, kFirstRow, lastRow, DataFormat::Number(1, true));
  FormatDataBlock(sheet, 10, 10, kFirstRow, lastRow, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 11, 20, kFirstRow, lastRow, DataFormat::Number(1, true));
  FormatDataBlock(sheet, 21, 21, kFirstRow, lastRow, DataFormat::Number(2, true));
  FormatDataBlock(sheet, 22, 22, kFirstRow, lastRow, DataFormat::Currency(0, true));
  if (baseCols == 23) FormatDataBlock(sheet, 23, 23, kFirstRow, lastRow, DataFormat::Currency(0, true));
  for (int col = baseCols + 1; col + 1 <= cols; col += 2) {
    FormatDataBlock(sheet, col, col, kFirstRow, lastRow, DataFormat::Text(HAlign::Center));
    // The shares arrive as finished text from MeasureTradeArea, so they are aligned as text and
    // take no number format.
    FormatDataBlock(sheet, col + 1, col + 1, kFirstRow, lastRow, DataFormat::Text(HAlign::Right));
  }
}

// Turns the sums of one Row into figures. Ratios whose divisor is 0 leave their cells blank,
// except the two growth columns, which show 0. The column numbers here must agree with
// WriteHeadings and FormatRows.
void WriteRow(Sheet& sheet, const Session& s, const Row& row, int r, float size, int baseCols) {
  const FacilityRec& rec = s.model.Facilities[static_cast<size_t>(row.facility)];
  sheet.SetText(1, r, FmtMapKey(rec.MapKey));
  sheet.SetText(2, r, Trim(CutAtNul(rec.Name.str())));
  sheet.SetNumber(3, r, row.volume);
  if (size > 0) sheet.SetNumber(4, r, row.volume / size);
  const double cur = row.current;
  if (cur > 0) sheet.SetNumber(5, r, row.volume / cur);
  sheet.SetNumber(6, r, row.competitors);
  sheet.SetNumber(7, r, row.census);
  sheet.SetNumber(8, r, cur);
  // Growth is measured on the area's totals: 1000 at the census and 1100 now gives 10.
  sheet.SetNumber(9, r, row.census > 0 ? static_cast<float>((cur - row.census) / row.census * 100) : 0.0f);
  sheet.SetNumber(10, r, row.third);
  sheet.SetNumber(11, r, cur > 0 ? static_cast<float>((row.third - cur) / cur * 100) : 0.0f);
  if (cur > 0) {
    for (int j = 0; j < kShares; ++j) sheet.SetNumber(12 + j, r, row.shares[j] / cur / 10);
  }
  if (row.households > 0) {
    sheet.SetNumber(21, r, row.householdSize / row.households);
    sheet.SetNumber(22, r, row.income / row.households);
  }
  // The potential is summed in both modes but has a column only in Tactics mode.
  if (baseCols == 23) sheet.SetNumber(23, r, row.potential);
  int col = baseCols + 1;
  // A facility with fewer segments than the widest row leaves its remaining pairs blank.
  for (const auto& [code, share] : row.segments) {
    sheet.SetText(col, r, code);
    sheet.SetText(col + 1, r, share);
    col += 2;
  }
}

}  // namespace

Notices RptTradeAreaDataFacility(const Session& s, Sheet& sheet, ReportWindow& window, const TradeAreaRequest& request,
                                 Progress& progress) {
  const Model& m = s.model;
  const bool tactics = IsTactics(s.run);
  const int baseCols = tactics ? 23 : 22;
  Notices notices;

  // Every chosen open facility's trade area first: the grid's width follows the most segments.
  const std::vector<float> sizes = ReportSizes(m, s.sys.SysSettings);
  SegmentTable segments(m.Lifestyle.LifestyleDims);
  std::vector<Row> rows;
  const size_t facilities = FacilitiesInUse(m);
  const int chosen = std::min<int>(s.selection.Count, static_cast<int>(s.selection.FacilityList.size()));
  // A chosen facility a step while its trade area is measured, a row a step while it is written.
  ProgressSteps steps(progress, 2 * static_cast<int64_t>(std::max(chosen, 0)));
  for (int k = 1; k <= chosen; ++k, steps.Advance()) {
    const int f = s.selection.FacilityList[static_cast<size_t>(k)];
    // The range tests must stand before the ClosedFlag lookup. A skipped entry still advances the
    // progress, since that happens in the loop header.
    if (f < 1 || static_cast<size_t>(f) > facilities || m.ClosedFlag[static_cast<size_t>(f)]) continue;
    rows.push_back(MeasureTradeArea(s, request, static_cast<size_t>(f), segments, notices));
  }
  int cols = baseCols;
  for (const Row& row : rows) cols = std::max(cols, baseCols + 2 * static_cast<int>(row.segments.size()));
  // With no rows this is 6, the last heading row, which FormatRows takes as nothing to format.
  const int lastRow = kFirstRow + static_cast<int>(rows.size()) - 1;

  ReportSheetSpec spec;
  // Leaves one spare row below the data: three facilities end at row 9 and the sheet gets 10 rows.
  // With none it still has 7.
  spec.rows = std::max(lastRow, kFirstRow - 1) + 1;
  spec.cols = cols;
  spec.frozenRows = 6;
  spec.fontSize = kFontSize;
  spec.overflow = true;  // the titles run on over the columns beside them
  BeginReportSheet(sheet, window, spec);
  sheet.SetFrozen(6, 1);
  WriteHeadings(sheet, s, baseCols, cols);
  FormatRows(sheet, baseCols, cols, lastRow);
  // Makes up for the chosen facilities that produced no row, so that the steps reach their total.
  // With 5 chosen and 3 rows, measuring takes 5 steps, this adds 2 and writing takes 3, which
  // makes 10.
  steps.Advance(static_cast<int64_t>(std::max(chosen, 0)) - static_cast<int64_t>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i, steps.Advance()) {
    const size_t f = static_cast<size_t>(rows[i].facility);
    // The sizes are a plain vector counted from 0, while facility numbers count from 1.
    WriteRow(sheet, s, rows[i], kFirstRow + static_cast<int>(i), sizes[f - 1], baseCols);
  }

  // Has to run before the titles are written, so that their long texts don't widen the columns
  // they start in.
  FitWidthsToTexts(sheet, 1, cols, 0.6);

  const ModelHeader& h = m.Header;
  WriteCell(sheet, 10, 1, "Trade Area Data by Facility - " + CutAtNul(h.Location.str()), true, HAlign::Center);
  // FieldMonth counts from 0 and MarketDate.Month from 1, hence the added 1.
  const int month = tactics ? s.run.MarketDate.Month : h.FieldMonth + 1;
  const int year = tactics ? s.run.MarketDate.Year : h.FieldYear;
  WriteCell(sheet, 10, 2,
            FullMonth(s.run, month) + " " + std::to_string(year) + " - " + CutAtNul(h.ProjectNumber.str()), true,
            HAlign::Center);
  sheet.SetText(16, 2, "Trade Area Radius = " + GeneralNumber(request.radius));
  if (request.index == kTradeAreaWeightRange) {
    sheet.SetText(21, 2, "Lifestyle weight range is " + GeneralNumber(request.lo) + " to " + GeneralNumber(request.hi));
  }
  return notices;
}

void MnuRptTradeAreaDataFacility(ReportContext& ctx, int index) {
  Session& s = ctx.s;
  if (!PrepareReport(ctx)) return;
  // Set before the dialog, so the code stays changed even when the user cancels.
  s.run.ReportCode = index == kTradeAreaWeightRange ? "F13" : "F5";
  const bool limits = index == kTradeAreaWeightRange;
  if (!ctx.radiusRangeDialog) return;
  const std::optional<RadiusRange> range = ReadRadiusRange(ctx.radiusRangeDialog(limits), limits);
  if (!range) return;
  ctx.ui.Yield();
  TradeAreaRequest request;
  // Any index other than the weight range is treated as all sectors, in line with the limits flag
  // given to the dialog.
  request.index = limits ? kTradeAreaWeightRange : kTradeAreaAllSectors;
  request.radius = range->radius;
  request.lo = range->lo;
  request.hi = range->hi;
  Notices notices;
  {
    // The inner block ends the busy cursor's life before the notices are shown.
    BusyCursor busy(ctx.ui);
    notices = RptTradeAreaDataFacility(s, ctx.grids.spReport, ctx.window, request, ctx.ui);
  }
  ShowNotices(ctx.ui, notices);
}

}  // namespace tavri
