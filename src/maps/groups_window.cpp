#include "maps/groups_window.h"

#include <algorithm>

#include "base/ui.h"
#include "calc/geometry.h"
#include "maps/display_model.h"
#include "maps/display_openings.h"
#include "maps/full_view.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kGroupNumbers = 75;

}  // namespace

std::vector<std::pair<std::string, TwipRect>> GroupsLayout(int W, int H, const GroupsDesignSizes& d) {
  std::vector<std::pair<std::string, TwipRect>> out;
  auto put = [&](const char* name, int left, int top, int width, int height) {
    out.emplace_back(name, TwipRect{left, top, width, height});
    return out.back().second;
  };
  auto below = [](const TwipRect& r, int gap) { return r.Top + r.Height + gap; };
  // The square picture, as high as the window allows unless the room beside it for three button
  // widths limits it; then it sits at the bottom.
  const int n = W - (3 * d.cmdZoomWidth + 800 + 350);
  int side = H - 1010;
  int top = 10;
  if (n < side) {
    side = n;
    top = H - (side + 1000);
  }
  const TwipRect pic = put("Picture1", 800, top, side, side);
  const TwipRect frame1 = put("Frame1", pic.Width + 1000, 10, d.frame1Width, d.frame1Height);
  const TwipRect lblGrp = put("LblGrp", frame1.Left + 120, below(frame1, 345), d.lblGrpWidth, d.lblGrpHeight);
  const TwipRect fac = put("lblDisplayFac", frame1.Left + 120, below(lblGrp, 50), d.lblDisplayWidth, d.lblDisplayHeight);
  const TwipRect sec = put("lblDisplaySec", frame1.Left + 120, below(fac, 50), d.lblDisplayWidth, d.lblDisplayHeight);
  put("CmbGrp", lblGrp.Left + 1440, below(frame1, 225), d.cmbGrpWidth, d.cmbGrpHeight);
  put("lblNote", lblGrp.Left, below(sec, 50), d.lblNoteWidth, d.lblNoteHeight);
  const TwipRect frame3 = put("Frame3", frame1.Left, H - (d.frame3Height + 1200), d.frame3Width, d.frame3Height);
  put("Frame2", frame1.Left, frame3.Top - (d.frame2Height + 200), d.frame2Width, d.frame2Height);
  const TwipRect print = put("cmdPrint", frame3.Left + frame3.Width + 100, frame3.Top, d.cmdPrintWidth, d.cmdPrintHeight);
  put("cmdExit", print.Left, frame3.Top + print.Height + 100, d.cmdPrintWidth, d.cmdPrintHeight);
  return out;
}

// ---- GroupsWindow

GroupsWindow::GroupsWindow(Session& s, MapState& maps, Ui& ui, MapPicture& pic, FullViewHost& host)
    : MapWindowBase(s, maps, ui, pic, host, MapWindow::Groups) {}

bool GroupsWindow::Armed(GroupMode m) const {
  switch (m) {
    case GroupMode::Zoom:
      return maps_.ZoomMode;
    case GroupMode::MoveMap:
      return MoveMapMode_;
    case GroupMode::Rect:
      return rectMode_;
    case GroupMode::AddItem:
      return addItemMode_;
    case GroupMode::DelItem:
      return delItemMode_;
  }
  return false;
}

void GroupsWindow::SetArmed(GroupMode m, bool armed) {
  switch (m) {
    case GroupMode::Zoom:
      maps_.ZoomMode = armed;
      break;
    case GroupMode::MoveMap:
      MoveMapMode_ = armed;
      break;
    case GroupMode::Rect:
      rectMode_ = armed;
      break;
    case GroupMode::AddItem:
      addItemMode_ = armed;
      break;
    case GroupMode::DelItem:
      delItemMode_ = armed;
      break;
  }
}

// ---- Lifecycle

