/*
 * Sums each facility's sales over the sectors of a chosen district and lists the facilities whose
 * sum reaches the low-volume setting, with an average row below them. The command drops the
 * calculated flag before PrepareReport, then asks for the sectors, which reach the writer through
 * the session's selection. The writer lays out rows for every facility, fills them from the top
 * without gaps and cuts off the spare ones before it places the averages.
 */
#include "reports/sector/district_stores.h"

#include <algorithm>
#include <string>

#include "base/numeric_text.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/main_grids.h"
#include "model/designation_prompt.h"
#include "reports/neighbourhood.h"
#include "reports/override_marks.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/stores_in_operation.h"
#include "session/session.h"

namespace tavri {

std::vector<int32_t> DistrictVolumes(const Model& m, const CalcState& c, const std::vector<int16_t>& sectors) {
  const size_t facilities = static_cast<size_t>(std::max<int16_t>(m.Header.FacilityCount, 0));
  const size_t sectorCount = static_cast<size_t>(std::max<int16_t>(m.Header.SectorCount, 0));
  // Summed in double, each sum taken to a whole number before the next sector adds to it.
  std::vector<double> sums(facilities + 1, 0.0);
  for (int16_t sec : sectors) {
    const size_t i = static_cast<size_t>(sec);
    // Numbers outside the model are passed over, as they would index beyond the sales matrix; a
    // sector listed twice is added twice.
    if (sec < 1 || i > sectorCount) continue;
    // Rounding at each step is not the same as rounding the end sum: sales of 0.5 and 0.5 give 0
    // and again 0, where a single rounding would give 1.
    for (size_t f = 1; f <= facilities; ++f) sums[f] = RoundHalfEven(sums[f] + c.SalesMatrix(f, i));
  }
  std::vector<int32_t> volumes(facilities + 1, 0);
  // The clamp comes before the cast because converting a double outside the 32-bit range is
  // undefined.
  for (size_t f = 1; f <= facilities; ++f)
    volumes[f] = static_cast<int32_t>(std::clamp(sums[f], -2147483648.0, 2147483647.0));
  return volumes;
}

void MnuRptDistrictStoresInOper(ReportContext& ctx) {
  Session& s = ctx.s;
  // Checked before anything in the session changes, so a refusal leaves the calculated flag and
  // the report code as they were.
  if (s.model.Header.FacilityCount < 1) {
    ctx.ui.MsgBox(std::string(kDistrictStoresNoFacilities));
    return;
  }
  // The district's sales must be the market's as it stands now.
  s.calc.MarketCalculated = false;
  if (!PrepareReport(ctx)) return;
  s.run.ReportCode = "N1";
  DesignationPrompt prompt;
  prompt.prompt = kDistrictPrompt;
  if (!AskDesignation(s, ctx.ui, DesignationKind::Sector, prompt)) return;

  RptDistrictStoresInOper(s, ctx.grids.spReport, ctx.window, ctx.ui);
}

void RptDistrictStoresInOper(const Session& s, Sheet& sheet, ReportWindow& window, Progress& progress) {
  const Model& m = s.model;
  const std::vector<int32_t> volumes = DistrictVolumes(m, s.calc, ListOf(s.selection.SectorList, s.selection.Count));
  const FacilityOverrideMarks marks(m);
  const int facilities = static_cast<int>(volumes.size()) - 1;
  const bool addresses = s.sys.SysSettings.IncludeAddresses == 1;
  const int perFacility = addresses ? 2 : 1;

  // How many facilities qualify is known only after the loop, so the sheet starts at its largest:
  // 40 facilities with addresses take 10 + 80 = 90 rows.
  const ReportSheetSpec spec = StoresSheetSpec(10 + perFacility * facilities);
  BeginReportSheet(sheet, window, spec);
  WriteTitle(sheet, 4, 1, "DISTRICT VOLUMES OF STORES IN OPERATION");
  // Always the field date: the district's volumes are the field date's calibrated sales.
  WriteStoresHeadings(sheet, s);
  FormatStoresRows(sheet, spec.rows);

  const float lowVolume = m.Header.LowVolume;
  float volumeSum = 0, sizeSum = 0, imageSum = 0;
  int listed = 0;
  int row = kStoresFirstRow;
  ProgressSteps steps(progress, facilities);
  for (int fi = 1; fi <= facilities; ++fi, steps.Advance()) {
    const size_t f = static_cast<size_t>(fi);
    const int32_t volume = volumes[f];
    // A volume equal to the setting is still listed.
    if (lowVolume > static_cast<float>(volume)) continue;
    const FacilityRec& r = m.Facilities[f];
    const float size = m.FacilitySize[f];
    WriteMapKey(sheet, 1, row, r.MapKey);
    sheet.SetText(3, row, CutAtNul(r.Name.str()));
    sheet.SetNumber(4, row, volume);
    // A size of 1 or less shows 0 instead of a quotient.
    sheet.SetNumber(5, row, size > 1 ? static_cast<float>(volume) / size : 0.0f);
    WriteStoresFacility(sheet, row, m, f, marks);
    volumeSum += static_cast<float>(volume);
    sizeSum += size;
    imageSum += r.Image;
    ++listed;
    ++row;
    // The cross street takes a row of its own below the facility, which is why perFacility is 2
    // with addresses.
    if (addresses) sheet.SetText(3, row++, CutAtNul(m.CrossStreet[f].str()));
  }
  // The rows of the facilities left out go.
  const int rows = 10 + perFacility * listed;
  sheet.SetRowCount(rows);

  const int average = rows - 1;
  // With nothing listed the sums are 0 and a count of 1 keeps the divisions defined, so the
  // averages show 0.
  const float count = listed > 0 ? static_cast<float>(listed) : 1.0f;
  WriteHeading(sheet, 2, average, "Average", HAlign::Left);
  sheet.SetNumber(4, average, volumeSum / count);
  // Total volume over total size, not the mean of the rows' quotients: 100 on 10 and 300 on 20
  // give 400 / 30 = 13.33, not 12.5.
  sheet.SetNumber(5, average, sizeSum != 0 ? volumeSum / sizeSum : 0.0f);
  sheet.SetNumber(6, average, sizeSum / count);
  sheet.SetNumber(8, average, imageSum / count);
  WriteHeading(sheet, 1, rows, " * - Override", HAlign::Left);
  // The widths are the least the columns take; the names and addresses keep theirs.
  FitColumnsToTexts(sheet, 4, spec.cols, 4, average);
  // The last row stays out of the fitting, so the override note does not widen the first column.
  FitColumnsToTexts(sheet, 1, 1, 5, average);
}

}  // namespace tavri
