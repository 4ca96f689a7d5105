#include "grids/grid_clipboard.h"

#include <optional>
#include <string>

#include "base/sheet.h"
#include "grids/facility_grid.h"
#include "grids/sector_grid.h"
#include "session/model_kind.h"
#include "session/session.h"
#include "grids/sec_columns.h"

namespace tavri {

namespace {

void CopyCellValue(Sheet& g, int from, int to, int r) {
  const CellValue v = g.Value(from, r);
  switch (v.type) {
    case ValueType::Number: g.SetNumber(to, r, v.number); break;
    case ValueType::Text: {
      const std::string text(v.text);  // the view into the sheet ends with the next write
      g.SetText(to, r, text);
      break;
    }
    case ValueType::Empty: g.ClearCell(to, r); break;
  }
}

void PastedFacilityColumn(Session& s, Sheet& g, int c) {
  CalcState& calc = s.calc;
  if (c == kFacKeyCol) {
    s.grid.FacRowsChanged = true;
    calc.DistancesCalculated = false;
    calc.PullCalculated = false;
  }
  if (c == kFacSalesAreaCol || c == kFacTotalAreaCol) {
    const int16_t basis = s.model.Header.SizeBasis;
    if ((basis == 1 && c == kFacSalesAreaCol) || (basis == 0 && c == kFacTotalAreaCol)) {
      calc.PullCalculated = false;
      // The whole column, not only the pasted rows: the size column is what the pull reads.
      for (int r = 1; r <= g.RowCount(); ++r) CopyCellValue(g, c, kFacSizeCol, r);
      g.FitColWidth(kFacSizeCol);
      g.FitColWidth(c);
    }
  }
  if (c == kFacSizeCol || c == kFacImageCol || c == kFacCurveCol || c == kFacRadiusCol || c > kFacFixedCols) {
    calc.PullCalculated = false;
  }
  if (c == kFacDrawCol) calc.MarketCalculated = false;
  if (c == kFacLongitudeCol || c == kFacLatitudeCol) calc.DistancesCalculated = false;
}

void PastedSectorColumn(Session& s, Sheet& g, int c, int r1, int r2) {
  CalcState& calc = s.calc;
  if (c == kSecKeyCol) {
    s.grid.SecRowsChanged = true;
    calc.DistancesCalculated = false;
  }
  if (c == kSecLongitudeCol || c == kSecLatitudeCol) calc.DistancesCalculated = false;
  if (c == kSecCurPopCol || c == kSecPceCol || c == kSecFloatCol) calc.MarketCalculated = false;
  if (c == kSecRadiusCol || c == kSecLifestyleCol) calc.PullCalculated = false;
  const bool laterPops = c == kSecSecondPopCol || c == kSecThirdPopCol;
  if (c == kSecBasePopCol || (IsTactics(s.run) && laterPops)) {
    calc.MarketCalculated = false;
    calc.CurPopCalculated = false;
  }
  // In Balance the current population is the base population, as typing it keeps them.
  if (c == kSecBasePopCol && !IsTactics(s.run)) {
    for (int r = r1; r <= r2; ++r) CopyCellValue(g, kSecBasePopCol, kSecCurPopCol, r);
  }
}

}  // namespace

std::string EGCopy(const Sheet& grid) {
  const std::optional<Block> block = grid.SelectedBlock();
  return grid.CopyText(block ? *block : Block::Cell(grid.ActiveCol(), grid.ActiveRow()));
}

void EGPaste(Session& s, const FocusedGrid& grid, std::string_view clipboard) {
  if (!grid) return;
  Sheet& g = *grid.sheet;
  const int activeCol = g.ActiveCol();
  const std::optional<Block> pasted = g.PasteText(clipboard);
  s.run.GridChanged = true;
  // Nothing in reach of the active cell: no column was pasted.
  const int lastCol = pasted ? pasted->c2 : activeCol - 1;

  CalcState& calc = s.calc;
  if (grid.Is("spsector1")) {
    for (int c = activeCol; c <= lastCol; ++c) PastedSectorColumn(s, g, c, pasted->r1, pasted->r2);
  } else if (grid.Is("spfacil1")) {
    for (int c = activeCol; c <= lastCol; ++c) PastedFacilityColumn(s, g, c);
  } else if (grid.Is("spbarr") || grid.Is("spSister")) {
    calc.DistancesCalculated = false;
  } else if (grid.Is("spCurOvr") || grid.Is("spImgOvr") || grid.Is("spRadOvr")) {
    calc.PullCalculated = false;
  }
}

}  // namespace tavri
