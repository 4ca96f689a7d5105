/*
 * Runs the Format Report window around one Sheet: the grid, a panel of buttons beside it, the File
 * menu and a pop-up Edit menu. An editing command builds a FormatEditor over the grid and the
 * window's state, hands it to the core, and Done then brings the Restore button and the view in
 * line with the result. Set-up, preview and print go through callbacks that stay empty until
 * SetUpPrinting fills them. FormatReportWindows makes the window on Load; the report has to be in
 * the grid before ShowMaximized, which marks the contents as saved.
 */
#include "output/forms/frm_format_report.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <qdrawutil.h>
#include <utility>

#include "base/sheet_paste.h"
#include "base/ui.h"
#include "output/forms/frm_headerfooter.h"
#include "output/forms/print_windows.h"
#include "session/session.h"
#include "ui/clipboard_keys.h"
#include "ui/popup_keys.h"
#include "ui/sheet_view.h"

namespace tavri {

namespace {

// Twips are 1440 to the inch, so the screen's dots per inch give the pixels, rounded to the
// nearest: 12,020 twips at 96 dpi is 801.33, hence 801. The rounding holds for widths of zero or
// more.
int Px(const QWidget* w, double twips) { return static_cast<int>(twips * w->logicalDpiX() / 1440.0 + 0.5); }

// In pixels: between the two button columns, between the grid and the panel, and above the panel.
constexpr int kButtonGap = 12;

// The set-up button's caption names the four groups of the set-up dialog in one run of words
// ("Head/Foot Zoom mode" has a single blank). Its face shows each group in a frame of its own,
// with a gap between, so that they read as four groups; the caption stays the button's text.
class GroupedCaptionButton : public QPushButton {
 public:
  GroupedCaptionButton(const QString& caption, QStringList groups, QWidget* parent)
      : QPushButton(caption, parent), groups_(std::move(groups)) {}

  // Asks for each group's words with padding on both sides and one more gap than there are groups,
  // as the outer edges take a gap too. Four groups need 5 * 6 + 4 * 12 = 78 pixels beyond their
  // words. The plain button's own hint is the least width, because the caption with its runs of
  // blanks may be wider.
  QSize sizeHint() const override {
    const QFontMetrics fm(font());
    int width = kGroupGap * static_cast<int>(groups_.size() + 1);
    for (const QString& g : groups_) width += fm.horizontalAdvance(g) + 2 * kTextPad;
    return {std::max(width, QPushButton::sizeHint().width()), fm.height() + 4 * kGroupPad};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style then draws the button's face without the caption, which would otherwise show
    // beneath the framed groups.
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    // Each frame holds its words and an even share of the room left over.
    const QFontMetrics fm(font());
    const int n = static_cast<int>(groups_.size());
    const QRect inner = rect().adjusted(kGroupGap, kGroupPad, -kGroupGap, -kGroupPad);
    // The outer gaps are already off the inner rectangle, so n - 1 gaps remain. At the width
    // sizeHint works out from the groups this comes to zero, and a wider button leaves room to
    // share.
    int spare = inner.width() - kGroupGap * (n - 1);
    for (const QString& g : groups_) spare -= fm.horizontalAdvance(g) + 2 * kTextPad;
    int left = inner.left();
    for (int i = 0; i < n; ++i) {
      // Whole-pixel division: 10 spare pixels over 4 groups widen each frame by 2, and the last 2
      // stay empty at the right.
      const int width = fm.horizontalAdvance(groups_[i]) + 2 * kTextPad + spare / n;
      const QRect r(left, inner.top(), width, inner.height());
      qDrawShadePanel(&p, r, palette(), false, 1);
      p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
      p.drawText(r, Qt::AlignCenter, groups_[i]);
      left += width + kGroupGap;
    }
  }

