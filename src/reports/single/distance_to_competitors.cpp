/*
 * Lists the other facilities of a model with their distance and direction from a chosen one, two
 * sheet rows to each. The three menu commands differ just in report code, ruling and selection,
 * and go through RunDistComp, which obtains the facility, has RptDistComp fill the sheet and then
 * shows the notices gathered on the way. RptDistComp first selects the facilities, because the row
 * count, the boxes and the formats all depend on how many there are, and writes the figures
 * afterwards.
 */
#include "reports/single/distance_to_competitors.h"

#include <string>
#include <vector>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "calc/geometry.h"
#include "grids/main_grids.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/single/single_facility_commands.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kCols = 10;
// Rows 1 to 8 hold the titles, the headings and a narrow spacer row. The row count in RptDistComp
// adds a literal 8 for them, so it must change along with this value.
constexpr int kFirstRow = 9;

void RunDistComp(ReportContext& ctx, std::string_view code, bool ruled, bool openOnly) {
  const std::optional<int> facility = StartSingleFacilityReport(ctx, SingleFacilityCommandFor(code));
  // No facility means no report: the sheet is left unfilled and no notices are shown.
  if (!facility) return;
  ShowNotices(ctx.ui, RptDistComp(ctx.s, ctx.grids.spReport, ctx.window, *facility, ruled, openOnly, ctx.ui));
}

// An unknown period gives an empty word, which the heading loop skips, leaving that cell
// unwritten.
std::string_view PeriodWord(int16_t period) {
  switch (period) {
    case 0: return "Weekly";
    case 1: return "Monthly";
    case 2: return "Annual";
    default: return "";
  }
}

}  // namespace

void MnuRptDistComp(ReportContext& ctx) { RunDistComp(ctx, "1F9", true, false); }
void MnuRptDistCompOpen(ReportContext& ctx) { RunDistComp(ctx, "1F10", true, true); }
void MnuRptDistCompWO(ReportContext& ctx) { RunDistComp(ctx, "1F11", false, false); }

