/*
 * Builds numbered groups of facilities or sectors from clicks and dragged rectangles on the map.
 * Picking a number parses its saved text into the shared selection list, from which MarkGrp sets
 * and draws this window's own marks. Clicks and rectangles then change list and marks together,
 * and SaveGroup turns the marks back into text for the model and its grid. controls.optFacil says
 * which kind is in hand, CurrentGrpNo is 0 while no group is, and the changed flags decide whether
 * AskToSave prompts. Marks are sized and measured before use, since the model and the picture's
 * scale may have changed.
 */
#include "maps/group_building.h"

#include <algorithm>
#include <cmath>

#include "base/codec.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "grids/group_creation.h"
#include "grids/group_grids.h"
#include "grids/main_grids.h"
#include "maps/chain_table.h"
#include "maps/display_model.h"
#include "maps/drawn_model.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "model/designations.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr const char* kSaveGroupQuestion = " Do you want to save the changes?";
constexpr Rgb kMarkRed{255, 0, 0};
constexpr Rgb kSectorGreen{0, 128, 0};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
// A click takes the nearest item nearer than this, however far.
constexpr double kNoDistance = 1000000.0;

size_t Facilities(const Session& s) { return FacilitiesInUse(s.model); }
size_t Sectors(const Session& s) { return SectorsInUse(s.model); }

// A facility past the end of the flags counts as open.
bool Closed(const Session& s, size_t i) { return i <= s.model.ClosedFlag.size() && s.model.ClosedFlag[i]; }

auto& Defs(Session& s, bool facility) { return facility ? s.model.FacilityGroupDefs : s.model.SectorGroupDefs; }

// The text is cut at its first NUL and then trimmed, so a definition of spaces alone is blank too.
bool SavedBlank(Session& s, bool facility, int group) {
  return Trim(CutAtNul(Defs(s, facility)[static_cast<size_t>(group)].str())).empty();
}

}  // namespace

std::string DeleteGroupQuestion(bool facility, int group) {
  return std::string(facility ? "Do you want to delete the current facility group "
                              : "Do you want to delete the current sector group ") +
         std::to_string(group) + "?";
}

std::string GroupOverflowMessage(bool facility, int group) {
  return std::string(facility ? " Error - facility group " : " Error - sector group ") + std::to_string(group) +
         " cannot be written in the " + std::to_string(kGroupTextMax) +
         " character maximum. Please check this group in the main form.";
}

void BlankGroup(Session& s, MainGrids& grids, bool facility, int group) {
  // Numbers outside 1 to kGroupNumbers are ignored. Otherwise definition and grid row are blanked
  // together, so that the two do not disagree.
  if (group < 1 || group > kGroupNumbers) return;
  Defs(s, facility)[static_cast<size_t>(group)].set("");
  (facility ? grids.spfacgrp : grids.spsecgrp).SetText(1, group, "");
}

GroupBuilder::GroupBuilder(Session& s, MapState& maps, MainGrids& grids, Ui& ui, MapPicture& pic, GroupsBuildHost& host,
                           WorkerPool& pool)
    : s_(s), maps_(maps), grids_(grids), ui_(ui), pic_(pic), host_(host), pool_(pool) {}

// ---- The group in hand

bool GroupBuilder::Activate() {
  // While RingGrpBusy is set the group in hand stays untouched, and the caller learns it from the
  // false result.
  if (RingGrpBusy) return false;
  // Changes are offered for saving before they are forgotten, as every other prompt of the window does.
  AskToSave();
  facGrpChanged = secGrpChanged = false;
  CurrentGrpNo = 0;
  // Records count from 1, so each vector has a spare entry 0.
  facMarked.assign(Facilities(s_) + 1, false);
  secMarked.assign(Sectors(s_) + 1, false);
  controls.optFacil = true;
  optFacilClick();
  ClearButtons();
  controls.mnuSetParamFacil = controls.mnuSetParamSector = false;
  controls.mnuAdjParamFacil = controls.mnuAdjParamSector = false;
  return true;
}