 private:
  static constexpr int kGroupGap = 6;
  static constexpr int kGroupPad = 3;
  static constexpr int kTextPad = 6;
  QStringList groups_;
};

}  // namespace

FrmFormatReport::FrmFormatReport(QWidget* parent, const FormatReportHost& host)
    : QMainWindow(parent, Qt::Window), host_(host) {
  setObjectName("frmFormatReport");
  setWindowTitle("Format Report");
  // An accepted close deletes the window, which clears the QPointer in FormatReportWindows, so the
  // next Load makes a new one.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* body = new QWidget(this);
  setCentralWidget(body);
  view_ = new SheetView(spFormat_, body);
  view_->setObjectName("spFormat");
  // From here the grid can call MouseUp, although the pop-up menu is made later in BuildControls;
  // MouseUp therefore checks for it.
  spFormat_.SetEvents(this);
  ConnectClipboardKeys(
      view_, [this] { ClipboardCopy(); }, [this] { ClipboardPaste(); });
  // The load step measures column 1 with the view's fonts.
  SetUpFormatGrid(spFormat_);
  // A report comes in on the paper every print goes on; a formatted report file brings its own.
  spFormat_.Print().paper = host_.s.paper;
  BuildControls();
  resize(1024, 720);
  // Called directly because Qt holds back the resize event of a window that is not yet shown.
  LayOutGrid();
}

FrmFormatReport::~FrmFormatReport() {
  // Cuts the link first, so that nothing done to the grid during teardown calls back into a window
  // that is being destroyed.
  spFormat_.SetEvents(nullptr);
  // The view goes before the grid it shows.
  delete view_;
  view_ = nullptr;
}

void FrmFormatReport::BuildControls() {
  // Each caption carries its access key: Alt+F and a letter reach every item from the grid.
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("mnuFile");
  // Takes a member function pointer, so an item can run a command that has no arguments; Exit
  // closes the window instead and is added by hand.
  auto item = [this, file](const char* name, const char* caption, void (FrmFormatReport::*run)()) {
    QAction* a = file->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
  };
  item("mnuSave", "&Save Report with Formatting", &FrmFormatReport::SaveCmd);
  item("mnuPrintPreview", "Print Pre&view", &FrmFormatReport::PrintPreviewCmd);
  item("mnuPrint", "&Print", &FrmFormatReport::PrintCmd);
  QAction* exit = file->addAction("E&xit Format Report");
  exit->setObjectName("mnuExit");
  connect(exit, &QAction::triggered, this, [this] { close(); });

  // The pop-up menu is not on the menu bar: it shows only at a right click on the grid.
  mnuEdit_ = new QMenu("Edit ", this);
  mnuEdit_->setObjectName("mnuEdit");
  QAction* copy = mnuEdit_->addAction("&Copy");
  copy->setObjectName("mnuCopy");
  connect(copy, &QAction::triggered, this, [this] { ClipboardCopy(); });
  QAction* paste = mnuEdit_->addAction("&Paste");
  paste->setObjectName("mnuPaste");
  connect(paste, &QAction::triggered, this, [this] { ClipboardPaste(); });

  buttons_ = new QWidget(centralWidget());
  buttons_->setObjectName("fraButtons");
  auto* grid = new QGridLayout(buttons_);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(kButtonGap);
  grid->setVerticalSpacing(6);
  int row = 0;
  // Places a button in the current row and moves to the next row after column 1, so calls must
  // come in pairs, left then right. The row is captured by reference, which is sound because the
  // lambda is used only while this method runs.
  auto button = [this, grid, &row](const char* name, const char* caption, int col, auto run) {
    auto* b = new QPushButton(caption, buttons_);
    b->setObjectName(name);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, run);
    grid->addWidget(b, row, col);
    if (col == 1) ++row;
    return b;
  };
  button("cmdAlignLeft", "Left Align", 0, [this] { RunBlock(BlockCommand::AlignLeft); });
  button("CmdAlignRight", "Right Align", 1, [this] { RunBlock(BlockCommand::AlignRight); });
  button("cmdCenter", "Center", 0, [this] { RunBlock(BlockCommand::Center); });
  button("cmdFontSize", "FONTS ", 1, [this] { Fonts(); });
  button("cmdBorder", "BORDER Area", 0, [this] { RunBlock(BlockCommand::Border); });
  button("cmdUndoBorder", "Remove Border", 1, [this] { RunBlock(BlockCommand::RemoveBorder); });
  button("cmdShadeArea", "SHADE Area ", 0, [this] { RunBlock(BlockCommand::Shade); });
  button("cmdUndoShade", "Remove Shading", 1, [this] { RunBlock(BlockCommand::RemoveShading); });
  button("cmdInsertRow", "Insert Row", 0, [this] { InsertRowCmd(); });
  button("cmdDelete", "Delete Row", 1, [this] { DeleteRowCmd(); });
  button("CmdCopy", "Copy", 0, [this] { CopyCmd(); });
  button("cmdPaste", "Paste", 1, [this] { PasteCmd(); });
  cmdRestoreRow_ = new QPushButton("Restore Last Del or Paste", buttons_);
  cmdRestoreRow_->setObjectName("cmdRestoreRow");
  cmdRestoreRow_->setAutoDefault(false);
  // Nothing can be restored at the start; Done switches the button by state_.restoreEnabled after
  // each command.
  cmdRestoreRow_->setEnabled(false);
  connect(cmdRestoreRow_, &QPushButton::clicked, this, [this] { RestoreCmd(); });
  // Spans both columns and advances the row itself: the twelve buttons above fill rows 0 to 5,
  // this one takes row 6, and the next pair goes in row 7.
  grid->addWidget(cmdRestoreRow_, row++, 0, 1, 2);
  button("cmdPhoto", "Add Photo", 0, [this] { Photo(); });
  button("cmdHiLite", "Hilght Each Page Top", 1, [this] { HiliteCmd(); });
  button("cmdPageBreak", "Insert Page Break", 0, [this] { PageBreakCmd(true); });
  button("CmdDeletePageBreak", "Delete Page Break", 1, [this] { PageBreakCmd(false); });
  auto* setUp = new GroupedCaptionButton(" Orientation       Margins     Head/Foot Zoom mode",
                                         {"Orientation", "Margins", "Head/Foot", "Zoom mode"}, buttons_);
  setUp->setObjectName("cmdSetUp");
  setUp->setAutoDefault(false);
  connect(setUp, &QPushButton::clicked, this, [this] { SetUpCmd(); });
  grid->addWidget(setUp, row++, 0, 1, 2);
  buttons_->adjustSize();
}

