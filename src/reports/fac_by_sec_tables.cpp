/*
 * Fills the Report grid with a row for each chosen sector and a column for each chosen facility,
 * showing market shares, sales or straight-line distances above a total row. ChosenOf reads the
 * neighbourhood selection, and WriteFrame lays out headings and formats from it. The share and
 * sales writers then walk the share matrix in tiles, gather their totals on the way and hand the
 * grid figure bands, while the distance table writes cell by cell. The frame key links one run to
 * the next: it is stored after the bands are set, and a later run that finds the same key keeps
 * the frame.
 */
#include "reports/fac_by_sec_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <string_view>
#include <vector>

#include "base/figure_band.h"
#include "base/notice.h"
#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "calc/geometry.h"
#include "grids/main_grids.h"
#include "reports/fac_by_sec_band.h"
#include "reports/fac_by_sec_pass.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/report_work.h"
#include "session/session.h"

namespace tavri {

namespace {

// The S + 6, S + 8 and i + 7 in the code below are counted from this 7 by hand, so they have to
// move with it. With 10 sectors the figures take rows 7 to 16, row 17 stays free and the total is
// in row 18.
constexpr int kFirstSectorRow = 7;

// The chosen sectors and facilities as the neighbourhood counts give them, never beyond the lists.
struct Chosen {
  std::vector<size_t> sectors;
  std::vector<size_t> facilities;
  int S() const { return static_cast<int>(sectors.size()); }
  int F() const { return static_cast<int>(facilities.size()); }
};

Chosen ChosenOf(const Session& s) {
  Chosen out;
  const Selection& sel = s.selection;
  // The counts are signed and may disagree with the lists: a negative one becomes 0, and one
  // beyond the list is cut to its size. The lists are read from element 1, so a count of 3 takes
  // elements 1, 2 and 3.
  const size_t secs = std::min<size_t>(std::max<int16_t>(s.reports.NbhdSectorCount, 0), sel.SectorList.size());
  const size_t facs = std::min<size_t>(std::max<int16_t>(s.reports.NbhdFacilityCount, 0), sel.FacilityList.size());
  for (size_t k = 1; k <= secs; ++k) out.sectors.push_back(static_cast<size_t>(sel.SectorList[k]));
  for (size_t k = 1; k <= facs; ++k) out.facilities.push_back(static_cast<size_t>(sel.FacilityList[k]));
  return out;
}

// Column 1 holds the sector keys and each even column is the gap before a facility, so facilities
// 1, 2 and 3 sit in columns 3, 5 and 7. Passing F + 1 gives the totals column.
int FacilityCol(int k) { return 2 * k + 1; }  // facility k of the list, from 1

// The frame the three tables share: layout, title, date, the sector keys down column 1 and the
// facility headings across rows 3 to 5.
void WriteFrame(const Session& s, Sheet& sheet, const Chosen& chosen, std::string_view title, bool totalsColumn,
                std::string_view label, const DataFormat& values) {
  const int S = chosen.S(), F = chosen.F();
  const int pairs = totalsColumn ? F + 1 : F;
  std::vector<double> widths(static_cast<size_t>(2 * pairs + 1));
  widths[0] = 7;
  for (int k = 1; k <= pairs; ++k) {
    widths[static_cast<size_t>(2 * k - 1)] = 2;
    widths[static_cast<size_t>(2 * k)] = 9;
  }
  ReportSheetSpec spec;
  spec.rows = S + 9;
  spec.cols = 2 * pairs + 1;
  spec.frozenRows = totalsColumn ? 5 : 6;
  spec.widths = widths;
  LayOutReportSheet(sheet, spec);
  sheet.SetFrozen(spec.frozenRows, 1);
  sheet.SetOverflow(true);  // the title runs on over the narrow columns
  // The values' format as column bands (rows -1 to -1), which cost nothing per cell, over the
  // facility and totals columns only; the heading rows above them stay text.
  for (int c = 3; c <= spec.cols; c += 2) FormatDataBlock(sheet, c, c, -1, -1, values);
  // Has to follow the column bands, which run through rows 1 to 6 as well: the later format turns
  // those rows back to text.
  FormatDataBlock(sheet, 2, spec.cols, 1, 6, DataFormat::Text(HAlign::Right));

  const Model& m = s.model;
  // A distance table of one facility has three columns: its title then starts the row instead.
  WriteTitle(sheet, spec.cols >= 4 ? 4 : 1, 1, title);
  WriteHeading(sheet, 1, 3, ReportDateText(s, " "), HAlign::Left);
  WriteHeading(sheet, 1, 4, "Facility");
  WriteHeading(sheet, 1, 5, "Sector", HAlign::Left);
  for (int i = 1; i <= S; ++i)
    WriteMapKey(sheet, 1, i + 6, m.Sectors[chosen.sectors[static_cast<size_t>(i - 1)]].MapKey);
  WriteHeading(sheet, 1, S + 8, "Total");
  for (int k = 1; k <= F; ++k) {
    const FacilityRec& rec = m.Facilities[chosen.facilities[static_cast<size_t>(k - 1)]];
    const int c = FacilityCol(k);
    WriteHeading(sheet, c, 3, MapKeyText(rec.MapKey));
    std::string name = CutAtNul(rec.Name.str()).substr(0, 8);
    // For a name of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole name is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    WriteHeading(sheet, c, 4, name);
    WriteHeading(sheet, c, 5, label);
  }
  if (totalsColumn) {
    WriteHeading(sheet, FacilityCol(F + 1), 3, "Sector");
    WriteHeading(sheet, FacilityCol(F + 1), 4, "Totals");
  }
}

// The ReDo button hidden and the frame written; the chosen sectors and facilities.
Chosen BeginTable(const Session& s, Sheet& sheet, ReportWindow& window, std::string_view title, bool totalsColumn,
                  std::string_view label, const DataFormat& values) {
  window.SetReDoVisible(false);
  Chosen chosen = ChosenOf(s);
  WriteFrame(s, sheet, chosen, title, totalsColumn, label, values);
  return chosen;
}

// A closed facility's sector cells: "----" as fixed text.
void WriteClosedColumn(Sheet& sheet, int c, int S) {
  sheet.SetFormat(Block::Range(c, kFirstSectorRow, c, S + 6), CellFormat::Static());
  for (int r = kFirstSectorRow; r <= S + 6; ++r) sheet.SetText(c, r, "----");
}

// Which chosen facilities are closed.
std::vector<bool> ClosedOf(const Model& m, const Chosen& chosen) {
  std::vector<bool> closed(chosen.facilities.size());
  for (size_t k = 0; k < closed.size(); ++k) closed[k] = m.ClosedFlag[chosen.facilities[k]];
  return closed;
}

// The closed facilities' sector cells written as "----".
void WriteClosedColumns(Sheet& sheet, const Chosen& chosen, const std::vector<bool>& closed) {
  for (size_t k = 0; k < closed.size(); ++k) {
    if (closed[k]) WriteClosedColumn(sheet, FacilityCol(static_cast<int>(k) + 1), chosen.S());
  }
}

// The frame of a share or sales table, written only where the sheet does not hold it already
// (decision 981); the chosen sectors and facilities, and which of these are closed.
struct Table {
  Chosen chosen;
  std::vector<bool> closed;
  std::string frame;
};
Table BeginFiguresTable(const Session& s, Sheet& sheet, ReportWindow& window, std::string_view code,
                        std::string_view title, std::string_view label, const DataFormat& values,
                        const std::function<void()>& moreFrame) {
  window.SetReDoVisible(false);
  Table t;
  t.chosen = ChosenOf(s);
  t.closed = ClosedOf(s.model, t.chosen);
  t.frame = FacBySecFrameKey(s, code, t.chosen.sectors, t.chosen.facilities);
  // Everything in this block is skipped when the sheet still holds the frame under the same key,
  // so it may depend on nothing the key leaves out. The order counts: moreFrame lays its formats
  // over those of WriteFrame, and the closed columns come last so that their fixed text format is
  // the one that stays.
  if (!sheet.KeepFrame(t.frame)) {
    WriteFrame(s, sheet, t.chosen, title, true, label, values);
    if (moreFrame) moreFrame();
    WriteClosedColumns(sheet, t.chosen, t.closed);
  }
  return t;
}

// The product is taken in double, while WriteFacSalesBySec keeps its own product in float, so
// swapping one for the other can change the last digits.
double Demand(const SectorRec& sec) { return static_cast<double>(sec.CurrentPop) * static_cast<double>(sec.Pce); }

// The band's columns: each open chosen facility's, and its model index.
struct OpenColumns {
  // Parallel lists: cols[j] shows facilities[j]. With three facilities chosen and the second
  // closed, cols holds 3 and 7, so the closed column keeps its place but the figures band does not
  // claim its "----" cells.
  std::vector<int> cols;
  std::vector<size_t> facilities;
};
OpenColumns OpenColumnsOf(const Chosen& chosen, const std::vector<bool>& closed) {
  OpenColumns out;
  for (size_t k = 0; k < closed.size(); ++k) {
    if (closed[k]) continue;
    out.cols.push_back(FacilityCol(static_cast<int>(k) + 1));
    out.facilities.push_back(chosen.facilities[k]);
  }
  return out;
}

// The sectors' totals as a band of one column.
void SetTotalsColumn(Sheet& sheet, int col, int S, std::vector<double> totals) {
  if (S > 0)
    sheet.SetFigureBand(
        std::make_shared<StoredFigureBand>(kFirstSectorRow, S, std::vector<int>{col}, std::move(totals)));
}

// The total row as a band too, so that no facility column keeps a cell for every sector row.
void SetTotalRow(Sheet& sheet, int totalRow, std::vector<int> cols, std::vector<double> totals) {
  sheet.SetFigureBand(std::make_shared<StoredFigureBand>(totalRow, 1, std::move(cols), std::move(totals)));
}

}  // namespace

std::string TooManyFacilitiesMessage(int maxFacilities) {
  return "This table has room for at most " + FormatPicture(static_cast<double>(maxFacilities), "#,##0") +
         " facilities. Please choose fewer facilities.";
}

bool FacilitiesFitTable(const Session& s, Ui& ui, int maxFacilities) {
  // Compares the raw count, before ChosenOf cuts it to the list. A count equal to the limit fits,
  // and a negative one passes and later gives no facilities. At 8,190 facilities a table with a
  // totals column is 2 * 8,191 + 1 = 16,383 columns wide.
  if (s.reports.NbhdFacilityCount <= maxFacilities) return true;
  ui.MsgBox(TooManyFacilitiesMessage(maxFacilities));
  return false;
}

namespace {

bool WriteFacMSBySec(Session& s, Sheet& sheet, ReportWindow& window, Ui& ui, WorkerPool* pool) {
  if (!FacilitiesFitTable(s, ui, kFacBySecMaxFacilities)) return false;
  BusyCursor busy(ui);
  const Table table = BeginFiguresTable(s, sheet, window, "FS1", "FACILITY MARKET SHARE BY SECTOR", "--M.S.--",
                                        DataFormat::Number(2, false), nullptr);
  const Chosen& chosen = table.chosen;
  const std::vector<bool>& closed = table.closed;
  const int S = chosen.S(), F = chosen.F();
  const int totalRow = S + 8;
  const int totalsCol = FacilityCol(F + 1);

  const Model& m = s.model;
  const Matrix1<float>& share = s.calc.ShareMatrix;
  // A facility's total is the average of its shares weighted by sector demand. With demands 100
  // and 300 and shares 20 and 10, W reaches 2,000 + 3,000 and D is 400, which gives 12.5, not the
  // plain mean of 15.
  std::vector<double> demand(static_cast<size_t>(S));
  double D = 0;
  for (int i = 0; i < S; ++i) {
    demand[static_cast<size_t>(i)] = Demand(m.Sectors[chosen.sectors[static_cast<size_t>(i)]]);
    D += demand[static_cast<size_t>(i)];
  }
  const OpenColumns open = OpenColumnsOf(chosen, closed);
  SectorFiguresBand::Builder band(SectorFiguresBand::Figures::Shares, kFirstSectorRow,
                                  std::vector<float>(static_cast<size_t>(S), 0.0f), open.cols, share, chosen.sectors,
                                  open.facilities);
  const ShareTiles tiles(share, chosen.sectors, chosen.facilities, pool);
  std::vector<float> rowTotal(static_cast<size_t>(S), 0.0f);
  std::vector<double> W(static_cast<size_t>(F), 0.0);
  std::vector<RunWeights> weights = NewRunWeights(tiles, 1);
  // The first callback gets a range of sector rows and sums each across the facilities. The second
  // gets run t, a block of n chosen facilities starting at position from, and sums down the
  // sectors. Each writes only the slots of its own rows or its own run, so two runs do not share a
  // running sum.
  tiles.Visit(
      ui,
      [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
          const float* row = tiles.Row(i);
          float total = 0.0f;
          for (size_t k = 0; k < static_cast<size_t>(F); ++k) total += row[tiles.At(k)];
          rowTotal[i] = total;
        }
      },
      [&](size_t t, size_t e0, size_t e1) {
        const size_t from = tiles.RunFrom(t), n = tiles.RunSize(t);
        RunWeights& w = weights[t];
        tiles.ForEachRunRow(t, e0, e1, [&](size_t i, const float* row) {
          for (size_t k = 0; k < n; ++k) {
            const float v = row[k];
            // Here row starts at the run's first facility, so k is local to the run and from + k
            // is the position in the chosen list. In the row sums above, tiles.At(k) finds the
            // place instead.
            W[from + k] += demand[i] * static_cast<double>(v);
            w.Weigh(k, SectorFiguresBand::ShownShare(v));
          }
        });
      });
  SetRunWeights(band, tiles, weights, closed);
  float grandTotal = 0;
  std::vector<int> totalCols;
  std::vector<double> totals;
  for (int k = 0; k < F; ++k) {
    const double w = W[static_cast<size_t>(k)];
    // With no sector chosen or no demand D is 0 and the division could give NaN, so the sum is
    // then used undivided.
    const double total = D > 0 ? w / D : w;
    totalCols.push_back(FacilityCol(k + 1));
    totals.push_back(total);
    grandTotal += static_cast<float>(total);
  }
  std::vector<double> sectorTotals(static_cast<size_t>(S));
  for (int i = 0; i < S; ++i) {
    const float v = rowTotal[static_cast<size_t>(i)];
    // The column shows two decimals, so a total below 0.005 is stored as a plain 0: 0.004 becomes
    // 0, while 0.006 stays and reads 0.01.
    sectorTotals[static_cast<size_t>(i)] = v < 0.005f ? 0.0f : v;
  }
  totalCols.push_back(totalsCol);
  totals.push_back(grandTotal);
  sheet.SetFigureBand(band.Make());
  SetTotalsColumn(sheet, totalsCol, S, std::move(sectorTotals));
  SetTotalRow(sheet, totalRow, std::move(totalCols), std::move(totals));
  // The next run asks KeepFrame about this key, so it is stored once the frame and the three bands
  // are in place.
  sheet.SetFrameKey(table.frame);
  return true;
}

bool WriteFacSalesBySec(Session& s, Sheet& sheet, ReportWindow& window, Ui& ui, WorkerPool* pool) {
  if (!FacilitiesFitTable(s, ui, kFacBySecMaxFacilities)) return false;
  BusyCursor busy(ui);
  // The callback below runs inside BeginFiguresTable, before table exists, so it cannot use
  // table.chosen. These counts repeat the limits of ChosenOf and must agree with them, or the
  // formats land beside the totals. With 3 facilities and 10 sectors the totals column is 9 and
  // the total row 18.
  const int chosenF =
      std::clamp<int>(s.reports.NbhdFacilityCount, 0, static_cast<int>(s.selection.FacilityList.size()));
  const int chosenS = std::clamp<int>(s.reports.NbhdSectorCount, 0, static_cast<int>(s.selection.SectorList.size()));
  const int totalsColOf = FacilityCol(chosenF + 1), totalRowOf = chosenS + 8;
  const Table table = BeginFiguresTable(
      s, sheet, window, "FS2", "FACILITY SALES BY SECTOR", "--Sales--", DataFormat::Number(0, true), [&] {
        // Totals without separators: the totals column and the total row.
        FormatDataBlock(sheet, totalsColOf, totalsColOf, -1, -1, DataFormat::Number(0, false));
        FormatDataBlock(sheet, totalsColOf, totalsColOf, 1, 6, DataFormat::Text(HAlign::Right));
        for (int c = 3; c < totalsColOf; c += 2)
          FormatDataBlock(sheet, c, c, totalRowOf, totalRowOf, DataFormat::Number(0, false));
      });
  const Chosen& chosen = table.chosen;
  const std::vector<bool>& closed = table.closed;
  const int S = chosen.S(), F = chosen.F();
  const int totalRow = S + 8;
  const int totalsCol = FacilityCol(F + 1);

  const Model& m = s.model;
  const Matrix1<float>& share = s.calc.ShareMatrix;
  std::vector<float> spend(static_cast<size_t>(S));
  for (int i = 0; i < S; ++i) {
    const SectorRec& sec = m.Sectors[chosen.sectors[static_cast<size_t>(i)]];
    spend[static_cast<size_t>(i)] = static_cast<float>(sec.CurrentPop) * sec.Pce;
  }
  const OpenColumns open = OpenColumnsOf(chosen, closed);
  SectorFiguresBand::Builder band(SectorFiguresBand::Figures::Sales, kFirstSectorRow, spend, open.cols, share,
                                  chosen.sectors, open.facilities);
  const ShareTiles tiles(share, chosen.sectors, chosen.facilities, pool);
  // By model index, as a sector named twice counts twice: its second row's sales go on adding to
  // the sum of its first, so such a selection sums its sectors one after another.
  std::vector<float> sectorTotal(m.Sectors.size() + 1, 0.0f);
  std::vector<uint8_t> named(m.Sectors.size() + 1, 0);
  bool twice = false;
  // Counting stops at the first repeat, because the short circuit then skips the increment. The
  // uint8_t therefore cannot overflow, however often a sector is listed.
  for (size_t j : chosen.sectors) twice = twice || named[j]++ != 0;
  std::vector<float> facilityTotal(static_cast<size_t>(F), 0.0f);
  std::vector<RunWeights> weights = NewRunWeights(tiles, 1);
  // Adds a row's sales at the open facilities to its sector's total. A sector listed in two rows
  // with sales of 200 each reaches 400, and both rows then show 400 in the totals column. Such
  // rows write to the same element, so they must not be summed at the same time.
  auto sectorSums = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      const float* row = tiles.Row(i);
      float& total = sectorTotal[chosen.sectors[i]];
      for (size_t k = 0; k < static_cast<size_t>(F); ++k)
        total += closed[k] ? 0.0f : SectorFiguresBand::Sales(spend[i], row[tiles.At(k)]);
    }
  };
  tiles.Visit(
      ui,
      [&](size_t from, size_t to) {
        if (!twice) sectorSums(from, to);
      },
      [&](size_t t, size_t e0, size_t e1) {
        const size_t from = tiles.RunFrom(t), n = tiles.RunSize(t);
        RunWeights& w = weights[t];
        tiles.ForEachRunRow(t, e0, e1, [&](size_t i, const float* row) {
          for (size_t k = 0; k < n; ++k) {
            const float value = SectorFiguresBand::Sales(spend[i], row[k]);
            facilityTotal[from + k] += closed[from + k] ? 0.0f : value;
            w.Weigh(k, value);
          }
        });
      });
  if (twice) sectorSums(0, static_cast<size_t>(S));
  SetRunWeights(band, tiles, weights, closed);
  std::vector<int> totalCols;
  std::vector<double> totals;
  for (int k = 0; k < F; ++k) {
    totalCols.push_back(FacilityCol(k + 1));
    totals.push_back(facilityTotal[static_cast<size_t>(k)]);
  }
  std::vector<double> sectorTotals(static_cast<size_t>(S));
  for (int i = 0; i < S; ++i)
    sectorTotals[static_cast<size_t>(i)] = sectorTotal[chosen.sectors[static_cast<size_t>(i)]];
  sheet.SetFigureBand(band.Make());
  SetTotalsColumn(sheet, totalsCol, S, std::move(sectorTotals));
  SetTotalRow(sheet, totalRow, std::move(totalCols), std::move(totals));
  sheet.SetFrameKey(table.frame);
  return true;
}

}  // namespace

