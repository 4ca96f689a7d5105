// FrmShowSelSec: "Select Sectors to be Displayed", one condition on a sector field. Made once and
// then only shown modal and hidden, so the field, the comparison and the value stay.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavri {

struct Session;
struct MapState;
class Ui;

class FrmShowSelSec : public QDialog {
  Q_OBJECT
 public:
  FrmShowSelSec(Session& session, MapState& maps, Ui& ui, QWidget* parent = nullptr);

  // Refills the field list in the words and Future Growth caption of the model now; the chosen
  // entry stays chosen.
  void LoadSelSecFields();
  // Modal; returns once OK or Cancel has hidden the dialog.
  void ShowModal();

  QComboBox* cmbField() const { return cmbField_; }
  QComboBox* cmbCompare() const { return cmbCompare_; }
  QLineEdit* txtValue() const { return txtValue_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void OkClick();
  void CancelClick();

  Session& session_;
  MapState& maps_;
  Ui& ui_;
  QLabel* label1_ = nullptr;
  QComboBox* cmbField_ = nullptr;
  QComboBox* cmbCompare_ = nullptr;
  QLineEdit* txtValue_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace tavri
