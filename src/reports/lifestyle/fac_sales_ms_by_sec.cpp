#include "reports/lifestyle/fac_sales_ms_by_sec.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <memory>
#include <utility>
#include <vector>

#include "base/figure_band.h"
#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "base/worker_pool.h"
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

namespace {

// The sums of the table, and the shares of its open facilities put into the band.
struct Sums {
  std::vector<float> facilitySales;
  std::vector<float> facilityWeighted;
  std::vector<float> sectorSales;
  std::vector<float> sectorShares;
};

Sums SalesAndShares(const Matrix1<float>& share, const std::vector<size_t>& sectors,
                    const std::vector<size_t>& facilities, const std::vector<float>& spend,
                    const std::vector<bool>& closed, const std::vector<size_t>& ordinal,
                    SectorFiguresBand::Builder& band, Progress& progress, WorkerPool* pool) {
  const size_t S = sectors.size(), F = facilities.size();
  Sums out;
  out.facilitySales.assign(F, 0.0f);
  out.facilityWeighted.assign(F, 0.0f);
  out.sectorSales.assign(S, 0.0f);
  out.sectorShares.assign(S, 0.0f);
  std::vector<float>& facilitySales = out.facilitySales;
  std::vector<float>& facilityWeighted = out.facilityWeighted;
  std::vector<float>& sectorSales = out.sectorSales;
  std::vector<float>& sectorShares = out.sectorShares;
  // The sectors go in rounds, each round's sectors spread over the pool: a sector's sums and its
  // row of the band are its own, and each sector's facilities come in list order. The facilities'
  // sums follow, each over the sectors in list order. So every sum runs as it would on one thread.
  auto run = [pool](size_t count, const std::function<void(size_t)>& task) {
    if (pool) {
      pool->Run(count, task);
    } else {
      for (size_t t = 0; t < count; ++t) task(t);
    }
  };
  std::vector<uint8_t> open(F);
  for (size_t k = 0; k < F; ++k) open[k] = closed[k] ? 0 : 1;
  constexpr size_t kChunk = 64;    // sectors a task
  constexpr size_t kRound = 4096;  // sectors between two looks at the progress
  ProgressSteps steps(progress, static_cast<int64_t>(F * S));
  std::mutex merging;
  for (size_t e0 = 0; e0 < S; e0 += kRound) {
    const size_t e1 = std::min(S, e0 + kRound);
    run((e1 - e0 + kChunk - 1) / kChunk, [&](size_t t) {
      SectorFiguresBand::Builder::Weights weights = band.NewWeights();
      const size_t from = e0 + t * kChunk, to = std::min(e1, from + kChunk);
      for (size_t e = from; e < to; ++e) {
        const size_t j = sectors[e];
        const float sp = spend[e];
        float eSales = 0.0f, eShares = 0.0f;
        for (size_t k = 0; k < F; ++k) {
          const float v = share(facilities[k], j);
          if (open[k]) {
            band.Put(ordinal[k], e, v);
            eSales += SectorFiguresBand::Sales(sp, v);
          }
          eShares += v;
        }
        sectorSales[e] = eSales;
        sectorShares[e] = eShares;
        band.Weigh(e, weights);
      }
      const std::lock_guard<std::mutex> lock(merging);
      band.Merge(weights);
    });
    steps.Advance(static_cast<int64_t>((e1 - e0) * F));
  }
  constexpr size_t kFacilities = 16;  // a cache line of shares in each sector
  run((F + kFacilities - 1) / kFacilities, [&](size_t t) {
    const size_t from = t * kFacilities, to = std::min(F, from + kFacilities);
    for (size_t e = 0; e < S; ++e) {
      const size_t j = sectors[e];
      const float sp = spend[e];
      for (size_t k = from; k < to; ++k) {
        const float v = share(facilities[k], j);
        if (open[k]) facilitySales[k] += SectorFiguresBand::Sales(sp, v);
        facilityWeighted[k] += sp * v;
      }
    }
  });
  return out;
}

bool WriteFacSalesMSBySec(Session& s, Sheet& sheet, ReportWindow& window, Ui& ui, WorkerPool* pool) {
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
  const Sums sums = SalesAndShares(share, sectors, facilities, spend, closed, ordinal, band, ui, pool);
  const std::vector<float>& facilitySales = sums.facilitySales;
  const std::vector<float>& facilityWeighted = sums.facilityWeighted;
  const std::vector<float>& sectorSales = sums.sectorSales;
  const std::vector<float>& sectorShares = sums.sectorShares;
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

}  // namespace

bool RptFacSalesMSBySec(Session& s, Sheet& sheet, ReportWindow& window, Ui& ui) {
  return WriteFacSalesMSBySec(s, sheet, window, ui, nullptr);
}

bool RptFacSalesMSBySec(Session& s, Sheet& sheet, ReportWindow& window, Ui& ui, WorkerPool& pool) {
  return WriteFacSalesMSBySec(s, sheet, window, ui, &pool);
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
  RptFacSalesMSBySec(s, ctx.grids.spReport, ctx.window, ctx.ui, ctx.pool);
}

void RewriteFacSalesMSBySec(ReportContext& ctx) {
  BuildReport(ctx, [&] { RptFacSalesMSBySec(ctx.s, ctx.grids.spReport, ctx.window, ctx.ui, ctx.pool); });
}

}  // namespace tavri