// The menu path passes no worker pool, while RewriteFacMSBySec runs the same writer with the
// context's pool.
bool RptFacMSBySec(Session& s, Sheet& sheet, ReportWindow& window, Ui& ui) {
  return WriteFacMSBySec(s, sheet, window, ui, nullptr);
}

bool RptFacSalesBySec(Session& s, Sheet& sheet, ReportWindow& window, Ui& ui) {
  return WriteFacSalesBySec(s, sheet, window, ui, nullptr);
}

void RptFacDistToSec(ReportContext& ctx) {
  Session& s = ctx.s;
  // The callback may be unset. Without it, when it returns false or when no sector was chosen, the
  // command ends before the bounds, the tab or the grid are touched.
  if (!ctx.chooseNeighborhood || !ctx.chooseNeighborhood() || s.reports.NbhdSectorCount == 0) return;
  if (!FacilitiesFitTable(s, ctx.ui, kFacDistMaxFacilities)) return;
  // Has to come before WorkFrameOf below, which takes DataBounds to build the frame for the
  // coordinates.
  RefreshDataBounds(s.model, s.calc);
  BusyCursor busy(ctx.ui);
  Sheet& sheet = ctx.grids.spReport;
  ctx.window.ShowTab(kTabReport);
  const std::string_view label = s.model.Header.DistanceUnit == kDistanceKilometres ? "Kilometers" : "--Miles--";
  const Chosen chosen =
      BeginTable(s, sheet, ctx.window, "FACILITY TO SECTOR DISTANCES", false, label, DataFormat::Number(2, false));
  const int S = chosen.S(), F = chosen.F();
  const int totalRow = S + 8;
  for (int k = 1; k <= F; ++k) sheet.SizeColumns(FacilityCol(k), FacilityCol(k), S + 8);

  const Model& m = s.model;
  const WorkFrame frame = WorkFrameOf(m.Header, s.calc.DataBounds);
  Notices notices;
  // Each position converted once: the same values as converting it for every cell.
  std::vector<double> secX(static_cast<size_t>(S)), secY(static_cast<size_t>(S));
  for (int i = 0; i < S; ++i) {
    const SectorRec& sec = m.Sectors[chosen.sectors[static_cast<size_t>(i)]];
    secX[static_cast<size_t>(i)] = WorkX(frame, sec.X, notices);
    secY[static_cast<size_t>(i)] = WorkY(frame, sec.Y, notices);
  }
  const double scale = m.Header.MapScale;
  ProgressSteps steps(ctx.ui, static_cast<int64_t>(F) * S);
  for (int k = 1; k <= F; ++k) {
    const FacilityRec& rec = m.Facilities[chosen.facilities[static_cast<size_t>(k - 1)]];
    const double fx = WorkX(frame, rec.X, notices), fy = WorkY(frame, rec.Y, notices);
    const int c = FacilityCol(k);
    float total = 0;
    for (int i = 0; i < S; ++i) {
      const double dx = secX[static_cast<size_t>(i)] - fx, dy = secY[static_cast<size_t>(i)] - fy;
      // Pythagoras in work coordinates, then the map scale: dx 3, dy 4 and a scale of 0.5 give
      // 2.5.
      const double distance = std::sqrt(dx * dx + dy * dy) * scale;
      sheet.SetNumber(c, i + 7, distance);
      // Added in double but cut back to float after each sector, so the order of the sectors can
      // show in the last digits.
      total = static_cast<float>(static_cast<double>(total) + distance);
    }
    sheet.SetNumber(c, totalRow, total);
    steps.Advance(S);
  }
  ShowNotices(ctx.ui, notices);
}

