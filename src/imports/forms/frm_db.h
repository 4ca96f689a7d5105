// frmDB: "Tavri Professional - Import dBase", the modeless window that lists a table's fields
// beside the columns of the facility or sector grid, pairs them by clicks or a template, and adds
// the table's records to the model. Loaded on first use and then only hidden. From the keyboard:
// Tab walks the three lists and the buttons, Space or Enter in a list is a click at its current
// row, Escape leaves as Exit does; the window opens with the focus in the field list.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "imports/dbf_import.h"
#include "imports/import_context.h"

class QLabel;

namespace tavri {

class SheetView;

class FrmDB : public QWidget {
  Q_OBJECT
 public:
  // context gives the main window's side of every command.
  FrmDB(QWidget* parent, std::function<ImportContext()> context);
  ~FrmDB() override;

  DbImport& Import() { return db_; }
  // After a menu command filled the lists: shown maximised, in front.
  void ShowImport();

  void Add();
  void Exit();
  void SaveTemplate();
  void LoadTemplate();

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;  // Escape from a button: Exit

 private:
  class Clicks;
  void Refresh();
  void Leave();

  std::function<ImportContext()> context_;
  DbImport db_;
  std::unique_ptr<Clicks> fieldClicks_;
  std::unique_ptr<Clicks> modelClicks_;
  SheetView* spDbase_ = nullptr;
  SheetView* spModel_ = nullptr;
  SheetView* spDB_ = nullptr;
  QLabel* lblModel_ = nullptr;
  // A message box or dialog of the window's own takes the activation away; its return is no new
  // activation.
  bool returnFromBox_ = false;
};

}  // namespace tavri