// Built anew for each command, so the page limit is read from the model at that moment, while
// state_ and the decoder last as long as the window.
FormatEditor FrmFormatReport::Editor() {
  return FormatEditor{spFormat_, host_.ui, state_, host_.s.model.Header.MaxFIPages, &decoder_};
}

// Has to follow the core call, since the command may have changed both the grid and whether a
// restore is possible.
void FrmFormatReport::Done() {
  if (cmdRestoreRow_) cmdRestoreRow_->setEnabled(state_.restoreEnabled);
  Refresh();
}

void FrmFormatReport::Refresh() {
  if (view_) view_->SyncNow();
}

void FrmFormatReport::DocumentLoaded() {
  FormatEditor e = Editor();
  MarkDocumentSaved(e);
}

void FrmFormatReport::RunBlock(BlockCommand command) {
  FormatEditor e = Editor();
  RunBlockCommand(e, command);
  Done();
}

void FrmFormatReport::Fonts() {
  FormatEditor e = Editor();
  ChangeFonts(e);
  Done();
}

void FrmFormatReport::Photo() {
  FormatEditor e = Editor();
  AddPhoto(e);
  Done();
}

void FrmFormatReport::InsertRowCmd() {
  FormatEditor e = Editor();
  InsertRow(e);
  Done();
}

