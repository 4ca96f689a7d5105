/*
 * Lets the user choose chains for a report or graph by copying highlighted names from the left
 * list to the right one. Both lists are filled when the window is shown, not when it is built, so
 * each showing starts again from "*". The button, Escape and the close box all end in UseChains,
 * so the dialog has no cancelled outcome. The caller reads ChosenChains afterwards, while the
 * dialog object still exists, since the choice is kept only in the right-hand list.
 */
#include "reports/forms/frm_chn.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/what_if.h"
#include "ui/qt_ui.h"

namespace tavri {

FrmChn::FrmChn(const Session& s, QWidget* parent) : QDialog(parent), s_(s) {
  setObjectName("FrmChn");
  setWindowTitle("Which chains do you want to include in report/graph");
  setModal(true);
  // No close box: the window closes through its button only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* inLabel = new QLabel("Possible Chains", this);
  inLabel->setObjectName("Label1");
  in_ = new QListWidget(this);
  in_->setObjectName("lstChainIn");
  in_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  left->addWidget(inLabel);
  left->addWidget(in_);
  auto* right = new QVBoxLayout;
  auto* outLabel = new QLabel("Rpt/Gph Chains", this);
  outLabel->setObjectName("Label2");
  out_ = new QListWidget(this);
  out_->setObjectName("lstChainOut");
  right->addWidget(outLabel);
  right->addWidget(out_);
  lists->addLayout(left);
  lists->addLayout(right);
  layout->addLayout(lists);
  auto* help = new QLabel(
      "\"*\" means all chains. Click \"Use the above chains\" when the right-hand list holds the chains you want. "
      "Shift extends the highlighted chains; Ctrl adds or removes one.",
      this);
  help->setObjectName("Label3");
  help->setWordWrap(true);
  layout->addWidget(help);
  auto* move = new QPushButton("Move highlighted chains to Report/ Graph list box", this);
  move->setObjectName("cmdMove");
  // Turned off on both buttons so that Enter does not press one merely because the dialog made it
  // the default.
  move->setAutoDefault(false);
  auto* exit = new QPushButton("Use the above chains", this);
  exit->setObjectName("cmdExit");
  exit->setAutoDefault(false);
  layout->addWidget(move);
  layout->addWidget(exit);
  connect(move, &QPushButton::clicked, this, [this] { Move(); });
  connect(exit, &QPushButton::clicked, this, [this] { UseChains(); });
}

void FrmChn::UseChains() {
  hide();
  done(Accepted);
}

void FrmChn::showEvent(QShowEvent* event) {
  in_->clear();
  for (const std::string& name : DistinctChains(s_)) in_->addItem(ToQt(name));
  in_->clearSelection();
  out_->clear();
  out_->addItem("*");
  QDialog::showEvent(event);
}

// Replaces the right-hand list instead of adding to it, so "*" and any earlier choice go. Names
// follow the order of the left list, not the order of the clicks. With nothing highlighted the
// right list ends up empty.
void FrmChn::Move() {
  out_->clear();
  for (int i = 0; i < in_->count(); ++i) {
    if (in_->item(i)->isSelected()) out_->addItem(in_->item(i)->text());
  }
}

// "*" comes back as an ordinary entry, so the caller has to recognise it as all chains. The result
// is empty after a move with nothing highlighted.
std::vector<std::string> FrmChn::ChosenChains() const {
  std::vector<std::string> chains;
  for (int i = 0; i < out_->count(); ++i) chains.push_back(FromQt(out_->item(i)->text()));
  return chains;
}

// Where the window manager draws a close box all the same, it and Escape do what the window's only
// button does: the chains on the right are the ones used.
void FrmChn::closeEvent(QCloseEvent* event) {
  // Ignoring the event stops Qt from closing the window itself; UseChains then ends the dialog
  // with Accepted.
  event->ignore();
  UseChains();
}

// QDialog::reject is deliberately not called, as it would end the dialog with Rejected.
void FrmChn::reject() { UseChains(); }

}  // namespace tavri
