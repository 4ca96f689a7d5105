/*
 * Shows a modal form with two text boxes and hands their raw text to the caller's accept callback,
 * which does the judging. The texts are not parsed here: both boxes are registered as judged by
 * the command. SetMaxima fills them through EntryBoxes, OkClicked is the one path to accept(), and
 * Cancel ends in reject() without touching the callback.
 */
#include "mainwindow/forms/frm_new_model.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "mainwindow/new_model.h"
#include "ui/entry_boxes.h"

namespace tavri {

namespace {
constexpr const char* kNote =
    "Please check all the information on the Header Info and Project Info sheets before entering the facility "
    "and sector information.      The other infomation should be entered after the facilities and sectors.  ";
}

FrmNewModel::FrmNewModel(QWidget* parent, Ui& ui, Accept accept) : QDialog(parent), accept_(std::move(accept)) {
  setObjectName("FrmNewModel");
  setWindowTitle("New Model");
  // CustomizeWindowHint switches off the default title bar controls, so only what is listed here
  // is asked for: a title and no close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);

  auto* g = new QGridLayout(this);
  auto* frame = new QGroupBox("Maximum number", this);
  frame->setObjectName("Frame1");
  auto* fg = new QGridLayout(frame);
  auto* facLabel = new QLabel("Facilities", frame);
  facLabel->setObjectName("Label1");
  auto* secLabel = new QLabel("Sectors", frame);
  secLabel->setObjectName("Label2");
  txtFacMax_ = new QLineEdit("0", frame);
  txtFacMax_->setObjectName("txtFacMax");
  txtSecMax_ = new QLineEdit("0", frame);
  txtSecMax_->setObjectName("txtSecMax");
  for (QLineEdit* e : {txtFacMax_, txtSecMax_}) e->setAlignment(Qt::AlignRight);
  fg->addWidget(facLabel, 0, 0);
  fg->addWidget(txtFacMax_, 0, 1);
  fg->addWidget(secLabel, 1, 0);
  fg->addWidget(txtSecMax_, 1, 1);
  g->addWidget(frame, 0, 0, 1, 2);

  auto* noteHead = new QLabel("Note", this);
  noteHead->setObjectName("Label3");
  auto* note = new QLabel(kNote, this);
  note->setObjectName("Label4");
  note->setWordWrap(true);
  g->addWidget(noteHead, 1, 0, 1, 2);
  g->addWidget(note, 2, 0, 1, 2);

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("CmdOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  g->addWidget(ok, 3, 0);
  g->addWidget(cancel, 3, 1);
  boxes_ = new EntryBoxes(this, ui);
  boxes_->Add(txtFacMax_, kJudgedByCommand);
  boxes_->Add(txtSecMax_, kJudgedByCommand);
  boxes_->AddCancel(cancel);
  connect(ok, &QPushButton::clicked, this, [this] { OkClicked(); });
  // Esc runs reject() too: Cancel hides the dialog and nothing else happens.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmNewModel::SetMaxima(const QString& facilities, const QString& sectors) {
  boxes_->Show(txtFacMax_, facilities);
  boxes_->Show(txtSecMax_, sectors);
}

void FrmNewModel::OkClicked() {
  // Calling an empty std::function throws, so OK does nothing when no callback was given. A false
  // from ReadAll also leaves the dialog open, before the callback has seen either text.
  if (!accept_ || !boxes_->ReadAll()) return;
  const NewModelOutcome outcome = accept_(txtFacMax_->text().toStdString(), txtSecMax_->text().toStdString());
  // Only the name "txtSecMax" selects the sectors box; whatever else the outcome names falls back
  // to facilities.
  if (outcome.failed) {
    // The refused text stays, selected, so what is typed next replaces it.
    boxes_->Back(outcome.focus == "txtSecMax" ? txtSecMax_ : txtFacMax_);
    return;
  }
  accept();
}

}  // namespace tavri
