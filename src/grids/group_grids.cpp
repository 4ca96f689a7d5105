/*
 * Prepares the two group grids and fills them from the model's group definitions. Both kinds share
 * one set-up routine and one loading routine, which differ only in heading, label and source.
 * Loading relies on the rows made at set-up: a grid with too few raises an error, which
 * LoadGroupGrid turns into a message box.
 */
#include "grids/group_grids.h"

#include <new>
#include <string>

#include "base/codec.h"
#include "base/runtime_error.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "model/model.h"

namespace tavri {

namespace {

constexpr int kGroupGridRows = static_cast<int>(kGroupDefCount);
constexpr int kGroupTextLength = static_cast<int>(kGroupDefWidth);

// The column and row counts are set before the cells that depend on them are written. Row labels
// are the prefix and the group number, "SG1" for the first sector group.
void SetUpGroupGrid(Sheet& grid, std::string_view heading, std::string_view label) {
  grid.SetSheetFont(FontSpec{.name = "MS Sans Serif", .size = 8.25f, .bold = true});
  grid.SetColCount(1);
  grid.SetText(kGroupTextCol, 0, heading);
  grid.SetRowCount(kGroupGridRows);
  for (int n = 1; n <= kGroupGridRows; ++n) grid.SetText(0, n, std::string(label) + std::to_string(n));
  grid.SetHAlign(Block::Range(0, 0, grid.ColCount(), 0), HAlign::Left);  // headings style cell by cell
  grid.SetColWidth(0, 6);
  // The sheet holds widths to its own maximum; the cells still take the full 500 characters.
  grid.SetColWidth(kGroupTextCol, kGroupTextLength);
  grid.SetFormat(Block::Cols(kGroupTextCol, kGroupTextCol), CellFormat::Text(kGroupTextLength));
}

template <class Defs>
void LoadKind(int16_t groupCount, const Defs& defs, Sheet& grid) {
  // The count only decides between clearing and loading: any other value, even 1, loads the
  // definitions of all rows.
  if (groupCount == 0) {
    if (grid.ColCount() >= 1 && grid.RowCount() >= 1) {
      grid.ClearValues(Block::Range(1, 1, grid.ColCount(), grid.RowCount()));
    }
    return;
  }
  for (int n = 1; n <= kGroupGridRows; ++n) {
    if (n > grid.RowCount()) throw RuntimeError(kErrSubscript);
    // A definition never set holds NULs; what precedes the first one is all it says.
    grid.SetText(kGroupTextCol, n, Trim(CutAtNul(defs[static_cast<size_t>(n)].str())));
  }
}

}  // namespace

void SetUpGroupGrids(Sheet& spsecgrp, Sheet& spfacgrp) {
  SetUpGroupGrid(spsecgrp, kSecGroupHeading, "SG");
  SetUpGroupGrid(spfacgrp, kFacGroupHeading, "FG");
}

// The facility grid comes first here but second in SetUpGroupGrids; both are Sheet&, so the
// compiler does not notice a swap. Facilities load first, so a failure there leaves the sector
// grid as it was.
void LoadGroupGrid(const Model& m, Sheet& spfacgrp, Sheet& spsecgrp, Ui& ui) {
  try {
    try {
      LoadKind(m.Header.FacilityGroupCount, m.FacilityGroupDefs, spfacgrp);
      LoadKind(m.Header.SectorGroupCount, m.SectorGroupDefs, spsecgrp);
    } catch (const std::bad_alloc&) {
      // Rethrown as a RuntimeError so that the outer handler reports memory failures in the same
      // way as the others.
      throw RuntimeError(kErrOutOfMemory);
    }
  } catch (const RuntimeError& e) {
    ui.MsgBox(ErrorMessage(" Load group grid ", e), MsgButtons::OK, " Error in Sub LoadGroupGrid ");
  }
}

}  // namespace tavri
