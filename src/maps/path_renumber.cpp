// The Path window's renumbering: Re num, the marks, the clicks, the question loop and the new
// keys applied to the facilities, their overrides and their sister pairs.
#include <algorithm>

#include "base/number_format.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/override_grid.h"
#include "grids/sister_grid.h"
#include "maps/display_model.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/path_edits.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};

void RenumberList(Vec1<OverrideRec>& list, int16_t count, const KeyMap& keys) {
  const size_t n = std::min(static_cast<size_t>(std::max<int16_t>(count, 0)), list.size());
  for (size_t i = 1; i <= n; ++i) {
    const auto it = keys.find(list[i].FacilityKey);
    if (it != keys.end()) list[i].FacilityKey = it->second;
  }
}

}  // namespace

KeyMap RenumberKeyMap(const Model& m, const Vec1<int16_t>& marks) {
  KeyMap keys;
  const size_t n = std::min(FacilitiesInUse(m), marks.size());
  keys.reserve(n);
  // emplace keeps the first facility of a key, as the search in index order finds it.
  for (size_t i = 1; i <= n; ++i) keys.emplace(m.Facilities[i].MapKey, static_cast<int32_t>(marks[i]) * 100);
  return keys;
}

void RenumberOverrides(Model& m, const KeyMap& keys) {
  RenumberList(m.CurveOverrides, m.Header.CurveOverrideCount, keys);
  RenumberList(m.ImageOverrides, m.Header.ImageOverrideCount, keys);
  RenumberList(m.RadiusOverrides, m.Header.RadiusOverrideCount, keys);
}

void RenumberSisterPairs(Vec1<SisterPair>& pairs, size_t count, const KeyMap& keys) {
  const size_t n = std::min(count, pairs.size());
  for (size_t p = 1; p <= n; ++p) {
    for (int32_t* key : {&pairs[p].Facility1Key, &pairs[p].Facility2Key}) {
      const auto it = keys.find(*key);
      if (it != keys.end()) *key = it->second;
    }
  }
}

void PathEdits::RenumMark(size_t f, bool numbered) {
  const FacilityRec& fac = s_.model.Facilities[f];
  const double d = w_.dpsize;
  const Rgb colour = numbered ? kBlack : kRed;
  pic_.SetFillColor(colour);
  pic_.SetForeColor(colour);
  pic_.SetFillStyle(FillStyle::Solid);
  pic_.Box(fac.X - d, fac.Y - d, fac.X + d, fac.Y + d, kBlack);
  // Beside the box's second corner, where the map's key label stands.
  pic_.CurrentX = pic_.CurrentX + 1.2 * d;
  pic_.CurrentY = fac.Y + d;
  if (numbered) {
    pic_.Print(std::to_string(RenumMarks[f]));
  } else if (maps_.Flags.FacMKOn) {
    pic_.SetForeColor(kRgbWhite);
    pic_.Print(MapKeyText(fac.MapKey));
  }
}

void PathEdits::cmdReNumClick() {
  if (w_.Armed(DPMode::ReNum)) {
    w_.SetArmed(DPMode::ReNum, false);
    return;
  }
  w_.ToggleMode(DPMode::ReNum);
  ui_.MsgBox(kRenumStart);
  if (links_.grids) {
    GridEventsOff off(s_.run);
    ResetFacSort(s_, links_.grids->spfacil1);
    w_.FacGridRow.reset();
  }
  const size_t n = FacilitiesInUse(s_.model);
  RenumMarks = Vec1<int16_t>(n);
  w_.dpsize = static_cast<float>(SymbolSize(pic_));
  for (size_t f = 1; f <= n; ++f) RenumMark(f, false);
  RenumNext = 1;
  s_.run.BarriersMapEdited = true;
}

