#include "grids/highlighted_facil.h"

#include <algorithm>

#include "base/sheet.h"
#include "base/ui.h"
#include "calc/sister_pairs.h"
#include "grids/column_rules.h"
#include "grids/facility_grid.h"
#include "grids/grid_cells.h"
#include "grids/input_grids.h"
#include "session/session.h"
#include "grids/sister_grid.h"

namespace tavri {

namespace {

constexpr Rgb kClosedBack{230, 230, 230};
constexpr Rgb kClosedText{150, 150, 150};

// Rows first..last of each highlighted block; a block of whole columns covers every row.
template <class Each>
void ForEachSelectedRow(const Sheet& g, Each each) {
  for (const Block& b : g.Selections()) {
    int r1 = b.r1, r2 = b.r2;
    if (r1 < 1 && r2 < 1) {
      r1 = 1;
      r2 = g.RowCount();
    }
    if (r1 > r2) std::swap(r1, r2);
    for (int r = std::max(r1, 1); r <= std::min(r2, g.RowCount()); ++r) each(r);
  }
}

// A sister-grid row names the key shown in the key column of facility row r. The keys are compared as
// map keys: the two grids show them with different decimals ("12.5", "12.50").
bool InSisterPair(const Session& s, const Sheet& spfacil1, const Sheet& spSister, int r) {
  if (spfacil1.IsEmpty(kFacKeyCol, r)) return false;
  const int32_t key = grid_cells::MapKey(spfacil1, kFacKeyCol, r);
  const int pairs = std::min<int>(s.model.Header.SisterPairCount, spSister.RowCount());
  for (int k = 1; k <= pairs; ++k) {
    for (int col : {kSisFacility1Col, kSisFacility2Col}) {
      if (!spSister.IsEmpty(col, k) && grid_cells::MapKey(spSister, col, k) == key) return true;
    }
  }
  return false;
}

void PaintRow(Sheet& g, int r, Rgb back, Rgb text) {
  StylePatch patch;
  patch.backColor = back;
  patch.foreColor = text;
  g.ApplyStyle(Block::Rows(r, r), patch);
}

}  // namespace

void CloseHighlightedFacil(Session& s, Ui& ui, Sheet& spfacil1, Sheet& spSister, GridTabs& tabs,
                           bool facilityGridFocused) {
  if (!facilityGridFocused) {
    ui.MsgBox(kCloseNeedsFacility);
    return;
  }
  bool sisterTouched = false;
  if (spfacil1.Selections().empty()) {
    ui.MsgBox(kNothingClosed);
  } else {
    GridEventsOff off(s.run);
    std::vector<CellEdit> edits;
    ForEachSelectedRow(spfacil1, [&](int r) {
      // Asked before the closed column's change clears the distances.
      if (s.model.Header.SisterPairCount > 0 && s.calc.DistancesCalculated && InSisterPair(s, spfacil1, spSister, r))
        sisterTouched = true;
      edits.push_back({kFacClosedCol, r, "1", 1.0});
    });
    if (const std::optional<EditRefusal> no = ApplyColumnEdit(s, RecordGrid::Facility, spfacil1, edits)) {
      ui.MsgBox(no->words);
      return;
    }
    for (const CellEdit& e : edits) PaintRow(spfacil1, e.r, kClosedBack, kClosedText);
  }
  if (s.run.GridChanged) StoreFacGrid(s, spfacil1, spSister, tabs, ui);
  if (sisterTouched && !s.run.AbortFlag) {
    if (ShowNotices(ui, BuildSisBarriers(s.model, s.calc)).showSisterPairs) tabs.ShowTab(kTabSisterPairs);
  }
}

void OpenHighlightedFacil(Session& s, Ui& ui, Sheet& spfacil1, const Sheet& spSister, bool facilityGridFocused) {
  if (!facilityGridFocused) {
    ui.MsgBox(kOpenNeedsFacility);
    return;
  }
  if (spfacil1.Selections().empty()) {
    ui.MsgBox(kNothingOpened);
    return;
  }
  const int sizeCol = s.model.Header.SizeBasis == 1 ? kFacSalesAreaCol : kFacTotalAreaCol;
  GridEventsOff off(s.run);
  std::vector<CellEdit> edits;
  ForEachSelectedRow(spfacil1, [&](int r) {
    // A closed row's flag and image are locked while it is closed.
    spfacil1.SetLocked(Block::Cell(kFacClosedCol, r), false);
    spfacil1.SetLocked(Block::Cell(kFacImageCol, r), false);
    edits.push_back({kFacClosedCol, r, "0", 0.0});
  });
  if (const std::optional<EditRefusal> no = ApplyColumnEdit(s, RecordGrid::Facility, spfacil1, edits)) {
    ui.MsgBox(no->words);
    return;
  }
  for (const CellEdit& e : edits) {
    PaintRow(spfacil1, e.r, kRgbWhite, kRgbBlack);
    // The size follows the area of the size basis again.
    ColumnWritten(s, RecordGrid::Facility, spfacil1, sizeCol, e.r, e.r);
  }
}

}  // namespace tavri
