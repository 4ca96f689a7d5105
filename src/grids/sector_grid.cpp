/*
 * Moves sectors between the model's parallel arrays and the sector grid. Loading writes one row a
 * sector, in record order or in the model's sorted order, and leaves each record's number in a
 * hidden index column. Storing sorts the rows by key, checks them, uses the index column to fetch
 * what the grid does not show, and only then overwrites the arrays in the new order. The column
 * table drives most cells in both directions; key, census tract, index, lifestyle and extra values
 * are handled by hand. Flags in the session tell whether the grid is sorted and whether its rows
 * have changed.
 */
#include "grids/sector_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/file_helpers.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "calc/pce.h"
#include "grids/column_rules.h"
#include "grids/grid_cells.h"
#include "grids/input_grids.h"
#include "model/field_bounds.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

using namespace grid_cells;

namespace {

constexpr Rgb kComputedBand{255, 210, 210};
constexpr Rgb kHighlight{255, 255, 0};
constexpr Rgb kGroupKey{210, 255, 255};

constexpr int64_t kStateUnit = 100'000'000'000;  // ten-thousandths
constexpr int64_t kCountyUnit = 100'000'000;

// A sector needs an entry in each of the four arrays, so the shortest one limits the header's
// count and no index runs past an end.
size_t SectorRows(const Model& m) {
  const size_t arrays =
      std::min({m.Sectors.size(), m.SectorDemos.size(), m.ExtraSecCols.size(), m.Lifestyle.SectorSegmentIndex.size()});
  return m.Header.SectorCount < 1 ? 0 : std::min(static_cast<size_t>(m.Header.SectorCount), arrays);
}

int ExtraColumns(const ModelHeader& h) { return std::clamp<int>(h.ExtraColumnCount, 0, 10); }

// Writes record sec into a row that may have a different number, as happens in a sorted load.
void WriteSecRow(const Model& m, Sheet& g, int row, size_t sec) {
  const SectorRec& rec = m.Sectors[sec];
  const SectorDemo& d = m.SectorDemos[sec];
  auto num = [&](int c, double v) { g.SetNumber(c, row, v); };
  // Keys are held in hundredths: 1250 is shown as 12.5.
  num(kSecKeyCol, rec.MapKey / 100.0);
  // The highlight is painted on the tract cell, as the column with the flag itself is hidden.
  if (rec.HiLite == 1) g.SetBackColor(Block::Cell(kSecTractCol, row), kHighlight);
  num(kSecTractCol, static_cast<double>(CensusTractCount(rec.State, rec.County, rec.CensusTract)) / 10000.0);
  for (const SecColumn& col : kSecColumns) {
    if (col.field.write) col.field.write(g, col.col, row, col.scale, rec, d);
  }
  // This number is what lets a store find the row's record again after the rows have been sorted.
  num(kSecIndexCol, static_cast<double>(sec));
  g.SetText(kSecLifestyleCol, row, CellTextOf(rec.LifestyleCode));
  const int extras = ExtraColumns(m.Header);
  for (int j = 1; j <= extras; ++j) num(kSecLifestyleCol + j, m.ExtraSecCols[sec].Values[static_cast<size_t>(j)]);
}

void PaintKeyCells(Sheet& g, int rows, Rgb colour) {
  if (rows >= 1) g.SetBackColor(Block::Range(kSecKeyCol, 1, kSecKeyCol, rows), colour);
}

// The sources are read after the sort, so entry r belongs to the row now at r. The group colour
// goes as well, since it marked the top rows of the former order.
std::vector<size_t> SortByKey(const Session& s, Sheet& g, int n) {
  const int rows = g.RowCount();
  if (rows >= 2) g.SortRows(1, rows, SortKey{kSecKeyCol, true});
  PaintKeyCells(g, n, kRgbWhite);
  return ReadRowSources(g, kSecIndexCol, static_cast<size_t>(n), s.model.Sectors.size());
}

// One sector gathered from all its arrays, so that its parts stay together when it moves to
// another record number.
struct SecRowData {
  SectorRec rec;
  SectorDemo demo;
  ExtraSecCols extra;
  int16_t showFlags = 0;
};

// Overwrites only what the grid holds, so d must already contain the old record; otherwise fields
// without a column, and extra values beyond the shown ones, would be lost.
void ReadSecRow(const Sheet& g, int r, int extras, SecRowData& d) {
  SectorRec& rec = d.rec;
  SectorDemo& demo = d.demo;
  rec.MapKey = MapKey(g, kSecKeyCol, r);
  const std::optional<double> tract = g.Number(kSecTractCol, r);
  const CensusTractParts parts = SplitCensusTract(tract ? static_cast<int64_t>(RoundHalfEven(*tract * 10000.0)) : 0);
  rec.State = parts.state;
  rec.County = parts.county;
  rec.CensusTract = parts.tract;
  for (const SecColumn& col : kSecColumns) {
    if (col.field.read) col.field.read(g, col.col, r, col.scale, rec, demo);
  }
  rec.LifestyleCode.set(ToUpperCp1252(Trim(Text(g, kSecLifestyleCol, r))));
  for (int j = 1; j <= extras; ++j) d.extra.Values[static_cast<size_t>(j)] = Float(g, kSecLifestyleCol + j, r);
}

struct Failure {
  int col = 0;
  int row = 0;
  std::string message;
  bool zeroCoordinate = false;
};

// Needs rows already sorted by key, because only neighbours are compared. The shown texts are
// compared, so two keys that look the same count as duplicates even if their stored values differ
// slightly.
std::optional<Failure> CheckKeysAndCoordinates(const Session& s, const Sheet& g, int n) {
  for (int r = 2; r <= n; ++r) {
    if (g.DisplayText(kSecKeyCol, r) == g.DisplayText(kSecKeyCol, r - 1)) {
      return Failure{kSecKeyCol, r, "Duplicate sector number - please change"};
    }
  }
  for (int r = 1; r <= n; ++r) {
    for (int col : {kSecLatitudeCol, kSecLongitudeCol}) {
      if (!CountsAsZero(g, col, r)) continue;
      // Whether a zero is acceptable is decided by the rule for the column; without a refusal text
      // the row passes.
      if (std::optional<std::string> no = StoreZeroRefusal(s, RecordGrid::Sector, col))
        return Failure{col, r, *no, true};
    }
  }
  return std::nullopt;
}

// The census tracts are checked with the rest, before anything is written, so that a bad tract
// never leaves the arrays half stored with a key out of order.
bool TractsPass(Session& s, Sheet& g, int n, GridTabs& tabs, Ui& ui) {
  for (int r = 1; r <= n; ++r) {
    const std::string key = MapKeyText(MapKey(g, kSecKeyCol, r));
    const std::string text = g.DisplayText(kSecTractCol, r);
    const std::optional<double> value = g.Number(kSecTractCol, r);
    if (!value && !text.empty()) {
      ui.MsgBox("  Sector " + key + " has an invalid (non numeric) census tract ");
      // The unreadable text is replaced by 0, whereas a tract out of range stays in its cell for
      // the user to correct. An empty cell is read as 0.
      g.SetNumber(kSecTractCol, r, 0);
      tabs.ShowTab(kTabSectors);
      s.run.AbortFlag = true;
      return false;
    }
    const double v = value.value_or(0);
    const bool outOfRange = !kCensusTractBounds.Holds(v);
    // The longest text allowed is nine digits, a point and two decimals, as in 123456789.01.
    if (outOfRange || text.size() > 12) {
      ui.MsgBox(
          "The census tract should be state (2 digits) county (3 digits) and tract (4 digits, decimal, 2 digits)."
          "  Sector " +
          key + " has an invalid census tract - " + text + "  Please change");
      tabs.ShowTab(kTabSectors);
      if (outOfRange) g.SetActiveCell(kSecTractCol, r);
      s.run.AbortFlag = true;
      return false;
    }
  }
  return true;
}

}  // namespace

