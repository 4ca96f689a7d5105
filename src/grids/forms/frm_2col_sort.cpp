/*
 * Asks for the columns of a sort with a direction for each and keeps the answer for the caller.
 * Fill prepares the lists for a new use, Sort or Cancel settles the columns in cols_, and Result
 * is read afterwards. Result must be read before the next Fill, which sets both directions back to
 * ascending.
 */
#include "grids/forms/frm_2col_sort.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/ui.h"

namespace tavri {

namespace {

// Qt makes radio buttons exclusive among those of the same parent, so each pair gets a group box
// of its own; under one parent, choosing the second direction would clear the first.
QGroupBox* DirectionFrame(QWidget* parent, const char* ascName, const char* decName, QRadioButton*& asc,
                          QRadioButton*& dec) {
  auto* frame = new QGroupBox(parent);
  auto* layout = new QHBoxLayout(frame);
  asc = new QRadioButton(QStringLiteral("ascending"), frame);
  asc->setObjectName(ascName);
  dec = new QRadioButton(QStringLiteral("decending"), frame);
  dec->setObjectName(decName);
  layout->addWidget(asc);
  layout->addWidget(dec);
  asc->setChecked(true);
  return frame;
}

}  // namespace

Frm2ColSort::Frm2ColSort(Ui& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
  setObjectName("frm2ColSort");
  setWindowTitle(QStringLiteral("Sort"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Sort by"), this));
  cmbCol_ = new QComboBox(this);
  cmbCol_->setObjectName("cmbCol");
  layout->addWidget(cmbCol_);
  layout->addWidget(DirectionFrame(this, "optAsc1", "optDec1", optAsc1_, optDec1_));
  layout->addWidget(new QLabel(QStringLiteral("Then by"), this));
  cmbCol2_ = new QComboBox(this);
  cmbCol2_->setObjectName("cmbCol2");
  layout->addWidget(cmbCol2_);
  layout->addWidget(DirectionFrame(this, "optAsc2", "optDec2", optAsc2_, optDec2_));
  auto* buttons = new QHBoxLayout;
  auto* cmdSort = new QPushButton(QStringLiteral("Sort"), this);
  cmdSort->setObjectName("cmdSort");
  cmdSort->setDefault(true);
  auto* cmdExit = new QPushButton(QStringLiteral("Cancel"), this);
  cmdExit->setObjectName("cmdExit");
  buttons->addWidget(cmdSort);
  buttons->addWidget(cmdExit);
  layout->addLayout(buttons);
  connect(cmdSort, &QPushButton::clicked, this, [this] { Sort(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { Cancel(); });
}

void Frm2ColSort::Fill(const std::vector<std::string>& primaryItems, const std::vector<std::string>& secondaryItems) {
  auto fill = [](QComboBox* box, const std::vector<std::string>& items) {
    box->clear();
    for (const std::string& item : items) box->addItem(QString::fromStdString(item));
    box->setCurrentIndex(0);
  };
  fill(cmbCol_, primaryItems);
  fill(cmbCol2_, secondaryItems);
  optAsc1_->setChecked(true);
  optAsc2_->setChecked(true);
}

// The stored columns come from cols_, but the directions are read from the buttons at the moment
// of the call.
SortColumns Frm2ColSort::Result() const {
  SortColumns out = cols_;
  out.ascending1 = optAsc1_->isChecked();
  out.ascending2 = optAsc2_->isChecked();
  return out;
}

void Frm2ColSort::Sort() {
  // The check works on list positions, not item texts. When it returns a message, the dialog stays
  // open with the focus on the first list.
  if (const std::optional<std::string_view> missing =
          ConfirmSortKeys(cmbCol_->currentIndex(), cmbCol2_->currentIndex(), cols_)) {
    ui_.MsgBox(std::string(*missing));
    cmbCol_->setFocus();
    return;
  }
  done(QDialog::Accepted);
}

void Frm2ColSort::Cancel() {
  cols_.primary = 0;
  cols_.secondary = 0;
  // This calls done() and not reject(), which is overridden to call Cancel and would recurse
  // without end.
  done(QDialog::Rejected);
}

// Escape and the close box: no sort the user did not confirm.
void Frm2ColSort::reject() { Cancel(); }

void Frm2ColSort::closeEvent(QCloseEvent* event) {
  cols_.primary = 0;
  cols_.secondary = 0;
  // The base handler calls reject() for a visible dialog, which clears the columns again through
  // Cancel; the clearing above also covers a dialog that is already hidden.
  QDialog::closeEvent(event);
}

}  // namespace tavri
