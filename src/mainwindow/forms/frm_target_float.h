// FrmTargetFloat: "Release Targeted Float", the modeless dialog of the targeted float release.
// Every activation empties its three fields and puts the focus in the facility field; OK and
// Cancel hide it, so it stays loaded between uses.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

class QLineEdit;
class QPushButton;

namespace tavri {

struct Session;
class EntryBoxes;
class Ui;
class WorkerPool;

class FrmTargetFloat : public QDialog {
  Q_OBJECT
 public:
  // showFloats writes every sector's float % back into the sector grid after a release.
  FrmTargetFloat(QWidget* parent, Session& s, Ui& ui, WorkerPool& pool, std::function<void()> showFloats);

  // 1 after a completed release, 0 after Cancel.
  int16_t DialogResult = 0;
  // The facility the last OK found; 0 while none.
  int16_t StudyFacility = 0;

  void Refill();
  void Ok();
  void CancelRelease();

 protected:
  bool event(QEvent* e) override;

 private:
  QLineEdit* Field(int which) const;

  Session& s_;
  Ui& ui_;
  WorkerPool& pool_;
  std::function<void()> showFloats_;
  QLineEdit* txtFacil_;
  QLineEdit* txtRelease_;
  QLineEdit* txtDistance_;
  EntryBoxes* boxes_;
  // A message box of OK brings the dialog back to the front when it closes; that is no new
  // activation, so what the user typed stays.
  bool running_ = false;
  bool ignoreNextActivation_ = false;
};

}  // namespace tavri
