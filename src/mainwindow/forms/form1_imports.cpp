// File > Import > dBase (facility, sector, trade area) and Customer Surveys, and File > Export >
// "Facility - dBase" and "Sector - dBase", with the two windows they open.
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>

#include "base/paths.h"
#include "base/ui.h"
#include "grids/focused_grid.h"
#include "grids/main_grids.h"
#include "imports/dbf_export.h"
#include "imports/dbf_import.h"
#include "imports/forms/frm_db.h"
#include "imports/forms/frm_imp_cor.h"
#include "imports/grid_xls.h"
#include "imports/import_context.h"
#include "imports/maplink_import.h"
#include "imports/survey_import.h"
#include "imports/tab_export.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/model_mode.h"
#include "session/session.h"
#include "ui/menu_action.h"
#include "ui/own_child.h"

namespace tavri {

namespace {

// While frmDB is open the facility and sector grids take no typing: their change events are off,
// so an edit would show in the grid without reaching the model. A key that would edit (a letter,
// F2, Delete, Backspace, Ctrl+V) and a double click are refused in words; the keys that move
// about the grid still move.
class ImportGridGuard : public QObject {
 public:
  ImportGridGuard(QObject* parent, std::function<bool()> importOpen, std::function<void()> refuse)
      : QObject(parent), open_(std::move(importOpen)), refuse_(std::move(refuse)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    const bool edits = e->type() == QEvent::MouseButtonDblClick ||
                       (e->type() == QEvent::KeyPress && WouldEdit(*static_cast<QKeyEvent*>(e)));
    if (edits && open_()) {
      refuse_();
      return true;
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  static bool WouldEdit(const QKeyEvent& key) {
    if (key.matches(QKeySequence::Paste)) return true;
    if (key.key() == Qt::Key_F2 || key.key() == Qt::Key_Delete || key.key() == Qt::Key_Backspace) return true;
    const Qt::KeyboardModifiers chord = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return !chord && !key.text().isEmpty() && key.text().at(0).isPrint();
  }

  std::function<bool()> open_;
  std::function<void()> refuse_;
};

}  // namespace

bool Form1::ImportHoldsGrid(const FocusedGrid& grid) const {
  return frmDB_ && frmDB_->isVisible() && (grid.Is("spfacil1") || grid.Is("spsector1"));
}

ImportContext Form1::ImportCtx() {
  return ImportContext{session_,
                       ui_,
                       *this,
                       *grids_,
                       *this,
                       [this] { CheckLast(); },
                       [this] {
                         ModelCommandContext mc = FileContext();
                         SetBalanceMode(mc);
                       }};
}

FrmDB* Form1::DBaseWindow() {
  if (!frmDB_) {
    frmDB_ = new FrmDB(this, [this] { return ImportCtx(); });
    frmDB_->hide();
  }
  return frmDB_;
}

FrmImpCor* Form1::ImpCorDialog() {
  if (!frmImpCor_) {
    frmImpCor_ = new FrmImpCor(
        this, ui_, [this] { return SurveySiteCtx(); }, [this](ImpCorFields& f) { CmdFindFile(session_, ui_, f); });
  }
  return frmImpCor_;
}

void Form1::ConnectImportCommands() {
  auto import = [this](const char* name, bool (*command)(ImportContext&, DbImport&)) {
    ConnectMenuItem(*this, name, [this, command] {
      FrmDB* window = DBaseWindow();
      ImportContext c = ImportCtx();
      if (command(c, window->Import())) window->ShowImport();
    });
  };
  import("mnuFImpFacDB3", &MnuFImpFacDB3);
  import("mnuFImpSecDB3", &MnuFImpSecDB3);
  import("mnuFImpTADB3", &MnuFImpTADB3);

  // The commands that run to their end at once: the text imports and the exports.
  auto exportTo = [this](const char* name, void (*command)(ImportContext&)) {
    ConnectMenuItem(*this, name, [this, command] {
      ImportContext c = ImportCtx();
      command(c);
    });
  };
  exportTo("mnuFExFaDbase", &MnuFExFaDbase);
  exportTo("mnuFExSecDbase", &MnuFExSecDbase);
  exportTo("mnuFImpFacMapLink", &MnuFImpFacMapLink);
  exportTo("mnuFImpSecMapLink", &MnuFImpSecMapLink);
  exportTo("mnuFImpTAMaplink", &MnuFImpTAMaplink);
  exportTo("mnuFImpBarmapInfo", &MnuFImpBarmapInfo);
  exportTo("mnuFExFacTab", &MnuFExFacTab);
  exportTo("mnuFExSecTab", &MnuFExSecTab);
  exportTo("mnuFSaveGridXLS", &MnuFSaveGridXLS);

  // "MapLink Tab File" is on the menu but its command does nothing.
  ConnectMenuItem(*this, "mnuFImpTAtab", [] {});
  ConnectMenuItem(*this, "mnuFImpCor", [this] {
    FrmImpCor* d = ImpCorDialog();
    d->show();
    d->raise();
    d->activateWindow();
  });

  // Typing is refused here; a paste from the Edit Grid menu is refused by ImportHoldsGrid.
  auto* guard = new ImportGridGuard(
      this, [this] { return frmDB_ && frmDB_->isVisible(); }, [this] { ui_.MsgBox(kGridHeldByImport); });
  for (const char* name : {"spfacil1", "spsector1"}) {
    const auto it = gridViews_.find(name);
    if (it == gridViews_.end()) continue;
    it->second->installEventFilter(guard);
    for (QWidget* child : OwnChildren<QWidget>(*it->second)) child->installEventFilter(guard);
  }
}

}  // namespace tavri
