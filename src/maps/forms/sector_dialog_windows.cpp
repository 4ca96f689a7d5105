#include "maps/forms/sector_dialog_windows.h"

#include "maps/forms/frm_show_sel_sec.h"
#include "maps/forms/frm_thematic.h"
#include "ui/qt_ui.h"

namespace tavri {

SectorDialogWindows::SectorDialogWindows(Session& session, MapState& maps, Ui& ui, QWidget* parent)
    : session_(session), maps_(maps), ui_(ui), parent_(parent) {}

// The dialogs are the parent's children when it has one; without one they are ours.
SectorDialogWindows::~SectorDialogWindows() {
  if (parent_) return;
  delete selSec_.data();
  delete thematic_.data();
}

FrmShowSelSec& SectorDialogWindows::SelSec() {
  if (!selSec_) selSec_ = new FrmShowSelSec(session_, maps_, ui_, parent_);
  return *selSec_;
}

FrmThematic& SectorDialogWindows::Thematic() {
  if (!thematic_) thematic_ = new FrmThematic(session_, maps_, ui_, parent_);
  return *thematic_;
}

void SectorDialogWindows::LoadSelSecFields() { SelSec().LoadSelSecFields(); }
void SectorDialogWindows::LoadThematicFields() { Thematic().LoadThematicFields(); }
void SectorDialogWindows::ShowSelSec() {
  ShownOverAsker over(SelSec());
  SelSec().ShowModal();
}

void SectorDialogWindows::ShowThematic() {
  ShownOverAsker over(Thematic());
  Thematic().ShowModal();
}
void SectorDialogWindows::SelectLegendOn() { Thematic().SelectLegendOn(); }

}  // namespace tavri
