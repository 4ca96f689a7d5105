// frmLifeStyle: the lifestyle weights editor of the facilities the Lifestyle command chose. Loaded
// on first use and only hidden afterwards; every showing refills its grid.
#pragma once

#include <QDialog>
#include <QPointer>
#include <string>

#include "base/sheet.h"
#include "reports/lifestyle/lifestyle_editor.h"

class QLabel;
class QMenuBar;

namespace tavri {

struct Session;
class SheetView;
class Ui;

class FrmLifeStyle : public QDialog {
  Q_OBJECT
 public:
  FrmLifeStyle(Session& s, Ui& ui, Sheet& spfacil1, QWidget* parent = nullptr);
  ~FrmLifeStyle() override;

  // lblLifeHead set, then shown modal and maximised until Apply or Cancel.
  void ShowModal(const std::string& heading);
  Sheet& Grid() { return spLife_; }
  SheetView* GridView() const { return view_; }

  void reject() override;  // Cancel, Escape and the close box

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The grid the focus is on, as the menu commands see it; the menu bar, worked by keys, stands
  // for the control it took the focus from.
  Sheet* ActiveGrid();
  // After a menu command: the focus back where the menu found it.
  void BackFromMenu();
  void Apply();

  Session& s_;
  Ui& ui_;
  Sheet& spfacil1_;
  Sheet spLife_;
  LifestyleGridEvents events_{spLife_, ui_};
  SheetView* view_ = nullptr;
  QLabel* head_ = nullptr;
  QMenuBar* bar_ = nullptr;
  QPointer<QWidget> beforeMenu_;
};

}  // namespace tavri
