/*
 * Both dialogs are reached through SelSec() and Thematic(), which build them on demand, so a call
 * that loads fields may create a dialog well before it is shown. For() gives a map window an
 * AskedFrom port, which passes loading and legend calls straight on but shows the dialogs over
 * that window. The same calls made directly on SectorDialogWindows show them over whatever
 * AskingWindow() returns at that moment.
 */
#include "maps/forms/sector_dialog_windows.h"

#include "maps/forms/frm_show_sel_sec.h"
#include "maps/forms/frm_thematic.h"
#include "ui/qt_ui.h"

namespace tavri {

class SectorDialogWindows::AskedFrom : public SectorDialogPort {
 public:
  AskedFrom(SectorDialogWindows& dialogs, QWidget& asker) : dialogs_(dialogs), asker_(&asker) {}
  void LoadSelSecFields() override { dialogs_.LoadSelSecFields(); }
  void LoadThematicFields() override { dialogs_.LoadThematicFields(); }
  void ShowSelSec() override { dialogs_.ShowSelSecOver(asker_.data()); }
  void ShowThematic() override { dialogs_.ShowThematicOver(asker_.data()); }
  void SelectLegendOn() override { dialogs_.SelectLegendOn(); }

 private:
  SectorDialogWindows& dialogs_;
  // Goes null when the window is deleted, since the port stays in askers_ after it.
  QPointer<QWidget> asker_;
};

SectorDialogWindows::SectorDialogWindows(Session& session, MapState& maps, Ui& ui, QWidget* parent)
    : session_(session), maps_(maps), ui_(ui), parent_(parent) {}

SectorDialogPort& SectorDialogWindows::For(QWidget& asker) {
  std::unique_ptr<AskedFrom>& port = askers_[&asker];
  if (!port) port = std::make_unique<AskedFrom>(*this, asker);
  return *port;
}

// The dialogs are the parent's children when it has one; without one they are ours.
SectorDialogWindows::~SectorDialogWindows() {
  // Qt deletes a parent's children itself. Without a parent, a QPointer whose dialog is already
  // gone reads null, and deleting null does nothing.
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
void SectorDialogWindows::ShowSelSec() { ShowSelSecOver(AskingWindow()); }
void SectorDialogWindows::ShowThematic() { ShowThematicOver(AskingWindow()); }

void SectorDialogWindows::ShowSelSecOver(QWidget* asker) {
  // A named local, so that it lasts until ShowModal returns.
  const ShownOverAsker over(SelSec(), asker);
  SelSec().ShowModal();
}

void SectorDialogWindows::ShowThematicOver(QWidget* asker) {
  const ShownOverAsker over(Thematic(), asker);
  Thematic().ShowModal();
}
void SectorDialogWindows::SelectLegendOn() { Thematic().SelectLegendOn(); }

}  // namespace tavri
