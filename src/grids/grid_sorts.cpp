/*
 * Sorts grid rows and keeps the session's record of which model record each row shows. A column
 * sort first restores key order if the hidden index column can't be relied on, then moves the
 * rows, then reads that column back into FacilityOrder or SectorOrder and sets the sorted flag. A
 * group sort works the other way: it fills the order array from the selection list and reloads the
 * grid from it. Both paths share the flags in s.grid and s.run, and grids other than the facility
 * and sector ones are sorted without any record.
 */
#include "grids/grid_sorts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "base/number_format.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/fac_calc_cols.h"
#include "grids/grid_cells.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "model/designation_prompt.h"
#include "model/designations.h"
#include "session/model_kind.h"
#include "session/session.h"
#include "grids/sec_columns.h"

namespace tavri {

namespace {

constexpr Rgb kHiLiteYellow{255, 255, 0};

// A negative header count is taken as 0, so the loops and ranges built on it are empty.
int FacilityCount(const Session& s) { return std::max<int>(s.model.Header.FacilityCount, 0); }
int SectorCount(const Session& s) { return std::max<int>(s.model.Header.SectorCount, 0); }

// Rows 1 to n of the index column name the records 1 to n, each once, and the order can hold them.
bool IndexColumnTrusted(const Sheet& g, int col, int n, size_t orderSize) {
  // The size test comes first: an order array shorter than n could not record every row, so the
  // column is then refused without being read.
  return static_cast<size_t>(std::max(n, 0)) <= orderSize && grid_cells::IndexColumnTrusted(g, col, n);
}

void ResetFacIfUntrusted(Session& s, Sheet& g) {
  GridFlags& f = s.grid;
  // Either sign is enough for a reset: the changed flag, which spares the scan of the column, or a
  // column that fails the check. After the reset no sort or group is in force, so all three marks
  // are cleared together.
  if (!f.FacRowsChanged && IndexColumnTrusted(g, kFacIndexCol, FacilityCount(s), s.model.FacilityOrder.size())) return;
  ResetFacSort(s, g);
  f.FacRowsChanged = false;
  s.run.FacColumnSorted = false;
  f.FacGroupRows = 0;
}

void ResetSecIfUntrusted(Session& s, Sheet& g) {
  GridFlags& f = s.grid;
  if (!f.SecRowsChanged && IndexColumnTrusted(g, kSecIndexCol, SectorCount(s), s.model.SectorOrder.size())) return;
  ResetSecSort(s, g);
  f.SecRowsChanged = false;
  s.run.SecColumnSorted = false;
  f.SecGroupRows = 0;
}

void ResetIfRowsChanged(Session& s, const FocusedGrid& grid) {
  if (grid.Is("spfacil1")) ResetFacIfUntrusted(s, *grid.sheet);
  if (grid.Is("spsector1")) ResetSecIfUntrusted(s, *grid.sheet);
}

// Must run after the rows have moved, since it reads the index column in its new order.
void RecordFacSort(Session& s, Sheet& g) {
  const int rows = g.RowCount();
  if (s.grid.FacGroupRows > 0) {
    s.grid.FacGroupRows = 0;
    // Sorted rows carry their styles along, so shaded member cells may now lie anywhere. The whole
    // key column is whitened, not just the first FacGroupRows rows.
    const int n = std::min(FacilityCount(s), rows);
    if (n >= 1) g.SetBackColor(Block::Range(kFacKeyCol, 1, kFacKeyCol, n), kRgbWhite);
  }
  s.run.FacColumnSorted = true;
  Vec1<int16_t>& order = s.model.FacilityOrder;
  // The smallest of grid rows, facilities and array size keeps both the cell reads and the array
  // writes in range.
  const int n = std::min({rows, FacilityCount(s), static_cast<int>(order.size())});
  // If row 1 now holds index 7, FacilityOrder[1] becomes 7; an index cell without a number is
  // recorded as 0.
  for (int r = 1; r <= n; ++r)
    order[static_cast<size_t>(r)] = static_cast<int16_t>(g.Number(kFacIndexCol, r).value_or(0));
  if (IsTactics(s.run)) ColorFacGrid(s, g);
}

void RecordSecSort(Session& s, Sheet& g) {
  s.run.SecColumnSorted = true;
  const int n = std::min({g.RowCount(), SectorCount(s), static_cast<int>(s.model.SectorOrder.size())});
  if (s.grid.SecGroupRows > 0) {
    s.grid.SecGroupRows = 0;
    if (n >= 1) g.SetBackColor(Block::Range(kSecKeyCol, 1, kSecKeyCol, n), kRgbWhite);
  }
  for (int r = 1; r <= n; ++r) {
    s.model.SectorOrder[static_cast<size_t>(r)] = static_cast<int16_t>(g.Number(kSecIndexCol, r).value_or(0));
    // Any text but "0", a blank one included, turns the row's tract cell yellow.
    if (g.DisplayText(kSecHiLiteCol, r) != "0") g.SetBackColor(Block::Cell(kSecTractCol, r), kHiLiteYellow);
  }
}

void RecordSort(Session& s, const FocusedGrid& grid) {
  if (grid.Is("spfacil1")) RecordFacSort(s, *grid.sheet);
  if (grid.Is("spsector1")) RecordSecSort(s, *grid.sheet);
}

// The whole grid, or the selected block's rows when it spans more than one row.
std::pair<int, int> SortRange(const SelectedBlock& b, const Sheet& g) {
  // A block of rows 5 to 9 limits the sort to those rows; a single-row block, 5 to 5, sorts the
  // whole grid.
  if (b.BlockRow2 > b.BlockRow) return {static_cast<int>(b.BlockRow), static_cast<int>(b.BlockRow2)};
  return {1, g.RowCount()};
}

// Asks until the answer is a list or a well-formed group; nothing when the user gave up.
std::optional<int16_t> AskGroupSort(Session& s, Ui& ui, DesignationKind kind) {
  const bool fac = kind == DesignationKind::Facility;
  for (;;) {
    const std::optional<std::string> answer = ui.InputBox(std::string(fac ? kFacGroupSortPrompt : kSecGroupSortPrompt),
                                                          std::string(fac ? kFacGroupSortTitle : kSecGroupSortTitle));
    if (!answer || answer->empty()) return std::nullopt;
    // Stored before the answer is checked, so a refused text stays in the session even when the
    // user then cancels.
    s.selection.DesignationText = *answer;
    if (const std::optional<int16_t> group = DesignationGroup(*answer, kind)) return group;
    if (ui.MsgBox(InvalidDesignationMessage(*answer, kind), MsgButtons::RetryCancel) != Answer::Retry) {
      return std::nullopt;
    }
  }
}

// Members first, then the rest, each part in model order; the member count.
int16_t GroupOrder(Vec1<int16_t>& order, int n, const Vec1<int16_t>& list, int16_t count) {
  // Marking members by record number drops duplicates and numbers outside 1 to n. With n = 5 and
  // the list 4, 2, 4 the order becomes 2, 4, 1, 3, 5 and the result is 2. The caller must make
  // sure that order holds at least n entries.
  std::vector<bool> member(static_cast<size_t>(n) + 1, false);
  const int listed = std::min<int>(count, static_cast<int>(list.size()));
  for (int k = 1; k <= listed; ++k) {
    const int i = list[static_cast<size_t>(k)];
    if (i >= 1 && i <= n) member[static_cast<size_t>(i)] = true;
  }
  size_t at = 1;
  int16_t members = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 1; i <= n; ++i) {
      // Pass 0 skips the non-members and pass 1 the members, so each record is placed exactly
      // once.
      if (member[static_cast<size_t>(i)] != (pass == 0)) continue;
      order[at++] = static_cast<int16_t>(i);
      if (pass == 0) ++members;
    }
  }
  return members;
}

}  // namespace