void GroupsWindow::Activate() {
  if (RingGrpBusy) return;
  // Unsaved changes of the group in hand are offered for saving rather than dropped unasked.
  SavePrompt();
  facGrpChanged = secGrpChanged = false;
  CurrentGrpNo = 0;
  GridLabel = GridLabelFor(s_.model);
  maps_.Flags.SisBarsOn = true;
  controls.cmdShowSisBar = "Hide Sis Bar";
  controls.cmdHideBar = "Hide Barriers";
  maps_.Flags.BarriersOn = true;
  facMarked = Vec1<bool>(FacilitiesInUse(s_.model));
  secMarked = Vec1<bool>(SectorsInUse(s_.model));
  controls.optFacil = true;
  OptFacilClick();
  for (const auto& [mode, button] : kGroupModeButtons) SetArmed(mode, false);
  controls.submenuEnabled.fill(false);
  const bool set2 = s_.sys.SysHeader.VocabularySet == 2;
  controls.cmdSetCurve = set2 ? "Set Group Norm" : "Set Group Curve";
  controls.menuCaptions.clear();
  for (const GroupsMenuItem& item : kGroupsMenuItems)
    if (item.caption1 != item.caption2)
      controls.menuCaptions.emplace_back(std::string(item.name), std::string(set2 ? item.caption2 : item.caption1));
  controls.lblDisplayFac.clear();
  controls.lblDisplaySec.clear();
  SecInfoCode = FacInfoCode = 0;
}

void GroupsWindow::Open() {
  PrepareGroupsMap(s_.model, maps_);
  pic_.SetDrawMode(DrawMode::Copy);
}

void GroupsWindow::Exit(bool unload) {
  // A street drawing in progress stops at its next check.
  maps_.StopDrawing = true;
  SavePrompt();
  ClearButtons();
  ClearMenu();
  if (!unload) return;
  // A closed window comes back as loaded afresh.
  const bool withMap = controls.cmdMapVisible;
  controls = GroupsControls{};
  controls.cmdMapVisible = withMap;
  facMarked = {};
  secMarked = {};
  facGrpChanged = secGrpChanged = false;
  FacInfoCode = SecInfoCode = 0;
  CurrentGrpNo = 0;
}

// ---- The group in hand

void GroupsWindow::SavePrompt() {
  if (!facGrpChanged && !secGrpChanged) return;
  if (ui_.MsgBox(kSaveChangesQuestion, MsgButtons::YesNo) == Answer::Yes) {
    if (tools_) tools_->SaveGroupChanges();
  } else {
    facGrpChanged = secGrpChanged = false;
  }
}

void GroupsWindow::ClearButtons() {
  for (const auto& [mode, button] : kGroupModeButtons) SetArmed(mode, false);
  controls.pointer = PathPointer::Arrow;
}

void GroupsWindow::ClearMenu() {
  controls.cmdSetCurveVisible = false;
  controls.submenuEnabled.fill(false);
}

void GroupsWindow::OptFacilClick() {
  if (RingGrpBusy) return;
  OptSectorClick();
}

void GroupsWindow::OptSectorClick() {
  SavePrompt();
  ClearButtons();
  ClearMenu();
  controls.CmbGrp.assign(1, " ");
  for (int n = 1; n <= kGroupNumbers; ++n) controls.CmbGrp.push_back(std::to_string(n));
  controls.CmbGrpIndex = -1;
  CurrentGrpNo = 0;
}

// ---- Redraws

void GroupsWindow::RedrawTail() {
  if (labels_ && FacInfoCode > 0) labels_->DrawFacInfo(FacInfoCode);
  if (labels_ && SecInfoCode > 0) labels_->DrawSecInfo(SecInfoCode);
  if (tools_ && controls.CmbGrpIndex > 0) tools_->MarkGrp();
}

// ---- Map commands

bool GroupsWindow::RefusedWhileDrawing() {
  if (!maps_.DrawingStreets) return false;
  ui_.MsgBox(kDrawingStreetsRefusal);
  return true;
}

void GroupsWindow::cmdZoomClick() {
  if (RefusedWhileDrawing()) return;
  if (Armed(GroupMode::Zoom)) {
    SetArmed(GroupMode::Zoom, false);
    return;
  }
  SavePrompt();
  SetArmed(GroupMode::Zoom, true);
  for (GroupMode m : {GroupMode::Rect, GroupMode::MoveMap, GroupMode::AddItem, GroupMode::DelItem}) SetArmed(m, false);
  controls.pointer = PathPointer::Arrow;
}

void GroupsWindow::cmdZoomOutClick() {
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
  SavePrompt();
  for (GroupMode m : {GroupMode::Zoom, GroupMode::Rect, GroupMode::MoveMap}) SetArmed(m, false);
  controls.pointer = PathPointer::Arrow;
  InitPicFull();
  // Here the marks come before the labels.
  if (tools_ && controls.CmbGrpIndex > 0) tools_->MarkGrp();
  if (labels_ && FacInfoCode > 0) labels_->DrawFacInfo(FacInfoCode);
  if (labels_ && SecInfoCode > 0) labels_->DrawSecInfo(SecInfoCode);
}

