/*
 * Lists the sectors where one facility's market share reaches the cutoff, with its share, volume
 * and distance. The menu command settles the facility and passes its index to the report function,
 * which formats a sheet long enough for every sector, fills it from the top in sector order and
 * cuts it to the rows used. The sales and distance matrices of the session's calculation must
 * already hold the figures, since they are read here and not worked out.
 */
#include "reports/single/market_share_volume.h"

#include <array>

#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "grids/main_grids.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/single/report_arrays.h"
#include "reports/single/single_facility_commands.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kFirstRow = 7;
constexpr int kCols = 4;
constexpr std::array<double, kCols> kWidths = {15, 15, 15, 15};

}  // namespace

void MnuRptMSVolDist(ReportContext& ctx) {
  const std::optional<int> facility = StartSingleFacilityReport(ctx, SingleFacilityCommandFor("1F1b"));
  if (!facility) return;
  RptMSVolDist(ctx.s, ctx.grids.spReport, ctx.window, *facility, ctx.ui);
}

void RptMSVolDist(const Session& s, Sheet& sheet, ReportWindow& window, int facility, Progress& progress) {
  const Model& m = s.model;
  const CalcState& c = s.calc;
  const int sectors = UsedCount(m.Header.SectorCount, m.Sectors.size());
  const FacilityRec& rec = m.Facilities[static_cast<size_t>(facility)];
  // Room for every sector from row 7 on, as the number that will pass the cutoff is not yet known.
  const int last = sectors + 6;

  ReportSheetSpec spec;
  spec.rows = last;
  spec.cols = kCols;
  spec.frozenRows = 5;
  spec.widths = kWidths;
  spec.overflow = true;
  BeginReportSheet(sheet, window, spec);

  WriteTitle(sheet, 2, 1, "Market Share, Volume and Distance");
  WriteHeading(sheet, 1, 3, FacilityLine(rec.MapKey), HAlign::Left);
  WriteHeading(sheet, 3, 3, ReportDateText(s), HAlign::Left);
  WriteHeading(sheet, 4, 3, VocabularyLine(s.run.Vocabulary.DrawWord, rec.DrawPct));
  WriteHeading(sheet, 1, 5, "Sector");
  WriteHeading(sheet, 2, 5, "Market Share");
  WriteHeading(sheet, 3, 5, "Volume");
  WriteHeading(sheet, 4, 5, "Distance");

  FormatDataBlock(sheet, 1, 1, kFirstRow, last, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 2, 2, kFirstRow, last, DataFormat::Number(2, false));
  FormatDataBlock(sheet, 3, 3, kFirstRow, last, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 4, 4, kFirstRow, last, DataFormat::Number(2, true));
  SetNotBold(sheet, 1, kCols, kFirstRow, last);

  const float cutoff = s.sys.SysSettings.MarketShareCutoff;
  int row = kFirstRow;
  ProgressSteps steps(progress, sectors);
  // The progress step stands in the loop header so that a sector skipped by continue still counts.
  for (int j = 1; j <= sectors; ++j, steps.Advance()) {
    const SectorRec& sector = m.Sectors[static_cast<size_t>(j)];
    const float sales = ValueAt(c.SalesMatrix, facility, j);
    const float spending = static_cast<float>(sector.CurrentPop) * sector.Pce;
    float share = 0;
    if (spending > 0) {
      // A percentage, like the cutoff: sales of 50 from spending of 1000 give 5, which is listed
      // with a cutoff of 5 and skipped with one of 6.
      share = sales * 100.0f / spending;
      if (share < cutoff) continue;
    } else if (cutoff != 0) {
      // A sector without spending has no share to compute, so it is skipped unless the cutoff is
      // 0, when it is listed with a share of 0.
      continue;
    }
    sheet.SetText(1, row, MapKeyText(sector.MapKey));
    sheet.SetNumber(2, row, share);
    sheet.SetNumber(3, row, sales);
    sheet.SetNumber(4, row, ValueAt(c.DistanceMatrix, facility, j));
    // Moves on after a listed sector only, so skipped ones leave no gaps.
    ++row;
  }
  // The sheet ends one empty row below the last sector listed.
  sheet.SetRowCount(row);
}

}  // namespace tavri
