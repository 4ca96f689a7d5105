#include "output/forms/frm_headerfooter.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "base/ui.h"
#include "grids/grid_clipboard.h"
#include "ui/clipboard_keys.h"
#include "ui/sheet_view.h"

namespace tavri {

namespace {

QLabel* Label(const char* text, QWidget* parent, const char* name, bool bold = false) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  if (bold) {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
  }
  return label;
}

void SetBold(QRadioButton* option, bool bold) {
  QFont f = option->font();
  f.setBold(bold);
  option->setFont(f);
}

}  // namespace

FrmHeaderfooter::FrmHeaderfooter(Ui& ui, Sheet& spFormat, QWidget* parent)
    : QDialog(parent), ui_(ui), spFormat_(spFormat) {
  setObjectName("frmHeaderfooter");
  setWindowTitle("Change Header/Footer Attributes");
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label("  To customize header or footer text:", this, "Label1", true));
  layout->addWidget(Label("1. Choose to apply text to the Header or Footer", this, "Label2"));
  layout->addWidget(Label("2. Enter your text below and press the OK button to save your changes", this, "Label3"));
  layout->addWidget(
      Label("- Text in the first column will be left justified, center column will be centered, and "
            "the right column will be right justified",
            this, "Label4"));
  layout->addWidget(Label("- You can change the font characteristics by pressing the button next to the selected cell",
                          this, "Label5"));

  auto* frame = new QGroupBox("Apply to", this);
  frame->setObjectName("Frame1");
  auto* options = new QHBoxLayout(frame);
  optHeader_ = new QRadioButton("Header Text", frame);
  optHeader_->setObjectName("Option3_0");
  optFooter_ = new QRadioButton("FooterText", frame);
  optFooter_->setObjectName("Option3_1");
  options->addWidget(optHeader_);
  options->addWidget(optFooter_);
  options->addStretch();
  auto* applyRow = new QHBoxLayout;
  applyRow->addWidget(frame);
  applyRow->addWidget(
      Label("Press the OK button before changing the 'Apply to' to avoid losing your changes", this, "Label6"), 1);
  layout->addLayout(applyRow);

  InitSpread(fpSpread1_);
  fpSpread1_.SetEvents(this);
  view_ = new SheetView(fpSpread1_, this);
  view_->setObjectName("fpSpread1");
  view_->SetTabSkipsFixedCells(true);  // Tab goes from text cell to text cell, past the "..." buttons
  ConnectClipboardKeys(
      view_, [this] { Copy(); }, [this] { Paste(); });
  layout->addWidget(view_, 1);

  layout->addWidget(Label("To Insert Page Numbers or Date", this, "Label7", true));
  layout->addWidget(
      Label("Right click the mouse to insert/remove page number or date in the highlighted cell", this, "Label8"));

  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("Command1");
  ok->setDefault(true);
  ok->setAutoDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("Command2");
  // A click on a button leaves the focus, and an open entry, in the table, so that OK reads the
  // entry as Enter does and stays open on a refused one.
  ok->setFocusPolicy(Qt::NoFocus);
  cancel->setFocusPolicy(Qt::NoFocus);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
  // Cancel (and Esc) close the dialog; the report grid keeps its header and footer.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // After a choice the typing goes on in the table, where the frame is.
  connect(optHeader_, &QRadioButton::clicked, this, [this] {
    ChooseHeader(true);
    view_->setFocus();
  });
  connect(optFooter_, &QRadioButton::clicked, this, [this] {
    ChooseHeader(false);
    view_->setFocus();
  });

  // The table shown whole: its headings and six columns, its nine lines.
  view_->SyncNow();
  int width = view_->PixelsFromTwips(fpSpread1_.ColWidthTwips(0));
  for (int c = 1; c <= kHfCols; ++c) width += view_->PixelsFromTwips(fpSpread1_.ColWidthTwips(c));
  int height = view_->PixelsFromTwips(fpSpread1_.RowHeight(0));
  for (int r = 1; r <= kHfLines; ++r) height += view_->PixelsFromTwips(fpSpread1_.RowHeight(r));
  const int frameWidth = 2 * view_->frameWidth() + 4;
  view_->setMinimumSize(width + frameWidth, height + frameWidth);

  optHeader_->setChecked(true);
  ChooseHeader(true);
  // The frame stands on line 1: what is typed at once goes there, not to the "Apply to" buttons.
  view_->setFocus();
}

