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
#include "base/progress_steps.h"
#include "base/runtime_error.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "base/vector_path.h"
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
    sales[k] += open[k] != 0.0f ? sale : 0.0f;
    weighted[k] += sp * v;
    loS[k] = sale < loS[k] ? sale : loS[k];
    hiS[k] = sale > hiS[k] ? sale : hiS[k];
    prS[k] += sale * 0.0f;
    loM[k] = shown < loM[k] ? shown : loM[k];
    hiM[k] = shown > hiM[k] ? shown : hiM[k];
    prM[k] += shown * 0.0f;
  }
}

Sums SalesAndShares(const Matrix1<float>& share, const std::vector<size_t>& sectors,
                    const std::vector<size_t>& facilities, const std::vector<float>& spend,
                    const std::vector<bool>& closed, SectorFiguresBand::Builder& band, Progress& progress,
                    WorkerPool* pool) {
  const size_t S = sectors.size(), F = facilities.size();
  Sums out;
  out.facilitySales.assign(F, 0.0f);
  out.facilityWeighted.assign(F, 0.0f);
  out.sectorSales.assign(S, 0.0f);
  out.sectorShares.assign(S, 0.0f);
  if (S == 0 || F == 0) return out;
  // Each sector's shares start at its column of the matrix, each facility's at its row within it;
  // both are checked here and read unchecked below.
  const float* block = share.raw();
  const size_t stride = share.rows();
  std::vector<const float*> rows(S);
  for (size_t e = 0; e < S; ++e) {
    if (sectors[e] < 1 || sectors[e] > share.cols()) throw RuntimeError(kErrSubscript);
    rows[e] = block + (sectors[e] - 1) * stride;
  }
  std::vector<size_t> at(F);
  std::vector<uint8_t> open(F);
  bool inOrder = true;  // the chosen facilities lie side by side, in list order
  for (size_t k = 0; k < F; ++k) {
    if (facilities[k] < 1 || facilities[k] > stride) throw RuntimeError(kErrSubscript);
    at[k] = facilities[k] - 1;
    open[k] = closed[k] ? 0 : 1;
    inOrder = inOrder && at[k] == at[0] + k;
  }
  auto run = [pool](size_t count, const std::function<void(size_t)>& task) {
    if (pool) {
      pool->Run(count, task);
    } else {
      for (size_t t = 0; t < count; ++t) task(t);
    }
  };
  // The sectors go in rounds, each round's sectors spread over the pool: a sector's sums are its
  // own, and each sector's facilities come in list order. Four sectors go side by side, each
  // with sums of its own, so that no sum waits on the one before it.
  constexpr size_t kChunk = 64;  // sectors a task
  ProgressSteps steps(progress, static_cast<int64_t>(2 * F * S));
  auto sectorSums = [&](size_t from, size_t to) {
    size_t e = from;
    for (; e + 4 <= to; e += 4) {
      const float* r[4] = {rows[e], rows[e + 1], rows[e + 2], rows[e + 3]};
      const float sp[4] = {spend[e], spend[e + 1], spend[e + 2], spend[e + 3]};
      float eSales[4] = {0.0f, 0.0f, 0.0f, 0.0f}, eShares[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      for (size_t k = 0; k < F; ++k) {
        const size_t o = at[k];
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
      const float* row = rows[e];
      const float sp = spend[e];
      float eSales = 0.0f, eShares = 0.0f;
      for (size_t k = 0; k < F; ++k) {
        const float v = row[at[k]];
        if (open[k]) eSales += SectorFiguresBand::Sales(sp, v);
        eShares += v;
      }
      out.sectorSales[e] = eSales;
      out.sectorShares[e] = eShares;
    }
  };
  // Then the facilities' sums, each over the sectors in list order, and where each band column's
  // figures lie: a task takes a run of facilities wide enough that each sector's part of it spans
  // several cache lines. Both go a tile of sectors at a time, the runs reading the tile while the
  // sector sums have left it in the cache; each run keeps its sums from tile to tile.
  std::vector<int64_t> ordinal(F, -1);  // the facility's place among the band's open facilities
  for (size_t k = 0, o = 0; k < F; ++k) {
    if (open[k]) ordinal[k] = static_cast<int64_t>(o++);
  }
  std::vector<float> openWeight(F);
  for (size_t k = 0; k < F; ++k) openWeight[k] = open[k] ? 1.0f : 0.0f;
  const size_t workers = pool ? std::max<size_t>(1, pool->Workers()) : 1;
  constexpr size_t kLine = 16;
  const size_t width = std::max(kLine, (F + workers - 1) / workers + kLine - 1) / kLine * kLine;
  const size_t runs = (F + width - 1) / width;
  const VectorPath path = pool ? pool->Path() : WidestVectorPath();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  std::vector<std::vector<float>> weighs(runs);
  for (size_t t = 0; t < runs; ++t) {
    const size_t n = std::min(F, (t + 1) * width) - t * width;
    std::vector<float>& w = weighs[t];
    w.assign(6 * n, 0.0f);
    std::fill_n(w.begin(), n, kInf);
    std::fill_n(w.begin() + static_cast<std::ptrdiff_t>(n), n, -kInf);
    std::fill_n(w.begin() + static_cast<std::ptrdiff_t>(3 * n), n, kInf);
    std::fill_n(w.begin() + static_cast<std::ptrdiff_t>(4 * n), n, -kInf);
  }
  auto facilityRun = [&](size_t t, size_t e0, size_t e1) {
    const size_t from = t * width, n = std::min(F, from + width) - from;
    float* sales = out.facilitySales.data() + from;
    float* weighted = out.facilityWeighted.data() + from;
    const float* isOpen = openWeight.data() + from;
    const size_t* place = at.data() + from;
    float* w = weighs[t].data();
    std::vector<float> gathered(inOrder ? 0 : n);
    for (size_t e = e0; e < e1; ++e) {
      const float* row = rows[e] + place[0];
      if (!inOrder) {
        for (size_t k = 0; k < n; ++k) gathered[k] = rows[e][place[k]];
        row = gathered.data();
      }
      OnPath<WeighSectorRun>(path, row, spend[e], n, isOpen, sales, weighted, w);
    }
  };
  constexpr size_t kTile = 2048;  // sectors a tile: a few megabytes of shares
  for (size_t e0 = 0; e0 < S; e0 += kTile) {
    const size_t e1 = std::min(S, e0 + kTile);
    run((e1 - e0 + kChunk - 1) / kChunk, [&](size_t t) {
      const size_t from = e0 + t * kChunk;
      sectorSums(from, std::min(e1, from + kChunk));
    });
    run(runs, [&](size_t t) { facilityRun(t, e0, e1); });
    steps.Advance(static_cast<int64_t>(2 * (e1 - e0) * F));
  }
  for (size_t t = 0; t < runs; ++t) {
    const size_t from = t * width, n = std::min(F, from + width) - from;
    const float* w = weighs[t].data();
    for (size_t k = 0; k < n; ++k) {
      const int64_t o = ordinal[from + k];
      if (o < 0) continue;
      band.SetWeights(2 * static_cast<size_t>(o), w[k], w[n + k], w[2 * n + k]);
      band.SetWeights(2 * static_cast<size_t>(o) + 1, w[3 * n + k], w[4 * n + k], w[5 * n + k]);
    }
  }
  return out;
}

// What the table's frame is written from: the chosen sectors and facilities with their keys,
// names and whether each is closed, and the report's date.
std::string FrameKey(const Session& s, const std::vector<size_t>& sectors, const std::vector<size_t>& facilities) {
  const Model& m = s.model;
  std::string key = "FS4 ";
  auto put = [&key](int64_t v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
  auto text = [&](std::string_view t) {
    put(static_cast<int64_t>(t.size()));
    key.append(t);
  };
  text(ReportDateText(s, " "));
  put(static_cast<int64_t>(sectors.size()));
  key.reserve(key.size() + 16 * (sectors.size() + facilities.size()));
  for (size_t j : sectors) {
    put(static_cast<int64_t>(j));
    put(m.Sectors[j].MapKey);
  }
  put(static_cast<int64_t>(facilities.size()));
  for (size_t f : facilities) {
    const FacilityRec& rec = m.Facilities[f];
    put(static_cast<int64_t>(f));
    put(rec.MapKey);
    put(m.ClosedFlag[f] != 0 ? 1 : 0);
    text(CutAtNul(rec.Name.str()));
  }
  return key;
}

// The layout, the headings, the sectors' keys and the closed facilities' "----" columns.
void WriteFrame(const Session& s, Sheet& sheet, const std::vector<size_t>& sectors,
                const std::vector<size_t>& facilities, const std::vector<bool>& closed) {
  const Model& m = s.model;
  const int S = static_cast<int>(sectors.size()), F = static_cast<int>(facilities.size());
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
    potential += static_cast<double>(sec.CurrentPop) * static_cast<double>(sec.Pce);
  }
  std::vector<bool> closed(static_cast<size_t>(F));
  for (int k = 0; k < F; ++k) closed[static_cast<size_t>(k)] = m.ClosedFlag[facilities[static_cast<size_t>(k)]] != 0;

  // Everything but the figures, written only when the sheet does not hold it already.
  const std::string frame = FrameKey(s, sectors, facilities);
  if (!sheet.KeepFrame(frame)) WriteFrame(s, sheet, sectors, facilities, closed);

  // The open facilities' sector cells are a band of the sheet, worked out when read.
  std::vector<int> openCols;
  std::vector<size_t> openFacilities;
  for (int k = 0; k < F; ++k) {
    if (closed[static_cast<size_t>(k)]) continue;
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
    totals.insert(totals.end(), {sums.facilitySales[static_cast<size_t>(k)], potential > 0 ? w / potential : 0.0});
  }
  std::vector<double> sectorTotals(2 * static_cast<size_t>(S));
  for (int e = 0; e < S; ++e) {
    const float v = sums.sectorShares[static_cast<size_t>(e)];
    sectorTotals[static_cast<size_t>(e)] = sums.sectorSales[static_cast<size_t>(e)];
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
