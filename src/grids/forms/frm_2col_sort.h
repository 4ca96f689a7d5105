// frm2ColSort: the two-column sort's dialog. Loaded once and then only hidden, so its lists and
// its SortColumns live on between uses; closing it by its close box is Cancel.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "grids/grid_sorts.h"

class QComboBox;
class QRadioButton;

namespace tavri {

class Ui;

class Frm2ColSort : public QDialog {
 public:
  explicit Frm2ColSort(Ui& ui, QWidget* parent = nullptr);

  // The lists refilled (item 0 the prompt, chosen), both directions ascending.
  void Fill(const std::vector<std::string>& primaryItems, const std::vector<std::string>& secondaryItems);
  // The columns chosen by Sort (0 after Cancel or the close box) and the directions set.
  SortColumns Result() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Sort();
  void Cancel();

  Ui& ui_;
  SortColumns cols_;
  QComboBox* cmbCol_;
  QComboBox* cmbCol2_;
  QRadioButton* optAsc1_;
  QRadioButton* optDec1_;
  QRadioButton* optAsc2_;
  QRadioButton* optDec2_;
};

}  // namespace tavri
