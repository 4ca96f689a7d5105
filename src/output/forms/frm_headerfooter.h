// frmHeaderfooter, "Change Header/Footer Attributes": the Format Report document's header or
// footer code text edited as a table of nine lines with a left, a centred and a right part
// (output/header_footer_code.h holds the table's rules). Shown modally by the page set-up; OK
// stores the code of the option chosen then, Cancel keeps both codes.
#pragma once

#include <QDialog>
#include <string>
#include <string_view>

#include "base/sheet.h"
#include "output/header_footer_code.h"

class QRadioButton;

namespace tavri {

class SheetView;
class Ui;

class FrmHeaderfooter : public QDialog, private SheetEvents {
 public:
  // spFormat: the report grid whose print header and footer codes are edited.
  FrmHeaderfooter(Ui& ui, Sheet& spFormat, QWidget* parent = nullptr);
  ~FrmHeaderfooter() override;

  Sheet& Table() { return fpSpread1_; }
  SheetView* View() const { return view_; }
  bool HeaderChosen() const;
  // The "Apply to" options: the code of the one chosen read into the table.
  void ChooseHeader(bool header);
  // The "..." button of a button column: the font dialog for the text cell to its left.
  void FontForCell(int col, int row);

 private:
  // SheetEvents: the left button on a "..." cell, the right button on a text cell; a text longer
  // than the reader reads back is refused as it is typed.
  void MouseUp(int button, int shift) override;
  bool AcceptsEntry(int c, int r, std::string_view text) override;
  void EntryRefused(int c, int r, std::string_view text) override;
  // Ctrl+C: the selected block (or the active cell); Ctrl+V: a paste that takes what typing takes.
  void Copy();
  void Paste();
  void Ok();

  Ui& ui_;
  Sheet& spFormat_;
  Sheet fpSpread1_;
  EditorFontState font_;
  // A code the table could not read whole, and the table's own code just after that read: OK
  // keeps the stored code while the table still shows only what was read of it.
  bool readFailed_ = false;
  std::string readBack_;
  SheetView* view_ = nullptr;
  QRadioButton* optHeader_ = nullptr;
  QRadioButton* optFooter_ = nullptr;
};

// The dialog shown modally over `parent`; true when OK stored a code.
bool ShowHeaderFooterDialog(Ui& ui, Sheet& spFormat, QWidget* parent);

}  // namespace tavri
