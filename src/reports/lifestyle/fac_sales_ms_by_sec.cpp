/*
 * Writes the table in two layers: a frame of headings, keys and dashes as plain cells, and the
 * figures as bands laid over the sheet. WriteFacSalesMSBySec turns the chosen lists into record
 * indices, runs WriteFrame unless the sheet already holds that frame, and lets SalesAndShares
 * gather the sums and the band's weights from the share tiles. It then sets three bands: open
 * facilities, sector totals and total row. SalesAndShares has to fill the band builder before Make
 * is called. The menu command and the rebuild both end in this one function.
 */
#include "reports/lifestyle/fac_sales_ms_by_sec.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "base/figure_band.h"
#include "base/number_format.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "base/vector_path.h"
#include "base/worker_pool.h"
#include "grids/main_grids.h"
#include "reports/fac_by_sec_band.h"
#include "reports/fac_by_sec_pass.h"
#include "reports/lifestyle/ls_sales_reports.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/report_work.h"
#include "session/session.h"

namespace tavri {

namespace {

// Rows 1 to 5 are headings and row 6 is blank; with S = 3 the sectors take rows 7 to 9, the total
// row 11, and row 12 ends the sheet.
constexpr int kFirstSectorRow = 7;

int ChosenCount(int16_t count, size_t listSize) { return std::clamp<int>(count, 0, static_cast<int>(listSize)); }

}  // namespace

namespace {

// The sums of the table, and the shares of its open facilities put into the band.
struct Sums {
  // Sales leave closed facilities out, in the facility and the sector sums alike. The weighted
  // sums (spend times share) and the sector shares count them too.
  std::vector<float> facilitySales;
  std::vector<float> facilityWeighted;
  std::vector<float> sectorSales;
  std::vector<float> sectorShares;
};

// One sector's part of a run of n facilities: each open one's sale added to its sum, every
// share's weight to its own, and where the sales and the shares shown lie, as the band weighs
// them: the least and the greatest, and a sum that turns NaN once one is NaN or infinite (each
// times zero). `w` holds those six per facility, in six runs of n.
__attribute__((always_inline)) inline void WeighSectorRun(const float* __restrict row, float sp, size_t n,
                                                          const float* __restrict open, float* __restrict sales,
                                                          float* __restrict weighted, float* __restrict w) {
  float* __restrict loS = w;
  float* __restrict hiS = w + n;
  float* __restrict prS = w + 2 * n;
  float* __restrict loM = w + 3 * n;
  float* __restrict hiM = w + 4 * n;
  float* __restrict prM = w + 5 * n;
  TAVRI_IVDEP
  for (size_t k = 0; k < n; ++k) {
    const float v = row[k];
    const float sale = SectorFiguresBand::Sales(sp, v);
    const float shown = SectorFiguresBand::ShownShare(v);
    // A closed facility adds 0 through a choice of value, not a skipped step, so the loop needs no
    // branch and can run on vectors.
    sales[k] += open[k] != 0.0f ? sale : 0.0f;
    weighted[k] += sp * v;
    // A NaN compares false and leaves the least and the greatest as they are, which is why the
    // product with zero is summed beside them.
    loS[k] = sale < loS[k] ? sale : loS[k];
    hiS[k] = sale > hiS[k] ? sale : hiS[k];
    prS[k] += sale * 0.0f;
    loM[k] = shown < loM[k] ? shown : loM[k];
    hiM[k] = shown > hiM[k] ? shown : hiM[k];
    prM[k] += shown * 0.0f;
  }
}

// Two passes share the work: sectorSums writes the slots of its own sectors and facilityRun those
// of its own run of facilities, so calls for separate ranges do not write the same element.
Sums SalesAndShares(const Matrix1<float>& share, const std::vector<size_t>& sectors,
                    const std::vector<size_t>& facilities, const std::vector<float>& spend,
                    const std::vector<bool>& closed, SectorFiguresBand::Builder& band, Progress& progress,
                    WorkerPool* pool) {
  const ShareTiles tiles(share, sectors, facilities, pool);
  const size_t S = sectors.size(), F = facilities.size();
  Sums out;
  out.facilitySales.assign(F, 0.0f);
  out.facilityWeighted.assign(F, 0.0f);
  out.sectorSales.assign(S, 0.0f);
  out.sectorShares.assign(S, 0.0f);
  std::vector<uint8_t> open(F);
  std::vector<float> openWeight(F);
  for (size_t k = 0; k < F; ++k) {
    open[k] = closed[k] ? 0 : 1;
    openWeight[k] = closed[k] ? 0.0f : 1.0f;
  }
  // A sector's sums over its facilities in list order; four sectors side by side, each with sums
  // of its own, so that no sum waits on the one before it.
  auto sectorSums = [&](size_t from, size_t to) {
    size_t e = from;
    // Sectors 0 to 9 go as 0 to 3, 4 to 7, then 8 and 9 singly below. Both loops add in list
    // order, so a sector's float sum does not depend on where a range was split.
    for (; e + 4 <= to; e += 4) {
      const float* r[4] = {tiles.Row(e), tiles.Row(e + 1), tiles.Row(e + 2), tiles.Row(e + 3)};
      const float sp[4] = {spend[e], spend[e + 1], spend[e + 2], spend[e + 3]};
      float eSales[4] = {0.0f, 0.0f, 0.0f, 0.0f}, eShares[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      for (size_t k = 0; k < F; ++k) {
        // At(k) gives the place in a tile row of the facility at list position k, which need not
        // be k itself.
        const size_t o = tiles.At(k);
        for (int q = 0; q < 4; ++q) {
          const float v = r[q][o];
          if (open[k]) eSales[q] += SectorFiguresBand::Sales(sp[q], v);
          eShares[q] += v;
        }
      }
      for (size_t q = 0; q < 4; ++q) {
        out.sectorSales[e + q] = eSales[q];
        out.sectorShares[e + q] = eShares[q];
      }
    }
    for (; e < to; ++e) {
      const float* row = tiles.Row(e);
      const float sp = spend[e];
      float eSales = 0.0f, eShares = 0.0f;
      for (size_t k = 0; k < F; ++k) {
        const float v = row[tiles.At(k)];
        if (open[k]) eSales += SectorFiguresBand::Sales(sp, v);
        eShares += v;
      }
      out.sectorSales[e] = eSales;
      out.sectorShares[e] = eShares;
    }
  };
  // Each run's facilities: their sums and where their sales and shares shown lie.
  std::vector<RunWeights> weighs = NewRunWeights(tiles, 2);
  auto facilityRun = [&](size_t t, size_t e0, size_t e1) {
    const size_t from = tiles.RunFrom(t), n = tiles.RunSize(t);
    tiles.ForEachRunRow(t, e0, e1, [&](size_t e, const float* row) {
      // The row handed in begins at this run's first facility, so the per-facility arrays are
      // shifted by the run's start to match, while spend goes by sector.
      OnPath<WeighSectorRun>(tiles.Path(), row, spend[e], n, openWeight.data() + from, out.facilitySales.data() + from,
                             out.facilityWeighted.data() + from, weighs[t].w.data());
    });
  };
  tiles.Visit(progress, sectorSums, facilityRun);
  // Comes after Visit, when the weights are complete; the closed flags go along because the loop
  // weighed closed facilities too, while the band holds open ones.
  SetRunWeights(band, tiles, weighs, closed);
  return out;
}

// The layout, the headings, the sectors' keys and the closed facilities' "----" columns.
void WriteFrame(const Session& s, Sheet& sheet, const std::vector<size_t>& sectors,
                const std::vector<size_t>& facilities, const std::vector<bool>& closed) {
  const Model& m = s.model;
  const int S = static_cast<int>(sectors.size()), F = static_cast<int>(facilities.size());
  // One key column, a pair for each facility and the pair of totals: two facilities give 7
  // columns, with the totals in 6 and 7.
  const int cols = 2 * F + 3;
  const int totalRow = S + 8;
  const int t = 2 * F + 2;
  std::vector<double> widths(static_cast<size_t>(cols));
  widths[0] = 7;
  for (int c = 2; c <= cols; ++c) widths[static_cast<size_t>(c - 1)] = c % 2 == 0 ? 9 : 5;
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
  // Has to follow the column formats, which would otherwise lay number formats over the heading
  // rows.
  FormatDataBlock(sheet, 2, cols, 1, 6, DataFormat::Text(HAlign::Right));

  WriteTitle(sheet, 4, 1, kFacSalesMSBySecTitle);
  WriteHeading(sheet, 1, 3, ReportDateText(s, " "), HAlign::Left);
  WriteHeading(sheet, 1, 4, "Facility");
  WriteHeading(sheet, 1, 5, "Sector", HAlign::Left);
  for (int e = 0; e < S; ++e)
    WriteMapKey(sheet, 1, kFirstSectorRow + e, m.Sectors[sectors[static_cast<size_t>(e)]].MapKey);
  WriteHeading(sheet, 1, totalRow, "Total");
  for (int k = 0; k < F; ++k) {
    const FacilityRec& rec = m.Facilities[facilities[static_cast<size_t>(k)]];
    const int c = 2 * (k + 1);
    WriteHeading(sheet, c, 3, MapKeyText(rec.MapKey));
    WriteHeading(sheet, c, 4, "         " + CutAtNul(rec.Name.str()), HAlign::Left);
    WriteHeading(sheet, c, 5, "--Sales--");
    WriteHeading(sheet, c + 1, 5, "--M.S.--");
    // Without sectors the range would run from row 7 back to row 6, hence the test. The dashes are
    // cells of the frame; the band of figures leaves these columns out.
    if (closed[static_cast<size_t>(k)] && S > 0) {
      sheet.SetFormat(Block::Range(c, kFirstSectorRow, c + 1, S + 6), CellFormat::Static());
      for (int r = kFirstSectorRow; r <= S + 6; ++r) {
        sheet.SetText(c, r, "----");
        sheet.SetText(c + 1, r, "----");
      }
    }
  }
  WriteHeading(sheet, t, 3, "         Sector");
  WriteHeading(sheet, t, 4, "         Totals");
  WriteHeading(sheet, t, 5, "--Sales--");
  WriteHeading(sheet, t + 1, 5, "--M.S.--");
  FitFacilityPairHeadings(sheet, F);
}

bool WriteFacSalesMSBySec(Session& s, Sheet& sheet, ReportWindow& window, Ui& ui, WorkerPool* pool) {
  const Selection& sel = s.selection;
  const int S = ChosenCount(s.reports.NbhdSectorCount, sel.SectorList.size());
  const int F = ChosenCount(s.reports.NbhdFacilityCount, sel.FacilityList.size());
  // Refused before the sheet is touched: 8190 facilities make 16383 columns.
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

  const int totalRow = S + 8;
  const int t = 2 * F + 2;
  window.SetReDoVisible(false);

  std::vector<float> spend(static_cast<size_t>(S));
  double potential = 0;
  for (int e = 0; e < S; ++e) {
    const SectorRec& sec = m.Sectors[sectors[static_cast<size_t>(e)]];
    spend[static_cast<size_t>(e)] = static_cast<float>(sec.CurrentPop) * sec.Pce;
    // The potential is summed in double over the chosen sectors; it is the divisor of the shares
    // in the total row.
    potential += static_cast<double>(sec.CurrentPop) * static_cast<double>(sec.Pce);
  }
  std::vector<bool> closed(static_cast<size_t>(F));
  for (int k = 0; k < F; ++k) closed[static_cast<size_t>(k)] = m.ClosedFlag[facilities[static_cast<size_t>(k)]] != 0;

  // Everything but the figures, written only when the sheet does not hold it already.
  const std::string frame = FacBySecFrameKey(s, "FS4", sectors, facilities);
  if (!sheet.KeepFrame(frame)) WriteFrame(s, sheet, sectors, facilities, closed);

  // The open facilities' sector cells are a band of the sheet, worked out when read.
  std::vector<int> openCols;
  std::vector<size_t> openFacilities;
  for (int k = 0; k < F; ++k) {
    if (closed[static_cast<size_t>(k)]) continue;
    // Closed facilities leave gaps: with the second of three closed the columns are 2 and 6, in
    // step with openFacilities.
    openCols.push_back(2 * (k + 1));
    openFacilities.push_back(facilities[static_cast<size_t>(k)]);
  }
  SectorFiguresBand::Builder band(SectorFiguresBand::Figures::SalesAndShares, kFirstSectorRow, spend, openCols, share,
                                  sectors, openFacilities);
  const Sums sums = SalesAndShares(share, sectors, facilities, spend, closed, band, ui, pool);
  // The total row and the sectors' totals too, so that no figure keeps a cell of its own.
  std::vector<int> totalCols;
  std::vector<double> totals;
  for (int k = 0; k < F; ++k) {
    const int c = 2 * (k + 1);
    const double w = sums.facilityWeighted[static_cast<size_t>(k)];
    totalCols.insert(totalCols.end(), {c, c + 1});
    // A facility's total share is the mean of its shares weighted by spend: spends of 100 and 300
    // with shares 2 and 4 give 1400 / 400 = 3.5. Without potential it is 0, not a division by
    // zero.
    totals.insert(totals.end(), {sums.facilitySales[static_cast<size_t>(k)], potential > 0 ? w / potential : 0.0});
  }
  // Column after column: the sales, then the shares, so with S = 3 the second sector's sales are
  // at index 1 and its share at index 4.
  std::vector<double> sectorTotals(2 * static_cast<size_t>(S));
  for (int e = 0; e < S; ++e) {
    const float v = sums.sectorShares[static_cast<size_t>(e)];
    sectorTotals[static_cast<size_t>(e)] = sums.sectorSales[static_cast<size_t>(e)];
    // A sum too small to show as 0.01 is stored as a plain 0, a negative one included.
    sectorTotals[static_cast<size_t>(S + e)] = v < 0.005f ? 0.0f : v;
  }
  sheet.SetFigureBand(band.Make());
  sheet.SetFigureBand(
      std::make_shared<StoredFigureBand>(kFirstSectorRow, S, std::vector<int>{t, t + 1}, std::move(sectorTotals)));
  sheet.SetFigureBand(std::make_shared<StoredFigureBand>(totalRow, 1, std::move(totalCols), std::move(totals)));
  sheet.SetFrameKey(frame);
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
  // An empty callback, a dialog that returns false and a choice without sectors end alike. A
  // choice without facilities goes on: the table then has just the keys and the sector totals.
  if (!ctx.chooseNeighborhood || !ctx.chooseNeighborhood() || s.reports.NbhdSectorCount == 0) return;
  // Tested here as well as in the writer, so that a refusal leaves the report code and the tab as
  // they were.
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