std::string ColumnHeading(const Sheet& g, int c) {
  const CellValue v = g.Value(c, 0);
  if (v.type == ValueType::Text) return std::string(v.text);
  if (v.type == ValueType::Number) return GeneralNumber(v.number);
  return {};
}

void SortGrid(Session& s, const FocusedGrid& grid, std::string_view direction, Ui& ui) {
  if (!grid) {
    ui.MsgBox(std::string(kClickGridBeforeSort));
    return;
  }
  Sheet& g = *grid.sheet;
  // Has to come before the sort: afterwards the index column is the only link from a moved row to
  // its record, and RecordSort copies it as it stands.
  ResetIfRowsChanged(s, grid);
  const auto [r1, r2] = SortRange(s.block, g);
  g.SortRows(r1, r2, SortKey{g.ActiveCol(), direction == "A"});
  RecordSort(s, grid);
}

bool BeginTwoColumnSort(Session& s, const FocusedGrid& grid, Ui& ui) {
  if (!grid) {
    ui.MsgBox(std::string(kClickGridBeforeSort));
    return false;
  }
  ResetIfRowsChanged(s, grid);
  return true;
}

// Item positions equal column numbers because the prompt takes position 0. ConfirmSortKeys relies
// on this when it uses a list position as the column.
std::vector<std::string> SortKeyItems(const Sheet& g, std::string_view prompt) {
  std::vector<std::string> items{std::string(prompt)};
  for (int c = 1; c <= g.ColCount(); ++c) items.push_back(ColumnHeading(g, c));
  return items;
}

