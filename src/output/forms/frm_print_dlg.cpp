/*
 * Builds the modeless print dialog, loads its controls from the print settings and passes the
 * user's choices to the host's callbacks. The constructor creates the controls and fills them
 * before it registers the page boxes with EntryBoxes. Print first runs ReadAll, then gives
 * Values() to the print action, and closes the dialog only when that returns true. A change of
 * range goes through RangeChosen, which opens the page boxes for "Pages" and shuts them for the
 * other ranges.
 */
#include "output/forms/frm_print_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/entry_boxes.h"

namespace tavri {

namespace {

// Check1(0) to Check1(6) in the dialog's order.
constexpr const char* kCheckCaptions[] = {"Column Headers",  "Row Headers", "Grid Lines", "Border",
                                          "Data Cells Only", "Color",       "Shadows"};
// Runs parallel to kRanges: option 1 reads "Selected Cells" and yields PrintRange::Block. Both
// tables must change together, and "Pages" must stay at index 3, which RangeChosen tests for.
constexpr const char* kRangeCaptions[] = {"All", "Selected Cells", "Current Page", "Pages"};
constexpr PrintRange kRanges[] = {PrintRange::All, PrintRange::Block, PrintRange::CurrentPage, PrintRange::Pages};

}  // namespace

// The settings are read only while the dialog is built, so a later change to them does not show in
// an open dialog.
FrmPrintDlg::FrmPrintDlg(const PrintSettings& settings, Ui& ui, Actions actions, QWidget* parent)
    : QDialog(parent), actions_(std::move(actions)) {
  setObjectName("frmPrintDlg");
  setWindowTitle("Print");
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);

  auto* options = new QGroupBox("Print Options", this);
  auto* optionsLayout = new QGridLayout(options);
  for (int i = 0; i < 7; ++i) {
    auto* box = new QCheckBox(kCheckCaptions[i], options);
    box->setObjectName(QString("Check1_%1").arg(i));
    checks_[static_cast<size_t>(i)] = box;
    // Fills by column: boxes 0 to 3 stand in the first, 4 to 6 in the second, so "Color" (5) lands
    // in row 1, column 1.
    optionsLayout->addWidget(box, i % 4, i / 4);
  }

  auto* rangeBox = new QGroupBox("Page Range", this);
  auto* rangeLayout = new QGridLayout(rangeBox);
  for (int i = 0; i < 4; ++i) {
    auto* option = new QRadioButton(kRangeCaptions[i], rangeBox);
    option->setObjectName(QString("Option1_%1").arg(i));
    range_[static_cast<size_t>(i)] = option;
    rangeLayout->addWidget(option, i, 0);
    // toggled comes from the button losing its mark as well as from the one gaining it; only the
    // latter sets the page boxes.
    connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) RangeChosen(i);
    });
  }
  auto* pagesRow = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    auto* edit = new QLineEdit("1", rangeBox);
    edit->setObjectName(QString("Text1_%1").arg(i));
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("000000") + 12);
    pages_[static_cast<size_t>(i)] = edit;
    pagesRow->addWidget(edit);
    if (i == 0) pagesRow->addWidget(new QLabel("to", rangeBox));
  }
  pagesRow->addStretch(1);
  // Row 3 is that of the "Pages" option, so its two boxes stand beside it.
  rangeLayout->addLayout(pagesRow, 3, 1);
  auto* setup = new QPushButton("Setup", rangeBox);
  setup->setObjectName("Command1");
  setup->setAutoDefault(false);
  rangeLayout->addWidget(setup, 4, 0);

  auto* print = new QPushButton("Print", this);
  print->setObjectName("Command2");
  print->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("Command3");
  cancel->setAutoDefault(false);
  auto* printerSetup = new QPushButton("Printer Setup", this);
  printerSetup->setObjectName("Command4");
  printerSetup->setAutoDefault(false);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(print);
  buttons->addWidget(cancel);
  buttons->addWidget(printerSetup);
  buttons->addStretch(1);
  auto* left = new QVBoxLayout;
  left->addWidget(options);
  left->addWidget(rangeBox);
  auto* top = new QHBoxLayout(this);
  top->addLayout(left, 1);
  top->addLayout(buttons);

  // Load: the grid's options, "Color" always checked, "All" with the page boxes disabled.
  const PrintDlgValues v = PrintDlgOnLoad(settings);
  // The order is that of kCheckCaptions and of the indices in Values(); a check box added or moved
  // must be changed in all three places.
  const bool on[] = {v.colHeaders, v.rowHeaders, v.gridLines, v.border, v.dataCellsOnly, v.color, v.shadows};
  for (size_t i = 0; i < 7; ++i) checks_[i]->setChecked(on[i]);
  // The toggled handlers are already connected, so this runs RangeChosen(0), which needs pages_ to
  // be filled.
  range_[0]->setChecked(true);
  for (QLineEdit* e : pages_) e->setEnabled(false);

  connect(setup, &QPushButton::clicked, this, [this] {
    if (actions_.setup) actions_.setup();
  });
  connect(printerSetup, &QPushButton::clicked, this, [this] {
    if (actions_.printerSetup) actions_.printerSetup();
  });
  // A page box holding no page number after a key shows 1 again, as the dialog always has.
  boxes_ = new EntryBoxes(this, ui);
  for (size_t i = 0; i < 2; ++i)
    boxes_->AddCorrected(pages_[i], kPageBoxRules[i], [](const std::string& text) { return PageBoxText(text); });
  boxes_->AddCancel(cancel);
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
  connect(print, &QPushButton::clicked, this, [this] {
    // When an entry is refused or the print action returns false, the dialog stays open with its
    // choices for another try.
    if (!boxes_->ReadAll()) return;
    if (actions_.print && actions_.print(Values())) close();
  });
}

PrintDlgValues FrmPrintDlg::Values() const {
  PrintDlgValues v;
  v.colHeaders = checks_[0]->isChecked();
  v.rowHeaders = checks_[1]->isChecked();
  v.gridLines = checks_[2]->isChecked();
  v.border = checks_[3]->isChecked();
  v.dataCellsOnly = checks_[4]->isChecked();
  v.color = checks_[5]->isChecked();
  v.shadows = checks_[6]->isChecked();
  for (size_t i = 0; i < 4; ++i)
    if (range_[i]->isChecked()) v.range = kRanges[i];
  // Both texts are passed on whatever the range, even while their boxes are disabled, so they mean
  // something only together with v.range.
  v.firstPage = pages_[0]->text().toStdString();
  v.lastPage = pages_[1]->text().toStdString();
  return v;
}

void FrmPrintDlg::RangeChosen(int index) {
  const bool pages = index == 3;
  for (QLineEdit* e : pages_) e->setEnabled(pages);
  // The focus moves after the boxes are enabled, because a disabled widget cannot take it.
  if (pages) pages_[0]->setFocus(Qt::OtherFocusReason);
}

}  // namespace tavri
