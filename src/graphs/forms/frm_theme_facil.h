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
class Ui;

class FrmThemeFacil : public QDialog {
 public:
  FrmThemeFacil(Session& s, Ui& ui, QWidget* parent = nullptr);

  // Shown modal; true when it closed by OK.
  bool Choose();
  bool Accepted() const { return accepted_; }

  void reject() override;  // Cancel, Escape and the close box

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Ok();
  void Refuse(QLineEdit* box);
  int LimitBox(const QObject* w) const;  // 1..3, 0 for another widget

  Session& s_;
  Ui& ui_;
  QComboBox* cmbTheFld_;
  QLineEdit* txtRadius_;
  std::array<QLineEdit*, 3> txtGT_{};
  QPushButton* ok_;
  QPushButton* cancel_;
  // A limit box left for OK is checked by OK itself, so one click gives one message.
  QLineEdit* leftForOk_ = nullptr;
  bool closing_ = false;
  bool refusing_ = false;
  bool accepted_ = false;
};

}  // namespace tavri
