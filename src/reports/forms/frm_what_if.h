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
class EntryBoxes;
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

 public:
  void reject() override;  // Cancel, Escape and a close box the window manager draws all the same

 private:
  bool LeaveFacility(const std::string& text);
  bool LeaveTactics(const std::string& text);
  void Refuse(QLineEdit* box);
  void Run();

  Session& s_;
  Ui& ui_;
  WhatIfState state_;
  Sheet grid_;
  WhatIfGridRules rules_;
  EntryBoxes* boxes_;
  QLineEdit* txtFacility_;
  QLineEdit* txtNumOfTac_;
  QPushButton* run_;
  SheetView* view_;
};

}  // namespace tavri
