// frmImpact: the four facilities of a two-step tactic for the trade-area volume impact report.
// Loaded afresh for each use; the answer is in Session::reports.
#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "reports/whatif/what_if_dialogs.h"

class QLineEdit;

namespace tavri {

struct Session;
class Ui;

class FrmImpact : public QDialog {
 public:
  FrmImpact(const Session& s, Ui& ui, QWidget* parent = nullptr);

  // Loads a fresh window with its boxes empty, shows it modal and unloads it: the tactic when OK
  // accepted it.
  static std::optional<ImpactTactic> Choose(const Session& s, Ui& ui, QWidget* parent);
  const std::optional<ImpactTactic>& Result() const { return result_; }

  void reject() override;  // Cancel, Escape and the window manager's close

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Ok();

  const Session& s_;
  Ui& ui_;
  std::optional<ImpactTactic> result_;
  std::array<QLineEdit*, 4> txtFacil_{};
};

}  // namespace tavri
