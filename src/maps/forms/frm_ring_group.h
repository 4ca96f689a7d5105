// FrmRingGroup: "Ring Group Parameteres", the centre facility, the number of rings and their
// interval for Create Ring Group(s) of the Groups window.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tavri {

struct Session;
struct MainGrids;
struct RingGroupSpec;
class Ui;

class FrmRingGroup : public QDialog {
  Q_OBJECT
 public:
  FrmRingGroup(Session& session, MainGrids& grids, Ui& ui, QWidget* parent = nullptr);

  // Modal, with empty boxes and the focus in the facility box; OK leaves the request in spec,
  // Cancel (and the close box) zeroes it. start and facility are the Groups window's number and
  // type.
  void ShowModal(bool facility, int start, RingGroupSpec& spec);

  QLineEdit* txtFacil() const { return txtFacil_; }
  QLineEdit* txtRingCnt() const { return txtRingCnt_; }
  QLineEdit* txtInterval() const { return txtInterval_; }

 protected:
  void reject() override;

 private:
  void OkClick();

  Session& session_;
  MainGrids& grids_;
  Ui& ui_;
  bool facility_ = true;
  int start_ = 0;
  RingGroupSpec* spec_ = nullptr;
  QLineEdit* txtFacil_ = nullptr;
  QLineEdit* txtRingCnt_ = nullptr;
  QLineEdit* txtInterval_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace tavri
