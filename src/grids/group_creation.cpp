/*
 * Turns the rows selected in the facility or sector grid into a group definition and stores it in
 * the first blank group. Selected rows are resolved to records by key and marked, so the text
 * follows record order, whatever the order or overlap of the selection. BuildGroupText walks the
 * marks and asks RangeReadsBack whether a run may be shortened to a range. The text is built
 * before a group is looked for, so an overflow leaves the definitions as they were.
 */
#include "grids/group_creation.h"

#include <algorithm>
#include <limits>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/cell_checks.h"
#include "grids/main_grids.h"
#include "session/session.h"
#include "grids/group_grids.h"

namespace tavri {

namespace {

constexpr int kKeyCol = 1;
// Group 75 is never chosen for a new group.
constexpr size_t kLastCreatableGroup = 74;

// afterRun is true when the refused piece was a range's end; the sector wording takes no notice of
// it. The texts differ in their spacing around 500.
std::string TooLong(bool sectors, bool afterRun) {
  if (sectors) return " Error - sector group cannot be written in the 500character maximum. Group is not saved.";
  if (afterRun) return " Error - facility group cannot be written in the 500character maximum. Group is not saved.";
  return " Error - facility group cannot be written in the  500 character maximum. Group is not saved.";
}

}  // namespace

std::string DistrictOverflowMessage(bool sectors, bool atRangeEnd) {
  if (sectors) return TooLong(true, atRangeEnd) + (atRangeEnd ? "- create district aborted" : "");
  if (atRangeEnd) return TooLong(false, true);
  return " Error - facility group cannot be written in the  500 character maximum. Fac group is not saved.";
}

// Needs 1 <= first <= last < n, since it reads prefixMax[first - 1]. With keys 10, 30, 20 in
// records 1 to 3, the run 1..3 has lo 10 and hi 20; the largest key so far is 30, above hi, so the
// range is refused. With keys 10, 11, 12, 20 the run 1..3 passes, because the scan ends at 20.
bool RangeReadsBack(const std::vector<int32_t>& keys, size_t n, size_t first, size_t last,
                    std::vector<int32_t>& prefixMax) {
  // The cache is refilled only when its size is not n, so a caller must pass an empty vector for
  // another key list of the same length. Entry 0 holds the lowest int32, as no record precedes
  // record 1.
  if (prefixMax.size() != n) {
    prefixMax.assign(n, std::numeric_limits<int32_t>::min());
    for (size_t i = 1; i < n; ++i) prefixMax[i] = std::max(prefixMax[i - 1], keys[i]);
  }
  const int32_t lo = keys[first];
  const int32_t hi = keys[last];
  // The scan must reach the run's end, and take nothing before it.
  if (prefixMax[last] > hi || prefixMax[first - 1] >= lo) return false;
  // The check above has shown that no key of the run is over hi; this one adds that none is under
  // lo.
  for (size_t i = first; i <= last; ++i) {
    if (keys[i] < lo) return false;
  }
  // After the run it goes on until a key above the end; none of those may fall in the range.
  for (size_t i = last + 1; i < n && keys[i] <= hi; ++i) {
    if (keys[i] >= lo) return false;
  }
  return true;
}

GroupText BuildGroupText(const std::vector<bool>& marked, const std::vector<int32_t>& keys, bool sectors,
                         GroupOverflow rule, bool keysOnly) {
  GroupText out;
  std::string& text = out.text;
  const size_t n = std::min(marked.size(), keys.size());
  std::vector<int32_t> prefixMax;
  // Appends one piece, unless it would take the text beyond the maximum.
  auto append = [&](const std::string& piece) {
    // Exactly 500 characters still fit: 497 plus ",20" is kept, 498 plus ",20" is refused. The
    // first piece is not measured.
    if (!text.empty() && text.size() + piece.size() > kGroupTextMax) {
      out.overflowed = true;
      out.atRangeEnd = piece[0] == '-';
      if (rule == GroupOverflow::Discard) {
        out.error = TooLong(sectors, piece[0] == '-');
        text.clear();
      }
      return false;
    }
    // The first piece loses its leading comma. A "-" piece never comes first, because its range's
    // first key goes in before it.
    text += text.empty() ? piece.substr(1) : piece;
    return true;
  };
  for (size_t i = 1; i < n; ++i) {
    if (!marked[i]) continue;
    size_t last = i;
    while (last + 1 < n && marked[last + 1]) ++last;
    // A single record needs no range test. A range goes in as two pieces, so under KeepFitted its
    // first key can stay in the text without its end; atRangeEnd tells the caller so.
    if (last == i || (!keysOnly && RangeReadsBack(keys, n, i, last, prefixMax))) {
      if (!append("," + MapKeyText(keys[i]))) return out;
      if (last > i && !append("-" + MapKeyText(keys[last]))) return out;
    } else {
      for (size_t k = i; k <= last; ++k) {
        if (!append("," + MapKeyText(keys[k]))) return out;
      }
    }
    // Record last + 1 is unmarked or past the end, so the loop can step over it.
    i = last;
  }
  return out;
}

void EGCreateGroup(Session& s, MainGrids& grids, const FocusedGrid& grid, Ui& ui) {
  if (!grid) {
    ui.MsgBox("Highlight sector or facilities on a grid before requesting Create Group");
    return;
  }
  const bool sectors = grid.Is("spsector1");
  if (!sectors && !grid.Is("spfacil1")) {
    ui.MsgBox("Create Group is only available for facilities and sectors.", MsgButtons::OK,
              "Highlight the facilities or sectors you want in a group");
    return;
  }
  Model& m = s.model;
  const int count = sectors ? m.Header.SectorCount : m.Header.FacilityCount;
  if (count < 1) {
    ui.MsgBox(sectors ? "There must be sectors to create a sector group."
                      : "There must be facilities to create a facility group.");
    return;
  }
  const Sheet& g = *grid.sheet;
  const std::vector<Block> blocks = g.Selections();
  if (blocks.empty()) {
    ui.MsgBox("You must first highlight facilities/sectors you want in the group ");
    return;
  }

  // Entry 0 of both vectors stays unused, so that an index is a record number.
  const size_t n = std::min(static_cast<size_t>(count), sectors ? m.Sectors.size() : m.Facilities.size());
  std::vector<bool> marked(n + 1, false);
  std::vector<int32_t> keys(n + 1, 0);
  for (size_t i = 1; i <= n; ++i) keys[i] = sectors ? m.Sectors[i].MapKey : m.Facilities[i].MapKey;
  for (const Block& b : blocks) {
    // An r1 of -1 stands for whole columns and takes every row; the ends of other blocks are put
    // in order first.
    const int r1 = b.r1 == -1 ? 1 : std::min(b.r1, b.r2);
    const int r2 = b.r1 == -1 ? g.RowCount() : std::max(b.r1, b.r2);
    for (int r = r1; r <= r2; ++r) {
      const std::optional<int32_t> key = TypedKey(g, kKeyCol, r);
      // One row without a numeric key ends the command before any definition is written.
      if (!key) {
        ui.MsgBox("non numeric id - check data");
        return;
      }
      const int record = sectors ? FindSectorByKey(s, *key) : FindFacilityByKey(s, *key);
      if (record >= 1 && static_cast<size_t>(record) <= n) marked[static_cast<size_t>(record)] = true;
    }
  }

  const GroupText built = BuildGroupText(marked, keys, sectors);
  if (!built.error.empty()) {
    ui.MsgBox(built.error);
    return;
  }
  auto& defs = sectors ? m.SectorGroupDefs : m.FacilityGroupDefs;
  size_t chosen = 0;
  for (size_t k = 1; k <= kLastCreatableGroup; ++k) {
    // Cutting at the first NUL makes a definition of NULs count as blank. Each definition passed
    // on the way is stored back without its leading blanks; those after the chosen group are not
    // touched.
    const std::string stored = TrimLeft(CutAtNul(defs[k].str()));
    defs[k].set(stored);
    if (Trim(stored).empty()) {
      chosen = k;
      break;
    }
  }
  if (chosen == 0) {
    ui.MsgBox(sectors ? "There are no blank sector groups." : "There are no blank facility groups.");
    return;
  }
  defs[chosen].set(built.text);
  Sheet& groupGrid = sectors ? grids.spsecgrp : grids.spfacgrp;
  // The grid row is the group number, so the new definition shows without a reload.
  groupGrid.SetText(kGroupTextCol, static_cast<int>(chosen), built.text);
  ui.MsgBox((sectors ? "Sector group " : "Facility group ") + std::to_string(chosen) + " = " + built.text);
}

}  // namespace tavri