void RunFacBySecCommand(ReportContext& ctx, std::string_view code, FacBySecBuilder build) {
  Session& s = ctx.s;
  if (!PrepareReport(ctx)) return;
  if (!ctx.chooseNeighborhood || !ctx.chooseNeighborhood() || s.reports.NbhdSectorCount == 0) return;
  // The builder tests this again, but here a refusal still leaves the report code and the tab as
  // they were. It also means that the builder's result can be ignored below.
  if (!FacilitiesFitTable(s, ctx.ui, kFacBySecMaxFacilities)) return;
  s.run.ReportCode = std::string(code);
  ctx.window.ShowTab(kTabReport);
  build(s, ctx.grids.spReport, ctx.window, ctx.ui);
}

void MnuRptFacMktShrBySec(ReportContext& ctx) { RunFacBySecCommand(ctx, "FS1", RptFacMSBySec); }

void RewriteFacMSBySec(ReportContext& ctx) {
  // Asks for no neighbourhood and sets no report code: the table is rebuilt from the counts and
  // lists the session already holds. The writer's false for too many facilities is dropped here.
  BuildReport(ctx, [&] { WriteFacMSBySec(ctx.s, ctx.grids.spReport, ctx.window, ctx.ui, &ctx.pool); });
}
void RewriteFacSalesBySec(ReportContext& ctx) {
  BuildReport(ctx, [&] { WriteFacSalesBySec(ctx.s, ctx.grids.spReport, ctx.window, ctx.ui, &ctx.pool); });
}

}  // namespace tavri
