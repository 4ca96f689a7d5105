/*
 * Collects the parameters of a multi-location search and keeps them in ml_, so that the window is
 * only a view of that state. Each show loads the boxes from ml_.fields and refills both chain
 * lists; OK and Cancel write the boxes back before they act. Text boxes are judged together by
 * MultiLocOk, while a chain list is judged by ReadChain as soon as it is left. Boxes are found by
 * object name, and kFields ties each name to its member of the state.
 */
#include "reports/forms/frm_multi_loc.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "reports/multiloc/multi_loc_dialog.h"
#include "reports/multiloc/multi_loc_state.h"
#include "session/session.h"
#include "ui/entry_boxes.h"
#include "ui/own_child.h"
#include "ui/qt_ui.h"

namespace tavri {

namespace {

// Ties a box's object name to the string member that holds its text. The pointer to member lets
// one loop serve both directions, in SessionToFields and FieldsToSession.
struct FieldSpec {
  const char* name;
  std::string MultiLocFields::*member;
};

// A name here must match one given to Edit in the constructor, since the loops use what Field
// returns without a null test. A new text box needs a row here, or its text is neither loaded,
// stored nor handed to boxes_.
const FieldSpec kFields[] = {
    {"txtSpcDist", &MultiLocFields::txtSpcDist},
    {"txtBorExc", &MultiLocFields::txtBorExc},
    {"txtExcDist", &MultiLocFields::txtExcDist},
    {"txtGrp", &MultiLocFields::txtGrp},
    {"txtDraw", &MultiLocFields::txtDraw},
    {"txtImage", &MultiLocFields::txtImage},
    {"txtCurve", &MultiLocFields::txtCurve},
    {"txtRadius", &MultiLocFields::txtRadius},
    {"txtSize", &MultiLocFields::txtSize},
    {"txtCurAdd", &MultiLocFields::txtCurAdd},
    {"txtImgAdd", &MultiLocFields::txtImgAdd},
    {"txtMax", &MultiLocFields::txtMax},
    {"txtStartFacil", &MultiLocFields::txtStartFacil},
    {"txtLSfacil", &MultiLocFields::txtLSfacil},
};

QLabel* Label(QWidget* parent, const char* name, const QString& text, Qt::Alignment align = Qt::AlignRight) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setAlignment(align | Qt::AlignVCenter);
  return l;
}

QLineEdit* Edit(QWidget* parent, const char* name, bool right = false) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  if (right) e->setAlignment(Qt::AlignRight);
  return e;
}

}  // namespace

