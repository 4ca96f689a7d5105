// frmThematic: " Thematic Sector Nodes", five colour classes of one sector field and the legend
// choice. Made once and then only shown modal and hidden, so the field, the limits, the range and
// the legend choice stay.
#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavri {

struct Session;
struct MapState;
class Ui;
class ChoiceOnPurpose;

class FrmThematic : public QDialog {
  Q_OBJECT
 public:
  FrmThematic(Session& session, MapState& maps, Ui& ui, QWidget* parent = nullptr);

  // Refills the field list; choosing the remembered entry again counts as choosing it.
  void LoadThematicFields();
  // Modal; returns once the dialog has hidden itself.
  void ShowModal();
  // Legend On, as the openers select it while the legend is on.
  void SelectLegendOn();

  QComboBox* CmbTheFld() const { return cmbTheFld_; }
  QLineEdit* txtGT(int k) const { return txtGT_[static_cast<size_t>(k)]; }
  QLabel* lblRange() const { return lblRange_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  // False when the choice hid the dialog.
  bool FieldChosen(int index);
  void ShowRange();
  void OkClick();
  void CancelClick();
  void HideDialog(int result);

  Session& session_;
  MapState& maps_;
  Ui& ui_;
  QComboBox* cmbTheFld_ = nullptr;
  ChoiceOnPurpose* fieldChoice_ = nullptr;
  QLabel* lblRange_ = nullptr;
  std::array<QLineEdit*, 4> txtGT_{};
  QRadioButton* legOff_ = nullptr;
  QRadioButton* legOn_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace tavri
