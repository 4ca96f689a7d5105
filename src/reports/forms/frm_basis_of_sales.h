// FrmBasisOfSales: the study facility, the facility it replaces and the related stores of a
// basis-of-sales study. Loaded afresh for each use; the answers are in Session::reports and the
// SelectionList.
#pragma once

#include <QDialog>
#include <optional>

#include "reports/whatif/what_if_dialogs.h"

class QLineEdit;
class QPushButton;

namespace tavri {

struct Session;
class EntryBoxes;
class Ui;

class FrmBasisOfSales : public QDialog {
 public:
  // The boxes empty and the related box's hint set, as every caller prepares it; with
  // allowClosedStudy (the report writer's use) neither facility's state is checked.
  FrmBasisOfSales(Session& s, Ui& ui, bool allowClosedStudy, QWidget* parent = nullptr);

  // Loads a fresh window, shows it modal and unloads it: the choice when OK accepted it.
  static std::optional<BasisChoice> Choose(Session& s, Ui& ui, bool allowClosedStudy, QWidget* parent);
  const std::optional<BasisChoice>& Result() const { return result_; }

  void reject() override;  // Cancel, Escape and the window manager's close

 private:
  void Ok();

  Session& s_;
  Ui& ui_;
  bool allowClosedStudy_;
  std::optional<BasisChoice> result_;
  QLineEdit* txtFacil_;
  QLineEdit* txtReplace_;
  QLineEdit* txtRelate_;
  QPushButton* ok_;
  EntryBoxes* boxes_;
};

}  // namespace tavri
