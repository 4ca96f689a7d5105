/*
 * Closes the facility on the active row of the facility grid and puts an open copy of it on the
 * row below, first as cells and then, through StoreFacGrid, as a model record. The records that
 * name the old key follow once that store has gone through: the three override lists first, then
 * the sister pairs, whose barriers are rebuilt from the result. The old key is read before the
 * grid changes and carried through to both copying steps. Cell writes and grid reloads run under
 * GridEventsOff, in blocks that end before the store and the closing messages.
 */
#include "grids/close_open_ident.h"

#include <optional>
#include <string>

#include "base/notice.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "calc/sister_pairs.h"
#include "grids/cell_checks.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/override_grid.h"
#include "grids/sister_grid.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr Rgb kClosedBack{230, 230, 230};
constexpr Rgb kClosedText{150, 150, 150};

// One override array with its count, its maximum and the message for a row that does not fit. The
// array and the count are references, so CopyOverrideRows writes straight to the model. Records
// sit at 1 to count.
struct OverrideList {
  Vec1<OverrideRec>& rows;
  int16_t& count;
  int16_t max;
  std::string refusal;
};

// Appends a copy, with the new key, of every row that named the old key when the list was started.
bool CopyOverrideRows(OverrideList list, int32_t oldKey, int32_t newKey, Ui& ui) {
  bool copied = false;
  // The end is fixed before the loop because copies go onto the same array; with a live count the
  // loop would also walk over the rows it has just added.
  const int16_t before = list.count;
  for (int16_t i = 1; i <= before && static_cast<size_t>(i) <= list.rows.size(); ++i) {
    const OverrideRec row = list.rows[static_cast<size_t>(i)];
    if (row.FacilityKey != oldKey) continue;
    // The count is also the index of the last used slot, so a count equal to the header's maximum
    // or to the array's length leaves no slot for the copy.
    if (list.count >= list.max || static_cast<size_t>(list.count) >= list.rows.size()) {
      ui.MsgBox(list.refusal);
      continue;
    }
    ++list.count;
    list.rows[static_cast<size_t>(list.count)] = OverrideRec{newKey, row.SectorKey, row.Value};
    copied = true;
  }
  return copied;
}

}  // namespace

void CopyOverrides(Session& s, MainGrids& grids, int32_t oldKey, int32_t newKey, Ui& ui) {
  Model& m = s.model;
  ModelHeader& h = m.Header;
  const VocabularyWords& w = s.run.Vocabulary;
  bool copied = CopyOverrideRows(
      {m.ImageOverrides, h.ImageOverrideCount, h.MaxImageOverrides,
       w.ImageWord + " overrides were not created because the " + w.ImageWordLower + " override max is too low"},
      oldKey, newKey, ui);
  copied |= CopyOverrideRows(
      {m.CurveOverrides, h.CurveOverrideCount, h.MaxCurveOverrides,
       w.CurveWord + " overrides were not created because the " + w.CurveWordLower + " override max is too low"},
      oldKey, newKey, ui);
  copied |= CopyOverrideRows({m.RadiusOverrides, h.RadiusOverrideCount, h.MaxRadiusOverrides,
                              "Radius overrides were not created because the radius override max is too low"},
                             oldKey, newKey, ui);
  // With no row copied the grids still match the model, so neither the reload nor the message is
  // due; refused rows have already shown theirs.
  if (!copied) return;
  {
    GridEventsOff off(s.run);
    LoadOverGrid(m, grids.spCurOvr, grids.spImgOvr, grids.spRadOvr, ui);
  }
  ui.MsgBox("Overrides have been created");
}

