// frmPrintDlg, the print dialog ("Print"): print options, page range, page set-up, printer set-up
// and the print itself (PrintSpread). Modeless; the printing is its host's (PrintWindows).
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "output/print_preview.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace tavri {

class EntryBoxes;
class Ui;

class FrmPrintDlg : public QDialog {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void()> setup;         // "Setup": the page set-up, modeless
    std::function<void()> printerSetup;  // "Printer Setup"
    // "Print": prints what the dialog holds; true when the dialog may close.
    std::function<bool(const PrintDlgValues&)> print;
  };
  FrmPrintDlg(const PrintSettings& settings, Ui& ui, Actions actions, QWidget* parent);

  PrintDlgValues Values() const;

 private:
  void RangeChosen(int index);

  Actions actions_;
  std::array<QCheckBox*, 7> checks_{};
  std::array<QRadioButton*, 4> range_{};
  std::array<QLineEdit*, 2> pages_{};
  EntryBoxes* boxes_ = nullptr;
};

}  // namespace tavri