void GroupBuilder::AskToSave() {
  if (!facGrpChanged && !secGrpChanged) return;
  if (ui_.MsgBox(kSaveGroupQuestion, MsgStyle(MsgButtons::YesNo)) == Answer::Yes) {
    cmdSaveClick();
  } else {
    // Answering No only forgets that there were changes; it does not undo the marks or the list.
    facGrpChanged = secGrpChanged = false;
  }
}

void GroupBuilder::FillGroupList() {
  // The blank entry at position 0 makes each later position equal its group number, which MarkGrp
  // relies on.
  controls.CmbGrpList.assign(1, " ");
  for (int n = 1; n <= kGroupNumbers; ++n) controls.CmbGrpList.push_back(std::to_string(n));
  controls.CmbGrp = -1;
  CurrentGrpNo = 0;
}

void GroupBuilder::optFacilClick() {
  controls.optFacil = true;
  if (RingGrpBusy) return;
  AskToSave();
  ClearButtons();
  ClearMenu();
  FillGroupList();
}

void GroupBuilder::optSectorClick() {
  controls.optFacil = false;
  // optFacil already says sector here, yet unsaved facility changes are still stored as
  // facilities, because cmdSaveClick goes by the changed flags.
  AskToSave();
  ClearButtons();
  ClearMenu();
  FillGroupList();
}

void GroupBuilder::CmbGrpClick(int position) {
  controls.CmbGrp = position;
  if (position <= 0) {
    CurrentGrpNo = 0;
    return;
  }
  // Saving has to come before MarkGrp moves CurrentGrpNo, or the old group's changes would be
  // written under the new number.
  AskToSave();
  ClearButtons();
  ClearMenu();
  // The redraw clears the previous group's marks from the picture; done after MarkGrp it would
  // wipe the new ones.
  host_.RedrawWithLabels();
  MarkGrp();
}

void GroupBuilder::SizeMarks() {
  // The model may have grown or shrunk since the activation sized the marks.
  if (facMarked.size() != Facilities(s_) + 1) facMarked.resize(Facilities(s_) + 1, false);
  if (secMarked.size() != Sectors(s_) + 1) secMarked.resize(Sectors(s_) + 1, false);
}

int16_t& GroupBuilder::ListCount() {
  // The count is shared and may have been set for another list, so it is held between 0 and the
  // size of the list in hand. A count of 30 over a list of 20 becomes 20, and the returned
  // reference lets callers change the shared value.
  int16_t& count = s_.selection.Count;
  const size_t cap = controls.optFacil ? s_.selection.FacilityList.size() : s_.selection.SectorList.size();
  count = static_cast<int16_t>(std::clamp<int>(count, 0, static_cast<int>(cap)));
  return count;
}

void GroupBuilder::MarkGrp() {
  pic_.SetFillColor(kWhite);
  pic_.SetFillStyle(FillStyle::Solid);
  pic_.SetDrawMode(DrawMode::Copy);
  CurrentGrpNo = static_cast<int16_t>(controls.CmbGrp);
  if (CurrentGrpNo < 1 || CurrentGrpNo > kGroupNumbers) {
    ui_.MsgBox(kInvalidGroupNumber);
    return;
  }
  SizeMarks();
  MeasureMarks();
  const bool facility = controls.optFacil;
  // The parsers return true on failure; otherwise the members are read from the shared selection
  // list and the marks rebuilt from them.
  const bool failed = facility ? ParseFacGrp(s_, ui_, CurrentGrpNo) : ParseSecGrp(s_, ui_, CurrentGrpNo);
  std::vector<bool>& marks = facility ? facMarked : secMarked;
  // Cleared before the failure test, so a group that cannot be parsed leaves nothing marked and is
  // not saved with the former group's members.
  std::fill(marks.begin(), marks.end(), false);
  if (failed) {
    s_.selection.Count = 0;
    return;
  }
  const Vec1<int16_t>& list = facility ? s_.selection.FacilityList : s_.selection.SectorList;
  const int count = ListCount();
  for (int k = 1; k <= count; ++k) {
    const int i = list[static_cast<size_t>(k)];
    // A list entry outside the records gets no mark, and as SaveGroup reads only the marks it
    // drops out at the next save.
    if (i < 1 || static_cast<size_t>(i) >= marks.size()) continue;
    marks[static_cast<size_t>(i)] = true;
    DrawMember(facility, i);
  }
  FacilityMenus(facility);
  SectorMenus(!facility);
  if (facility) controls.cmdSetCurveVisible = true;
}