FrmHeaderfooter::~FrmHeaderfooter() {
  fpSpread1_.SetEvents(nullptr);
  // The view goes before the table it shows.
  delete view_;
  view_ = nullptr;
}

bool FrmHeaderfooter::HeaderChosen() const { return optHeader_->isChecked(); }

void FrmHeaderfooter::ChooseHeader(bool header) {
  {
    const QSignalBlocker blockHeader(optHeader_);
    const QSignalBlocker blockFooter(optFooter_);
    optHeader_->setChecked(header);
    optFooter_->setChecked(!header);
  }
  SetBold(optHeader_, header);
  SetBold(optFooter_, !header);
  // What was typed and not confirmed with OK goes.
  if (fpSpread1_.IsEditing()) fpSpread1_.CancelEdit();
  const PrintSettings& print = spFormat_.Print();
  readFailed_ = !GetHeaderDetail(ui_, fpSpread1_, font_, header ? print.headerCode : print.footerCode);
  readBack_ = TableHeaderFooterCode(fpSpread1_);
  view_->SyncNow();
}

void FrmHeaderfooter::FontForCell(int col, int row) {
  if (!IsHfTextCol(col) || row < 1 || row > kHfLines) return;
  const CellStyle style = fpSpread1_.Style(col, row);
  FontDialogRequest request;
  request.font = style.font;
  request.colour = style.foreColor;
  const std::optional<FontChoice> choice = ui_.FontDialog(request);
  if (!choice) return;
  ApplyCellFont(fpSpread1_, col, row, choice->font);
  view_->SyncNow();
}

void FrmHeaderfooter::MouseUp(int button, int shift) {
  (void)shift;
  const int col = fpSpread1_.ActiveCol();
  const int row = fpSpread1_.ActiveRow();
  if (button == kMouseLeft && IsHfButtonCol(col)) {
    FontForCell(col - 1, row);
  } else if (button == kMouseRight && IsHfTextCol(col)) {
    if (fpSpread1_.IsEditing()) fpSpread1_.SetActiveCell(col, row);
    CycleSpecialCell(ui_, fpSpread1_, col, row);
    view_->SyncNow();
  }
}

bool FrmHeaderfooter::AcceptsEntry(int c, int r, std::string_view text) {
  (void)r;
  return !IsHfTextCol(c) || HfTextRefusal(text).empty();
}

void FrmHeaderfooter::EntryRefused(int c, int r, std::string_view text) {
  (void)c;
  (void)r;
  const std::string message = HfTextRefusal(text);
  // The cell keeps its text and the focus; no editor stays open with the refused one.
  if (fpSpread1_.IsEditing()) fpSpread1_.CancelEdit();
  if (!message.empty()) ui_.MsgBox(message);
  fpSpread1_.GiveFocus();
}

void FrmHeaderfooter::Copy() { QGuiApplication::clipboard()->setText(QString::fromStdString(EGCopy(fpSpread1_))); }

void FrmHeaderfooter::Paste() {
  // An open entry ends first, as Enter ends it; a refused one stays open and nothing is pasted.
  if (fpSpread1_.IsEditing() && !fpSpread1_.UserMoveTo(fpSpread1_.ActiveCol(), fpSpread1_.ActiveRow())) return;
  HfPaste(ui_, fpSpread1_, QGuiApplication::clipboard()->text().toStdString());
  view_->SyncNow();
}

void FrmHeaderfooter::Ok() {
  // An open edit counts as typed, as Enter would end it; a refused one keeps the dialog open.
  if (fpSpread1_.IsEditing() && !fpSpread1_.UserMoveTo(fpSpread1_.ActiveCol(), fpSpread1_.ActiveRow())) return;
  ui_.Yield();
  // A code read only in part stays whole unless the table was changed since.
  if (!readFailed_ || TableHeaderFooterCode(fpSpread1_) != readBack_)
    SaveConfiguration(fpSpread1_, spFormat_.Print(), HeaderChosen());
  accept();
}

bool ShowHeaderFooterDialog(Ui& ui, Sheet& spFormat, QWidget* parent) {
  FrmHeaderfooter dialog(ui, spFormat, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace tavri
