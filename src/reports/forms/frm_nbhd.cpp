/*
 * Lets the user designate the sectors and facilities of a report through two editable lists. The
 * constructor loads the session's selection and builds the lists, and ProduceReport hands both
 * texts to ProduceNbhdReport, whose outcome decides whether the window closes or which list gets
 * the focus. The result is kept in the session and not in the dialog, so Choose can read it after
 * the window has ended.
 */
#include "reports/forms/frm_nbhd.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/nbhd_selection.h"
#include "session/session.h"
#include "ui/qt_ui.h"

namespace tavri {

namespace {

QComboBox* MakeCombo(QWidget* parent, const char* name, const std::vector<std::string>& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  // No inline completion: Enter on the selected text produces the report rather than only
  // accepting the completion, and a designation is typed as it stands.
  c->setCompleter(nullptr);
  for (const std::string& item : items) c->addItem(QString::fromStdString(item));
  // Index 1 is the second item, so the list needs at least two; Qt selects nothing for an index
  // past the end.
  c->setCurrentIndex(1);
  return c;
}

}  // namespace

FrmNbhd::FrmNbhd(Session& s, Ui& ui, QWidget* parent) : QDialog(parent), s_(s), ui_(ui) {
  setObjectName("FrmNbhd");
  // The caption is passed with its length, so it need not end in a NUL.
  setWindowTitle(QString::fromUtf8(kNbhdCaption.data(), static_cast<qsizetype>(kNbhdCaption.size())));
  setModal(true);
  // Comes before the lists are built and before the user can answer, because Choose later judges
  // success by the counts in the session.
  LoadNbhd(s_);
  auto* layout = new QVBoxLayout(this);
  auto* secLabel =
      new QLabel(QString::fromUtf8(kNbhdSectorLabel.data(), static_cast<qsizetype>(kNbhdSectorLabel.size())), this);
  secLabel->setObjectName("Label1");
  secLabel->setWordWrap(true);
  cmbSec_ = MakeCombo(this, "CmbSec", NbhdListItems(s_, true));
  auto* facLabel =
      new QLabel(QString::fromUtf8(kNbhdFacilityLabel.data(), static_cast<qsizetype>(kNbhdFacilityLabel.size())), this);
  facLabel->setObjectName("Label2");
  facLabel->setWordWrap(true);
  cmbFac_ = MakeCombo(this, "cmbFac", NbhdListItems(s_, false));
  auto* rpt = new QPushButton("Produce Report", this);
  rpt->setObjectName("CmdRpt");
  // Enter after choosing from the lists produces the report.
  rpt->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CmdCancel");
  cancel->setAutoDefault(false);
  layout->addWidget(secLabel);
  layout->addWidget(cmbSec_);
  layout->addWidget(facLabel);
  layout->addWidget(cmbFac_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(rpt);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(rpt, &QPushButton::clicked, this, [this] { ProduceReport(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void FrmNbhd::showEvent(QShowEvent* event) {
  // Reset at each show, so a designation typed earlier does not come back.
  cmbSec_->setCurrentIndex(1);
  cmbFac_->setCurrentIndex(1);
  // The "*" each box opens on is selected, so what is typed first replaces it.
  cmbSec_->lineEdit()->selectAll();
  cmbFac_->lineEdit()->selectAll();
  QDialog::showEvent(event);
}

void FrmNbhd::ProduceReport() {
  // Closing goes through accept, which skips the CancelNbhd in reject and so keeps the selection.
  // A refused designation stays in its box, fully selected, so it can be corrected or typed over.
  switch (ProduceNbhdReport(s_, ui_, FromQt(cmbSec_->currentText()), FromQt(cmbFac_->currentText()))) {
    case NbhdProduce::Close: accept(); break;
    case NbhdProduce::FocusSectors:
      cmbSec_->setFocus();
      cmbSec_->lineEdit()->selectAll();
      break;
    case NbhdProduce::FocusFacilities:
      cmbFac_->setFocus();
      cmbFac_->lineEdit()->selectAll();
      break;
    case NbhdProduce::StayOpen: break;
  }
}

void FrmNbhd::reject() {
  // The session is told first, as Choose looks at the counts as soon as exec returns.
  CancelNbhd(s_);
  QDialog::reject();
}

bool FrmNbhd::Choose(Session& s, Ui& ui, QWidget* parent) {
  FrmNbhd dialog(s, ui, parent);
  dialog.exec();
  // The dialog's own result code is not used: both counts must differ from 0, so sectors without
  // facilities count as no choice.
  return s.reports.NbhdSectorCount != 0 && s.reports.NbhdFacilityCount != 0;
}

}  // namespace tavri