void GroupBuilder::MarkInHand() {
  pic_.SetFillColor(kWhite);
  pic_.SetFillStyle(FillStyle::Solid);
  pic_.SetDrawMode(DrawMode::Copy);
  MeasureMarks();
  const bool facility = controls.optFacil;
  const Vec1<int16_t>& list = facility ? s_.selection.FacilityList : s_.selection.SectorList;
  // Draws from the list as it stands, without parsing the saved text again, so unsaved additions
  // are drawn too.
  for (int k = 1; k <= ListCount(); ++k) DrawMember(facility, list[static_cast<size_t>(k)]);
}

void GroupBuilder::FacilityMenus(bool on) { controls.mnuSetParamFacil = controls.mnuAdjParamFacil = on; }
void GroupBuilder::SectorMenus(bool on) { controls.mnuSetParamSector = controls.mnuAdjParamSector = on; }

// ---- Modes

bool GroupBuilder::Armed(GroupBuildMode m) const {
  switch (m) {
    case GroupBuildMode::AddItem: return addItemMode;
    case GroupBuildMode::DelItem: return delItemMode;
    case GroupBuildMode::Rect: return rectMode;
  }
  return false;
}

std::optional<Rgb> GroupBuilder::ButtonFace(GroupBuildMode m) const {
  if (Armed(m)) return Rgb{255, 210, 210};
  return std::nullopt;
}

void GroupBuilder::ArmClickMode(bool add) {
  if (CurrentGrpNo <= 0) {
    ui_.MsgBox(add ? kNoGroupForAdd : kNoGroupForDelete);
    return;
  }
  bool& mode = add ? addItemMode : delItemMode;
  // A second click on the same button only disarms it.
  if (mode) {
    mode = false;
    return;
  }
  // Arming alone counts as a change, so the prompt to save comes even if no item is then clicked.
  // ClickDelete relies on this, as it sets no changed flag itself.
  mode = true;
  (controls.optFacil ? facGrpChanged : secGrpChanged) = true;
  // One mouse mode at a time: pan, zoom, rectangle and the opposite click mode go off. Press tests
  // rectMode first, so a rectangle left armed would swallow the add and delete clicks.
  host_.DisarmPan();
  maps_.ZoomMode = false;
  rectMode = false;
  (add ? delItemMode : addItemMode) = false;
  host_.ArrowPointer();
}

void GroupBuilder::cmdAddItemClick() { ArmClickMode(true); }
void GroupBuilder::cmdDelItemClick() { ArmClickMode(false); }

bool GroupBuilder::AskDeleteSaved(bool facility, int group) {
  // Yes blanks the stored group at once, not at the next save.
  if (ui_.MsgBox(DeleteGroupQuestion(facility, group), MsgStyle(MsgButtons::YesNo)) != Answer::Yes) return false;
  BlankGroup(s_, grids_, facility, group);
  return true;
}

void GroupBuilder::cmdRectClick() {
  if (rectMode) {
    rectMode = false;
    return;
  }
  if (CurrentGrpNo <= 0) {
    ui_.MsgBox(kNoGroupForRing);
    return;
  }
  const bool facility = controls.optFacil;
  bool& changed = facility ? facGrpChanged : secGrpChanged;
  // The question comes when there is something to lose, in hand or saved. Answering No still arms
  // the rectangle, which then adds to the present members.
  if (changed || !SavedBlank(s_, facility, CurrentGrpNo)) {
    if (AskDeleteSaved(facility, CurrentGrpNo)) {
      // The saved text is blank and the marks are cleared next, so nothing is left to save.
      changed = false;
      if (ListCount() > 0) ClearMarks(facility);
    }
  }
  rectMode = true;
  maps_.ZoomMode = false;
  host_.DisarmPan();
  addItemMode = delItemMode = false;
  host_.ArrowPointer();
}

void GroupBuilder::ClearButtons() {
  host_.DisarmPan();
  maps_.ZoomMode = false;
  DisarmGroupModes();
  host_.ArrowPointer();
}

void GroupBuilder::DisarmGroupModes() { rectMode = addItemMode = delItemMode = false; }

