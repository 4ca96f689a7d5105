/*
 * Edits the number and names of the extra sector columns and applies them to the model, to the
 * .Sys settings or to both. Refill loads the boxes from XtraSecColActivate when the window is
 * activated; Run serves all three command buttons, working on a snapshot taken by Boxes. Both can
 * bring up messages, so refilling_ blocks activations during the call and ignoreNextActivation_
 * skips one that arrives afterwards. Success hides the dialog and emits ColumnsApplied.
 */
#include "mainwindow/forms/frm_xtra_sec_col.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "base/numeric_text.h"
#include "base/ui.h"
#include "session/session.h"
#include "ui/entry_boxes.h"

namespace tavri {

FrmXtraSecCol::FrmXtraSecCol(QWidget* parent, Session& s, MainGrids& grids, Ui& ui)
    : QDialog(parent), s_(s), grids_(grids), ui_(ui) {
  setObjectName("frmXtraSecCol");
  setWindowTitle("Extra Sector Columns");
  setModal(false);

  auto* g = new QGridLayout(this);
  auto* countLabel = new QLabel("Number of extra sector columns", this);
  countLabel->setObjectName("Label1");
  auto* allowed = new QLabel("(0 to 10 allowed)", this);
  allowed->setObjectName("Label2");
  txtXColCnt_ = new QLineEdit(this);
  txtXColCnt_->setObjectName("txtXColCnt");
  g->addWidget(countLabel, 0, 0);
  g->addWidget(txtXColCnt_, 0, 1);
  g->addWidget(allowed, 0, 2);
  auto* heading = new QLabel("Column Name (1 to 12 characters)", this);
  heading->setObjectName("Label3");
  g->addWidget(heading, 1, 1, 1, 2);
  // Object names and captions count from 1, the array from 0, and the grid rows start at 2. Column
  // 1 is txtColName_1, stored at index 0 in row 2; column 10 lands in row 11, just above the note
  // in row 12.
  for (int i = 1; i <= 10; ++i) {
    auto* number = new QLabel(QString::number(i), this);
    number->setObjectName(QString("lblCol_%1").arg(i));
    auto* name = new QLineEdit(this);
    name->setObjectName(QString("txtColName_%1").arg(i));
    txtColName_[static_cast<size_t>(i - 1)] = name;
    g->addWidget(number, 1 + i, 0);
    g->addWidget(name, 1 + i, 1, 1, 2);
  }
  auto* note = new QLabel("Note that all extra sector columns hold numeric information only", this);
  note->setObjectName("Label4");
  g->addWidget(note, 12, 0, 1, 3);

  cmdSaveCurrentOnly_ = new QPushButton("Apply to current model only", this);
  cmdSaveCurrentOnly_->setObjectName("cmdSaveCurrentOnly");
  cmdSaveBoth_ = new QPushButton("Apply to current model and save to current .Sys", this);
  cmdSaveBoth_->setObjectName("cmdSaveBoth");
  auto* sysOnly = new QPushButton("Save to current .Sys only", this);
  sysOnly->setObjectName("cmdSaveTavriOnly");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  g->addWidget(cmdSaveCurrentOnly_, 13, 0, 1, 3);
  g->addWidget(cmdSaveBoth_, 14, 0, 1, 3);
  g->addWidget(sysOnly, 15, 0, 1, 3);
  g->addWidget(cancel, 16, 0, 1, 3);

  // The three commands share one signature, so each button only passes its function to Run.
  connect(cmdSaveCurrentOnly_, &QPushButton::clicked, this, [this] { Run(&XtraSecColApplyCurrent); });
  connect(cmdSaveBoth_, &QPushButton::clicked, this, [this] { Run(&XtraSecColApplyBoth); });
  connect(sysOnly, &QPushButton::clicked, this, [this] { Run(&XtraSecColSaveSysOnly); });
  // The count is judged with the names as OK runs; Cancel judges nothing.
  auto* boxes = new EntryBoxes(this, ui_);
  boxes->Add(txtXColCnt_, kJudgedByCommand);
  boxes->AddCancel(cancel);
  connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
}

bool FrmXtraSecCol::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    if (ignoreNextActivation_) {
      ignoreNextActivation_ = false;
    } else if (!refilling_) {
      Refill();
    }
  }
  return QDialog::event(e);
}

void FrmXtraSecCol::Refill() {
  // XtraSecColActivate can ask a question, whose closing may activate this window again; without
  // the flag that would start a Refill inside this one.
  refilling_ = true;
  const XtraSecColShown shown = XtraSecColActivate(s_, ui_, txtXColCnt_->text().toStdString());
  refilling_ = false;
  // The question asked above brings the dialog back to the front when it closes.
  const bool asked =
      s_.run.ModelLoaded && s_.model.Header.ExtraColumnCount == 0 && s_.sys.SysHeader.ExtraColumnCount > 0;
  // Set only if the dialog is not yet active again. When it already is, no activation is
  // outstanding, and a leftover flag would cost the next real one its refill.
  ignoreNextActivation_ = asked && isActiveWindow() == false;
  txtXColCnt_->setText(QString::fromStdString(shown.boxes.count));
  for (size_t i = 0; i < txtColName_.size(); ++i) txtColName_[i]->setText(QString::fromStdString(shown.boxes.names[i]));
  cmdSaveCurrentOnly_->setEnabled(shown.applyEnabled);
  cmdSaveBoth_->setEnabled(shown.applyEnabled);
}

// Copies all ten names whatever the count says; names[0] belongs to column 1.
XtraSecColBoxes FrmXtraSecCol::Boxes() const {
  XtraSecColBoxes b;
  b.count = txtXColCnt_->text().toStdString();
  for (size_t i = 0; i < txtColName_.size(); ++i) b.names[i] = txtColName_[i]->text().toStdString();
  return b;
}

// Common path of the three buttons: commit where needed, take the boxes, run the command, then
// either hide or mark the refused box. The function's address tells which button was pressed.
void FrmXtraSecCol::Run(bool (*button)(Session&, MainGrids&, Ui&, const XtraSecColBoxes&)) {
  // Saving to the .Sys alone leaves the model as it is; the applies set the sector grid's columns.
  if (button != &XtraSecColSaveSysOnly && !s_.mainEdit.CommitPending()) return;
  const XtraSecColBoxes boxes = Boxes();
  // The refusal's message closing brings the dialog back to the front: that is no new
  // activation, which would refill the boxes from the model over what was typed.
  refilling_ = true;
  const bool done = button(s_, grids_, ui_, boxes);
  refilling_ = false;
  if (!done) {
    // Still inactive means the activation from the closing message is yet to come, and it must not
    // refill.
    ignoreNextActivation_ = !isActiveWindow();
    // The box that holds the refused text keeps it, selected, with the focus.
    if (const std::optional<XtraSecColRefusal> refused = XtraSecColRefused(boxes)) {
      // Box 0 is the count and the names follow from 1, so a refusal of box 3 selects index 2, the
      // third name. The check uses the same snapshot the command was given.
      QLineEdit* box = refused->box == 0 ? txtXColCnt_ : txtColName_[static_cast<size_t>(refused->box - 1)];
      box->setFocus(Qt::OtherFocusReason);
      box->selectAll();
    }
    return;
  }
  const NumResult<int16_t> n = ParseWhole16(boxes.count);
  // A count that does not parse leaves XcolCnt as it was; "4" sets it to 4.
  if (n.ok()) XcolCnt = n.value;
  hide();
  // Sent after each success, saving to the .Sys alone included, and after hide(), so directly
  // connected receivers run with the dialog already hidden.
  emit ColumnsApplied();
}

}  // namespace tavri
