/*
 * Runs the state and commands of a map window in which groups are built. A command changes a flag
 * in the shared MapState or a text in controls, then redraws through DisplayModel and RedrawTail,
 * which prints the value labels and the group's marks over the fresh map. Mouse events go to the
 * zoom or the pan when one of them is armed and otherwise to the builder, which holds the group in
 * hand and calls back through GroupsBuildHost. Activate must succeed before its captions and flags
 * count. Commands that would disturb an unsaved group call the builder's AskToSave first.
 */
#include "maps/groups_window.h"

#include <algorithm>

#include "base/ui.h"
#include "calc/geometry.h"
#include "maps/display_model.h"
#include "maps/display_openings.h"
#include "maps/full_view.h"
#include "maps/group_labels.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/sector_dialogs.h"
#include "session/session.h"
#include "session/vocabulary.h"

namespace tavri {

std::vector<std::pair<std::string, ControlPlace>> GroupsLayout(int W, int H, const GroupsDesignSizes& d) {
  std::vector<std::pair<std::string, ControlPlace>> out;
  // Returns a copy of the place, not a reference into out, so the places kept below stay valid
  // when a later emplace_back moves the vector's storage.
  auto put = [&](const char* name, int left, int top, int width, int height) {
    out.emplace_back(name, ControlPlace{left, top, width, height});
    return out.back().second;
  };
  auto below = [](const ControlPlace& r, int gap) { return r.Top + r.Height + gap; };
  // The square picture, as high as the window allows unless the room beside it for three button
  // widths limits it; then it sits at the bottom.
  const int n = W - (3 * d.cmdZoomWidth + 800 + 350);
  int side = H - 1010;
  int top = 10;
  // With the default sizes, W = 12000 and H = 9000 give n = 7385 against a side of 7990, so the
  // side becomes 7385 and the top 615. Either way the picture ends 1000 twips above the bottom.
  if (n < side) {
    side = n;
    top = H - (side + 1000);
  }
  const ControlPlace pic = put("Picture1", 800, top, side, side);
  // The picture begins at 800, so 1000 past its width leaves a gap of 200 twips.
  const ControlPlace frame1 = put("Frame1", pic.Width + 1000, 10, d.frame1Width, d.frame1Height);
  const ControlPlace lblGrp = put("LblGrp", frame1.Left + 120, below(frame1, 345), d.lblGrpWidth, d.lblGrpHeight);
  const ControlPlace fac =
      put("lblDisplayFac", frame1.Left + 120, below(lblGrp, 50), d.lblDisplayWidth, d.lblDisplayHeight);
  const ControlPlace sec =
      put("lblDisplaySec", frame1.Left + 120, below(fac, 50), d.lblDisplayWidth, d.lblDisplayHeight);
  put("CmbGrp", lblGrp.Left + 1440, below(frame1, 225), d.cmbGrpWidth, d.cmbGrpHeight);
  put("lblNote", lblGrp.Left, below(sec, 50), d.lblNoteWidth, d.lblNoteHeight);
  // From here the frames are placed upward from the bottom edge, while the labels above run
  // downward from Frame1. With H = 12000 and the default heights, Frame3 starts at 8265 and Frame2
  // at 5200.
  const ControlPlace frame3 = put("Frame3", frame1.Left, H - (d.frame3Height + 1200), d.frame3Width, d.frame3Height);
  put("Frame2", frame1.Left, frame3.Top - (d.frame2Height + 200), d.frame2Width, d.frame2Height);
  const ControlPlace print =
      put("cmdPrint", frame3.Left + frame3.Width + 100, frame3.Top, d.cmdPrintWidth, d.cmdPrintHeight);
  put("cmdExit", print.Left, frame3.Top + print.Height + 100, d.cmdPrintWidth, d.cmdPrintHeight);
  return out;
}

// ---- GroupsWindow

GroupsWindow::GroupsWindow(Session& s, MapState& maps, Ui& ui, MapPicture& pic, FullViewHost& host, MainGrids& grids,
                           WorkerPool& pool)
    : MapWindowBase(s, maps, ui, pic, host, MapWindow::Groups),
      builder(s, maps, grids, ui, pic, *this, pool),
      grids_(grids) {}

// Reads each mode where it lives: the zoom in the shared MapState, the pan in this window, the
// rest in the builder.
bool GroupsWindow::Armed(GroupMode m) const {
  switch (m) {
    case GroupMode::Zoom: return maps_.ZoomMode;
    case GroupMode::MoveMap: return MoveMapMode_;
    case GroupMode::Rect: return builder.rectMode;
    case GroupMode::AddItem: return builder.addItemMode;
    case GroupMode::DelItem: return builder.delItemMode;
  }
  return false;
}

// Sets one flag and leaves the others alone. A caller that arms a mode must disarm the competing
// ones itself.
void GroupsWindow::SetArmed(GroupMode m, bool armed) {
  switch (m) {
    case GroupMode::Zoom: maps_.ZoomMode = armed; break;
    case GroupMode::MoveMap: MoveMapMode_ = armed; break;
    case GroupMode::Rect: builder.rectMode = armed; break;
    case GroupMode::AddItem: builder.addItemMode = armed; break;
    case GroupMode::DelItem: builder.delItemMode = armed; break;
  }
}

// ---- Lifecycle

bool GroupsWindow::Activate() {
  // The group in hand's steps: unsaved changes offered for saving, the number forgotten, the
  // marks sized, Facility chosen, every mode disarmed and the parameter menus disabled.
  if (!builder.Activate()) return false;
  GridLabel = GridLabelFor(s_.model);
  // The toggle flags and their captions are set together, because each click handler flips both
  // from here and a mismatch would persist.
  maps_.Flags.SisBarsOn = true;
  controls.cmdShowSisBar = "Hide Sis Bar";
  controls.cmdHideBar = "Hide Barriers";
  maps_.Flags.BarriersOn = true;
  const bool set2 = s_.sys.SysHeader.VocabularySet == 2;
  controls.cmdSetCurve = set2 ? "Set Group Norm" : "Set Group Curve";
  // Emptied first so that a second activation does not append the captions again. Only items whose
  // two captions differ are listed: "&Curve" and "&Norm" give an entry, "&Radius" does not.
  controls.menuCaptions.clear();
  for (const GroupsMenuItem& item : kGroupsMenuItems)
    if (item.caption1 != item.caption2)
      controls.menuCaptions.emplace_back(std::string(item.name), std::string(set2 ? item.caption2 : item.caption1));
  controls.lblDisplayFac.clear();
  controls.lblDisplaySec.clear();
  // With both codes at 0, Labels prints nothing until a Display Parameter item is chosen.
  SecInfoCode = FacInfoCode = 0;
  return true;
}

void GroupsWindow::Open() {
  PrepareGroupsMap(s_.model, maps_);
  pic_.SetDrawMode(DrawMode::Copy);
}

void GroupsWindow::Exit(bool unload) {
  // A street drawing in progress stops at its next check.
  maps_.StopDrawing = true;
  // Saving is offered while the group number and the change flags still stand; the unload steps
  // below wipe them.
  builder.AskToSave();
  builder.ClearButtons();
  builder.ClearMenu();
  if (!unload) return;
  // A closed window comes back as loaded afresh.
  const bool withMap = controls.cmdMapVisible;
  // Puts every caption, label and the pointer back to its declared default, except the map
  // button's visibility, which is carried over.
  controls = GroupsControls{};
  controls.cmdMapVisible = withMap;
  builder.facGrpChanged = builder.secGrpChanged = false;
  builder.CurrentGrpNo = 0;
  // Redraws mark a group only when CmbGrp is above 0, so -1 keeps marks off the map.
  builder.controls.CmbGrp = -1;
  FacInfoCode = SecInfoCode = 0;
}

// ---- Redraws

void GroupsWindow::Labels() {
  if (FacInfoCode > 0) DrawFacInfo(FacInfoCode);
  if (SecInfoCode > 0) DrawSecInfo(SecInfoCode);
}

// ---- Value labels and map keys

void GroupsWindow::DrawFacInfo(int16_t code) {
  // The code goes to the label printer unchecked, but the caption changes only for a code within
  // the table. Any other code leaves the caption as it was.
  if (labels_) labels_->DrawFacInfo(code);
  if (code >= 1 && code < kGroupFacCodeCount)
    controls.lblDisplayFac = FacInfoCaption(code, MakeVocabularyWords(s_.sys.SysHeader.VocabularySet));
}

void GroupsWindow::DrawSecInfo(int16_t code) {
  if (labels_) labels_->DrawSecInfo(code);
  if (code >= 1 && code < kGroupSecCodeCount)
    controls.lblDisplaySec = SecInfoCaption(code, MakeVocabularyWords(s_.sys.SysHeader.VocabularySet));
}

// Works from FacInfoCode, so it must run before a new code is stored. With code 0 nothing is
// painted out and only the caption is emptied.
void GroupsWindow::EraseFacInfo() {
  if (labels_ && FacInfoCode >= 1 && FacInfoCode < kGroupFacCodeCount) labels_->EraseFacInfo(FacInfoCode);
  controls.lblDisplayFac.clear();
  FacInfoCode = 0;
}

void GroupsWindow::EraseSecInfo() {
  if (labels_ && SecInfoCode >= 1 && SecInfoCode < kGroupSecCodeCount) labels_->EraseSecInfo(SecInfoCode);
  controls.lblDisplaySec.clear();
  SecInfoCode = 0;
}

// The old labels go first, because the eraser reads the code still on show. With 2 on show and 3
// clicked, 2 is painted out, then 3 is stored and drawn; a click with 0 only erases.
void GroupsWindow::mnuDisPFClick(int code) {
  if (FacInfoCode > 0) EraseFacInfo();
  FacInfoCode = static_cast<int16_t>(code);
  if (code > 0) DrawFacInfo(static_cast<int16_t>(code));
}

void GroupsWindow::mnuDisPSClick(int code) {
  if (SecInfoCode > 0) EraseSecInfo();
  SecInfoCode = static_cast<int16_t>(code);
  if (code > 0) DrawSecInfo(static_cast<int16_t>(code));
}

void GroupsWindow::cmdFacMKClick() {
  // Flipped before the call, which receives maps_ and so sees the new state.
  maps_.Flags.FacMKOn = !maps_.Flags.FacMKOn;
  PrintFacilityKeys(s_.model, maps_, pic_);
}

void GroupsWindow::cmdSecMKClick() {
  maps_.Flags.SecMKOn = !maps_.Flags.SecMKOn;
  PrintSectorKeys(s_.model, maps_, pic_, false);
}

// Call it after the map has been redrawn. It restores what lies on top of the map, the labels
// first and the marks over them.
void GroupsWindow::RedrawTail() {
  Labels();
  if (builder.controls.CmbGrp > 0) builder.MarkGrp();
}

// Unlike RedrawTail it puts no group marks back; that is left to whoever calls through
// GroupsBuildHost.
void GroupsWindow::RedrawWithLabels() {
  DisplayModel();
  Labels();
}

void GroupsWindow::ShowRingDialog(RingGroupSpec& spec) {
  if (ringDialog_) ringDialog_(spec);
}

// Without a dialog port the answer is false and no sectors are chosen.
bool GroupsWindow::ShowSelSec() { return sectorDialogs_ && ChooseSectorsByCondition(maps_, *sectorDialogs_); }

// ---- Map commands

bool GroupsWindow::RefusedWhileDrawing() {
  if (!maps_.DrawingStreets) return false;
  ui_.MsgBox(kDrawingStreetsRefusal);
  return true;
}

void GroupsWindow::cmdZoomClick() {
  if (RefusedWhileDrawing()) return;
  // A second click only disarms the zoom, with no offer to save.
  if (Armed(GroupMode::Zoom)) {
    SetArmed(GroupMode::Zoom, false);
    return;
  }
  builder.AskToSave();
  // Zoom and pan must not be armed together: Press tests the zoom first, while Move and Release
  // test the pan first, so one drag would begin as a zoom and end as a pan.
  SetArmed(GroupMode::Zoom, true);
  MoveMapMode_ = false;
  builder.DisarmGroupModes();
  controls.pointer = PathPointer::Arrow;
}

void GroupsWindow::cmdZoomOutClick() {
  // A refused zoom out shows the message and leaves the picture as it is.
  if (!ZoomOutMapView(maps_)) {
    ui_.MsgBox(kZoomOutRange);
    return;
  }
  ApplyView();
  DisplayModel();
  RedrawTail();
}

void GroupsWindow::cmdFullViewClick() {
  if (RefusedWhileDrawing()) return;
  builder.AskToSave();
  for (GroupMode m : {GroupMode::Zoom, GroupMode::Rect, GroupMode::MoveMap}) SetArmed(m, false);
  controls.pointer = PathPointer::Arrow;
  InitPicFull();
  // Here the marks come before the labels.
  if (builder.controls.CmbGrp > 0) builder.MarkGrp();
  Labels();
}

void GroupsWindow::cmdMoveMapClick() {
  // Asked before the test, so switching the pan off offers saving as well as switching it on.
  builder.AskToSave();
  if (MoveMapMode_) {
    MoveMapMode_ = false;
    controls.pointer = PathPointer::Arrow;
    return;
  }
  MoveMapMode_ = true;
  controls.pointer = PathPointer::Pan;
  maps_.ZoomMode = false;
  builder.DisarmGroupModes();
}

void GroupsWindow::cmdGridClick() {
  MapFlags& f = maps_.Flags;
  if (f.GridOn) {
    controls.cmdGrid = "Ruler";
    f.GridOn = false;
  } else {
    controls.cmdGrid = GridLabel;
    f.GridOn = true;
  }
  builder.AskToSave();
  builder.ClearButtons();
  DisplayModel();
  RedrawTail();
}

void GroupsWindow::cmdRedrawClick() {
  DisplayModel();
  RedrawTail();
}

void GroupsWindow::ModelChangedInPlace(const std::vector<int16_t>& facilities, const std::vector<int16_t>& sectors) {
  // The group must follow its records before anything is marked, since the marks below are placed
  // from it.
  builder.FollowRecords(facilities, sectors);
  DisplayModel();
  Labels();
  // Unsaved changes take the first branch, because MarkGrp would mark the saved group instead of
  // the one in hand.
  if (builder.facGrpChanged || builder.secGrpChanged)
    builder.MarkInHand();
  else if (builder.controls.CmbGrp > 0)
    builder.MarkGrp();
}

void GroupsWindow::cmdShowSisBarClick() {
  MapFlags& f = maps_.Flags;
  f.SisBarsOn = !f.SisBarsOn;
  controls.cmdShowSisBar = f.SisBarsOn ? "Hide Sis Bar" : "Show Sis Bar";
  builder.AskToSave();
  DisplayModel();
  RedrawTail();
}

// Barriers are drawn or removed straight on the picture, so the model is not redrawn and no saving
// is offered.
void GroupsWindow::cmdHideBarClick() {
  MapFlags& f = maps_.Flags;
  if (!f.BarriersOn) {
    controls.cmdHideBar = "Hide Barriers";
    f.BarriersOn = true;
    ShowBar(s_.model, f, pic_);
    return;
  }
  controls.cmdHideBar = "Show Barriers";
  f.BarriersOn = false;
  for (size_t b = 1; b <= BarriersInUse(s_.model); ++b) HideBarrier(s_.model, pic_, static_cast<int>(b));
}

void GroupsWindow::BeforeModMap() { builder.ClearButtons(); }

void GroupsWindow::AfterModMap() {
  DisplayModel();
  RedrawTail();
}

void GroupsWindow::BeforePrint() {
  // The click modes stay armed across a print.
  for (GroupMode m : {GroupMode::Zoom, GroupMode::Rect, GroupMode::MoveMap}) SetArmed(m, false);
  controls.pointer = PathPointer::Arrow;
}

void GroupsWindow::RedrawForPrint() {
  DisplayModel();
  RedrawTail();
}

// ---- Mouse: the zoom and the pan here, the group modes in the group in hand.

void GroupsWindow::Press(double x, double y, bool left) {
  if (!left) return;
  if (maps_.ZoomMode) {
    // Start and last point are equal at first, so the first box that Move or Release handles has
    // no size.
    dragStartX = dragLastX = static_cast<float>(x);
    dragStartY = dragLastY = static_cast<float>(y);
    pic_.SetDrawWidth(1);
    // In this mode a black pen inverts what it crosses, so drawing the same box twice restores the
    // picture.
    pic_.SetDrawMode(DrawMode::NotXor);
    pic_.SetForeColor(kRgbBlack);
    return;
  }
  if (MoveMapMode_) {
    dragStartX = dragLastX = static_cast<float>(x);
    dragStartY = dragLastY = static_cast<float>(y);
    return;
  }
  builder.Press(x, y);
}

void GroupsWindow::Move(double x, double y, bool left) {
  if (!left) return;
  if (MoveMapMode_) {
    // Only a small model follows the pointer; a larger one moves once, at the release.
    if (SectorsInUse(s_.model) < 50) PanTo(x, y);
    return;
  }
  if (maps_.ZoomMode) {
    // Drawn at the old corner this removes the previous box. The last point must always be the
    // corner of the box on screen, or the next pass would leave lines behind.
    DrawRubberBox(pic_, dragStartX, dragStartY, dragLastX, dragLastY);
    dragLastX = static_cast<float>(x);
    dragLastY = static_cast<float>(y);
    DrawRubberBox(pic_, dragStartX, dragStartY, dragLastX, dragLastY);
    return;
  }
  builder.Move(x, y);
}

void GroupsWindow::Release(double x, double y, bool left) {
  if (!left) return;
  if (MoveMapMode_) {
    // The pan stays armed after the release, ready for another drag, whereas ZoomRelease ends the
    // zoom.
    PanTo(x, y);
  } else if (maps_.ZoomMode) {
    DrawRubberBox(pic_, dragStartX, dragStartY, dragLastX, dragLastY);
    // Must follow the removal of the box, which needs the inverting mode, and precede the redraw,
    // which needs plain drawing.
    pic_.SetDrawMode(DrawMode::Copy);
    ZoomRelease(x, y);
  } else {
    builder.Release(x, y);
  }
}

void GroupsWindow::PanTo(double x, double y) {
  // The drag start stays: after the shift the map point under the pointer is that point again.
  ShiftAndRedraw(dragStartX, dragStartY, x, y);
  RedrawTail();
}

void GroupsWindow::ZoomRelease(double x, double y) {
  // Disarmed before the box is judged, so a drag that FinishZoomRelease turns down also ends the
  // zoom mode, without a redraw.
  maps_.ZoomMode = false;
  if (!FinishZoomRelease(s_.model, maps_, ui_, pic_, dragStartX, dragStartY, x, y)) return;
  DisplayModel();
  RedrawTail();
}

}  // namespace tavri
