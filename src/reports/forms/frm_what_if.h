// FrmWhatIf: one facility and up to 99 tactics (size, draw, image, curve and radius per row) for
// a single-facility what-if. Hidden, not unloaded, when it closes: the boxes and rows stay for the
// next use, and the caller reads WhatIfResult, WhatIfFacility and the grid.
#pragma once

#include <QDialog>
#include <string>

#include "base/sheet.h"
#include "reports/what_if.h"

class QLineEdit;
class QPushButton;

namespace tavri {

struct Session;
class Ui;
class SheetView;

class FrmWhatIf : public QDialog {
 public:
  FrmWhatIf(Session& s, Ui& ui, QWidget* parent = nullptr);
  // The grid's view goes before the grid it shows: Qt would delete it, a child, only after the
  // members are gone.
  ~FrmWhatIf() override;

  // The run button's caption; the tactics report writer shows "Add to FI".
  void SetRunCaption(const std::string& caption);
  const Sheet& Tactics() const { return grid_; }
  Sheet& Tactics() { return grid_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void LeaveFacility();
  void LeaveTactics();
  void Refuse(QLineEdit* box);
  void Run();

  Session& s_;
  Ui& ui_;
  WhatIfState state_;
  Sheet grid_;
  WhatIfGridRules rules_;
  // Set while a refusal on leaving a box is under way, so that the click on Run that took the focus
  // does not read the emptied box again.
  bool refusing_ = false;
  QLineEdit* txtFacility_;
  QLineEdit* txtNumOfTac_;
  QPushButton* run_;
  SheetView* view_;
};

}  // namespace tavri
