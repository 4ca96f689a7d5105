/*
 * Adds and deletes rows in the grid that has the focus and keeps the counts and the stale-result
 * flags in step. The three add commands share AddRows and differ in their messages, the number of
 * rows and the insert flag given to AddGridRows. Both delete commands put a facility row through
 * its tests first, then remove rows with DeleteGridRows and finally call RowsDeleted, so a refused
 * row leaves the grid's rows and the counts as they were.
 */
#include "grids/row_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/add_grid_rows.h"
#include "grids/facility_grid.h"
#include "grids/focused_grid.h"
#include "grids/grid_stores.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/override_grid.h"
#include "grids/sec_columns.h"
#include "session/model_kind.h"
#include "session/session.h"
#include "grids/sister_grid.h"

namespace tavri {

namespace {

enum class AddKind { Insert, Append, AddX };

struct AddTexts {
  const char* notGrid;
  const char* groupGrid;
};

// Indexed by AddKind, so the entries must keep the order Insert, Append, AddX.
constexpr std::array<AddTexts, 3> kAddTexts{{
    {"click on a grid before requesting insert row", "Insert Row is not available to facility and sector groups"},
    {"click on a grid before requesting append row", "Append row is not available to facility and sector groups"},
    {"click on a grid before requesting add x rows", "Add X rows is not available to facility and sector groups"},
}};

constexpr const char* kDeleteNotGrid = "click on a grid before requesting delete row";
constexpr const char* kDeleteGroupGrid = "Delete row is not available to facility and sector groups";
constexpr const char* kDeleteConfirm = "Are you sure you wish to delete?";
constexpr const char* kInBalanceModel = "You may not delete a store that was in the balance model";

// A Tactics facility with observed volume was calibrated in the balance model and must stay.
bool WasInBalanceModel(const Session& s, const Sheet& spfacil1, int row) {
  if (!IsTactics(s.run)) return false;
  const std::optional<double> volume = spfacil1.Number(kFacObsVolCol, row);
  // An empty or non-numeric volume, like a volume of 0, does not hold the row back.
  return volume && *volume > 0;
}

// The count typed into the box as a whole number, a half going to the even neighbour; a number
// too large for a double stands as the infinity of its sign.
double RowsAsked(const std::string& answer) {
  const NumResult<double> v = ParseDouble(answer);
  if (v.error == NumError::Overflow) {
    // The sign is a minus that stands before the first digit: -1e999 gives minus infinity and
    // 1e999 plus infinity. Where there is no minus, find returns npos, which is not less than any
    // position, so the number counts as positive.
    return answer.find('-') < answer.find_first_of("0123456789") ? -HUGE_VAL : HUGE_VAL;
  }
  // 2.5 gives 2 and 3.5 gives 4.
  return RoundHalfEven(v.value);
}

// The model count that follows the grid's rows; nothing for the grids without one.
int16_t* RowCountOf(Session& s, std::string_view name) {
  ModelHeader& h = s.model.Header;
  if (name == "spfacil1") return &h.FacilityCount;
  if (name == "spsector1") return &h.SectorCount;
  if (name == "spbarr") return &h.BarrierCount;
  if (name == "spCurOvr") return &h.CurveOverrideCount;
  if (name == "spImgOvr") return &h.ImageOverrideCount;
  if (name == "spRadOvr") return &h.RadiusOverrideCount;
  if (name == "spSister") return &h.SisterPairCount;
  if (name == "spForecast") return &s.model.ForecastCount;
  if (name == "spcorr") {
    const int16_t k = s.survey.CurrentSurvey;
    // The survey grid's count belongs to the current survey. A survey number below 1, past the
    // header's count or past the array yields null, and the caller then changes no count.
    if (k >= 1 && k <= h.SurveyCount && static_cast<size_t>(k) <= s.model.Surveys.size()) {
      return &s.model.Surveys[static_cast<size_t>(k)].RowCount;
    }
  }
  return nullptr;
}

// An edit still open in the grid ends in its own cell before rows move under it; otherwise its
// text would later be written into whichever row then stands there.
void EndOpenEdit(Sheet& g) {
  if (g.IsEditing()) g.SetActiveCell(g.ActiveCol(), g.ActiveRow());
}

// Facility and sector rows also raise their rows-changed flag; for sectors StoreSecGrid reads it
// and gives up the sorted view. Override rows make only the pull stale, while facilities, sectors,
// barriers and sister pairs make the distances stale.
void RowsDeleted(Session& s, std::string_view name, int k) {
  // The count stops at 0: 12 less 3 leaves 9, but 2 less 3 leaves 0.
  if (int16_t* count = RowCountOf(s, name)) *count = static_cast<int16_t>(std::max(*count - k, 0));
  CalcState& calc = s.calc;
  if (name == "spfacil1") {
    s.grid.FacRowsChanged = true;
    calc.DistancesCalculated = false;
  } else if (name == "spsector1") {
    s.grid.SecRowsChanged = true;
    calc.DistancesCalculated = false;
  } else if (name == "spbarr" || name == "spSister") {
    calc.DistancesCalculated = false;
  } else if (name == "spCurOvr" || name == "spImgOvr" || name == "spRadOvr") {
    calc.PullCalculated = false;
  }
}

// The focus and group tests come before the question for a number, so nobody types a count for a
// grid that cannot take rows. No flag is touched until AddGridRows has reported back.
void AddRows(Session& s, MainGrids& grids, int shownTab, Ui& ui, AddKind kind) {
  const AddTexts& texts = kAddTexts[static_cast<size_t>(kind)];
  const FocusedGrid grid = FindFocusedGrid(grids);
  if (!grid) {
    ui.MsgBox(texts.notGrid);
    return;
  }
  if (grid.IsGroupGrid()) {
    ui.MsgBox(texts.groupGrid);
    return;
  }
  int16_t n = 1;
  if (kind == AddKind::AddX) {
    const std::optional<std::string> answer = ui.InputBox("How many rows do you wish to add?");
    if (!answer || answer->empty()) return;
    if (!IsNumber(*answer)) {
      ui.MsgBox("Please try again with a valid number");
      return;
    }
    const double asked = RowsAsked(*answer);
    // Rounding comes first, so 0.5 becomes 0 and ends here without a message, just as a negative
    // number does.
    if (asked <= 0) return;
    // More than a count can hold is more than any grid's maximum.
    if (asked > INT16_MAX) {
      const std::string limit = GridLimitMessage(s, grid.name);
      if (!limit.empty()) ui.MsgBox(limit);
      return;
    }
    // The number is whole and lies between 1 and 32767 by now, so the cast loses nothing.
    n = static_cast<int16_t>(asked);
  }
  int16_t result = 0;
  Sheet& g = *grid.sheet;
  EndOpenEdit(g);
  AddGridRows(s, result, n, g, grid.name, kind == AddKind::Insert, ui);
  // A result of 1 ends the command before anything is marked as changed.
  if (result == 1) return;
  s.run.GridChanged = true;
  // The tab on show decides here, not the name of the grid that got the rows.
  if (shownTab == kTabFacilities || shownTab == kTabSectors || shownTab == kTabBarriers ||
      shownTab == kTabSisterPairs) {
    s.calc.DistancesCalculated = false;
  }
  g.SetActiveCell(kFirstCol, g.CurrentRow());
}

}  // namespace

void EGInsertRow(Session& s, MainGrids& grids, int shownTab, Ui& ui) {
  AddRows(s, grids, shownTab, ui, AddKind::Insert);
}

void EGAppendRow(Session& s, MainGrids& grids, int shownTab, Ui& ui) {
  AddRows(s, grids, shownTab, ui, AddKind::Append);
}

void EGAddXRows(Session& s, MainGrids& grids, int shownTab, Ui& ui) { AddRows(s, grids, shownTab, ui, AddKind::AddX); }

void checkForSis(const Session& s, Sheet& spfacil1, const Sheet& spSister, int16_t row, bool& err, Ui& ui) {
  spfacil1.SetCurrentCell(kFacKeyCol, row);
  const std::optional<double> cell = spfacil1.Number(kFacKeyCol, row);
  if (!cell) return;
  // Both keys are narrowed to float before they are compared, so the same decimal key matches even
  // if one cell holds it with more digits than a float keeps.
  const auto key = static_cast<float>(*cell);
  // The smaller of the two bounds keeps the loop inside both the pairs in use and the rows the
  // grid has.
  const int pairs = std::min<int>(s.model.Header.SisterPairCount, spSister.RowCount());
  for (int r = 1; r <= pairs; ++r) {
    for (int c = kSisFacility1Col; c <= kSisFacility2Col; ++c) {
      const std::optional<double> member = spSister.Number(c, r);
      if (member && static_cast<float>(*member) == key) {
        err = true;
        ui.MsgBox("You must delete all sister pairs with facility ID " + GeneralNumber(key) +
                  " before deleting this row.");
        return;
      }
    }
  }
}

namespace {

// The key is taken from the shown text, with grouping commas removed: 1,234.5 is parsed as 1234.5.
// An empty or non-numeric cell gives no key, so its row takes no overrides with it.
std::optional<int32_t> RowKey(const Sheet& g, int col, int r) {
  std::string text = g.DisplayText(col, r);
  std::erase(text, ',');
  const NumResult<int32_t> key = ParseMapKey(text);
  if (!IsNumber(text) || !key.ok()) return std::nullopt;
  return key.value;
}

// Rows r1 .. r1 + n - 1 deleted. A facility or sector row takes the overrides naming its key
// with it (unless another row keeps the key): left behind they would stay in the file for no
// facility, and a facility given the key later would take them as its own.
void DeleteGridRows(Session& s, MainGrids& grids, const FocusedGrid& grid, int r1, int n, Ui& ui) {
  Sheet& g = *grid.sheet;
  const bool facility = grid.Is("spfacil1");
  const int col = facility ? kFacKeyCol : kSecKeyCol;
  std::vector<int32_t> keys;
  if (facility || grid.Is("spsector1")) {
    // The keys have to be read before DeleteRows, because afterwards other rows stand at these
    // numbers.
    for (int r = r1; r < r1 + n; ++r)
      if (const std::optional<int32_t> key = RowKey(g, col, r)) keys.push_back(*key);
  }
  g.DeleteRows(r1, n);
  if (keys.empty()) return;
  for (int r = 1; r <= g.RowCount(); ++r) {
    // A key that a remaining row still carries is struck off. With keys 5, 7, 5 in rows 1 to 3 and
    // rows 1 and 2 deleted, the list is 5 and 7; row 3 still has 5, so only the overrides of 7 are
    // dropped.
    if (const std::optional<int32_t> key = RowKey(g, col, r)) std::erase(keys, *key);
  }
  int dropped = 0;
  for (const int32_t key : keys) dropped += DropOverridesOfKey(s, facility, key);
  if (dropped == 0) return;
  // The old setting is put back instead of simply switching events on, so a caller that had them
  // off keeps them off. LoadOverGrid leaves this switch to its caller.
  const bool events = s.run.GridEventsOn;
  s.run.GridEventsOn = false;
  LoadOverGrid(s.model, grids.spCurOvr, grids.spImgOvr, grids.spRadOvr, ui);
  s.run.GridEventsOn = events;
}

}  // namespace

void EGDeleteRow(Session& s, MainGrids& grids, Ui& ui) {
  const FocusedGrid grid = FindFocusedGrid(grids);
  // Tested ahead of the confirmation, so a row that must stay is refused without first asking
  // whether to delete it.
  if (grid.Is("spfacil1") && WasInBalanceModel(s, *grid.sheet, grid.sheet->ActiveRow())) {
    ui.MsgBox(kInBalanceModel);
    return;
  }
  if (ui.MsgBox(kDeleteConfirm, MsgButtons::YesNo, "Delete Row") != Answer::Yes) return;
  if (!grid) {
    ui.MsgBox(kDeleteNotGrid);
    return;
  }
  if (grid.IsGroupGrid()) {
    ui.MsgBox(kDeleteGroupGrid);
    return;
  }
  Sheet& g = *grid.sheet;
  if (g.RowCount() == 0) return;
  EndOpenEdit(g);
  const int row = g.ActiveRow();
  g.SetCurrentCell(g.CurrentCol(), row);
  if (grid.Is("spfacil1") && s.model.Header.SisterPairCount > 0) {
    // checkForSis sets err but does not clear it, so it has to start as false.
    bool err = false;
    checkForSis(s, g, grids.spSister, static_cast<int16_t>(row), err, ui);
    if (err) return;
  }
  DeleteGridRows(s, grids, grid, row, 1, ui);
  s.run.GridChanged = true;
  // Lowers the count only after the row has left the grid.
  RowsDeleted(s, grid.name, 1);
}

void EGDelHighlightedRows(Session& s, MainGrids& grids, Ui& ui) {
  const FocusedGrid grid = FindFocusedGrid(grids);
  if (grid.IsGroupGrid()) {
    ui.MsgBox(kDeleteGroupGrid);
    return;
  }
  if (!grid) {
    ui.MsgBox(kDeleteNotGrid);
    return;
  }
  Sheet& g = *grid.sheet;
  int deleted = 0;
  const std::vector<Block>& blocks = g.Selections();
  if (blocks.empty()) {
    ui.MsgBox("No rows were selected - no rows were deleted");
  } else if (blocks.size() > 1) {
    ui.MsgBox("Only 1 group of contiguous rows may be selected - no rows were deleted");
  } else {
    if (ui.MsgBox(kDeleteConfirm, MsgButtons::YesNo, "Delete Rows?") != Answer::Yes) return;
    EndOpenEdit(g);
    const Block block = blocks.front();
    // A block may be dragged upwards, so its ends are put in order and held to the data rows: 8 to
    // 5 becomes 5 to 8, and a block that starts on heading row 0 starts at 1. Whole selected
    // columns stand for all rows.
    int r1 = block.WholeCols() ? 1 : std::max(std::min(block.r1, block.r2), 1);
    int r2 = block.WholeCols() ? g.RowCount() : std::min(std::max(block.r1, block.r2), g.RowCount());
    if (grid.Is("spfacil1")) {
      const bool pairs = s.model.Header.SisterPairCount > 0;
      // Each row in the block is tested before the first is deleted, so one row that must stay
      // cancels the whole deletion and the block is not left half removed.
      for (int r = r1; r <= r2; ++r) {
        if (WasInBalanceModel(s, g, r)) {
          ui.MsgBox(kInBalanceModel);
          return;
        }
        if (pairs) {
          bool err = false;
          checkForSis(s, g, grids.spSister, static_cast<int16_t>(r), err, ui);
          if (err) return;
        }
      }
    }
    // An empty grid with whole columns selected gives 1 to 0; nothing is deleted then and the
    // count falls by 0.
    if (r1 <= r2) {
      deleted = r2 - r1 + 1;
      DeleteGridRows(s, grids, grid, r1, deleted, ui);
    }
  }
  s.run.GridChanged = true;
  RowsDeleted(s, grid.name, deleted);
  g.ClearSelection();
}

}  // namespace tavri
