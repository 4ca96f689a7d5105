// FrmBarID: the Path window's barrier picker, "tavri select barrier". Lists the barriers' keys and
// returns the chosen barrier's position; the rules are the core's (maps/path_edits.h).
#pragma once

#include <QDialog>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;

namespace tavri {

struct Session;
class Ui;
enum class BarrierPickUse;

class FrmBarID : public QDialog {
  Q_OBJECT
 public:
  FrmBarID(Session& session, Ui& ui, QWidget* parent = nullptr);

  // Modal: 0 after Cancel, else the chosen barrier's index.
  int16_t Pick(BarrierPickUse use);

  QComboBox* cmbBarID() const { return cmbBarID_; }

 protected:
  void reject() override;

 private:
  void OkClick();

  Session& session_;
  Ui& ui_;
  BarrierPickUse use_{};
  int16_t DialogResult = 0;
  QLabel* label1_ = nullptr;
  QComboBox* cmbBarID_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace tavri