Notices RptDistComp(const Session& s, Sheet& sheet, ReportWindow& window, int facility, bool ruled, bool openOnly,
                    Progress& progress) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const FacilityRec& chosen = m.Facilities[static_cast<size_t>(facility)];
  Notices notices;

  const int facilities = static_cast<int>(FacilitiesInUse(m));
  std::vector<int> listed;
  for (int i = 1; i <= facilities; ++i) {
    if (i == facility) continue;
    const bool open = static_cast<size_t>(i) <= m.ClosedFlag.size() && !m.ClosedFlag[static_cast<size_t>(i)];
    // The two selections are independent: with openOnly a facility without observed volume is
    // listed, and without it a closed one with volume is. A facility beyond the end of ClosedFlag
    // does not count as open.
    if (openOnly ? open : m.Facilities[static_cast<size_t>(i)].ObservedVolume > 0) listed.push_back(i);
  }
  // The last row used: three facilities give 14, with pairs starting in rows 9, 11 and 13. With
  // none it is 8, below kFirstRow, so the data formats are skipped and no facility box is drawn.
  const int rows = 2 * static_cast<int>(listed.size()) + 8;

  ReportSheetSpec spec;
  spec.rows = rows;
  spec.cols = kCols;
  spec.frozenRows = 7;
  spec.overflow = true;
  BeginReportSheet(sheet, window, spec);
  sheet.SetRowHeight(8, sheet.RowHeight(1) / 2);

  const std::pair<int, std::string_view> row5[] = {{5, "Avg."}, {6, "Approx."}};
  const std::pair<int, std::string_view> row6[] = {
      {2, "Map"}, {4, "Dist/Dir"}, {5, PeriodWord(h.VolumePeriod)}, {6, "Selling"}, {7, "#"}, {8, "Loc"}, {9, "Major"}};
  const std::pair<int, std::string_view> row7[] = {
      {2, "Key"},
      {3, "Competitor"},
      {4, h.DistanceUnit == kDistanceKilometres ? "(kilometers)" : "(miles)"},
      {5, "Sales"},
      {6, h.AreaUnit == kAreaSquareMetres ? " Sq. Mt." : "Sq. Ft."},
      {7, "Reg."},
      {8, "Type"},
      {9, "Co-Tenants"},
      {10, "Comments"}};
  for (const auto& [c, text] : row5) WriteCell(sheet, c, 5, text, true, HAlign::Center);
  for (const auto& [c, text] : row6) {
    if (!text.empty()) WriteCell(sheet, c, 6, text, true, HAlign::Center);
  }
  for (const auto& [c, text] : row7) WriteCell(sheet, c, 7, text, true, HAlign::Center);
  // Covers the whole heading block, including the cells that the lists above leave empty.
  sheet.ApplyStyle(Block::Range(1, 5, kCols, 7), [] {
    StylePatch p;
    p.bold = true;
    p.hAlign = HAlign::Center;
    return p;
  }());

  if (ruled) {
    sheet.SetOutline(Block::Range(2, 5, kCols, 7), BorderLine::Thin);
    sheet.SetOutline(Block::Range(2, 8, kCols, 8), BorderLine::Thin);
    for (int r = kFirstRow; r < rows; r += 2) sheet.SetOutline(Block::Range(2, r, kCols, r + 1), BorderLine::Thin);
    // A left border on each cell from column 3 on draws the rules between columns; the outer edges
    // come from the outlines, which start at column 2 because column 1 carries no text.
    sheet.SetBorder(Block::Range(3, 5, kCols, rows), kBorderLeft, BorderLine::Thin);
  }

  if (rows >= kFirstRow) {
    SetNotBold(sheet, 1, kCols, kFirstRow, rows);
    FormatDataBlock(sheet, 2, 2, kFirstRow, rows, DataFormat::Text(HAlign::Center));
    FormatDataBlock(sheet, 3, 3, kFirstRow, rows, DataFormat::Text(HAlign::Left));
    FormatDataBlock(sheet, 4, 4, kFirstRow, rows, DataFormat::Text(HAlign::Right));
    FormatDataBlock(sheet, 5, 5, kFirstRow, rows, DataFormat::Currency(0, true));
    FormatDataBlock(sheet, 6, 6, kFirstRow, rows, DataFormat::Number(0, true));
    FormatDataBlock(sheet, 7, 7, kFirstRow, rows, DataFormat::Number(0, false, HAlign::Center));
    FormatDataBlock(sheet, 8, 8, kFirstRow, rows, DataFormat::Text(HAlign::Center));
    FormatDataBlock(sheet, 9, 10, kFirstRow, rows, DataFormat::Text(HAlign::Left));
  }

  const std::string unit = DistanceUnitText(h);
  int row = kFirstRow;
  ProgressSteps steps(progress, static_cast<int64_t>(listed.size()));
  for (const int i : listed) {
    steps.Advance();
    const FacilityRec& rec = m.Facilities[static_cast<size_t>(i)];
    // Measured from the chosen facility to the listed one, so the direction is the way to the
    // competitor. Notices from all the calls collect in one list.
    const DistDir dd = CalcDistDir(h, chosen.X, chosen.Y, rec.X, rec.Y, notices);
    sheet.SetText(2, row, MapKeyText(rec.MapKey));
    sheet.SetText(3, row, rec.Name.trimmed());
    sheet.SetText(4, row, DistDirText(dd.Distance, unit, std::string_view(dd.Direction).substr(0, 2)));
    sheet.SetNumber(5, row, rec.ObservedVolume);
    sheet.SetNumber(6, row, rec.SalesArea);
    sheet.SetNumber(7, row, rec.Checkouts);
    // The texts may be fewer than the facilities; the location type then stays blank while the
    // rest of the row is filled.
    if (static_cast<size_t>(i) <= m.FacilityTexts.size()) {
      sheet.SetText(8, row, m.FacilityTexts[static_cast<size_t>(i)].LocationType.trimmed());
    }
    sheet.SetText(9, row, rec.AdjacentRetail1.trimmed());
    sheet.SetText(10, row, Trim(FacilityComment(rec).trimmed()));
    // The second row of the pair carries the cross street under the name and the second co-tenant
    // under the first.
    sheet.SetText(3, row + 1, rec.CrossStreetHead.trimmed());
    sheet.SetText(9, row + 1, rec.AdjacentRetail2.trimmed());
    row += 2;
  }

  // The widths are fitted before the titles are written, so the long title in column 6 does not
  // widen that column. The sheet's overflow setting lets it run over its neighbours.
  FitWidthsToTexts(sheet, 1, kCols, 0.6);
  WriteCell(sheet, 6, 1, "DIRECT DISTANCE TO COMPETITORS", true, HAlign::Center);
  WriteCell(sheet, 6, 3, "Site  " + MapKeyText(chosen.MapKey) + "  -  " + chosen.Name.trimmed(), true, HAlign::Center);
  return notices;
}

}  // namespace tavri
