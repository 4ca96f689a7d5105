/*
 * Builds and runs the modal dialog that gathers a facility, a radius and three limits into
 * s_.theme. The constructor lays out the controls and fills them from LoadThemeFacil before it
 * connects the handlers. Edits then reach the theme at different moments: the facility when it is
 * picked, the radius as it is typed, and the radius and limits again as their boxes are left,
 * through boxes_. Ok passes the texts on screen to ThemeFacilOK, whose answer either closes the
 * dialog or names the control to go back to. Choose returns accepted_, which turns true only on
 * that closing path.
 */
#include "graphs/forms/frm_theme_facil.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "graphs/theme_facil.h"
#include "session/session.h"
#include "ui/entry_boxes.h"
#include "ui/qt_ui.h"

namespace tavri {
namespace {

// The size is passed along because a string_view need not end in a NUL.
QString Qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QLabel* MakeLabel(QWidget* parent, const QString& name, std::string_view text) {
  auto* label = new QLabel(Qs(text), parent);
  label->setObjectName(name);
  return label;
}

// The colour shows because autoFillBackground paints the Window role of the swatch's own palette.
// The size follows the parent's font: a height of 16 gives a swatch 22 high and 44 wide.
QFrame* MakeSwatch(QWidget* parent, const QString& name, int r, int g, int b) {
  auto* swatch = new QFrame(parent);
  swatch->setObjectName(name);
  swatch->setFrameShape(QFrame::Box);
  swatch->setAutoFillBackground(true);
  QPalette pal = swatch->palette();
  pal.setColor(QPalette::Window, QColor(r, g, b));
  swatch->setPalette(pal);
  const int side = parent->fontMetrics().height() + 6;
  swatch->setFixedSize(side * 2, side);
  return swatch;
}

QLineEdit* MakeBox(QWidget* parent, const QString& name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  return box;
}

// Blocks the box's signals, textChanged among them, so that a listener does not take text set by
// the program for typing.
void SetText(QLineEdit* box, const std::string& text) {
  const QSignalBlocker block(box);
  box->setText(ToQt(text));
}

}  // namespace

FrmThemeFacil::FrmThemeFacil(Session& s, Ui& ui, QWidget* parent) : QDialog(parent), s_(s), ui_(ui) {
  setObjectName("frmThemeFacil");
  setWindowTitle(" ");
  setModal(true);
  // Closing must leave the object alive, because Choose still reads accepted_ after exec returns.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(8);

  cmbTheFld_ = new QComboBox(this);
  cmbTheFld_->setObjectName("CmbTheFld");
  cmbTheFld_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  grid->addWidget(MakeLabel(this, "Label7", "Facility"), 0, 0, 1, 2);
  grid->addWidget(cmbTheFld_, 0, 2, 1, 5);
  txtRadius_ = MakeBox(this, "txtRadius");
  grid->addWidget(MakeLabel(this, "lblRadius", "Radius"), 1, 0, 1, 2);
  grid->addWidget(txtRadius_, 1, 2);
  grid->addWidget(MakeLabel(this, "Label2", "For Example With"), 2, 4, 1, 3);

  // The bands' swatches and limit boxes, and beside them the worked example.
  struct Row {
    const char* swatch;
    int r, g, b;
    const char* gt;
    const char* exSwatch;
    int er, eg, eb;
    const char* exGt;
    const char* exLabel;
    const char* exValue;
  };
  constexpr Row kRows[3] = {
      {"Shape1_0", 192, 0, 0, "Label1_0", "Shape1_6", 192, 0, 0, "Label1_7", "Label4_0", "149"},
      {"Shape1_1", 255, 0, 0, "Label1_1", "Shape1_7", 255, 0, 0, "Label1_6", "Label4_1", "99"},
      {"Shape1_2", 0, 0, 192, "Label1_4", "Shape1_8", 0, 0, 255, "Label1_5", "Label4_2", "59"},
  };
  for (int k = 0; k < 3; ++k) {
    const Row& row = kRows[k];
    const int line = 3 + k;
    grid->addWidget(MakeSwatch(this, row.swatch, row.r, row.g, row.b), line, 0);
    grid->addWidget(MakeLabel(this, row.gt, ">"), line, 1);
    txtGT_[static_cast<size_t>(k)] = MakeBox(this, QString("txtGT_%1").arg(k + 1));
    grid->addWidget(txtGT_[static_cast<size_t>(k)], line, 2);
    grid->addWidget(MakeSwatch(this, row.exSwatch, row.er, row.eg, row.eb), line, 4);
    grid->addWidget(MakeLabel(this, row.exGt, ">"), line, 5);
    grid->addWidget(MakeLabel(this, row.exLabel, row.exValue), line, 6);
  }
  grid->addWidget(MakeSwatch(this, "Shape1_4", 0, 0, 128), 6, 0);
  grid->addWidget(MakeLabel(this, "Label6", kThemeLastBand), 6, 1, 1, 3);
  grid->addWidget(MakeSwatch(this, "Shape1_10", 0, 0, 128), 6, 4);
  auto* example = MakeLabel(this, "Label5", kThemeExample);
  example->setWordWrap(true);
  grid->addWidget(example, 7, 0, 1, 7);
  // Column 3 is the gap between the limits and the example. The stretch sits in column 7, to the
  // right of both, so extra width does not pull them apart.
  grid->setColumnMinimumWidth(3, 24);
  grid->setColumnStretch(7, 1);

  // The legend choice the dialog has always carried: never shown, never read.
  auto* frame = new QGroupBox("Legend - upper left corner of map", this);
  frame->setObjectName("Frame1");
  auto* legendRow = new QHBoxLayout(frame);
  auto* legOff = new QRadioButton("Legend Off", frame);
  legOff->setObjectName("LegOff");
  auto* legOn = new QRadioButton("Legend On", frame);
  legOn->setObjectName("LegOn");
  legendRow->addWidget(legOff);
  legendRow->addWidget(legOn);
  frame->hide();

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("CmdOK");
  // QDialog makes its push buttons auto-default, so one that had the focus would become the
  // default button. With this off for both, OK stays the default.
  ok->setAutoDefault(false);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 8, 0, 1, 8);
  const int em = fontMetrics().averageCharWidth();
  txtRadius_->setMinimumWidth(em * 10);
  example->setMinimumWidth(em * 60);