FrmMultiLoc::FrmMultiLoc(Session& s, MultiLocState& ml, Ui& ui, QWidget* parent)
    : QDialog(parent), s_(s), ml_(ml), ui_(ui) {
  setObjectName("frmMultiLoc");
  setWindowTitle(ToQt(std::string(kMultiLocCaption)));
  setModal(true);
  // Vocabulary set 2 changes only the words on labels and frames. Object names and state members
  // stay the same, so nothing after the constructor depends on the set.
  const bool set2 = s_.sys.SysHeader.VocabularySet == 2;
  const VocabularyWords& words = s_.run.Vocabulary;

  auto* top = new QGridLayout;
  int row = 0;
  // Puts a label, its field and an optional remark on the current row, then moves on. Rows laid
  // out by hand have to advance row themselves: the first three calls use rows 0 to 2, the
  // exclusion group takes 3 and the hint 4, so the draw lands on row 5.
  auto addRow = [&](QLabel* label, QWidget* field, QWidget* beside = nullptr) {
    top->addWidget(label, row, 0);
    top->addWidget(field, row, 1);
    if (beside) top->addWidget(beside, row, 2, 1, 2);
    ++row;
  };
  addRow(Label(this, "Label1", "Search Spacing Distance"), Edit(this, "txtSpcDist"));
  addRow(Label(this, "Label2", "Border Exclusion Distance"), Edit(this, "txtBorExc"));
  addRow(Label(this, "Label3", "Facility Exclusion Distance"), Edit(this, "txtExcDist"));
  top->addWidget(Label(this, "Label4", "Exclusion Facility Group"), row, 0);
  top->addWidget(Edit(this, "txtGrp"), row, 1, 1, 3);
  ++row;
  auto* hint = Label(this, "Label5",
                     "Please designate all facilities (with an asterisk (*)), a facility group (ex. FG1) or a group of "
                     "facilities (ex. 1-4,7,9,12-14)",
                     Qt::AlignLeft);
  hint->setWordWrap(true);
  top->addWidget(hint, row, 1, 1, 3);
  ++row;
  addRow(Label(this, "lblDraw", set2 ? ToQt(words.DrawWord) : QString("Draw")), Edit(this, "txtDraw", true),
         Label(this, "Label6", "A zero draw will be replaced with the draw of the closest facility", Qt::AlignLeft));
  addRow(Label(this, "lblImage", set2 ? QString("Flavor") : QString("Image")), Edit(this, "txtImage", true));
  addRow(Label(this, "lblCurve", set2 ? QString("Norm") : QString("Curve")), Edit(this, "txtCurve", true));
  addRow(Label(this, "Label7", "Radius"), Edit(this, "txtRadius", true));
  addRow(Label(this, "Label8", "Size"), Edit(this, "txtSize", true));
  lblLS1_ = Label(this, "lblLS1", "Lifestyle segment weights same as facility");
  lblLS2_ = Label(this, "lblLS2", "(Put 0 to select weights from a  lifestyle weight text file)", Qt::AlignLeft);
  addRow(lblLS1_, Edit(this, "txtLSfacil", true), lblLS2_);

  auto frame = [&](const char* name, const QString& title) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(name);
    return box;
  };
  auto* frameCurve = frame("FrameCurve", set2 ? "Special Norm Information" : "Special Curve Information");
  auto* fc = new QGridLayout(frameCurve);
  cmbChain_ = new QComboBox(frameCurve);
  cmbChain_->setObjectName("cmbChain");
  cmbChain_->setEditable(true);
  cmbChain_->setInsertPolicy(QComboBox::NoInsert);
  fc->addWidget(Label(frameCurve, "lblCurve2",
                      set2 ? "Use the norm of the closest facility with the following chain name"
                           : "Use the curve of the closest facility  with the following chain name",
                      Qt::AlignLeft),
                0, 0);
  fc->addWidget(cmbChain_, 1, 0);
  fc->addWidget(Label(frameCurve, "lblCurve3",
                      set2 ? "Add the following number to the norm of the facility found using the above criteria"
                           : "Add the following number to the curve of  the facility found using the above criteria",
                      Qt::AlignLeft),
                2, 0);
  fc->addWidget(Edit(frameCurve, "txtCurAdd", true), 3, 0);

  auto* frameImage = frame("FrameImage", set2 ? "Special Flavor Information" : "Special Image Information");
  auto* fi = new QGridLayout(frameImage);
  cmbChain2_ = new QComboBox(frameImage);
  cmbChain2_->setObjectName("cmbChain2");
  cmbChain2_->setEditable(true);
  cmbChain2_->setInsertPolicy(QComboBox::NoInsert);
  fi->addWidget(Label(frameImage, "lblImage2",
                      set2 ? "Use the flavor of the closest facility with the following chain name"
                           : "Use the image of the closest facility with the following chain name",
                      Qt::AlignLeft),
                0, 0);
  fi->addWidget(cmbChain2_, 1, 0);
  fi->addWidget(Label(frameImage, "lblImage3",
                      set2 ? "Add the following number to the flavor of the facility found using the above criteria"
                           : "Add the following number to the image of the facility found using the above criteria",
                      Qt::AlignLeft),
                2, 0);
  fi->addWidget(Edit(frameImage, "txtImgAdd", true), 3, 0);

  auto* frame1 = frame("Frame1", "Auto Transfer to Facility Table");
  auto* ft = new QGridLayout(frame1);
  optYes_ = new QRadioButton("Yes", frame1);
  optYes_->setObjectName("OptYes");
  optNo_ = new QRadioButton("No", frame1);
  optNo_->setObjectName("optNo");
  ft->addWidget(optYes_, 0, 0);
  ft->addWidget(optNo_, 0, 1);
  ft->addWidget(Label(frame1, "Label9", "Maximum # of test sites to transfer"), 1, 0);
  ft->addWidget(Edit(frame1, "txtMax", true), 1, 1);
  ft->addWidget(Label(frame1, "Label10", "Start Facility #"), 2, 0);
  ft->addWidget(Edit(frame1, "txtStartFacil", true), 2, 1);

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("CmdOK");
  ok->setAutoDefault(false);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  // With autoDefault left on, Cancel would become the default button while it has the focus, and
  // Enter would press it instead of OK.
  cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* right = new QVBoxLayout;
  right->addWidget(frameCurve);
  right->addWidget(frameImage);
  right->addWidget(frame1);
  right->addStretch();
  auto* columns = new QHBoxLayout;
  columns->addLayout(top, 3);
  columns->addLayout(right, 2);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(columns);
  outer->addLayout(buttons);

  // The lists take what is typed as it stands, a chain's name in any letter case, and complete
  // nothing behind the typing.
  for (QComboBox* list : {cmbChain_, cmbChain2_}) list->setCompleter(nullptr);
  // OK checks the boxes together, in the order and words of the search; every key reads them alike
  // and Cancel judges nothing.
  boxes_ = new EntryBoxes(this, ui_);
  for (const FieldSpec& spec : kFields) boxes_->Add(Field(spec.name), kJudgedByCommand);
  // A chain list's text must name a chain of the open facilities as soon as it is left.
  for (QComboBox* list : {cmbChain_, cmbChain2_}) {
    // The judge stores the whole window in ml_ first, so that ReadChain works on a state that
    // agrees with what the user sees. Its result tells boxes_ whether the text may stand.
    boxes_->AddList(list, kJudgedByCommand, [this, list](const std::string&) {
      FieldsToSession();
      return ReadChain(list);
    });
  }
  boxes_->AddCancel(cancel);
  connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Cancel(); });
}

