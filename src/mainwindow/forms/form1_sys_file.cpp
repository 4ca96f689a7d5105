/*
 * Connects the system-file menu items to Form1 methods and carries each command out. Each command
 * method builds a new context with FileContext and hands it to the free function of the same name
 * in tavri, which does the work. The form adds what that work needs from the window: field values
 * looked up by control name, or a choice made in a dialog. Both dialogs are created at first use
 * and then kept.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include "mainwindow/extra_sector_columns.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/frm_sub_mod_fac.h"
#include "mainwindow/forms/frm_xtra_sec_col.h"
#include "mainwindow/header_fields.h"
#include "mainwindow/model_commands.h"
#include "mainwindow/project_import.h"
#include "mainwindow/sub_model.h"
#include "mainwindow/system_file_commands.h"
#include "session/session.h"
#include "ui/menu_action.h"
#include "ui/own_child.h"

namespace tavri {

namespace {

// The Header Info and Project Info fields as Save Header Info reads them.
class FormFieldValues : public FieldValues {
 public:
  explicit FormFieldValues(const QWidget* root) : root_(root) {}
  // A control that isn't found reads as empty text here and as index -1 in Index, the same value a
  // combo box gives when nothing is chosen.
  std::string Text(std::string_view control) const override {
    auto* e = OwnChild<QLineEdit>(*root_, Name(control));
    return e ? e->text().toStdString() : std::string();
  }
  int Index(std::string_view control) const override {
    auto* c = OwnChild<QComboBox>(*root_, Name(control));
    return c ? c->currentIndex() : -1;
  }

 private:
  static QString Name(std::string_view control) {
    return QString::fromUtf8(control.data(), static_cast<qsizetype>(control.size()));
  }
  const QWidget* root_;
};

}  // namespace

void Form1::ConnectSystemFileCommands() {
  auto on = [this](const char* name, void (Form1::*command)()) {
    ConnectMenuItem(*this, name, [this, command] { (this->*command)(); });
  };
  on("mnuFSysSave", &Form1::SaveHeaderInfo);
  on("mnuFReadAltSysFile", &Form1::ReadAltSysFile);
  on("mnuFCreateSub", &Form1::CreateSubModel);
  on("mnuFOpenPrjFile", &Form1::OpenPrjFile);
  ConnectMenuItem(*this, "mnuFXtraSecCol", [this] {
    FrmXtraSecCol* d = XtraSecColDialog();
    d->show();
    d->raise();
    d->activateWindow();
  });
}

void Form1::SaveHeaderInfo() {
  ModelCommandContext c = FileContext();
  // The tavri:: prefix is needed: inside this method the plain name finds the member itself, not
  // the free function.
  tavri::SaveHeaderInfo(c, FormFieldValues(this));
}

void Form1::ReadAltSysFile() {
  ModelCommandContext c = FileContext();
  tavri::ReadAltSysFile(c);
}

void Form1::CreateSubModel() {
  ModelCommandContext c = FileContext();
  // The dialog is reached through a callback, so it is built only if the command asks for a
  // choice.
  tavri::CreateSubModel(c, Pool(), [this] { return SubModFacDialog()->Choose(); });
}

void Form1::OpenPrjFile() {
  ModelCommandContext c = FileContext();
  tavri::OpenPrjFile(c);
  ModelCameIn();
}

FrmXtraSecCol* Form1::XtraSecColDialog() {
  if (!frmXtraSecCol_) {
    frmXtraSecCol_ = new FrmXtraSecCol(this, session_, *grids_, ui_);
    // Connected inside the guard, so one ColumnsApplied leads to one call however often the dialog
    // is opened.
    connect(frmXtraSecCol_, &FrmXtraSecCol::ColumnsApplied, this, [this] { ExtraSectorColumnsChanged(); });
  }
  return frmXtraSecCol_;
}

FrmSubModFac* Form1::SubModFacDialog() {
  if (!frmSubModFac_) frmSubModFac_ = new FrmSubModFac(this, ui_, [this] { SelectAllSubModFacilities(session_); });
  return frmSubModFac_;
}

}  // namespace tavri
