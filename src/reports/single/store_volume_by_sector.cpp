/*
 * Asks for the choices of a sector report and writes it. The report passes over the chosen sectors
 * twice: first to count those that reach the cutoff, which fixes the sheet's size and the place of
 * the totals, then to write their rows. Sectors below the cutoff get no row but are summed apart,
 * so the totals still cover the whole choice. The sectors come from the session's selection, which
 * the designation prompt must have filled beforehand.
 */
#include "reports/single/store_volume_by_sector.h"

#include <string>
#include <vector>

#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "calc/barrier_route.h"
#include "calc/geometry.h"
#include "calc/sector_radius.h"
#include "grids/main_grids.h"
#include "model/designation_prompt.h"
#include "reports/projected_volume.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/single/report_arrays.h"
#include "reports/single/single_facility_commands.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kFirstRow = 8;

// Holds amounts that can be added up. Percentages are left out, since the closing rows must derive
// them from the summed amounts and not from the sectors' own percentages.
struct Sums {
  double population = 0, potential = 0, floatAmount = 0, volume = 0;
  void Add(const Sums& o) {
    population += o.population;
    potential += o.potential;
    floatAmount += o.floatAmount;
    volume += o.volume;
  }
};

}  // namespace

void MnuRptStVolBySec(ReportContext& ctx) {
  const std::optional<int> facility = StartSingleFacilityReport(ctx, SingleFacilityCommandFor("1F2"));
  if (!facility) return;
  const ExtraCols cols = AskExtraCols(ctx.ui);
  DesignationPrompt prompt;
  prompt.prompt = kSectorDesignationPrompt;
  prompt.defaultText = "*";
  // The chosen sectors are not passed on as an argument: RptStoreVolBySec reads them from the
  // session's selection, so this prompt has to come before it. Without a designation the command
  // ends here.
  if (!AskDesignation(ctx.s, ctx.ui, DesignationKind::Sector, prompt)) return;
  AskCommaFormat(ctx.s, ctx.ui, kStoreVolBySecTitle);
  ShowNotices(ctx.ui, RptStoreVolBySec(ctx.s, ctx.grids.spReport, ctx.window, *facility, cols, ctx.ui));
}

