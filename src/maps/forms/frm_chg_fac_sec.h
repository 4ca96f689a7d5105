// frmChgFacSec: "Change the desired values and press change", the Path window's dialog for a
// facility's curve, draw % and radius or a sector's float %, PCE and radius. The rules are the
// core's (maps/path_edits.h).
#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavri {

struct Session;
struct ChgFacSecDialog;
class Ui;

class FrmChgFacSec : public QDialog {
  Q_OBJECT
 public:
  FrmChgFacSec(Session& session, Ui& ui, QWidget* parent = nullptr);

  // Modal on `d` (lblID set by the caller): true after Change stored, false after Cancel.
  bool Change(ChgFacSecDialog& d, int16_t changeFac, int16_t changeSec);

  QLineEdit* Box(const char* name) const;

 private:
  void ChangeClick();

  Session& session_;
  Ui& ui_;
  ChgFacSecDialog* d_ = nullptr;
  int16_t fac_ = 0;
  int16_t sec_ = 0;
  QLabel* lblID_ = nullptr;
  QLabel* lblCurve_ = nullptr;
  QLabel* lblDraw_ = nullptr;
  QLabel* lblRadius_ = nullptr;
  QLineEdit* txtCurve_ = nullptr;
  QLineEdit* txtDraw_ = nullptr;
  QLineEdit* txtRadius_ = nullptr;
};

}  // namespace tavri
