// frmLifeStyle: the lifestyle-multiplier editor of the facilities the Lifestyle command chose.
// For now a modal window that names the choice in lblLifeHead and says the editor comes later.
#pragma once

#include <QDialog>
#include <string>

namespace tavri {

class FrmLifeStyle : public QDialog {
  Q_OBJECT
 public:
  FrmLifeStyle(QWidget* parent, const std::string& heading);

  // Shown modal, maximised, until the user closes it.
  static void ShowModal(QWidget* parent, const std::string& heading);
};

}  // namespace tavri