Notices RptStoreVolBySec(const Session& s, Sheet& sheet, ReportWindow& window, int facility, ExtraCols cols,
                         Progress& progress) {
  const Model& m = s.model;
  const CalcState& c = s.calc;
  const FacilityRec& rec = m.Facilities[static_cast<size_t>(facility)];
  Notices notices;

  // The chosen sectors that exist, in the designation's order.
  std::vector<int> chosen;
  // The count is held between 0 and the list's length, so the loop below cannot read outside
  // SectorList, whose entries are read from index 1.
  const int count =
      std::min<int>(std::max<int16_t>(s.selection.Count, 0), static_cast<int>(s.selection.SectorList.size()));
  const int sectors = static_cast<int>(SectorsInUse(m));
  for (int k = 1; k <= count; ++k) {
    const int j = s.selection.SectorList[static_cast<size_t>(k)];
    if (j >= 1 && j <= sectors) chosen.push_back(j);
  }
  const float cutoff = s.sys.SysSettings.MarketShareCutoff;
  int n = 0;
  // This test must match the one in the row loop. The sheet's size, the formats and the totals'
  // rows all rest on n being the number of rows written there.
  for (const int j : chosen) n += ValueAt(c.ShareMatrix, facility, j) >= cutoff ? 1 : 0;

  // A lone second column takes the first extra place.
  std::vector<int> extras;
  if (cols.first > 0) extras.push_back(cols.first);
  if (cols.second > 0) extras.push_back(cols.second);
  // With two extras this is 9, which is as many widths as kWidths holds. A further column would
  // need another width, or the span below would run past the array.
  const int kCols = 7 + static_cast<int>(extras.size());
  static constexpr double kWidths[] = {12, 6, 9, 9, 10, 9, 9, 9, 9};

  ReportSheetSpec spec;
  // The closing block starts at row n + 9 and needs six rows with a cutoff, two without. For 20
  // listed sectors the sheet has 34 or 30 rows: sectors on 8 to 27, an empty row 28, totals from
  // 29.
  spec.rows = cutoff != 0 ? n + 14 : n + 10;
  spec.cols = kCols;
  spec.frozenRows = 7;
  spec.widths = std::span<const double>(kWidths, static_cast<size_t>(kCols));
  spec.overflow = true;  // titles and labels run on into the empty cells beside them
  BeginReportSheet(sheet, window, spec);
  const int last = spec.rows;

  const RunFlags& run = s.run;
  WriteCell(sheet, 4, 1, "STORE VOLUME REPORT BY SECTOR", true, HAlign::Center);
  WriteHeading(sheet, 1, 3, FacilityLine(rec.MapKey), HAlign::Left);
  WriteHeading(sheet, 4, 3, ReportDateText(s), HAlign::Left);
  WriteHeading(sheet, 6, 3, VocabularyLine(run.Vocabulary.DrawWord, RoundHalfEven(rec.DrawPct)), HAlign::Left);
  if (cutoff > 0) WriteHeading(sheet, 6, 4, "Market Share Cutoff = " + GeneralNumber(cutoff), HAlign::Left);
  const std::string_view row5[] = {"Sector", "Sector", "Expected"};
  for (int col = 1; col <= 3; ++col) WriteHeading(sheet, col, 5, row5[col - 1]);
  const std::string_view row6[] = {"Map Key",
                                   "Share",
                                   "Volume",
                                   "Pop.",
                                   "Potential",
                                   run.Vocabulary.FloatWord,
                                   m.Header.DistanceUnit == kDistanceKilometres ? "Kilometers" : "Miles"};
  for (int col = 1; col <= 7; ++col) WriteHeading(sheet, col, 6, row6[col - 1]);
  for (size_t e = 0; e < extras.size(); ++e) {
    const DemographicColumn& d = DemographicColumnOf(extras[e]);
    WriteHeading(sheet, 8 + static_cast<int>(e), 5, d.heading1, HAlign::Center);
    WriteHeading(sheet, 8 + static_cast<int>(e), 6, d.heading2, HAlign::Center);
  }

  const bool commas = CommasWanted(run);
  SetNotBold(sheet, 1, kCols, kFirstRow, last);
  FormatDataBlock(sheet, 1, 1, kFirstRow, n + 7, DataFormat::Text(HAlign::Right));
  // Below the sector rows the first column holds labels, not keys. They are aligned left so that
  // they can run on into the empty cells to their right.
  if (last >= n + 8) {
    StylePatch statics;
    statics.format = CellFormat::Static();
    statics.hAlign = HAlign::Left;
    sheet.ApplyStyle(Block::Range(1, n + 8, 1, last), statics);
  }
  FormatDataBlock(sheet, 2, 2, kFirstRow, last, DataFormat::Number(2, false));
  FormatDataBlock(sheet, 3, 5, kFirstRow, last, DataFormat::Number(0, commas));
  FormatDataBlock(sheet, 6, 7, kFirstRow, last, DataFormat::Number(2, commas));
  for (size_t e = 0; e < extras.size(); ++e) {
    const int col = 8 + static_cast<int>(e);
    FormatDataBlock(sheet, col, col, kFirstRow, last,
                    DataFormat::Number(DemographicColumnOf(extras[e]).decimals, commas));
  }

  const BarrierRoutes routes(m, GetModelBounds(m));
  RoutePath path;
  Sums included, other;
  int row = kFirstRow;
  // The steps count all chosen sectors, listed or not. That is why Advance comes first in the
  // loop, ahead of the continue for sectors below the cutoff.
  ProgressSteps steps(progress, static_cast<int64_t>(chosen.size()));
  for (const int j : chosen) {
    steps.Advance();
    const SectorRec& sec = m.Sectors[static_cast<size_t>(j)];
    const float share = ValueAt(c.ShareMatrix, facility, j);
    Sums one;
    one.population = sec.CurrentPop;
    // A population of 1000 with Pce 20 gives a potential of 20000. A FloatPct of 5 then makes a
    // float amount of 1000, and a share of 12 makes a volume of 2400.
    one.potential = static_cast<double>(sec.CurrentPop) * sec.Pce;
    one.floatAmount = sec.FloatPct * one.potential / 100;
    one.volume = one.potential * share / 100;
    // Written as a negation so that a share that is not a number lands in the other sectors, in
    // step with the count above, which leaves it out too.
    if (!(share >= cutoff)) {
      other.Add(one);
      continue;
    }
    // Measured after the cutoff test, so sectors without a row cost no routing and add no notices.
    // MapScale turns the measured length into the distance shown.
    const double distance = routes.Measure(rec.X, rec.Y, sec.X, sec.Y, facility, path, notices) * m.Header.MapScale;
    sheet.SetText(1, row, MapKeyText(sec.MapKey));
    sheet.SetNumber(2, row, share);
    sheet.SetNumber(3, row, one.volume);
    sheet.SetNumber(4, row, one.population);
    sheet.SetNumber(5, row, one.potential);
    sheet.SetNumber(6, row, sec.FloatPct);
    sheet.SetNumber(7, row, distance);
    for (size_t e = 0; e < extras.size(); ++e)
      sheet.SetNumber(8 + static_cast<int>(e), row, DemographicValue(m, extras[e], j));
    included.Add(one);
    ++row;
  }

  Sums total = included;
  total.Add(other);
  // The selection passes for the whole market when it lists as many sectors as the header counts.
  // This affects the labels, not the figures.
  const bool wholeMarket = count == m.Header.SectorCount;
  // The facility's sales come from its own calculated volume, not from the rows above, so they may
  // include sales beyond the chosen sectors.
  const double sales = ProjectedVolume(rec, ValueAt(c.FacilityVolume, facility));
  const std::string salesLabel = IsTactics(run) ? "Sales Forecast" : "Total Sales";
  // Weighted by potential: shares of 10 on 30000 and 40 on 10000 give 7000 out of 40000, which is
  // 17.5 and not the plain mean of 25. No potential gives 0.
  const double overall = total.potential != 0 ? total.volume * 100 / total.potential : 0.0;
  // Both percentages divide by the potential of the sums. The caller decides on the share cell
  // through shareCell, and floatBase must exceed 1 for the float cell to be written; otherwise the
  // cell is left alone.
  auto writeSums = [&](int r, const Sums& sums, std::string_view label, bool shareCell, double floatBase) {
    sheet.SetText(1, r, label);
    if (shareCell) sheet.SetNumber(2, r, sums.volume * 100 / sums.potential);
    sheet.SetNumber(3, r, sums.volume);
    sheet.SetNumber(4, r, sums.population);
    sheet.SetNumber(5, r, sums.potential);
    if (floatBase > 1) sheet.SetNumber(6, r, sums.floatAmount * 100 / sums.potential);
  };
  const int T = n + 9;
  const std::string_view totalLabel = wholeMarket ? "TA Total" : "District Total";
  if (cutoff != 0) {
    writeSums(T, included, "Sub Total", included.potential > 1, included.potential);
    writeSums(T + 1, other, "Other Sectors", other.potential > 1, other.potential);
    // The total row takes its float test from the listed sectors: when their potential is 1 or
    // less the float cell stays empty, even if the other sectors have potential. Its share is
    // written separately, so that it shows 0 when there is no potential.
    writeSums(T + 2, total, totalLabel, false, included.potential);
    sheet.SetNumber(2, T + 2, overall);
    sheet.SetText(1, T + 4, wholeMarket ? "Outside TA" : "Outside District");
    // What the chosen sectors do not explain of the facility's sales. Added to the total row's
    // volume it gives the sales figure on the next row.
    sheet.SetNumber(3, T + 4, sales - total.volume);
    sheet.SetText(1, T + 5, salesLabel);
    sheet.SetNumber(3, T + 5, sales);
  } else {
    // With a cutoff of 0 a share of 0 is listed too, so there is no split into listed and other
    // sectors and one total row is enough.
    writeSums(T, included, totalLabel, false, included.potential);
    sheet.SetNumber(2, T, overall);
    sheet.SetText(1, T + 1, salesLabel);
    sheet.SetNumber(3, T + 1, sales);
  }
  return notices;
}

}  // namespace tavri