void GroupBuilder::ClearMenu() {
  controls.cmdSetCurveVisible = false;
  FacilityMenus(false);
  SectorMenus(false);
}

// ---- Marks and the list

void GroupBuilder::MeasureMarks() { markSize_ = std::fabs(0.4 * pic_.TextHeight("8")); }

// The marks measure 0.4 x the height of "8" from the centre (markSize_, measured once per
// command): a box of that half side, or a circle of that radius.
void GroupBuilder::DrawMember(bool facility, int i) {
  pic_.SetFillColor(kWhite);
  const double d = markSize_;
  if (facility) {
    const FacilityRec& f = s_.model.Facilities[static_cast<size_t>(i)];
    dpsize = static_cast<float>(d);
    pic_.Box(f.X - d, f.Y - d, f.X + d, f.Y + d, kMarkRed);
  } else {
    const SectorRec& sec = s_.model.Sectors[static_cast<size_t>(i)];
    dpsize = static_cast<float>(d / 4);
    pic_.Circle(sec.X, sec.Y, d, kMarkRed);
  }
}

void GroupBuilder::DrawRemoved(bool facility, int i) {
  // Uses the same size as DrawMember, so the plain symbol covers the red mark; markSize_ has to be
  // current.
  const double d = markSize_;
  if (facility) {
    const FacilityRec& f = s_.model.Facilities[static_cast<size_t>(i)];
    dpsize = static_cast<float>(d);
    pic_.SetFillColor(kBlack);
    pic_.Box(f.X - d, f.Y - d, f.X + d, f.Y + d, kBlack);
  } else {
    const SectorRec& sec = s_.model.Sectors[static_cast<size_t>(i)];
    dpsize = static_cast<float>(d / 4);
    pic_.SetFillColor(kSectorGreen);
    pic_.Circle(sec.X, sec.Y, d, kSectorGreen);
  }
}

void GroupBuilder::FollowRecords(const std::vector<int16_t>& facilities, const std::vector<int16_t>& sectors) {
  const bool facility = controls.optFacil;
  // This table leads from an old record number to its present one through RecordNow; a result of 0
  // or less is skipped below as a record that is gone.
  const std::vector<int16_t>& now = facility ? facilities : sectors;
  Vec1<int16_t>& list = facility ? s_.selection.FacilityList : s_.selection.SectorList;
  int16_t& count = ListCount();
  // The marks are the window's own; the shared list may have served the main window since. The
  // members keep the list's order where it still holds them, the others follow in record order.
  const std::vector<bool> marked = facility ? facMarked : secMarked;
  // Guards against a record listed twice. Say 2, 5 and 7 are marked and the list holds 5, 2:
  // members becomes 5, 2, 7. If 5 has gone and 7 is now 6, the list ends as 2, 6 and kept is 2.
  std::vector<bool> taken(marked.size(), false);
  std::vector<size_t> members;
  for (size_t k = 1; k <= std::min(static_cast<size_t>(std::max<int16_t>(count, 0)), list.size()); ++k) {
    const auto r = static_cast<size_t>(std::max<int16_t>(list[k], 0));
    if (r > 0 && r < marked.size() && marked[r] && !taken[r]) {
      members.push_back(r);
      taken[r] = true;
    }
  }
  for (size_t r = 1; r < marked.size(); ++r)
    if (marked[r] && !taken[r]) members.push_back(r);
  // The old marks were copied into marked, so they survive this resizing to the present record
  // counts. The other kind's marks are left empty.
  facMarked.assign(Facilities(s_) + 1, false);
  secMarked.assign(Sectors(s_) + 1, false);
  std::vector<bool>& marks = facility ? facMarked : secMarked;
  int16_t kept = 0;
  for (size_t r : members) {
    const int16_t record = RecordNow(now, static_cast<int>(r));
    if (record <= 0 || static_cast<size_t>(record) >= marks.size() || static_cast<size_t>(kept) >= list.size())
      continue;
    list[static_cast<size_t>(++kept)] = record;
    marks[static_cast<size_t>(record)] = true;
  }
  // Zeroes the entries left over when fewer members remain than before.
  for (size_t k = static_cast<size_t>(kept) + 1;
       k <= std::min(static_cast<size_t>(std::max<int16_t>(count, 0)), list.size()); ++k)
    list[k] = 0;
  count = kept;
}