QLineEdit* FrmMultiLoc::Field(const char* name) const { return OwnChild<QLineEdit>(*this, name); }

// The two labels and the box share one row and are switched together. The box keeps its text while
// hidden, and FieldsToSession still stores it.
void FrmMultiLoc::ShowLifestyleControls(bool visible) {
  lblLS1_->setVisible(visible);
  lblLS2_->setVisible(visible);
  Field("txtLSfacil")->setVisible(visible);
}

void FrmMultiLoc::SessionToFields() {
  const MultiLocFields& f = ml_.fields;
  for (const FieldSpec& spec : kFields) {
    QLineEdit* e = Field(spec.name);
    // Loading from the state is not typing, so the box must not report it as a change.
    QSignalBlocker block(e);
    e->setText(ToQt(f.*spec.member));
  }
  QSignalBlocker y(optYes_), n(optNo_);
  optYes_->setChecked(f.OptYes);
  // Checking No is what clears a Yes left from before: Qt does not let the checked button of an
  // exclusive group be unchecked directly, so setChecked(false) on Yes alone would have no effect.
  optNo_->setChecked(!f.OptYes);
}

// Copies the window into ml_.fields as it stands, without judging it; callers run this before the
// steps that work from ml_. Boxes are stored as text, the chain lists as entry numbers with -1 for
// none.
void FrmMultiLoc::FieldsToSession() {
  MultiLocFields& f = ml_.fields;
  for (const FieldSpec& spec : kFields) f.*spec.member = FromQt(Field(spec.name)->text());
  f.OptYes = optYes_->isChecked();
  // A typed text that names no entry selects none.
  f.cmbChainIndex = TypedChainEntry(s_, ml_, true, FromQt(cmbChain_->currentText())).value_or(-1);
  f.cmbChain2Index = TypedChainEntry(s_, ml_, false, FromQt(cmbChain2_->currentText())).value_or(-1);
}

