// FrmNewSite: "Add New Site Evaluation Information", the modeless dialog that names a new site and
// its traffic-count year. It opens in the centre of the screen, is emptied on every activation,
// and after OK stays open behind the main window.
#pragma once

#include <QDialog>
#include <functional>

#include "grids/site_commands.h"

class QLineEdit;

namespace tavri {

class EntryBoxes;
class MainEditGate;
class Ui;

class FrmNewSite : public QDialog {
  Q_OBJECT
 public:
  // OK commits the main window's pending edit first (mainEdit); `ok` and `cancel` run the main
  // window's side of the buttons (ok: true when a site was added).
  FrmNewSite(QWidget* parent, Ui& ui, const MainEditGate& mainEdit, std::function<bool(NewSiteFields&)> ok,
             std::function<void()> cancel);

  // Shown (or raised) in the centre of the screen with the focus in txtSite.
  void ShowWithFocus();
  void OK();
  void Cancel();
  void reject() override;

 protected:
  bool event(QEvent* e) override;

 private:
  NewSiteFields Fields() const;
  void Take(const NewSiteFields& f);

  const MainEditGate& mainEdit_;
  std::function<bool(NewSiteFields&)> ok_;
  std::function<void()> cancel_;
  QLineEdit* txtSite_;
  QLineEdit* txtYear_;
  EntryBoxes* boxes_;
  bool centred_ = false;
  // A message box of the dialog's own takes the activation away; its return is no new activation.
  bool returnFromBox_ = false;
};

}  // namespace tavri