  // Load: the list, the facility chosen last, the radius and limits kept for the run.
  const ThemeFacilLoad load = LoadThemeFacil(s_.model, s_.theme);
  {
    // The first item added to an empty combo box makes itself current and signals it; the block
    // keeps that quiet until the loaded selection is in place.
    const QSignalBlocker block(cmbTheFld_);
    for (const std::string& item : load.items) cmbTheFld_->addItem(ToQt(item));
    cmbTheFld_->setCurrentIndex(load.selected);
  }
  SetText(txtRadius_, load.radius);
  for (size_t k = 0; k < 3; ++k) SetText(txtGT_[k], load.limits[k]);

  // Qt sends activated for a user's choice, not for setCurrentIndex. Index 0 is not stored, so
  // ThemeFacIndex keeps its earlier value, while Ok passes on the index the list really shows.
  connect(cmbTheFld_, &QComboBox::activated, this, [this](int index) {
    if (index > 0) s_.theme.ThemeFacIndex = index;
  });
  // textEdited is not sent for setText, so neither loading the radius nor emptying it in Refuse
  // runs ThemeRadiusChange.
  connect(txtRadius_, &QLineEdit::textEdited, this,
          [this](const QString& text) { ThemeRadiusChange(s_.theme, FromQt(text)); });
  // Each box is judged as it is left, on Enter and by a click on OK alike, in the dialog's words;
  // OK then checks them together. The dialog opens on the facility list, its first control.
  boxes_ = new EntryBoxes(this, ui_);
  // A judge returns true to accept. When ThemeRadiusLeave returns false the test stops there and
  // the text stays; when it returns true, Refuse empties the box and its false becomes the
  // verdict.
  boxes_->AddJudged(txtRadius_, kJudgedByCommand, [this](const std::string& text) {
    return !ThemeRadiusLeave(ui_, s_.theme, text) || Refuse(txtRadius_);
  });
  for (int k = 1; k <= 3; ++k) {
    QLineEdit* box = txtGT_[static_cast<size_t>(k - 1)];
    // k and box are captured by value because both are gone by the time the judge runs. k stays 1
    // to 3 for ThemeLimitLeave, one above the array index.
    boxes_->AddJudged(box, kJudgedByCommand, [this, k, box](const std::string& text) {
      return !ThemeLimitLeave(ui_, s_.theme, k, text) || Refuse(box);
    });
  }
  boxes_->AddCancel(cancel);
  boxes_->OpenIn(nullptr);
  connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// exec runs its own event loop until the dialog closes. Ok and reject both set accepted_ before
// they call the base class, so the value is final here.
bool FrmThemeFacil::Choose() {
  exec();
  return accepted_;
}

// The constant false lets a judge end in this call. Ok ignores it and moves the focus itself with
// Back.
bool FrmThemeFacil::Refuse(QLineEdit* box) {
  SetText(box, "");
  return false;
}

void FrmThemeFacil::Ok() {
  // A box refused on the way to OK has had its say: the click runs nothing.
  if (!boxes_->Settled()) return;
  // The texts come from the controls, not from s_.theme, so a box emptied by a refusal is judged
  // as empty.
  ThemeFacilTexts texts;
  texts.selected = cmbTheFld_->currentIndex();
  texts.radius = FromQt(txtRadius_->text());
  for (size_t k = 0; k < 3; ++k) texts.limits[k] = FromQt(txtGT_[k]->text());
  switch (ThemeFacilOK(ui_, s_.theme, texts)) {
    case ThemeBox::None:
      accepted_ = true;
      QDialog::accept();
      return;
    // The list is not one of the boxes added to boxes_, so it takes the focus directly. From here
    // down the dialog stays open and accepted_ is left alone.
    case ThemeBox::Facility: cmbTheFld_->setFocus(); return;
    // The radius is emptied before the focus returns to it, while a refused limit keeps its text
    // to be corrected.
    case ThemeBox::Radius:
      Refuse(txtRadius_);
      boxes_->Back(txtRadius_);
      return;
    case ThemeBox::Limit1: boxes_->Back(txtGT_[0]); return;
    case ThemeBox::Limit2: boxes_->Back(txtGT_[1]); return;
    case ThemeBox::Limit3: boxes_->Back(txtGT_[2]); return;
  }
}

// Clearing the flag keeps a dialog shown a second time from reporting an earlier OK.
void FrmThemeFacil::reject() {
  accepted_ = false;
  QDialog::reject();
}

}  // namespace tavri