void FrmFormatReport::DeleteRowCmd() {
  FormatEditor e = Editor();
  DeleteRows(e);
  Done();
}

void FrmFormatReport::CopyCmd() {
  FormatEditor e = Editor();
  CopyRows(e);
  Done();
}

void FrmFormatReport::PasteCmd() {
  FormatEditor e = Editor();
  PasteRows(e);
  Done();
}

void FrmFormatReport::RestoreCmd() {
  FormatEditor e = Editor();
  RestoreLastDelOrPaste(e);
  Done();
}

void FrmFormatReport::PageBreakCmd(bool insert) {
  FormatEditor e = Editor();
  if (insert)
    InsertPageBreak(e);
  else
    DeletePageBreak(e);
  Done();
}

void FrmFormatReport::HiliteCmd() {
  // The marks stop at the model's page limit, which may still be in the main window's box.
  if (!host_.s.mainEdit.CommitPending()) return;
  // Made only after the commit, because Editor reads the page limit when it is called.
  FormatEditor e = Editor();
  HilghtEachPageTop(e);
  Done();
}

// The page-top colours are put back and shown before the set-up opens. Without a callback the
// button does no more than that.
void FrmFormatReport::SetUpCmd() {
  RestorePageTopColours(spFormat_, state_);
  Done();
  if (showPageSetup) showPageSetup();
  // The set-up works on this grid and its print settings, so the view is brought up to date again
  // afterwards.
  Refresh();
}

void FrmFormatReport::SaveCmd() {
  FormatEditor e = Editor();
  SaveReportWithFormatting(e);
  Done();
}

void FrmFormatReport::PrintPreviewCmd() {
  RestorePageTopColours(spFormat_, state_);
  // A cell being edited is ended first, so the preview shows what was typed.
  if (spFormat_.IsEditing()) {
    spFormat_.SetActiveCell(spFormat_.ActiveCol(), spFormat_.ActiveRow());
    host_.ui.Yield();
  }
  Done();
  if (showPreview) showPreview();
}

// The highlighting of page tops is an aid on the screen, so it is taken off before the print
// dialog can print the grid.
void FrmFormatReport::PrintCmd() {
  RestorePageTopColours(spFormat_, state_);
  Done();
  if (showPrintDialog) showPrintDialog();
}

// Puts text on the system clipboard, whereas CopyCmd runs the core's CopyRows. With no selection
// the active cell is copied.
void FrmFormatReport::ClipboardCopy() {
  std::optional<Block> block = spFormat_.SelectedBlock();
  if (!block) block = Block::Cell(spFormat_.ActiveCol(), spFormat_.ActiveRow());
  QGuiApplication::clipboard()->setText(QString::fromStdString(spFormat_.CopyText(*block)));
}

void FrmFormatReport::ClipboardPaste() {
  if (const std::optional<Block> block = spFormat_.SelectedBlock()) {
    // The paste starts at the block's top left corner. The smaller bound is taken because a block
    // may be held from its far end: rows 9 to 4 start at row 4. Whole rows start at column 1 and
    // whole columns at row 1, and the floor of 1 keeps the start off the headings.
    const int c = block->WholeRows() ? 1 : std::max(1, std::min(block->c1, block->c2));
    const int r = block->WholeCols() ? 1 : std::max(1, std::min(block->r1, block->r2));
    spFormat_.SetActiveCell(c, r);
  }
  PasteIntoGrid(spFormat_, host_.ui, QGuiApplication::clipboard()->text().toStdString());
  Refresh();
}

void FrmFormatReport::Activated() {
  FormatEditor e = Editor();
  ActivateEditor(e);
  Done();
}

// Only a plain right click opens the menu; one with a modifier key held does nothing.
void FrmFormatReport::MouseUp(int button, int shift) {
  if (button != kMouseRight || shift != 0 || !mnuEdit_) return;
  mnuEdit_->popup(PopUpPoint());
}

