// FrmNbhd: the sectors and facilities a cross-table report covers, as two designations typed or
// picked from the model's groups. The answer is in the four neighbourhood values of the session.
#pragma once

#include <QDialog>

class QComboBox;

namespace tavri {

struct Session;
class Ui;

class FrmNbhd : public QDialog {
 public:
  // The load: both counts 0 and the lists from the groups defined now.
  FrmNbhd(Session& s, Ui& ui, QWidget* parent = nullptr);

  // Loads a fresh window, shows it modal and unloads it; true when both counts are set.
  static bool Choose(Session& s, Ui& ui, QWidget* parent);

  void reject() override;  // Cancel, Escape and the close box

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ProduceReport();

  Session& s_;
  Ui& ui_;
  QComboBox* cmbSec_;
  QComboBox* cmbFac_;
};

}  // namespace tavri
