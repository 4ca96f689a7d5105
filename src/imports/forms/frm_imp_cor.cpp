/*
 * Shows the survey-correlation dialog and carries its box texts to the import and back. Both
 * commands make the same round trip: Fields copies the boxes into an ImpCorFields, findFile_ or
 * CmdImpCor may change it, and Take writes it back. An accepted import and Cancel both only hide
 * the window.
 */
#include "imports/forms/frm_imp_cor.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "session/session.h"
#include "ui/entry_boxes.h"

namespace tavri {

// The window flags leave a title bar without a close button, so Cancel or Escape closes the dialog
// without importing.
FrmImpCor::FrmImpCor(QWidget* parent, Ui& ui, std::function<SurveySiteContext()> context,
                     std::function<void(ImpCorFields&)> findFile)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      context_(std::move(context)),
      findFile_(std::move(findFile)) {
  setObjectName("frmImpCor");
  setWindowTitle("Import Correlation Information");
  setModal(false);

  auto* g = new QGridLayout(this);
  auto label = [this](const char* name, const char* caption) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
  };
  auto box = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    return e;
  };
  txtID_ = box("txtID");
  txtFile_ = box("txtFile");
  txtFile_->setMinimumWidth(360);
  txtVol_ = box("txtVol");
  // Though hidden, this box still takes part in Fields and Take, so the import receives "0" unless
  // a command has put back another text.
  txtVol_->setText("0");
  txtVol_->hide();
  QLabel* volLabel = label("Label3", "Amount of volume not included in correlation");
  volLabel->hide();
  g->addWidget(label("Label1", "Facility ID"), 0, 0);
  g->addWidget(txtID_, 0, 1);
  g->addWidget(label("Label2", "FIle Name"), 1, 0);
  g->addWidget(txtFile_, 1, 1);
  auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // A dialog's push buttons are auto-default otherwise, and the focused one would take Enter
    // from Import.
    b->setAutoDefault(false);
    return b;
  };
  auto* cmdFindFile = button("cmdFindFile", "Find File");
  g->addWidget(cmdFindFile, 1, 2);
  g->addWidget(volLabel, 2, 0);
  g->addWidget(txtVol_, 2, 1);
  auto* cmdImpCor = button("cmdImpCor", "Import correlation ");
  auto* cmdCancel = button("cmdCancel", "Cancel");
  cmdImpCor->setDefault(true);
  g->addWidget(cmdImpCor, 3, 1);
  g->addWidget(cmdCancel, 3, 2);

  // Import judges the ID and the file together; Cancel judges nothing.
  boxes_ = new EntryBoxes(this, ui);
  for (QLineEdit* box : {txtID_, txtFile_, txtVol_}) boxes_->Add(box, kJudgedByCommand);
  boxes_->AddCancel(cmdCancel);
  connect(cmdFindFile, &QPushButton::clicked, this, &FrmImpCor::FindFile);
  connect(cmdImpCor, &QPushButton::clicked, this, &FrmImpCor::Import);
  connect(cmdCancel, &QPushButton::clicked, this, &FrmImpCor::Cancel);
}

ImpCorFields FrmImpCor::Fields() const {
  ImpCorFields f;
  f.txtID = txtID_->text().toStdString();
  f.txtFile = txtFile_->text().toStdString();
  f.txtVol = txtVol_->text().toStdString();
  return f;
}

// Overwrites all three boxes, so f must start from Fields or the user's typing is lost.
void FrmImpCor::Take(const ImpCorFields& f) {
  txtID_->setText(QString::fromStdString(f.txtID));
  txtFile_->setText(QString::fromStdString(f.txtFile));
  txtVol_->setText(QString::fromStdString(f.txtVol));
}

void FrmImpCor::FindFile() {
  ImpCorFields f = Fields();
  findFile_(f);
  Take(f);
}

void FrmImpCor::Import() {
  SurveySiteContext c = context_();
  // An edit still pending in the main window is settled first; if that fails, nothing is imported
  // and the dialog stays open.
  if (!c.s.mainEdit.CommitPending()) return;
  ImpCorFields f = Fields();
  const bool hide = CmdImpCor(c, f);
  // Must precede Back, because setText drops the selection.
  Take(f);
  if (hide) {
    // The local flag shadows the method, hence this->.
    this->hide();
    return;
  }
  // The refused text stays, selected, with the focus, so what is typed next replaces it.
  if (QLineEdit* box = f.refused == ImpCorBox::ID ? txtID_ : f.refused == ImpCorBox::File ? txtFile_ : nullptr)
    boxes_->Back(box);
}

void FrmImpCor::Cancel() { hide(); }

// Escape arrives here; the base version would also emit rejected and finished.
void FrmImpCor::reject() { Cancel(); }

}  // namespace tavri
