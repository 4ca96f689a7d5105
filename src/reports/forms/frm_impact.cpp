/*
 * Asks for the facility keys of a two-step tactic and hands back a tactic only when it was
 * accepted. Choose runs a fresh dialog, Ok gives the four texts together to ImpactOK, and the
 * outcome closes the window, cancels it or sends the user back to one box. The answer travels in
 * result_, which Choose reads after exec has returned, so it is set before done and emptied on the
 * way through reject.
 */
#include "reports/forms/frm_impact.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "reports/whatif/impact.h"
#include "session/session.h"
#include "ui/qt_ui.h"
#include "ui/entry_boxes.h"

namespace tavri {

namespace {

QLabel* Label(const char* name, const char* text, bool bold, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  QFont font = label->font();
  font.setBold(bold);
  label->setFont(font);
  return label;
}

}  // namespace

FrmImpact::FrmImpact(const Session& s, Ui& ui, QWidget* parent) : QDialog(parent), s_(s), ui_(ui) {
  setObjectName("frmImpact");
  setWindowTitle(ToQt(std::string(kImpactCaption)));
  setModal(true);
  auto* g = new QGridLayout(this);
  g->addWidget(Label("Label7", "Please fill in the appropriate facility map keys for your tactic", true, this), 0, 0, 1,
               4);
  g->addWidget(Label("Label1", "Tactic Step One", true, this), 1, 0, 1, 2);
  g->addWidget(Label("Label4", "Tactic Step Two", true, this), 1, 2, 1, 2);
  const char* names[4][2] = {{"Label2", "Open Facility "},
                             {"Label3", "Close Facility"},
                             {"Label5", "Open Facility"},
                             {"Label6", "Close Facility"}};
  // Each step takes a pair of columns, with the facility to open above the one to close. For k =
  // 3, col is 2 and row is 2 + 3 % 2 = 3, so the label stands in column 2 and the box in column 3.
  // Ok passes the texts in this same order.
  for (int k = 0; k < 4; ++k) {
    txtFacil_[static_cast<size_t>(k)] = new QLineEdit(this);
    txtFacil_[static_cast<size_t>(k)]->setObjectName(QString("txtFacil_%1").arg(k + 1));
    const int col = k < 2 ? 0 : 2;
    const int row = 2 + k % 2;
    g->addWidget(Label(names[k][0], names[k][1], false, this), row, col);
    g->addWidget(txtFacil_[static_cast<size_t>(k)], row, col + 1);
  }
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("cmdOK");
  ok->setAutoDefault(false);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  g->addLayout(buttons, 4, 0, 1, 4);
  // OK judges the keys together; the boxes are read alike on every key, Cancel judges nothing.
  auto* boxes = new EntryBoxes(this, ui_);
  for (QLineEdit* box : txtFacil_) boxes->Add(box, kJudgedByCommand);
  boxes->AddCancel(cancel);
  connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

std::optional<ImpactTactic> FrmImpact::Choose(const Session& s, Ui& ui, QWidget* parent) {
  FrmImpact dialog(s, ui, parent);
  dialog.exec();
  return dialog.Result();
}

void FrmImpact::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The focus is set from the event loop, once the show has been handled. The box is the timer's
  // context object, so the call is dropped if the box is destroyed first.
  QTimer::singleShot(0, txtFacil_[0], [box = txtFacil_[0]] { box->setFocus(Qt::ActiveWindowFocusReason); });
}

void FrmImpact::Ok() {
  std::array<std::string, 4> texts;
  for (size_t k = 0; k < 4; ++k) texts[k] = FromQt(txtFacil_[k]->text());
  ImpactTactic tactic;
  const ImpactOkOutcome out = ImpactOK(s_, ui_, texts, tactic);
  if (out.kind == ImpactOkOutcome::Accepted) {
    result_ = tactic;
    hide();
    done(Accepted);
  } else if (out.kind == ImpactOkOutcome::Cancelled) {
    reject();
  } else if (out.refusedBox >= 1) {
    QLineEdit* box = txtFacil_[static_cast<size_t>(out.refusedBox - 1)];
    box->clear();
    box->setFocus();
  }
}

void FrmImpact::reject() {
  // Leaves nothing for Choose to return, also when ImpactOK itself reported a cancel.
  result_.reset();
  QDialog::reject();
}

}  // namespace tavri
