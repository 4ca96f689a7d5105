// frmMultiLoc: the parameters of the multi-location search. Hidden, not unloaded, by OK and
// Cancel; the fields live in the MultiLocState the window is given, so they keep their values between runs and take
// the defaults again when another model replaces the open one.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tavri {

struct Session;
struct MultiLocState;
class EntryBoxes;
class Ui;

class FrmMultiLoc : public QDialog {
 public:
  FrmMultiLoc(Session& s, MultiLocState& ml, Ui& ui, QWidget* parent = nullptr);

  // The lifestyle controls shown only while the scheme uses weights.
  void ShowLifestyleControls(bool visible);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  QLineEdit* Field(const char* name) const;
  void FieldsToSession();
  void SessionToFields();
  void Ok();
  void Cancel();
  // A chain list's text, judged as the list is left and on OK: a text that names no chain is
  // refused, and the list shows its entry in force again.
  bool ReadChain(QComboBox* box);
  void ShowChainEntry(QComboBox* box, int entry);

  Session& s_;
  MultiLocState& ml_;
  Ui& ui_;
  QComboBox* cmbChain_;
  QComboBox* cmbChain2_;
  QRadioButton* optYes_;
  QRadioButton* optNo_;
  QLabel* lblLS1_;
  QLabel* lblLS2_;
  EntryBoxes* boxes_;
  int chainInForce_ = -1;
  int chain2InForce_ = -1;
};

}  // namespace tavri
