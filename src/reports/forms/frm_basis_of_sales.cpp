#include "reports/forms/frm_basis_of_sales.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "reports/whatif/basis_of_sales_report.h"
#include "session/session.h"
#include "ui/entry_boxes.h"
#include "ui/qt_ui.h"

namespace tavri {

namespace {

QLabel* Label(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont font = label->font();
  font.setPointSizeF(12);
  label->setFont(font);
  return label;
}

QLineEdit* Box(const char* name, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  QFont font("Liberation Sans");
  font.setPointSizeF(9.75);
  box->setFont(font);
  return box;
}

}  // namespace

FrmBasisOfSales::FrmBasisOfSales(Session& s, Ui& ui, bool allowClosedStudy, QWidget* parent)
    : QDialog(parent), s_(s), ui_(ui), allowClosedStudy_(allowClosedStudy) {
  setObjectName("FrmBasisOfSales");
  setWindowTitle(ToQt(std::string(kBasisOfSalesCaption)));
  setModal(true);
  // No control box: only the two buttons close it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* g = new QGridLayout(this);
  txtFacil_ = Box("txtFacil", this);
  txtReplace_ = Box("txtReplace", this);
  txtRelate_ = Box("txtRelate", this);
  txtRelate_->setMinimumWidth(360);
  txtRelate_->setToolTip(ToQt(std::string(kRelatedHint)));
  g->addWidget(Label("Label1", "Facility ", this), 0, 0);
  g->addWidget(txtFacil_, 0, 1);
  g->addWidget(Label("Label2", "Replacement Facility", this), 1, 0);
  g->addWidget(txtReplace_, 1, 1);
  g->addWidget(Label("Label3", "Related Facilities", this), 2, 0);
  g->addWidget(txtRelate_, 2, 1, 1, 2);
  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("CmdOK");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  // No default button: Enter walks the boxes, and presses a button only where it has the focus.
  for (QPushButton* b : {ok_, cancel}) b->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  g->addLayout(buttons, 3, 0, 1, 3);
  // The keys are judged together by OK; the focus is in the facility box each time it opens. The
  // boxes are filled in order: Enter walks from one to the next and then to OK, which Enter then
  // presses, so a dialog half filled is never run by the key that ends its first box.
  boxes_ = new EntryBoxes(this, ui);
  for (QLineEdit* box : {txtFacil_, txtReplace_, txtRelate_}) boxes_->Add(box, kJudgedByCommand);
  boxes_->EnterMovesTo(txtFacil_, txtReplace_);
  boxes_->EnterMovesTo(txtReplace_, txtRelate_);
  boxes_->EnterMovesTo(txtRelate_, ok_);
  boxes_->AddCancel(cancel);
  connect(ok_, &QPushButton::clicked, this, [this] { Ok(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

std::optional<BasisChoice> FrmBasisOfSales::Choose(Session& s, Ui& ui, bool allowClosedStudy, QWidget* parent) {
  FrmBasisOfSales dialog(s, ui, allowClosedStudy, parent);
  dialog.exec();
  return dialog.Result();
}

void FrmBasisOfSales::Ok() {
  BasisChoice choice;
  const BasisOkOutcome out = BasisOfSalesOK(s_, ui_, allowClosedStudy_, FromQt(txtFacil_->text()),
                                            FromQt(txtReplace_->text()), FromQt(txtRelate_->text()), choice);
  QLineEdit* box = out.clear == BasisBox::Facil     ? txtFacil_
                   : out.clear == BasisBox::Replace ? txtReplace_
                   : out.clear == BasisBox::Relate  ? txtRelate_
                                                    : nullptr;
  if (box) box->clear();
  if (out.kind == BasisOkOutcome::Accepted) {
    result_ = choice;
    hide();
    done(Accepted);
  } else if (out.kind == BasisOkOutcome::Cancelled) {
    reject();
  } else if (box) {
    boxes_->Back(box);
  }
}

void FrmBasisOfSales::reject() {
  result_.reset();
  QDialog::reject();
}

}  // namespace tavri
