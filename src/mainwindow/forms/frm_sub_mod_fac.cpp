/*
 * Asks through four radio buttons and one text box which facilities to take, and answers with a
 * designation string in result_. Choose clears the form, runs it modally and returns result_. In
 * between, OptionClicked relabels the box and presets the designation, and NextClicked lets
 * SubModFacNext turn option and text into the final one; the dialog is accepted only when that
 * yields a value.
 */
#include "mainwindow/forms/frm_sub_mod_fac.h"
#include "ui/entry_boxes.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <utility>

namespace tavri {

FrmSubModFac::FrmSubModFac(QWidget* parent, Ui& ui, std::function<void()> allChosen)
    : QDialog(parent), ui_(ui), allChosen_(std::move(allChosen)) {
  setObjectName("FrmSubModFac");
  setWindowTitle("Which facilities are to be included in the sub model?");
  setModal(true);

  auto* g = new QGridLayout(this);
  auto* frame = new QGroupBox("Facilities in Sub Model", this);
  frame->setObjectName("Frame1");
  auto* fg = new QVBoxLayout(frame);
  options_ = new QButtonGroup(this);
  const std::array<const char*, 4> captions{"Include all facilities", "Include selected facilities",
                                            "Include facilities with MS > MS Cutoff",
                                            "Include facilities with new TA Vol > Vol Cutoff"};
  // The loop index is the button's id in the group and its place in optFac_. Option() returns it,
  // and SubModFacLabel and SubModFacNext receive it, so the order of the captions must match the
  // option numbers they use.
  for (int i = 0; i < 4; ++i) {
    auto* opt = new QRadioButton(captions[static_cast<size_t>(i)], frame);
    opt->setObjectName(QString("OptFac_%1").arg(i));
    optFac_[static_cast<size_t>(i)] = opt;
    options_->addButton(opt, i);
    fg->addWidget(opt);
  }
  g->addWidget(frame, 0, 0, 1, 2);
  lblSubFac_ = new QLabel(this);
  lblSubFac_->setObjectName("lblSubFac");
  txtSubFac_ = new QLineEdit(this);
  txtSubFac_->setObjectName("txtSubFac");
  g->addWidget(lblSubFac_, 1, 0);
  g->addWidget(txtSubFac_, 1, 1);
  auto* next = new QPushButton("Next", this);
  next->setObjectName("cmdNext");
  next->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  g->addWidget(next, 2, 0);
  g->addWidget(cancel, 2, 1);

  // idClicked comes from clicks, not from setChecked, so Clear can reset the buttons without
  // running OptionClicked.
  connect(options_, &QButtonGroup::idClicked, this, [this](int id) { OptionClicked(id); });
  connect(next, &QPushButton::clicked, this, [this] { NextClicked(); });
  // OK judges the box with the option chosen; Cancel judges nothing.
  auto* boxes = new EntryBoxes(this, ui_);
  boxes->Add(txtSubFac_, kJudgedByCommand);
  boxes->AddCancel(cancel);
  connect(cancel, &QPushButton::clicked, this, [this] {
    // Choosing all facilities has already put "*" into the designation, so it must be emptied here
    // or Choose would return it after this button.
    result_.designation.clear();
    reject();
  });
}

// An exclusive group does not let its checked button be unchecked, so exclusivity is lifted for
// the loop and restored after it. Of result_ only the designation is reset; its other members keep
// their values.
void FrmSubModFac::Clear() {
  result_.designation.clear();
  lblSubFac_->clear();
  txtSubFac_->clear();
  options_->setExclusive(false);
  for (QRadioButton* opt : optFac_) {
    const QSignalBlocker quiet(opt);
    opt->setChecked(false);
  }
  options_->setExclusive(true);
}

SubModFacResult FrmSubModFac::Choose() {
  Clear();
  exec();
  return result_;
}

// Gives -1 while no button is checked, which is the state Clear leaves.
int FrmSubModFac::Option() const { return options_->checkedId(); }

void FrmSubModFac::OptionClicked(int index) {
  // Text typed for one option is dropped when another is clicked, since it would mean something
  // else there.
  txtSubFac_->clear();
  result_.designation =
      std::string(index == kSubFacAll ? "*" : "");  // a temporary: GCC 12 warns falsely on assigning the literal
  lblSubFac_->setText(QString::fromStdString(SubModFacLabel(index)));
  if (index == kSubFacAll && allChosen_) allChosen_();
  // The other options ask for a text: what is typed next goes into its box.
  if (index != kSubFacAll) txtSubFac_->setFocus(Qt::OtherFocusReason);
}

void FrmSubModFac::NextClicked() {
  const std::optional<std::string> d = SubModFacNext(ui_, Option(), txtSubFac_->text().toStdString(), result_);
  // Without a designation the dialog stays open. The box gets the focus only if the chosen option
  // uses it, so neither for all facilities nor for -1, when nothing is chosen.
  if (!d) {
    // A refused text keeps the box and the focus, selected to be typed over.
    if (Option() != kSubFacAll && Option() >= 0) {
      txtSubFac_->setFocus(Qt::OtherFocusReason);
      txtSubFac_->selectAll();
    }
    return;
  }
  result_.designation = *d;
  accept();
}

}  // namespace tavri
