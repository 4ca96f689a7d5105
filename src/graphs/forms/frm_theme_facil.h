// frmThemeFacil: the facility, the radius and the three weight limits of the single-facility
// lifestyle graph. Loaded afresh for each use; its choices go into Session::theme, which OK
// leaves set and Cancel or the close box leave as the boxes last stored them.
#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tavri {

struct Session;
class EntryBoxes;
class Ui;

class FrmThemeFacil : public QDialog {
 public:
  FrmThemeFacil(Session& s, Ui& ui, QWidget* parent = nullptr);

  // Shown modal; true when it closed by OK.
  bool Choose();
  bool Accepted() const { return accepted_; }

  void reject() override;  // Cancel, Escape and the close box

 private:
  void Ok();
  // The box's refusal: emptied, as the dialog always has, with the focus back in it.
  bool Refuse(QLineEdit* box);

  Session& s_;
  Ui& ui_;
  QComboBox* cmbTheFld_;
  QLineEdit* txtRadius_;
  std::array<QLineEdit*, 3> txtGT_{};
  EntryBoxes* boxes_;
  bool accepted_ = false;
};

}  // namespace tavri