void CopySisPairs(Session& s, MainGrids& grids, int32_t oldKey, int32_t newKey, GridTabs& tabs, Ui& ui) {
  Model& m = s.model;
  ModelHeader& h = m.Header;
  bool copied = false;
  const int16_t before = h.SisterPairCount;
  for (int16_t i = 1; i <= before && static_cast<size_t>(i) <= m.SisterPairs.size(); ++i) {
    const SisterPair pair = m.SisterPairs[static_cast<size_t>(i)];
    const bool first = pair.Facility1Key == oldKey;
    const bool second = pair.Facility2Key == oldKey;
    // A pair of the facility with itself gets one copy, as its first facility.
    if (!first && !second) continue;
    if (h.SisterPairCount >= h.MaxSisterPairs || static_cast<size_t>(h.SisterPairCount) >= m.SisterPairs.size()) {
      ui.MsgBox("Sister pairs were not created because the sister pair max is too low");
      continue;
    }
    SisterPair copy = pair;
    if (first) {
      copy.Facility1Key = newKey;
    } else {
      copy.Facility2Key = newKey;
    }
    // The copy is keyed one shown unit above the last pair: stored keys are shown keys times 100,
    // so after 700 comes 800. This must be read before the count is raised, while the count still
    // points at that last pair.
    copy.PairKey = m.SisterPairs[static_cast<size_t>(h.SisterPairCount)].PairKey + 100;
    ++h.SisterPairCount;
    m.SisterPairs[static_cast<size_t>(h.SisterPairCount)] = copy;
    copied = true;
  }
  if (!copied) return;
  {
    GridEventsOff off(s.run);
    LoadSisGrid(m, grids.spSister, ui);
  }
  // The barriers are built from the model's pairs, so this has to follow the copying. A notice may
  // ask for the sister grid, which is then brought up before the closing message.
  const NoticeRequests asked = ShowNotices(ui, BuildSisBarriers(m, s.calc));
  if (asked.showSisterPairs) {
    tabs.ShowTab(kTabSisterPairs);
    grids.spSister.GiveFocus();
  }
  ui.MsgBox("Sister pairs have been created");
}

void EGCloseOpen(Session& s, MainGrids& grids, const FocusedGrid& grid, GridTabs& tabs, Ui& ui) {
  Sheet& g = grids.spfacil1;
  const int r = g.ActiveRow();
  // Another focused grid, a heading row and a key TypedKey cannot read all end in the same
  // message.
  const std::optional<int32_t> oldKey = grid.Is("spfacil1") && r >= 1 ? TypedKey(g, kFacKeyCol, r) : std::nullopt;
  if (!oldKey) {
    ui.MsgBox("click on a facility before requesting to close facility");
    return;
  }
  ModelHeader& h = s.model.Header;
  // Room is checked in the header's maximum and in the array before a cell is touched, so a
  // refusal here leaves grid and model as they were.
  if (h.FacilityCount + 1 > h.MaxFacilities || static_cast<size_t>(h.FacilityCount) + 1 > s.model.Facilities.size()) {
    ui.MsgBox("You already have the maximum number of facilities.  Increase the maximum if you want more facilities");
    return;
  }
  {
    GridEventsOff off(s.run);
    ++h.FacilityCount;
    g.InsertRows(r + 1);
    s.calc.DistancesCalculated = false;
    s.calc.PullCalculated = false;
    s.calc.MarketCalculated = false;
    // Also a signal for later: a GridChanged still standing after StoreFacGrid is read below as a
    // refused store.
    s.run.GridChanged = true;

    const int copy = r + 1;
    for (int c = 1; c <= g.ColCount(); ++c) {
      if (g.HasFormula(c, r)) continue;
      const CellValue v = g.Value(c, r);
      if (v.type == ValueType::Number) {
        g.SetNumber(c, copy, v.number);
      } else if (v.type == ValueType::Text) {
        // The text is a view into the sheet, so it is copied out before the sheet is written to.
        const std::string text(v.text);
        g.SetText(c, copy, text);
      }
    }
    // The step is in shown units: 12 becomes 12.1, that is 1200 and 1210 as stored keys.
    g.SetNumber(kFacKeyCol, copy, g.Number(kFacKeyCol, r).value_or(0) + 0.1);
    g.SetLocked(Block::Cell(kFacImageCol, copy), false);
    for (int c : {kFacClosedCol, kFacObsVolCol, kFacRankCol, kFacIpaCol, kFacIpaDiffCol}) g.SetText(c, copy, "0");

    StylePatch closed;
    closed.backColor = kClosedBack;
    closed.foreColor = kClosedText;
    g.ApplyStyle(Block::Rows(r, r), closed);
    g.SetText(kFacClosedCol, r, "1");
    g.SetActiveCell(kFacKeyCol, r);
  }
  // Read back from the cell, so that the new key has gone through the same rounding as the old
  // one.
  const std::optional<int32_t> newKey = TypedKey(g, kFacKeyCol, r + 1);

  s.grid.FacRowsChanged = true;
  // Cleared first, so that an AbortFlag found after the store was raised by the store and is not
  // left from an earlier command.
  s.run.AbortFlag = false;
  StoreFacGrid(s, g, grids.spSister, tabs, ui);
  // A refused store (a facility with the new key already exists) has said why; without the new
  // facility in the model its overrides and sister pairs would name nothing.
  if (s.run.AbortFlag || s.run.GridChanged || !newKey) return;
  CopyOverrides(s, grids, *oldKey, *newKey, ui);
  CopySisPairs(s, grids, *oldKey, *newKey, tabs, ui);
}

}  // namespace tavri
