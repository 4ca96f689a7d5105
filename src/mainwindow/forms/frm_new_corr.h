// FrmNewCorr: "Add New Survey Information", the modeless dialog that asks for the facility and
// the number of sectors of a new customer survey. Every activation starts it afresh; after OK it
// stays open behind the main window.
#pragma once

#include <QDialog>
#include <functional>

#include "grids/survey_commands.h"

class QLineEdit;
class QPushButton;

namespace tavri {

class EntryBoxes;
class MainEditGate;
class Ui;

class FrmNewCorr : public QDialog {
  Q_OBJECT
 public:
  // OK commits the main window's pending edit first (mainEdit); `ok` and `cancel` run the main
  // window's side of the buttons (ok: true when a survey was added).
  FrmNewCorr(QWidget* parent, Ui& ui, const MainEditGate& mainEdit, std::function<bool(NewCorrFields&)> ok,
             std::function<void(NewCorrFields&)> cancel);

  // The dialog's public variables.
  float facid = 0;
  int16_t numSec = 0;

  // Shown (or raised) with the focus in txtFacID.
  void ShowWithFocus();
  void OK();
  void Cancel();
  void reject() override;

 protected:
  bool event(QEvent* e) override;

 private:
  NewCorrFields Fields() const;
  void Take(const NewCorrFields& f);
  void Activate();

  Ui& ui_;
  const MainEditGate& mainEdit_;
  std::function<bool(NewCorrFields&)> ok_;
  std::function<void(NewCorrFields&)> cancel_;
  QLineEdit* txtFacID_;
  QLineEdit* txtNumSec_;
  QLineEdit* txtNonCorrAmt_;
  EntryBoxes* boxes_;
  // A message box of the dialog's own takes the activation away; its return is no new activation.
  bool returnFromBox_ = false;
};

}  // namespace tavri