void FrmFormatReport::LayOutGrid() {
  if (!view_) return;
  QWidget* body = centralWidget();
  // The grid control is as wide as column 1 and 720 twips more; the window keeps it whole.
  const int width = std::min(Px(this, FormatGridWidthTwips(spFormat_)), std::max(body->width(), 1));
  view_->setGeometry(0, 0, width, body->height());
  if (buttons_) {
    const QSize size = buttons_->sizeHint();
    buttons_->setGeometry(width + kButtonGap, kButtonGap, size.width(), size.height());
  }
}

void FrmFormatReport::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayOutGrid();
}

// CloseEditor decides whether the window may go. On a refusal the window stays open, so Done shows
// what the attempt may have changed.
void FrmFormatReport::closeEvent(QCloseEvent* event) {
  FormatEditor e = Editor();
  if (CloseEditor(e, host_.s.writer.FormattedReportPath)) {
    event->accept();
  } else {
    event->ignore();
    Done();
  }
}

bool FrmFormatReport::event(QEvent* e) {
  // Returning from the window's own message boxes and dialogs is no activation.
  if (e->type() == QEvent::WindowDeactivate) {
    QWidget* modal = QApplication::activeModalWidget();
    // Worked out afresh at each deactivation. A message box sets it, and the activation after the
    // box clears it without running Activated; going to another window with no modal open leaves
    // it false, so coming back does run Activated.
    returnFromBox_ = modal && modal != this;
  } else if (e->type() == QEvent::WindowActivate) {
    if (returnFromBox_)
      returnFromBox_ = false;
    else
      Activated();
  }
  return QMainWindow::event(e);
}

void FrmFormatReport::SetUpPrinting(OutputState& output) {
  // A second call changes nothing: the print windows keep the output state they were first given.
  if (printing_) return;
  printing_ = new PrintWindows(PrintWindowsHost{host_.s,
                                                host_.ui,
                                                output,
                                                spFormat_,
                                                spFormat_.Print().paper,
                                                host_.printer,
                                                [this](QWidget* over) {
                                                  // Runs long after the constructor call it is written
                                                  // in, so printing_ is set by then. GridChanged is
                                                  // told only when the dialog ended with OK.
                                                  if (ShowHeaderFooterDialog(host_.ui, spFormat_, over))
                                                    printing_->GridChanged();
                                                },
                                                [this] { ApplyHeaderFooterCodes(spFormat_); },
                                                {}},
                               this);
  showPageSetup = [this] { printing_->ShowPageSetup(this, true); };
  showPreview = [this] { printing_->ShowPreview(); };
  showPrintDialog = [this] { printing_->ShowPrintDialog(); };
}

// Gives the grid of a window that may not be shown yet, so a report can be put in first. The print
// windows get output_, which belongs to this object and so keeps the zoom and the printer when the
// window is closed and made again.
Sheet& FormatReportWindows::Load() {
  if (!window_) {
    window_ = new FrmFormatReport(owner_, host_);
    window_->SetUpPrinting(output_);
  }
  return window_->Grid();
}

void FormatReportWindows::ShowMaximized() {
  if (!window_) return;
  // Comes before the window is activated, and has to come after the report is in the grid, because
  // what the grid holds now is what counts as saved.
  window_->DocumentLoaded();
  window_->Refresh();
  // Without a window manager a window is not maximised: fill the screen's work area anyway.
  if (QScreen* sc = window_->screen()) window_->setGeometry(sc->availableGeometry());
  window_->showMaximized();
  window_->raise();
  window_->activateWindow();
}

// Hiding is not closing: no question is asked, and the next Load gives the same grid with its
// contents.
void FormatReportWindows::Hide() {
  if (window_) window_->hide();
}

}  // namespace tavri