void GroupBuilder::Append(bool facility, int i) {
  Vec1<int16_t>& list = facility ? s_.selection.FacilityList : s_.selection.SectorList;
  int16_t& count = ListCount();
  // A full list refuses the member silently and leaves it unmarked, which keeps list and marks in
  // step. Callers have already sized the marks and checked that i is not marked yet.
  if (static_cast<size_t>(count) >= list.size()) return;
  ++count;
  list[static_cast<size_t>(count)] = static_cast<int16_t>(i);
  (facility ? facMarked : secMarked)[static_cast<size_t>(i)] = true;
}

void GroupBuilder::RemoveAt(bool facility, int position) {
  Vec1<int16_t>& list = facility ? s_.selection.FacilityList : s_.selection.SectorList;
  int16_t& count = ListCount();
  // Closes the gap: removing position 1 from 4, 7, 9 leaves 7, 9, 0 with a count of 2. The caller
  // clears the mark.
  for (int k = position; k < count; ++k) list[static_cast<size_t>(k)] = list[static_cast<size_t>(k + 1)];
  list[static_cast<size_t>(count)] = 0;
  --count;
}

void GroupBuilder::ClearMarks(bool facility) {
  SizeMarks();
  MeasureMarks();
  if (!facility) {
    pic_.SetFillColor(kSectorGreen);
    for (size_t j = 1; j < secMarked.size(); ++j) {
      if (!secMarked[j]) continue;
      secMarked[j] = false;
      DrawRemoved(false, static_cast<int>(j));
    }
  } else {
    std::fill(facMarked.begin(), facMarked.end(), false);
    const double d = markSize_;
    // Every open facility is repainted in its chain's colour, marked or not, whereas for sectors
    // only the marked ones are.
    for (size_t j = 1; j < facMarked.size(); ++j) {
      if (Closed(s_, j)) continue;
      const FacilityRec& f = s_.model.Facilities[j];
      const Rgb colour = FacilityChainColour(maps_.Chains, j);
      pic_.SetFillColor(colour);
      pic_.SetForeColor(colour);
      pic_.Box(f.X - d, f.Y - d, f.X + d, f.Y + d, colour);
      // The label comes after the box, which could otherwise paint over it.
      if (maps_.Flags.FacMKOn) FacilityLabel(f, d, pic_);
    }
  }
  ListCount() = 0;
}

// ---- Picture1's mouse

bool GroupBuilder::Press(double x, double y) {
  // The scale may have changed since the last command, and with it the text height in model units.
  MeasureMarks();
  dpsize = static_cast<float>(markSize_);
  if (rectMode) {
    dragStartX = dragLastX = static_cast<float>(x);
    dragStartY = dragLastY = static_cast<float>(y);
    pic_.SetDrawWidth(1);
    // In NotXor, drawing the same box twice restores the picture, so Move and Release can erase it
    // without a redraw.
    pic_.SetDrawMode(DrawMode::NotXor);
    pic_.SetForeColor(kBlack);
    return true;
  }
  if (!addItemMode && !delItemMode) return false;
  SizeMarks();
  pic_.SetFillStyle(FillStyle::Solid);
  pic_.SetDrawMode(DrawMode::Copy);
  const bool facility = controls.optFacil;
  if (addItemMode) {
    ClickAdd(facility, x, y);
  } else {
    ClickDelete(facility, x, y);
  }
  return true;
}

