/*
 * Toggles the hi-lite flag of the facilities or sectors whose rows are selected, in the record and
 * in the grid together. EGHiLite picks the record kind from the focused grid and builds a key
 * index for that one command. ToggleRows then reads each row's key, finds its record through the
 * index and writes the flag, the cell colour and the flag column.
 */
#include "grids/hilite.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "base/sheet.h"
#include "base/ui.h"
#include "grids/facility_grid.h"
#include "grids/grid_cells.h"
#include "grids/sector_grid.h"
#include "session/session.h"
#include "grids/sec_columns.h"
#include "grids/fac_columns.h"

namespace tavri {

namespace {

// The cell a highlight paints: the facility's name, the sector's census tract.
constexpr int kMarkedCol = kFacNameCol;
// ToggleRows paints the same column number in both grids, so the build must stop if the two
// columns ever part.
static_assert(kSecTractCol == kMarkedCol);

constexpr Rgb kHiLiteYellow{255, 255, 0};

// The first record of each key, as a search from record 1 would find it.
template <class Rec>
std::unordered_map<int32_t, Rec*> FirstByKey(Vec1<Rec>& records, int16_t count) {
  // The index holds pointers into the records, so it must not outlive a change in their number. A
  // negative count is taken as 0.
  std::unordered_map<int32_t, Rec*> index;
  const size_t n = std::min<size_t>(static_cast<size_t>(std::max<int16_t>(count, 0)), records.size());
  index.reserve(n);
  // emplace leaves an existing entry alone, so of two records with the same key the lower-numbered
  // one is found.
  for (size_t i = 1; i <= n; ++i) index.emplace(records[i].MapKey, &records[i]);
  return index;
}

// The stored form of the key a row shows: the value as a single, in hundredths.
std::optional<int32_t> RowKey(const Sheet& g, int r) {
  // A key cell showing 12.5 gives 1250, the form in which MapKey is compared. A cell without a
  // number gives no key, and ToggleRows skips the row.
  const std::optional<double> v = g.Number(kFirstCol, r);
  if (!v) return std::nullopt;
  return grid_cells::Whole32Of(static_cast<double>(static_cast<float>(*v)) * 100.0);
}

template <class Rec>
void ToggleRows(Sheet& g, std::unordered_map<int32_t, Rec*>& byKey, int flagCol) {
  for (const Block& block : g.Selections()) {
    int r1 = block.r1;
    int r2 = block.r2;
    if (block.WholeCols()) {
      r1 = 1;
      r2 = g.RowCount();
    }
    // Keeps the heading row and rows past the end out of the toggling.
    r1 = std::max(r1, 1);
    r2 = std::min(r2, g.RowCount());
    for (int r = r1; r <= r2; ++r) {
      const std::optional<int32_t> key = RowKey(g, r);
      if (!key) continue;
      const auto found = byKey.find(*key);
      if (found == byKey.end()) continue;
      Rec& rec = *found->second;
      // The record's flag, not the cell's colour, decides the direction; any nonzero value counts
      // as marked. A row covered by two blocks is toggled twice and ends as it began.
      const bool mark = rec.HiLite == 0;
      rec.HiLite = mark ? 1 : 0;
      g.SetBackColor(Block::Cell(kMarkedCol, r), mark ? kHiLiteYellow : kRgbWhite);
      g.SetText(flagCol, r, mark ? "1" : "0");
    }
  }
}

}  // namespace

void EGHiLite(Session& s, const FocusedGrid& grid, Ui& ui) {
  if (!grid) return;
  const bool facilities = grid.Is("spfacil1");
  if (!facilities && !grid.Is("spsector1")) {
    ui.MsgBox("Hi-Lite is only available to facilities and sectors");
    return;
  }
  Sheet& g = *grid.sheet;
  if (g.Selections().empty()) {
    ui.MsgBox("No rows were selected - no rows were hi-lited");
    return;
  }
  if (facilities) {
    auto byKey = FirstByKey(s.model.Facilities, s.model.Header.FacilityCount);
    ToggleRows(g, byKey, kFacHiLiteCol);
  } else {
    auto byKey = FirstByKey(s.model.Sectors, s.model.Header.SectorCount);
    ToggleRows(g, byKey, kSecHiLiteCol);
  }
}

}  // namespace tavri