// Shows an entry by its number, or an empty list for -1. The text is emptied explicitly so that a
// refused name does not stay in the edit line, and the signals are blocked because the user made
// no choice here.
void FrmMultiLoc::ShowChainEntry(QComboBox* box, int entry) {
  QSignalBlocker quiet(box);
  box->setCurrentIndex(entry);
  if (entry < 0) box->setEditText(QString());
}

// Turns the typed text into an entry number and remembers it as the one to fall back on. If entry
// 2 is in force and an unknown name is typed, the user gets the refusal, the list shows entry 2
// again and the result is false. Before a first valid choice the entry in force is -1, so a
// refusal empties the list.
bool FrmMultiLoc::ReadChain(QComboBox* box) {
  const bool curve = box == cmbChain_;
  int& inForce = curve ? chainInForce_ : chain2InForce_;
  const std::string text = FromQt(box->currentText());
  const std::optional<int> entry = TypedChainEntry(s_, ml_, curve, text);
  if (!entry) {
    ui_.MsgBox(ChainRefusal(text));
    ShowChainEntry(box, inForce);
    return false;
  }
  inForce = *entry;
  // Selecting the entry also replaces what was typed with the list's own spelling of the name.
  ShowChainEntry(box, *entry);
  ChainListTaken(ml_, curve, *entry);
  return true;
}

// Prepares the state before anything is displayed, then loads boxes and lists from it. This runs
// at each show, so the window can be hidden and reused with another set of chains.
void FrmMultiLoc::showEvent(QShowEvent* event) {
  if (!ActivateMultiLoc(s_, ml_)) {
    QDialog::showEvent(event);
    // The dialog cannot end while it is still being shown, so the closing is queued and runs from
    // the event loop. It calls done directly, without passing through reject and its
    // MultiLocCancel.
    QMetaObject::invokeMethod(
        this, [this] { done(Rejected); }, Qt::QueuedConnection);
    return;
  }
  SessionToFields();
  auto fill = [](QComboBox* box, const std::vector<std::string>& entries) {
    QSignalBlocker block(box);
    box->clear();
    for (const std::string& e : entries) box->addItem(ToQt(e));
    // Adding items to an empty combo box selects the first one, so the selection is taken back to
    // none after filling.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
  };
  fill(cmbChain_, CurveChainEntries(s_, ml_));
  fill(cmbChain2_, ImageChainEntries(s_, ml_));
  // The entries in force are positions in the lists just replaced; an old number could now point
  // at another chain.
  chainInForce_ = -1;
  chain2InForce_ = -1;
  QDialog::showEvent(event);
}

void FrmMultiLoc::Ok() {
  // Both conditions must hold before the state is written: a box still waiting to be judged, or a
  // text refused by ReadAll, keeps the window open.
  if (!boxes_->Settled() || !boxes_->ReadAll()) return;
  FieldsToSession();
  // MultiLocOk gets no widgets, only ml_, so the boxes must have been stored by now.
  const MultiLocOkResult r = MultiLocOk(s_, ml_, ui_);
  if (r.close) {
    hide();
    done(Accepted);
    return;
  }
  // focus carries the object name of the box to return to. When it is empty the window stays open
  // and the focus is left where it was.
  if (!r.focus.empty()) {
    if (QLineEdit* e = Field(r.focus.c_str())) boxes_->Back(e);
  }
}

// The boxes are stored before the cancel, so what was typed is in ml_.fields when MultiLocCancel
// runs.
void FrmMultiLoc::Cancel() {
  FieldsToSession();
  reject();
}

void FrmMultiLoc::reject() {
  // Told before the base class ends the dialog, so ml_ already records the cancel when the caller
  // gets control back.
  MultiLocCancel(ml_);
  QDialog::reject();
}

// The title bar's close is Cancel.
void FrmMultiLoc::closeEvent(QCloseEvent* event) {
  // While the dialog is visible, QDialog::closeEvent calls the virtual reject, which runs
  // MultiLocCancel again; that function therefore has to bear being called twice for one close.
  MultiLocCancel(ml_);
  QDialog::closeEvent(event);
}

}  // namespace tavri
