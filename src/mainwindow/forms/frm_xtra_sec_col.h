// frmXtraSecCol: "Extra Sector Columns", the modeless dialog that names and counts the extra
// sector columns. It refills its boxes each time it becomes active and stays loaded once shown;
// its buttons hide it.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "mainwindow/extra_sector_columns.h"

class QLineEdit;
class QPushButton;

namespace tavri {

struct Session;
struct MainGrids;
class Ui;

class FrmXtraSecCol : public QDialog {
  Q_OBJECT
 public:
  FrmXtraSecCol(QWidget* parent, Session& s, MainGrids& grids, Ui& ui);

  // The activation: the boxes from the model or the system file.
  void Refill();
  // The count the check last accepted.
  int16_t XcolCnt = 0;

 signals:
  // A button's command went through: the sector grid's extra columns may be others now.
  void ColumnsApplied();

 protected:
  bool event(QEvent* e) override;

 private:
  XtraSecColBoxes Boxes() const;
  void Run(bool (*button)(Session&, MainGrids&, Ui&, const XtraSecColBoxes&));

  Session& s_;
  MainGrids& grids_;
  Ui& ui_;
  QLineEdit* txtXColCnt_;
  std::array<QLineEdit*, 10> txtColName_{};
  QPushButton* cmdSaveCurrentOnly_;
  QPushButton* cmdSaveBoth_;
  // The refill's own question re-activates the dialog when it closes; that is no new activation.
  bool refilling_ = false;
  bool ignoreNextActivation_ = false;
};

}  // namespace tavri
