#include "reports/lifestyle/fac_sales_ms_by_sec.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "base/figure_band.h"
#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/main_grids.h"
#include "reports/fac_by_sec_band.h"
#include "reports/lifestyle/ls_sales_reports.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/report_work.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kFirstSectorRow = 7;

int ChosenCount(int16_t count, size_t listSize) { return std::clamp<int>(count, 0, static_cast<int>(listSize)); }

}  // namespace

bool RptFacSalesMSBySec(Session& s, Sheet& sheet, ReportWindow& window, Ui& ui) {
  const Selection& sel = s.selection;
  const int S = ChosenCount(s.reports.NbhdSectorCount, sel.SectorList.size());
  const int F = ChosenCount(s.reports.NbhdFacilityCount, sel.FacilityList.size());
  if (F > kFacSalesMSMaxFacilities) {
    ui.MsgBox(TooManyReportFacilities(kFacSalesMSMaxFacilities));
    return false;
  }
  BusyCursor busy(ui);
  const Model& m = s.model;
  const Matrix1<float>& share = s.calc.ShareMatrix;
  std::vector<size_t> sectors(static_cast<size_t>(S)), facilities(static_cast<size_t>(F));
  for (int e = 0; e < S; ++e)
    sectors[static_cast<size_t>(e)] = static_cast<size_t>(sel.SectorList[static_cast<size_t>(e + 1)]);
  for (int k = 0; k < F; ++k)
    facilities[static_cast<size_t>(k)] = static_cast<size_t>(sel.FacilityList[static_cast<size_t>(k + 1)]);

  const int cols = 2 * F + 3;
  const int totalRow = S + 8;
  const int t = 2 * F + 2;
  std::vector<double> widths(static_cast<size_t>(cols));
  widths[0] = 7;
  for (int c = 2; c <= cols; ++c) widths[static_cast<size_t>(c - 1)] = c % 2 == 0 ? 9 : 5;
  window.SetReDoVisible(false);
  ReportSheetSpec spec;
  spec.rows = S + 9;
  spec.cols = cols;
  spec.frozenRows = 5;
  spec.widths = widths;
  spec.overflow = true;  // the title and the names run on over the narrow columns
  LayOutReportSheet(sheet, spec);
  sheet.SetFrozen(5, 1);
  // Sales and shares as column bands below the headings; the heading rows stay right-aligned text.
  for (int c = 2; c <= cols; c += 2) {
    FormatDataBlock(sheet, c, c, -1, -1, DataFormat::Number(0, true));
    if (c + 1 <= cols) FormatDataBlock(sheet, c + 1, c + 1, -1, -1, DataFormat::Number(2, false));
  }
  FormatDataBlock(sheet, 2, cols, 1, 6, DataFormat::Text(HAlign::Right));

  WriteTitle(sheet, 4, 1, kFacSalesMSBySecTitle);
  WriteHeading(sheet, 1, 3, ReportDateText(s, " "), HAlign::Left);
  WriteHeading(sheet, 1, 4, "Facility");
  WriteHeading(sheet, 1, 5, "Sector", HAlign::Left);
  std::vector<float> spend(static_cast<size_t>(S));
  double potential = 0;
  for (int e = 0; e < S; ++e) {
    const SectorRec& sec = m.Sectors[sectors[static_cast<size_t>(e)]];
    WriteMapKey(sheet, 1, kFirstSectorRow + e, sec.MapKey);
    spend[static_cast<size_t>(e)] = static_cast<float>(sec.CurrentPop) * sec.Pce;
    potential += static_cast<double>(sec.CurrentPop) * static_cast<double>(sec.Pce);
  }
  WriteHeading(sheet, 1, totalRow, "Total");

  std::vector<bool> closed(static_cast<size_t>(F));
  for (int k = 0; k < F; ++k) {
    const size_t f = facilities[static_cast<size_t>(k)];
    const FacilityRec& rec = m.Facilities[f];
    const int c = 2 * (k + 1);
    WriteHeading(sheet, c, 3, MapKeyText(rec.MapKey));
    WriteHeading(sheet, c, 4, "         " + CutAtNul(rec.Name.str()), HAlign::Left);
    WriteHeading(sheet, c, 5, "--Sales--");
    WriteHeading(sheet, c + 1, 5, "--M.S.--");
    closed[static_cast<size_t>(k)] = m.ClosedFlag[f] != 0;
    if (closed[static_cast<size_t>(k)] && S > 0) {
      sheet.SetFormat(Block::Range(c, kFirstSectorRow, c + 1, S + 6), CellFormat::Static());
      for (int r = kFirstSectorRow; r <= S + 6; ++r) {
        sheet.SetText(c, r, "----");
        sheet.SetText(c + 1, r, "----");
      }
    }
  }

  // The open facilities' sector cells are a band of the sheet, worked out when read.
  std::vector<int> openCols;
  std::vector<size_t> ordinal(static_cast<size_t>(F), 0);
  for (int k = 0; k < F; ++k) {
    if (closed[static_cast<size_t>(k)]) continue;
    ordinal[static_cast<size_t>(k)] = openCols.size();
    openCols.push_back(2 * (k + 1));
  }
  SectorFiguresBand::Builder band(SectorFiguresBand::Figures::SalesAndShares, kFirstSectorRow, spend, openCols);
  std::vector<float> facilitySales(static_cast<size_t>(F), 0.0f), facilityWeighted(static_cast<size_t>(F), 0.0f);
  std::vector<float> sectorSales(static_cast<size_t>(S), 0.0f), sectorShares(static_cast<size_t>(S), 0.0f);
  // Facilities in blocks, so the shares of neighbouring facilities in a sector are read together;
  // every sum still runs in list order.
  constexpr int kBlock = 16;
  ProgressSteps steps(ui, static_cast<int64_t>(F) * S);
  for (int k0 = 0; k0 < F; k0 += kBlock) {
    const int k1 = std::min(F, k0 + kBlock);
    for (int e = 0; e < S; ++e, steps.Advance(k1 - k0)) {
      const size_t j = sectors[static_cast<size_t>(e)];
      const float sp = spend[static_cast<size_t>(e)];
      for (int k = k0; k < k1; ++k) {
        const float v = share(facilities[static_cast<size_t>(k)], j);
        if (!closed[static_cast<size_t>(k)]) {
          const float sales = SectorFiguresBand::Sales(sp, v);
          band.Put(ordinal[static_cast<size_t>(k)], static_cast<size_t>(e), v);
          facilitySales[static_cast<size_t>(k)] += sales;
          sectorSales[static_cast<size_t>(e)] += sales;
        }
        sectorShares[static_cast<size_t>(e)] += v;
        facilityWeighted[static_cast<size_t>(k)] += sp * v;
      }
    }
  }
  // The total row too, so that no facility column keeps a cell for every sector row.
  std::vector<int> totalCols;
  std::vector<double> totals;
  for (int k = 0; k < F; ++k) {
    const int c = 2 * (k + 1);
    const double w = facilityWeighted[static_cast<size_t>(k)];
    totalCols.insert(totalCols.end(), {c, c + 1});
    totals.insert(totals.end(), {facilitySales[static_cast<size_t>(k)], potential > 0 ? w / potential : 0.0});
  }
  WriteHeading(sheet, t, 3, "         Sector");
  WriteHeading(sheet, t, 4, "         Totals");
  WriteHeading(sheet, t, 5, "--Sales--");
  WriteHeading(sheet, t + 1, 5, "--M.S.--");
  for (int e = 0; e < S; ++e) {
    const float v = sectorShares[static_cast<size_t>(e)];
    sheet.SetNumber(t, kFirstSectorRow + e, sectorSales[static_cast<size_t>(e)]);
    sheet.SetNumber(t + 1, kFirstSectorRow + e, v < 0.005f ? 0.0f : v);
  }
  FitFacilityPairHeadings(sheet, F);
  sheet.SetFigureBand(band.Make());
  sheet.SetFigureBand(std::make_shared<StoredFigureBand>(totalRow, 1, std::move(totalCols), std::move(totals)));
  return true;
}

void MnuRptFacVolMSbySector(ReportContext& ctx) {
  Session& s = ctx.s;
  if (!PrepareReport(ctx)) return;
  if (!ctx.chooseNeighborhood || !ctx.chooseNeighborhood() || s.reports.NbhdSectorCount == 0) return;
  if (s.reports.NbhdFacilityCount > kFacSalesMSMaxFacilities) {
    ctx.ui.MsgBox(TooManyReportFacilities(kFacSalesMSMaxFacilities));
    return;
  }
  s.run.ReportCode = "FS4";
  ctx.window.ShowTab(kTabReport);
  RptFacSalesMSBySec(s, ctx.grids.spReport, ctx.window, ctx.ui);
}

void RewriteFacSalesMSBySec(ReportContext& ctx) {
  BuildReport(ctx, [&] { RptFacSalesMSBySec(ctx.s, ctx.grids.spReport, ctx.window, ctx.ui); });
}

}  // namespace tavri
