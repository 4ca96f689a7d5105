// FrmNewModel: "New Model", the dialog that asks for the facility and sector maxima of a new
// model. It has no close box: OK or Cancel (Esc) ends it. Each time it opens, the focus is in
// Facilities.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;

namespace tavri {

class EntryBoxes;
class Ui;
struct NewModelOutcome;

class FrmNewModel : public QDialog {
  Q_OBJECT
 public:
  // accept: the core's check and build for the two texts; the dialog closes when it succeeds
  // and puts the focus on the refused field when it does not.
  using Accept = std::function<NewModelOutcome(const std::string& facilities, const std::string& sectors)>;
  FrmNewModel(QWidget* parent, Ui& ui, Accept accept);

  // What the Header Info tab's maxima show, each time the dialog is shown.
  void SetMaxima(const QString& facilities, const QString& sectors);

 private:
  void OkClicked();

  Accept accept_;
  QLineEdit* txtFacMax_;
  QLineEdit* txtSecMax_;
  EntryBoxes* boxes_;
};

}  // namespace tavri