int64_t CensusTractCount(int16_t state, int16_t county, float tract) {
  double t = std::isfinite(tract) ? RoundHalfEven(static_cast<double>(tract) * 10000.0) : 0;
  // A float can be far larger than a 64-bit integer, and converting such a value would be
  // undefined; the clamp prevents that. A tract that is not finite has already become 0.
  t = std::clamp(t, -1e15, 1e15);
  return state * kStateUnit + county * kCountyUnit + static_cast<int64_t>(t);
}

CensusTractParts SplitCensusTract(int64_t count) {
  if (count <= 0) return {};
  // Rounding to hundredths removes the float's own error: 6789.01 is held as about 6789.00977 and
  // counted as 67890098, and adding 50 before dividing by 100 brings back 678901.
  const int64_t hundredths = (count + 50) / 100;
  const int64_t whole = hundredths / 100;
  CensusTractParts p;
  // Of 123456789 the state is 12, the county 345 and the tract's whole part 6789. A state too
  // large for its field is held at the field's maximum.
  p.state = static_cast<int16_t>(std::min<int64_t>(whole / 10'000'000, INT16_MAX));
  p.county = static_cast<int16_t>(whole / 10'000 % 1000);
  char tract[16];
  std::snprintf(tract, sizeof tract, "%04lld.%02lld", static_cast<long long>(whole % 10'000),
                static_cast<long long>(hundredths % 100));
  // Parsed from text such as 6789.01, so the field gets the float nearest to that decimal number.
  p.tract = ParseFloat32(tract).value;
  return p;
}

std::string SecAreaHeading(int16_t distanceUnit) { return distanceUnit == kDistanceKilometres ? "sq. km." : "Sq. mi."; }

void SetSecAreaHeading(Sheet& g, int16_t distanceUnit) { g.SetText(kSecAreaCol, 0, SecAreaHeading(distanceUnit)); }

void SetUpSecGrid(const Session& s, Sheet& g) {
  if (g.ColCount() < kSecCols) g.SetColCount(kSecCols);
  g.SetSheetFont(InputGridFont());

  // Current population (E), PCE (H), float % (J), demand (I) and float amount (L).
  g.SetFormula(Block::Cols(kSecDemandCol, kSecDemandCol), "E#*H#");
  // With population 1000, PCE 20 and float 10 %, demand is 20000, the float amount 2000 and the
  // available demand 18000.
  g.SetFormula(Block::Cols(kSecFloatAmountCol, kSecFloatAmountCol), "(H#*E#)*(J#*.01)");
  g.SetFormula(Block::Cols(kSecAvailDemandCol, kSecAvailDemandCol), "I#-L#");

  // The dated population headings wait for a model (SetPopHeaders).
  for (int c = 1; c <= kSecCols; ++c) {
    const bool dated = c >= kSecBasePopCol && c <= kSecThirdPopCol;
    g.SetText(c, 0, dated ? std::string(SecColumnAt(c).heading) : ColumnHeadingText(s, RecordGrid::Sector, c));
  }
  // Takes the number of extra columns from the system header; SetExtraSecCols later goes by the
  // model's.
  const int shown = ExtraColumns(s.sys.SysHeader);
  for (int j = 1; j <= 10; ++j) g.SetColHidden(kSecLifestyleCol + j, j > shown);

  for (int c = 1; c <= kSecCols; ++c) {
    if (const std::optional<CellFormat> f = ColumnCellFormat(s, RecordGrid::Sector, c))
      g.SetFormat(Block::Cols(c, c), *f);
  }
  g.SetHAlign(Block::Cols(kSecLifestyleCol, kSecLifestyleCol), HAlign::Center);
  g.SetColHidden(kSecHiLiteCol, true);
  g.SetColHidden(kSecIndexCol, true);
  g.SetLocked(Block::Range(0, 0, g.ColCount(), 0), true);
  g.SetHAlign(Block::Cols(kSecFixedFloatCol, kSecFixedFloatCol), HAlign::Center);
}

void SetExtraSecCols(const Session& s, Sheet& g) {
  const Model& m = s.model;
  const int shown = ExtraColumns(m.Header);
  const int rows = g.RowCount();
  for (int j = 1; j <= static_cast<int>(kExtraColumns); ++j) {
    const int col = kSecLifestyleCol + j;
    if (col > g.ColCount()) continue;
    // Trimmed; a name of blanks stays blanks, so that the heading shows no column letters.
    const std::string padded = ColumnHeadingText(s, RecordGrid::Sector, col);
    const std::string name = Trim(padded);
    g.SetText(col, 0, name.empty() ? padded : name);
    g.SetColHidden(col, j > shown);
    // A hidden column is emptied too, so no value of an earlier model stays behind in it.
    if (j > shown && rows >= 1) g.ClearValues(Block::Range(col, 1, col, rows));
  }
}

// The order "Reg" asks for record order. Any other value uses the model's sorted order, provided
// it passes as a valid order of the rows; if not, the load falls back to record order.
void LoadSecGrid(const Session& s, Sheet& g, std::string_view order) {
  const Model& m = s.model;
  const size_t count = g.ColCount() >= kSecCols ? SectorRows(m) : 0;
  const int n = static_cast<int>(count);
  // Set before the early return, so a model without sectors also empties the grid.
  g.SetRowCount(n);
  SetExtraSecCols(s, g);
  if (n < 1) return;

  g.SetHAlign(Block::Range(kSecLifestyleCol, 1, kSecLifestyleCol, n), HAlign::Center);
  const bool sorted = order != "Reg" && IsRowOrder(m.SectorOrder, count);
  for (int i = 1; i <= n; ++i) {
    const size_t sec = sorted ? static_cast<size_t>(m.SectorOrder[static_cast<size_t>(i)]) : static_cast<size_t>(i);
    WriteSecRow(m, g, i, sec);
  }
  for (int c = 1; c <= g.ColCount(); ++c) g.FitColWidth(c);
  for (const SecColumn& col : kSecColumns) {
    if (!col.computed) continue;
    g.SetBackColor(Block::Cols(col.col, col.col), kComputedBand);
    g.SetLocked(Block::Cols(col.col, col.col), true);
  }
  g.SetColWidth(0, 6);

  const int top = s.grid.SecGroupRows;
  // The group colour is used only when the rows really stand in sorted order and the group is
  // smaller than the whole grid; otherwise it would mark the wrong rows or set nothing apart.
  if (order == "Srt" && sorted && top > 0 && top < n) {
    PaintKeyCells(g, top, kGroupKey);
  } else {
    PaintKeyCells(g, n, kRgbWhite);
  }
}

void InitSecRow(const Session& s, Sheet& g, int row) {
  if (row < 1 || row > g.RowCount() || g.ColCount() < kSecCols) return;
  // The hiLite and index columns lie outside the loops here and are left as they are.
  for (int c = kSecKeyCol; c <= kSecNatPropCol; ++c) {
    // The formula columns compute their own 0 from the zeroed row.
    if (!g.HasFormula(c, row)) g.SetText(c, row, "0");
  }
  g.SetText(kSecCommentCol, row, " ");
  g.SetText(kSecLongitudeCol, row, "0");
  g.SetText(kSecLatitudeCol, row, "0");
  for (int c = kSecFirstExtraCol; c <= kSecCols; ++c) g.SetText(c, row, "0");
  g.SetText(kSecLifestyleCol, row, s.model.Lifestyle.DefaultSegmentCode);
}

void ResetSecSort(Session& s, Sheet& g) {
  const size_t n = std::min(SectorRows(s.model), static_cast<size_t>(std::max(g.RowCount(), 0)));
  ReturnToEntryOrder(g, kSecKeyCol, kSecIndexCol, n);
  PaintKeyCells(g, static_cast<int>(n), kRgbWhite);
  s.run.SecColumnSorted = false;
}

std::array<std::string, 4> SecPopHeadings(const Session& s) {
  const ModelHeader& h = s.model.Header;
  // The field month counts from 0, so 3 is written as 4. The market date's month is written
  // unchanged.
  const std::string month = std::to_string(h.FieldMonth + 1) + "/";
  const MonthOfYear& market = s.run.MarketDate;
  return {
      month + FmtYear2(h.FieldYear) + " Pop",
      IsBalance(s.run) ? month + FmtYear2(h.FieldYear) + " Cur Pop"
                       : std::to_string(market.Month) + "/" + FmtYear2(market.Year) + " Cur Pop",
      month + FmtYear2(static_cast<int16_t>(h.FieldYear + h.SecondPopYears)) + " Pop",
      month + FmtYear2(static_cast<int16_t>(h.FieldYear + h.ThirdPopYears)) + " Pop",
  };
}

void SetPopHeaders(const Session& s, Sheet& g) {
  const std::array<std::string, 4> headings = SecPopHeadings(s);
  for (int i = 0; i < 4; ++i) {
    const int c = kSecBasePopCol + i;
    g.SetText(c, 0, headings[static_cast<size_t>(i)]);
    const double width = g.TextColWidth(c, 0);
    // Columns are widened for a longer heading but not narrowed, so the widths fitted to the data
    // remain.
    if (g.ColWidth(c) < width) g.SetColWidth(c, width);
  }
}

// Returns false after a refusal, with GridChanged still as it was. The sort has happened by then,
// so the rows stand in key order and the sorted flag is off.
bool StoreSecGrid(Session& s, Sheet& g, GridTabs& tabs, Ui& ui) {
  RunFlags& run = s.run;
  GridFlags& flags = s.grid;
  Model& m = s.model;
  const int n = StoredGridRows(g.RowCount(), m.Header.SectorCount, SectorRows(m));
  // Nothing to store counts as success.
  if (n <= 0 || g.ColCount() < kSecCols) {
    run.GridChanged = false;
    flags.SecStorePending = false;
    return true;
  }

  // Must be worked out before the sorted flag is cleared below. Added or deleted rows no longer
  // fit the saved order, so the sorted view is then given up along with its group rows.
  const bool bringBackSorted = run.SecColumnSorted && !flags.SecRowsChanged;
  if (run.SecColumnSorted && flags.SecRowsChanged) flags.SecGroupRows = 0;
  const std::vector<size_t> sources = SortByKey(s, g, n);
  run.SecColumnSorted = false;

  if (const std::optional<Failure> bad = CheckKeysAndCoordinates(s, g, n)) {
    if (bad->zeroCoordinate) flags.StoreRefused = true;
    tabs.ShowTab(kTabSectors);
    g.SetActiveCell(bad->col, bad->row);
    ui.MsgBox(bad->message);
    if (!bad->zeroCoordinate) g.ScrollIntoView(bad->col, bad->row);
    g.GiveFocus();
    run.AbortFlag = true;
    return false;
  }
  if (!TractsPass(s, g, n, tabs, ui)) return false;
  TakeNewGridRows(s, n, false, tabs);

  // Every row's unshown values are taken before any record is overwritten.
  const int extras = ExtraColumns(m.Header);
  std::vector<SecRowData> rows(static_cast<size_t>(n) + 1);
  for (int r = 1; r <= n; ++r) {
    SecRowData& d = rows[static_cast<size_t>(r)];
    const size_t from = sources[static_cast<size_t>(r)];
    // A source of 0 is a row without a record, which starts from defaults. If records 1 and 2 have
    // keys 5 and 3, row 1 comes from record 2 and row 2 from record 1; writing at once would
    // destroy record 1 before row 2 had read it.
    if (from >= 1) {
      d.rec = m.Sectors[from];
      d.demo = m.SectorDemos[from];
      d.extra = m.ExtraSecCols[from];
      if (from <= m.SectorShowFlags.size()) d.showFlags = m.SectorShowFlags[from];
    }
    ReadSecRow(g, r, extras, d);
  }

  const bool balance = IsBalance(run);
  int16_t lifestyleErrors = 0;
  for (int r = 1; r <= n; ++r) {
    const size_t i = static_cast<size_t>(r);
    SecRowData& d = rows[i];
    // In a balance model the base PCE and base float follow the entered values at every store.
    if (balance) {
      d.rec.BasePce = d.rec.Pce;
      d.rec.BaseFloatPct = d.rec.FloatPct;
    }
    m.Sectors[i] = d.rec;
    m.SectorDemos[i] = d.demo;
    m.ExtraSecCols[i] = d.extra;
    if (i <= m.SectorShowFlags.size()) m.SectorShowFlags[i] = d.showFlags;
    // Runs after the record is in the arrays, because the call is given the model and the sector
    // number.
    if (!balance && m.Sectors[i].BasePce == 0) DeflateSecPCE(m, r);
    ChkSecLifestyle(m.Lifestyle, r, m.Sectors[i].LifestyleCode, m.Sectors[i].MapKey, lifestyleErrors, ui);
  }
  // Records now lie in the order of the rows, so row r is record r and the old numbers would
  // mislead the next store.
  NumberIndexColumn(g, kSecIndexCol, static_cast<size_t>(n));

  if (bringBackSorted) {
    LoadSecGrid(s, g, "Srt");
    run.SecColumnSorted = true;
  }
  run.GridChanged = false;
  flags.SecStorePending = false;
  return true;
}

}  // namespace tavri