void GroupBuilder::ClickAdd(bool facility, double x, double y) {
  const size_t n = facility ? Facilities(s_) : Sectors(s_);
  // The total includes closed facilities; when only closed ones are left to add, the search below
  // finds nothing and gives the other message.
  if (static_cast<size_t>(ListCount()) >= n) {
    ui_.MsgBox(facility ? kAllFacilitiesIn : kAllSectorsIn);
    return;
  }
  pic_.SetFillColor(kWhite);
  const std::vector<bool>& marks = facility ? facMarked : secMarked;
  double best = kNoDistance;
  size_t found = 0;
  for (size_t j = 1; j <= n; ++j) {
    if (marks[j] || (facility && Closed(s_, j))) continue;
    const double jx = facility ? s_.model.Facilities[j].X : s_.model.Sectors[j].X;
    const double jy = facility ? s_.model.Facilities[j].Y : s_.model.Sectors[j].Y;
    const double d = std::hypot(jx - x, jy - y);
    // Distances are in model coordinates, not miles. On a tie the lower record wins, since only a
    // strictly smaller distance replaces the best.
    if (d < best) {
      best = d;
      found = j;
    }
  }
  if (found == 0) {
    ui_.MsgBox(facility ? kNoOpenFacility : kNoSectorToAdd);
    return;
  }
  (facility ? facGrpChanged : secGrpChanged) = true;
  Append(facility, static_cast<int>(found));
  DrawMember(facility, static_cast<int>(found));
  // Only the first member has to switch the menus on; ClickDelete switches them off with the last.
  if (ListCount() == 1) {
    if (facility) controls.cmdSetCurveVisible = true;
    (facility ? controls.mnuSetParamFacil : controls.mnuSetParamSector) = true;
    (facility ? controls.mnuAdjParamFacil : controls.mnuAdjParamSector) = true;
  }
}

void GroupBuilder::ClickDelete(bool facility, double x, double y) {
  const int count = ListCount();
  if (count == 0) {
    ui_.MsgBox(facility ? kNoFacilityToDelete : kNoSectorToDelete);
    return;
  }
  const Vec1<int16_t>& list = facility ? s_.selection.FacilityList : s_.selection.SectorList;
  const std::vector<bool>& marks = facility ? facMarked : secMarked;
  auto distance = [&](size_t j) {
    const double jx = facility ? s_.model.Facilities[j].X : s_.model.Sectors[j].X;
    const double jy = facility ? s_.model.Facilities[j].Y : s_.model.Sectors[j].Y;
    return std::hypot(jx - x, jy - y);
  };
  // The search starts from the first listed member, which therefore wins a tie. If it lies outside
  // the marks, kNoDistance lets a nearer marked record take its place.
  size_t chosen = static_cast<size_t>(std::max<int16_t>(list[1], 0));
  double best = chosen >= 1 && chosen < marks.size() ? distance(chosen) : kNoDistance;
  for (size_t j = 1; j < marks.size(); ++j) {
    if (!marks[j]) continue;
    const double d = distance(j);
    if (d < best) {
      best = d;
      chosen = j;
    }
  }
  if (chosen < 1 || chosen >= marks.size()) return;
  (facility ? facMarked : secMarked)[chosen] = false;
  for (int k = 1; k <= count; ++k) {
    if (list[static_cast<size_t>(k)] == static_cast<int16_t>(chosen)) {
      RemoveAt(facility, k);
      break;
    }
  }
  DrawRemoved(facility, static_cast<int>(chosen));
  if (ListCount() == 0) {
    if (facility) controls.cmdSetCurveVisible = false;
    (facility ? controls.mnuSetParamFacil : controls.mnuSetParamSector) = false;
    (facility ? controls.mnuAdjParamFacil : controls.mnuAdjParamSector) = false;
  }
}

void GroupBuilder::RubberBox() {
  const FillStyle kept = pic_.FillStyleNow();
  // A solid fill would affect the whole inside of the box, not just its outline.
  pic_.SetFillStyle(FillStyle::Transparent);
  pic_.Box(dragStartX, dragStartY, dragLastX, dragLastY, pic_.ForeColor());
  pic_.SetFillStyle(kept);
}

bool GroupBuilder::Move(double x, double y) {
  if (!rectMode) return false;
  pic_.SetDrawMode(DrawMode::NotXor);
  RubberBox();
  dragLastX = static_cast<float>(x);
  dragLastY = static_cast<float>(y);
  RubberBox();
  return true;
}

bool GroupBuilder::Release(double x, double y) {
  if (!rectMode) return false;
  pic_.SetDrawMode(DrawMode::NotXor);
  // Erases the last box while NotXor still holds; RectangleSelect goes back to Copy.
  RubberBox();
  RectangleSelect(x, y);
  return true;
}