std::optional<std::string_view> ConfirmSortKeys(int primaryIndex, int secondaryIndex, SortColumns& cols) {
  if (primaryIndex < 1) return "You must set the primary sort key";
  // The primary column is kept even when the secondary one turns out to be missing; a position of
  // 0 or below counts as not chosen.
  cols.primary = static_cast<int16_t>(primaryIndex);
  if (secondaryIndex < 1) return "You must set the secondary sort key";
  cols.secondary = static_cast<int16_t>(secondaryIndex);
  return std::nullopt;
}

// Does not check the index column itself, so BeginTwoColumnSort must have run on the same grid
// first.
void SortTwoColumns(Session& s, const FocusedGrid& grid, const SortColumns& cols) {
  if (!grid || cols.primary < 1 || cols.secondary < 1) return;
  Sheet& g = *grid.sheet;
  const auto [r1, r2] = SortRange(s.block, g);
  g.SortRows(r1, r2, SortKey{cols.primary, cols.ascending1}, SortKey{cols.secondary, cols.ascending2});
  RecordSort(s, grid);
}

void SortDescByIpaDiff(Session& s, Sheet& g, GridTabs& tabs) {
  tabs.ShowTab(kTabFacilities);
  ResetFacIfUntrusted(s, g);
  // Ignores any selected block; facilities with equal differences follow in ascending key order.
  g.SortRows(1, g.RowCount(), SortKey{kFacIpaDiffCol, false}, SortKey{kFacKeyCol, true});
  RecordFacSort(s, g);
}

void FacGroupSort(Session& s, Sheet& g) {
  Model& m = s.model;
  const int n = std::min(FacilityCount(s), static_cast<int>(m.FacilityOrder.size()));
  const int16_t members = GroupOrder(m.FacilityOrder, n, s.selection.FacilityList, s.selection.Count);
  // The reload below rewrites the rows from FacilityOrder, so earlier row changes no longer count
  // and the new member count replaces the old one.
  s.grid.FacGroupRows = members;
  s.grid.FacRowsChanged = false;
  s.run.FacColumnSorted = true;
  // Stays in force to the end of the function, so it covers the computed columns as well as the
  // load.
  GridEventsOff off(s.run);
  LoadFacGrid(s, g, "Srt");
  if (s.calc.MarketCalculated) FillFacCalcCols(s, g, "Srt");
}

void SecGroupSort(Session& s, Sheet& g) {
  Model& m = s.model;
  // Not capped by the array size as in FacGroupSort, because the array is enlarged to fit next.
  const int n = SectorCount(s);
  // Never smaller than the other per-sector arrays: rows added later are recorded here too.
  m.SectorOrder.resizeClear(std::max(static_cast<size_t>(n), m.SectorOrder.size()));
  const int16_t members = GroupOrder(m.SectorOrder, n, s.selection.SectorList, s.selection.Count);
  s.grid.SecGroupRows = members;
  s.grid.SecRowsChanged = false;
  {
    GridEventsOff off(s.run);
    LoadSecGrid(s, g, "Srt");
  }
  s.run.SecColumnSorted = true;
}

void EGFacGroupSort(Session& s, MainGrids& grids, Ui& ui, const std::function<void()>& checkLast) {
  // Runs before the focus test and the prompt, and may end the command by setting AbortFlag. An
  // empty function is skipped, as calling it would throw.
  if (checkLast) checkLast();
  if (s.run.AbortFlag) return;
  if (!FindFocusedGrid(grids).Is("spfacil1")) {
    ui.MsgBox("you must click on the facility grid for the facility sort");
    return;
  }
  const std::optional<int16_t> group = AskGroupSort(s, ui, DesignationKind::Facility);
  if (!group) return;
  Sheet& g = grids.spfacil1;
  if (s.run.FacColumnSorted) ResetFacSort(s, g);
  // True means the group could not be parsed; the sort stops here, after any earlier sort has
  // already been undone.
  if (ParseFacGrp(s, ui, *group)) return;
  FacGroupSort(s, g);
}

void EGSecGroupSort(Session& s, MainGrids& grids, Ui& ui, const std::function<void()>& checkLast) {
  if (s.model.Header.SectorCount < 1) {
    ui.MsgBox("There must be sectors for this function.");
    return;
  }
  if (checkLast) checkLast();
  if (s.run.AbortFlag) return;
  if (!FindFocusedGrid(grids).Is("spsector1")) {
    ui.MsgBox("you must click on the sector grid for the sector sort");
    return;
  }
  const std::optional<int16_t> group = AskGroupSort(s, ui, DesignationKind::Sector);
  if (!group) return;
  Sheet& g = grids.spsector1;
  // Unlike the facility command, this resets the grid whether or not it is marked as sorted.
  ResetSecSort(s, g);
  if (ParseSecGrp(s, ui, *group)) return;
  SecGroupSort(s, g);
}

}  // namespace tavri