void PathEdits::RedrawRenumMarks() {
  pic_.SetDrawMode(DrawMode::Copy);
  w_.dpsize = static_cast<float>(SymbolSize(pic_));
  const size_t n = std::min(FacilitiesInUse(s_.model), RenumMarks.size());
  for (size_t f = 1; f <= n; ++f) RenumMark(f, false);
  for (size_t f = 1; f <= n; ++f)
    if (RenumMarks[f] > 0) RenumMark(f, true);
}

void PathEdits::RenumClick() {
  const Model& m = s_.model;
  const size_t n = std::min(FacilitiesInUse(m), RenumMarks.size());
  const int f = NearestPoint(
      n, [](size_t) { return true; }, [&](size_t k) { return m.Facilities[k].X; },
      [&](size_t k) { return m.Facilities[k].Y; }, w_.LastPressX, w_.LastPressY, false);
  if (f == 0) return;
  int16_t& mark = RenumMarks[static_cast<size_t>(f)];
  if (mark > 0) {
    ui_.MsgBox(kAlreadyRenumbered);
    return;
  }
  mark = RenumNext;
  RenumMark(static_cast<size_t>(f), true);
  if (static_cast<size_t>(RenumNext) < n) {
    ++RenumNext;
    return;
  }
  // Every facility has its number: the loop ends only with the numbers applied or dropped.
  w_.SetArmed(DPMode::ReNum, false);
  for (;;) {
    const Answer save = ui_.MsgBox(kRenumSave, MsgButtons::YesNo);
    ui_.MsgBox(kRenumExit);
    if (save == Answer::Yes) {
      ApplyRenumbering();
      return;
    }
    if (ui_.MsgBox(kRenumDrop, MsgButtons::YesNo) == Answer::Yes) return;
  }
}

void PathEdits::ApplyRenumbering() {
  Model& m = s_.model;
  s_.calc.PullCalculated = false;
  s_.calc.DistancesCalculated = false;
  s_.run.GridChanged = true;
  const KeyMap keys = RenumberKeyMap(m, RenumMarks);
  const size_t pairs = SisterPairsInUse(m);
  if (links_.grids && links_.tabs) {
    MainGrids& g = *links_.grids;
    GridEventsOff off(s_.run);
    // The grid in entry order first, so that row i shows facility i and the store finds each
    // row's facility by its index column.
    ResetFacSort(s_, g.spfacil1);
    const int rows = std::min(static_cast<int>(RenumMarks.size()), g.spfacil1.RowCount());
    for (int i = 1; i <= rows; ++i) g.spfacil1.SetNumber(kFacKeyCol, i, RenumMarks[static_cast<size_t>(i)]);
    // The store checks the whole grid before it changes anything; only once it has taken the new
    // keys do the overrides and sister pairs follow them. The pairs go in first so that the store
    // marks the sister members by the new keys; a refused store gets the old pairs back and the
    // grid shows the model again.
    const Vec1<SisterPair> oldPairs = m.SisterPairs;
    RenumberSisterPairs(m.SisterPairs, pairs, keys);
    s_.run.AbortFlag = false;
    StoreFacGrid(s_, g.spfacil1, g.spSister, *links_.tabs, ui_);
    if (s_.run.AbortFlag) {
      m.SisterPairs = oldPairs;
      LoadFacGrid(s_, g.spfacil1, "Reg");
      s_.run.GridChanged = false;
    } else {
      RenumberOverrides(m, keys);
      if (pairs > 0) LoadSisGrid(m, g.spSister, ui_);
      LoadOverGrid(m, g.spCurOvr, g.spImgOvr, g.spRadOvr, ui_);
    }
  } else {
    const size_t n = std::min(FacilitiesInUse(m), RenumMarks.size());
    for (size_t i = 1; i <= n; ++i) m.Facilities[i].MapKey = static_cast<int32_t>(RenumMarks[i]) * 100;
    RenumberSisterPairs(m.SisterPairs, pairs, keys);
    RenumberOverrides(m, keys);
  }
  if (links_.exitWindow) links_.exitWindow();
}

}  // namespace tavri