void GroupsWindow::cmdMoveMapClick() {
  SavePrompt();
  if (Armed(GroupMode::MoveMap)) {
    SetArmed(GroupMode::MoveMap, false);
    controls.pointer = PathPointer::Arrow;
    return;
  }
  SetArmed(GroupMode::MoveMap, true);
  controls.pointer = PathPointer::Pan;
  for (GroupMode m : {GroupMode::Zoom, GroupMode::Rect, GroupMode::AddItem, GroupMode::DelItem}) SetArmed(m, false);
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
  SavePrompt();
  ClearButtons();
  DisplayModel();
  RedrawTail();
}

void GroupsWindow::cmdRedrawClick() {
  DisplayModel();
  RedrawTail();
}

void GroupsWindow::cmdShowSisBarClick() {
  MapFlags& f = maps_.Flags;
  f.SisBarsOn = !f.SisBarsOn;
  controls.cmdShowSisBar = f.SisBarsOn ? "Hide Sis Bar" : "Show Sis Bar";
  SavePrompt();
  DisplayModel();
  RedrawTail();
}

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

void GroupsWindow::BeforeModMap() { ClearButtons(); }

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

// ---- Mouse

void GroupsWindow::Press(double x, double y, bool left) {
  if (!left) return;
  dpsize = static_cast<float>(SymbolSize(pic_));
  if (Armed(GroupMode::Zoom) || Armed(GroupMode::Rect)) {
    dragStartX = dragLastX = static_cast<float>(x);
    dragStartY = dragLastY = static_cast<float>(y);
    pic_.SetDrawWidth(1);
    pic_.SetDrawMode(DrawMode::NotXor);
    pic_.SetForeColor(kRgbBlack);
    return;
  }
  if (Armed(GroupMode::MoveMap)) {
    dragStartX = dragLastX = static_cast<float>(x);
    dragStartY = dragLastY = static_cast<float>(y);
    return;
  }
  if (Armed(GroupMode::DelItem) || Armed(GroupMode::AddItem)) {
    pic_.SetFillStyle(FillStyle::Solid);
    pic_.SetDrawMode(DrawMode::Copy);
    if (tools_) tools_->Handle(Armed(GroupMode::AddItem) ? GroupMode::AddItem : GroupMode::DelItem, MouseStage::Press, x, y);
  }
}

void GroupsWindow::Move(double x, double y, bool left) {
  if (!left) return;
  if (Armed(GroupMode::MoveMap)) {
    // Only a small model follows the pointer; a larger one moves once, at the release.
    if (SectorsInUse(s_.model) < 50) PanTo(x, y);
    return;
  }
  if (Armed(GroupMode::Zoom) || Armed(GroupMode::Rect)) {
    DrawRubberBox(pic_, dragStartX, dragStartY, dragLastX, dragLastY);
    dragLastX = static_cast<float>(x);
    dragLastY = static_cast<float>(y);
    DrawRubberBox(pic_, dragStartX, dragStartY, dragLastX, dragLastY);
  }
}

void GroupsWindow::Release(double x, double y, bool left) {
  if (!left) return;
  if (Armed(GroupMode::MoveMap)) {
    PanTo(x, y);
  } else if (Armed(GroupMode::Zoom)) {
    DrawRubberBox(pic_, dragStartX, dragStartY, dragLastX, dragLastY);
    pic_.SetDrawMode(DrawMode::Copy);
    ZoomRelease(x, y);
  } else if (Armed(GroupMode::Rect)) {
    DrawRubberBox(pic_, dragStartX, dragStartY, dragLastX, dragLastY);
    pic_.SetDrawMode(DrawMode::Copy);
    if (tools_) tools_->Handle(GroupMode::Rect, MouseStage::Release, x, y);
  }
}

void GroupsWindow::PanTo(double x, double y) {
  // The drag start stays: after the shift the map point under the pointer is that point again.
  ShiftAndRedraw(dragStartX, dragStartY, x, y);
  RedrawTail();
}

void GroupsWindow::ZoomRelease(double x, double y) {
  SetArmed(GroupMode::Zoom, false);
  if (!FinishZoomRelease(s_.model, maps_, ui_, pic_, dragStartX, dragStartY, x, y)) return;
  DisplayModel();
  RedrawTail();
}

}  // namespace tavri
