/*
 * Asks for the numbers of a district summary in a modal dialog and hands them back once
 * CheckDistrictSumInput has accepted them. Ask runs the dialog; CreateReport reads and checks the
 * boxes, then either accepts or sends the user back to the refused box. The facility index found
 * by the check travels to Ask through a hidden box. Leaving by any other way goes through reject,
 * which records the cancellation first.
 */
#include "mainwindow/forms/frm_district_sum_rpt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "reports/sector/district_summary.h"
#include "session/session.h"
#include "ui/entry_boxes.h"
#include "ui/qt_ui.h"

namespace tavri {

namespace {

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

FrmDistrictSumRpt::FrmDistrictSumRpt(Session& s, Ui& ui, QWidget* parent) : QDialog(parent), s_(s), ui_(ui) {
  setObjectName("FrmDistrictSumRpt");
  setWindowTitle(ToQString(kDistrictSumCaption));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  struct Field {
    const char* name;
    const char* label;
    const char* hint;
  };
  // The order of the rows is fixed by the assignments after the loop, which take the boxes by
  // position.
  const Field fields[] = {
      {"txtFacNum", "Facility Number", ""},
      {"txtSecGrp", "Sector Group Number", "(Ex.  for sector group 3 (SG3) put 3)"},
      {"txtFacGrp", "Facility Group Number", "(Ex.  for facility group 2 (FG2) put 2)"},
      // The doubled ampersand shows as one: the label has a buddy, so "&" marks a mnemonic.
      {"txtYrDif", "Years Between Market && 2ndary Dates", ""},
  };
  QLineEdit* edits[4];
  int row = 0;
  for (const Field& f : fields) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(f.name);
    auto* label = new QLabel(f.label, this);
    // The label names derive from the box name: txtSecGrp gives lblSecGrp, and its hint gives
    // lblHintSecGrp.
    label->setObjectName(QString(f.name).replace("txt", "lbl"));
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    if (*f.hint) {
      auto* hint = new QLabel(f.hint, this);
      hint->setObjectName(QString(f.name).replace("txt", "lblHint"));
      grid->addWidget(hint, row, 2);
    }
    // The counter is both the grid row and the index into edits, so the table may not grow past
    // four rows without a larger array.
    edits[row++] = edit;
  }
  facNum_ = edits[0];
  secGrp_ = edits[1];
  facGrp_ = edits[2];
  yrDif_ = edits[3];
  // The facility's index, written by a successful check; never shown.
  facIndex_ = new QLineEdit(this);
  facIndex_->setObjectName("txtFacIndex");
  facIndex_->hide();

  auto* create = new QPushButton("Create Report", this);
  create->setObjectName("cmdCreateReport");
  // Automatic defaults are switched off on both buttons, so Enter means Create Report and does not
  // move to Cancel with the focus.
  create->setAutoDefault(false);
  create->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(create);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // "Create Report" judges the boxes together, in the dialog's words; every key reads them alike
  // and Cancel judges nothing.
  boxes_ = new EntryBoxes(this, ui_);
  for (QLineEdit* box : {facNum_, secGrp_, facGrp_, yrDif_, facIndex_}) boxes_->Add(box, kJudgedByCommand);
  boxes_->AddCancel(cancel);
  connect(create, &QPushButton::clicked, this, [this] { CreateReport(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// CreateReport calls this before the check, when the index may still be an earlier one; Ask calls
// it after acceptance, when the index is the checked one.
DistrictSumInput FrmDistrictSumRpt::Fields() const {
  return DistrictSumInput{FromQt(facNum_->text()), FromQt(secGrp_->text()), FromQt(facGrp_->text()),
                          FromQt(yrDif_->text()), FromQt(facIndex_->text())};
}

std::optional<DistrictSumInput> FrmDistrictSumRpt::Ask() {
  if (exec() != QDialog::Accepted) return std::nullopt;
  return Fields();
}

// Stops with the dialog open if the entry boxes are not settled or cannot all be read.
void FrmDistrictSumRpt::CreateReport() {
  if (!boxes_->Settled() || !boxes_->ReadAll()) return;
  const DistrictSumCheck check = CheckDistrictSumInput(s_, ui_, Fields());
  if (check.ok) {
    // Must be written before accept, because Ask reads the boxes as soon as exec returns.
    facIndex_->setText(QString::number(check.facilityIndex));
    accept();
    return;
  }
  // Stays null when the check names no field; the dialog then remains open with the focus where it
  // was.
  QLineEdit* refused = nullptr;
  switch (check.focus) {
    case DistrictSumField::FacNum: refused = facNum_; break;
    case DistrictSumField::SecGrp: refused = secGrp_; break;
    case DistrictSumField::YrDif: refused = yrDif_; break;
    case DistrictSumField::FacGrp: refused = facGrp_; break;
    case DistrictSumField::None: break;
  }
  // The refused text stays, selected, so what is typed next replaces it.
  if (refused) boxes_->Back(refused);
}

// The cancellation is recorded before the dialog ends, so it is in place when Ask returns nothing.
void FrmDistrictSumRpt::reject() {
  CancelDistrictSum(s_);
  QDialog::reject();
}

}  // namespace tavri
