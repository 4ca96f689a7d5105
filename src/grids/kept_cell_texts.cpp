/*
 * Brings the text cells of a grid into line with what Windows-1252 can hold and notes each change.
 * KeepCellTexts scans a block of cells and uses CellRecordName to say which record a changed cell
 * belongs to.
 */
#include "grids/kept_cell_texts.h"

#include <algorithm>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/sheet.h"
#include "grids/fac_columns.h"
#include "grids/grid_cells.h"
#include "grids/sec_columns.h"

namespace tavri {

std::string CellRecordName(const Sheet& g, std::string_view grid, int r) {
  const bool facility = grid == "spfacil1";
  if (facility || grid == "spsector1") {
    const int col = facility ? kFacKeyCol : kSecKeyCol;
    const std::string what = facility ? "Facility " : "Sector ";
    // A key is named as the other messages name it ("Facility 4"), not as the grid's two
    // decimals show it ("4.00").
    if (g.Number(col, r)) return what + MapKeyText(grid_cells::MapKey(g, col, r));
    // A key cell with text that is no number still names the record by that text; only a blank one
    // falls through to the row number.
    const std::string key = Trim(g.DisplayText(col, r));
    if (!key.empty()) return what + key;
  }
  return "Row " + std::to_string(r);
}

void KeepCellTexts(Sheet& g, std::string_view grid, int c1, int r1, int c2, int r2, KeptTexts& notes) {
  // The block is clipped to the data cells, so headings and row labels are never rewritten and an
  // end past the grid does no harm.
  for (int r = std::max(r1, 1); r <= r2 && r <= g.RowCount(); ++r) {
    for (int c = std::max(c1, 1); c <= c2 && c <= g.ColCount(); ++c) {
      const CellValue v = g.Value(c, r);
      if (v.type != ValueType::Text || LettersNotInCp1252(v.text).empty()) continue;
      std::string heading = Trim(g.DisplayText(c, 0));
      if (heading.empty()) heading = "column " + std::to_string(c);
      // The record's name is read before the cell is written, so a note about the key cell itself
      // names the record by its text before the change.
      g.SetText(c, r, notes.Keep(CellRecordName(g, grid, r), heading, v.text));
    }
  }
}

}  // namespace tavri