void GroupBuilder::RectangleSelect(double x, double y) {
  // Dragging in any direction works: from (8, 2) to (3, 6) gives x 3 to 8 and y 2 to 6.
  const double x1 = std::min<double>(dragStartX, x), x2 = std::max<double>(dragStartX, x);
  const double y1 = std::min<double>(dragStartY, y), y2 = std::max<double>(dragStartY, y);
  pic_.SetFillStyle(FillStyle::Solid);
  pic_.SetDrawMode(DrawMode::Copy);
  pic_.SetFillColor(kWhite);
  SizeMarks();
  MeasureMarks();
  const bool facility = controls.optFacil;
  const size_t n = facility ? Facilities(s_) : Sectors(s_);
  const std::vector<bool>& marks = facility ? facMarked : secMarked;
  for (size_t j = 1; j <= n; ++j) {
    const double jx = facility ? s_.model.Facilities[j].X : s_.model.Sectors[j].X;
    const double jy = facility ? s_.model.Facilities[j].Y : s_.model.Sectors[j].Y;
    // The comparisons are strict, so an item right on the edge stays out and a click without a
    // drag takes nothing.
    if (marks[j] || !(jx > x1 && jx < x2 && jy > y1 && jy < y2)) continue;
    Append(facility, static_cast<int>(j));
    DrawMember(facility, static_cast<int>(j));
    (facility ? facGrpChanged : secGrpChanged) = true;
  }
  if (ListCount() >= 1) {
    FacilityMenus(facility);
    SectorMenus(!facility);
    if (facility) controls.cmdSetCurveVisible = true;
  }
}

// ---- Saving

bool GroupBuilder::cmdSaveClick() {
  // The result is false only when the text did not fit, so having no group or no change counts as
  // done.
  if (CurrentGrpNo == 0) {
    ui_.MsgBox(kNoGroupToSave);
    return true;
  }
  if (facGrpChanged) return SaveGroup(true);
  if (secGrpChanged) return SaveGroup(false);
  ClearButtons();
  return true;
}

void GroupBuilder::WriteGroupRow(bool facility, int group, const std::string& text) {
  (facility ? grids_.spfacgrp : grids_.spsecgrp).SetText(1, group, text);
}

bool GroupBuilder::SaveGroup(bool facility, bool keysOnly) {
  if (CurrentGrpNo < 1 || CurrentGrpNo > kGroupNumbers) return true;
  SizeMarks();
  const Model& m = s_.model;
  const std::vector<bool>& marks = facility ? facMarked : secMarked;
  const size_t n = facility ? Facilities(s_) : Sectors(s_);
  std::vector<int32_t> keys(n + 1, 0);
  for (size_t i = 1; i <= n; ++i) keys[i] = facility ? m.Facilities[i].MapKey : m.Sectors[i].MapKey;
  const GroupText built = BuildGroupText(marks, keys, !facility, GroupOverflow::KeepFitted, keysOnly);
  const auto group = static_cast<size_t>(CurrentGrpNo);
  // Stored before the overflow test, so the part that fitted is kept either way.
  Defs(s_, facility)[group].set(built.text);
  int16_t& groupCount = facility ? s_.model.Header.FacilityGroupCount : s_.model.Header.SectorGroupCount;
  if (built.overflowed) {
    ui_.MsgBox(GroupOverflowMessage(facility, CurrentGrpNo));
    (facility ? facGrpChanged : secGrpChanged) = false;
    // The message sends the person to the grid: a kind without groups until now would reload
    // empty and hide the pieces kept, which its next store would then blank.
    if (groupCount == 0) groupCount = CurrentGrpNo;
    LoadGroupGrid(s_.model, grids_.spfacgrp, grids_.spsecgrp, ui_);
    ClearButtons();
    return false;
  }
  // A blank definition blanks its grid row too, else the next store of the grid writes the old
  // text back.
  WriteGroupRow(facility, CurrentGrpNo, built.text);
  // The first group of a kind sets the count to its own number, 7 for group 7; a count already
  // there stays as it is.
  if (!built.text.empty() && groupCount == 0) groupCount = CurrentGrpNo;
  if (facility) {
    facGrpChanged = false;
    controls.cmdSetCurveVisible = true;
  } else {
    secGrpChanged = false;
  }
  FacilityMenus(facility);
  SectorMenus(!facility);
  ClearButtons();
  return true;
}

}  // namespace tavri
