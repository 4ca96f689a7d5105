// FrmSubModFac: "Which facilities are to be included in the sub model?", the modal dialog of
// Create Sub Model that chooses the sub-model's facilities. The cutoffs typed stay between uses.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "mainwindow/sub_model.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tavri {

class Ui;

class FrmSubModFac : public QDialog {
  Q_OBJECT
 public:
  // allChosen runs when "Include all facilities" is clicked (it selects every facility).
  FrmSubModFac(QWidget* parent, Ui& ui, std::function<void()> allChosen = {});

  // The activation (everything cleared, no option chosen), the dialog shown modal, and its answer.
  SubModFacResult Choose();
  // The activation alone.
  void Clear();
  const SubModFacResult& Result() const { return result_; }

 private:
  void OptionClicked(int index);
  void NextClicked();
  int Option() const;

  Ui& ui_;
  std::function<void()> allChosen_;
  SubModFacResult result_;
  QButtonGroup* options_;
  std::array<QRadioButton*, 4> optFac_{};
  QLabel* lblSubFac_;
  QLineEdit* txtSubFac_;
};

}  // namespace tavri
