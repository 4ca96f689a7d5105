#include "ui/qt_ui.h"

#include "ui/boxes_stand_on.h"
#include "ui/dialog_frames.h"

#include "ui/own_child.h"
#include "ui/print_job.h"
#include "ui/qt_canvas.h"

#include <algorithm>
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStringList>
#include <QWindow>
#include <QTimer>

namespace tavri {

namespace {
constexpr const char* kProgramName = "Tavri Professional";

// A window a dialog can stand on: shown, and one the person works in (no menu, tip or splash, and
// no note that shows without taking the focus).
bool CanOwnDialogs(const QWidget* w) {
  if (!w || !w->isVisible() || !w->isWindow()) return false;
  const Qt::WindowType type = w->windowType();
  return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
         !w->testAttribute(Qt::WA_ShowWithoutActivating);
}

// What a title bar takes beside its text: the window's icon and its three buttons, with margins.
constexpr int kTitleBarExtraPx = 140;

// The width a dialog needs for its whole title to show: prompts put the allowed range or the
// current value there.
int TitleWidth(const QWidget& dialog) {
  const QFont font = QApplication::font("QWorkspaceTitleBar");
  return QFontMetrics(font).horizontalAdvance(dialog.windowTitle()) * 11 / 10 + kTitleBarExtraPx;
}
// While the bar waits to show, the clicks and keys a person gives go where the modal bar would
// take them once shown: nowhere but the bar, whose Escape is the work's Cancel. Shortcuts are
// taken too, or one on Escape would run while the work goes on.
class KeysBeforeTheBar : public QObject {
 public:
  bool escaped = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) escaped = true;
        event->accept();
        return true;
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease: return true;
      default: return QObject::eventFilter(watched, event);
    }
  }
};

}  // namespace

QWidget* AskingWindow() {
  // A dialog of the program that is open owns what its commands ask; else the active window does.
  QWidget* asker = QApplication::activeModalWidget();
  if (!CanOwnDialogs(asker)) asker = QApplication::activeWindow();
  return CanOwnDialogs(asker) ? asker : nullptr;
}

ShownOverAsker::ShownOverAsker(QWidget& dialog) : ShownOverAsker(dialog, AskingWindow()) {}

ShownOverAsker::ShownOverAsker(QWidget& dialog, QWidget* asker) : dialog_(&dialog), owner_(dialog.parentWidget()) {
  if (asker && asker != &dialog && asker != owner_) dialog.setParent(asker, dialog.windowFlags());
}

ShownOverAsker::~ShownOverAsker() {
  if (dialog_ && dialog_->parentWidget() != owner_.data()) dialog_->setParent(owner_, dialog_->windowFlags());
}

namespace {
// w, or the window that opened it, or the one that opened that, and so on: the first that can own
// a dialog.
QWidget* OpenerOf(QWidget* w) {
  while (w && !CanOwnDialogs(w)) w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
  return w;
}
}  // namespace

namespace {
// A box gives its window back when it closes, however it closes: where the window system has not
// handed the activation on to any window, the window the box stood on takes it.
class GivenBack {
 public:
  explicit GivenBack(QWidget* owner) : owner_(owner) {}
  ~GivenBack() {
    if (owner_ && owner_->isVisible() && !QApplication::activeWindow()) owner_->activateWindow();
  }
  GivenBack(const GivenBack&) = delete;
  GivenBack& operator=(const GivenBack&) = delete;
  QWidget* get() const { return owner_; }

 private:
  QPointer<QWidget> owner_;
};
}  // namespace

// The window of the program activated last, seen by an application event filter while it lives.
class ActivationTrail : public QObject {
 public:
  ActivationTrail() {
    if (qApp) qApp->installEventFilter(this);
  }
  ~ActivationTrail() override {
    if (qApp) qApp->removeEventFilter(this);
  }
  ActivationTrail(const ActivationTrail&) = delete;
  ActivationTrail& operator=(const ActivationTrail&) = delete;
  // That window, or where it was destroyed since, the window it stood on.
  QWidget* Last() const { return last_ ? last_.data() : opener_.data(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      auto* window = static_cast<QWidget*>(watched);
      last_ = window;
      opener_ = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QWidget> last_;
  QPointer<QWidget> opener_;
};

QtUi::QtUi(QWidget* parent) : parent_(parent), trail_(std::make_unique<ActivationTrail>()) {}

QtUi::~QtUi() = default;

BoxesStandOn::BoxesStandOn(Ui& ui, QWidget& window) : ui_(dynamic_cast<QtUi*>(&ui)) {
  if (!ui_) return;
  before_ = ui_->standOn_;
  ui_->standOn_ = &window;
}

BoxesStandOn::~BoxesStandOn() {
  if (ui_) ui_->standOn_ = before_;
}

QWidget* QtUi::DialogOwner() {
  if (CanOwnDialogs(standOn_)) {
    lastOwner_ = standOn_;
    return standOn_;
  }
  // Right after a box or dialog closes the window system may not yet have handed the activation
  // back, so the next box goes to the window that was in front: the window the closed one stood
  // on. The window the last box went to comes after it, for a box that showed without activation.
  QWidget* owner = AskingWindow();
  if (!CanOwnDialogs(owner)) owner = OpenerOf(trail_->Last());
  if (!CanOwnDialogs(owner)) owner = OpenerOf(lastOwner_);
  if (!CanOwnDialogs(owner)) owner = parent_;
  lastOwner_ = owner;
  return owner;
}

int TitleWidthNeeded(const QWidget& window) { return TitleWidth(window); }

namespace {

// A modal window's flags: no minimise or maximise button, the close button as it asked for. A
// window that asks for no close button keeps the maximise hint it asked for: without any button
// hint Qt asks the window manager for every function, close included, and a maximise hint on a
// window of fixed size asks for none it will show (the barrier picker).
void FrameModal(QWidget& window) {
  const Qt::WindowFlags asked = window.windowFlags();
  Qt::WindowFlags framed = (asked & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) |
                           Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (!(asked & Qt::WindowCloseButtonHint)) framed |= asked & Qt::WindowMaximizeButtonHint;
  if (framed == asked) return;
  // Shown now and not yet mapped: set on the native window, without the hide and re-create that
  // setWindowFlags would do.
  window.overrideWindowFlags(framed);
  if (QWindow* native = window.windowHandle()) native->setFlags(framed);
}

// A control one types into or chooses from: a box, a spin box, a list.
bool IsBox(const QWidget* w) {
  if (!w) return false;
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return !edit->isReadOnly();
  return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QComboBox*>(w->parentWidget());
}

// A dialog opened again would keep the focus where it was left, often on a button, where the next
// keys typed go nowhere: it opens with the focus in its first box, unless it put it in a box itself.
void FocusFirstBox(QDialog& dialog) {
  if (IsBox(dialog.focusWidget())) return;
  for (QWidget* w = dialog.nextInFocusChain(); w && w != &dialog; w = w->nextInFocusChain()) {
    if (w->window() != &dialog || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(&dialog) ||
        !IsBox(w))
      continue;
    w->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
    return;
  }
}

// A window is back when it is neither hidden nor minimised.
bool Shown(const QWidget* window) { return window && window->isVisible() && !window->isMinimized(); }

// The modal window minimised and the windows it stands on come back, unless every window of the
// program was minimised (the user put the whole program away).
void BringBackModal(QWidget& modal) {
  if (!modal.isVisible() || !modal.isMinimized()) return;
  const QWidgetList windows = QApplication::topLevelWidgets();
  if (std::none_of(windows.begin(), windows.end(), Shown)) return;
  for (QWidget* w = &modal; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
    if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  modal.raise();
  modal.activateWindow();
}

}  // namespace

DialogFrames::DialogFrames(QObject* owner) : QObject(owner) { qApp->installEventFilter(this); }

DialogFrames::~DialogFrames() {
  if (qApp) qApp->removeEventFilter(this);
}

bool DialogFrames::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::Show && type != QEvent::WindowStateChange) || !watched->isWidgetType() ||
      !static_cast<QWidget*>(watched)->isWindow())
    return QObject::eventFilter(watched, event);
  auto* window = static_cast<QWidget*>(watched);
  if (type == QEvent::Show) {
    if (window->isModal()) FrameModal(*window);
    // Message and input boxes are widened where they are made (their layouts hold them to it).
    auto* dialog = qobject_cast<QDialog*>(window);
    if (dialog && !qobject_cast<QMessageBox*>(dialog) && !qobject_cast<QInputDialog*>(dialog)) {
      const int need = TitleWidth(*dialog);
      if (dialog->minimumWidth() < need) dialog->setMinimumWidth(std::min(need, dialog->maximumWidth()));
      if (!event->spontaneous()) FocusFirstBox(*dialog);
    }
  } else if (window->isModal() && window->isMinimized()) {
    // After the window manager's own steps: it minimises the windows beneath with this one.
    QTimer::singleShot(0, window, [window] { BringBackModal(*window); });
  }
  return QObject::eventFilter(watched, event);
}

void WidenToTitle(QDialog& dialog) {
  const int need = TitleWidth(dialog);
  if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
    // A message box sizes itself to its text and ignores a minimum width; a spacer row holds it open.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
      grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                    grid->columnCount());
    }
    return;
  }
  // An input dialog lays itself out when first sized, and its layout then holds the dialog to
  // what the layout needs: the width goes into the layout.
  (void)dialog.sizeHint();
  if (auto* box = qobject_cast<QBoxLayout*>(dialog.layout())) {
    const QMargins m = box->contentsMargins();
    box->addSpacerItem(new QSpacerItem(need - m.left() - m.right(), 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
    return;
  }
  dialog.setMinimumWidth(std::max(dialog.minimumWidth(), need));
}

QString ToQt(const std::string& s) {
  QString q = QString::fromStdString(s);
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  q.replace(QChar('\r'), QChar('\n'));
  return q;
}

std::string FromQt(const QString& s) { return s.toStdString(); }

namespace {

bool PatternSuffix(const QString& name) {
  const QString suffix = QFileInfo(name).suffix();
  return suffix.contains('*') || suffix.contains('?') || suffix.contains('[');
}

// A save dialog writes the first pattern of the name filter chosen over the name's extension: for
// a pattern of many extensions ("*.p*") that names no file, and the name before it stays.
void KeepNamesOffPatterns(QFileDialog& dialog) {
  auto* edit = OwnChild<QLineEdit>(dialog, QStringLiteral("fileNameEdit"));
  if (!edit) return;  // the platform's own dialog
  auto before = std::make_shared<QString>(edit->text());
  QObject::connect(edit, &QLineEdit::textChanged, &dialog, [edit, before](const QString& text) {
    if (!edit->isModified() && PatternSuffix(text)) {
      edit->setText(*before);
      return;
    }
    *before = text;
  });
}

// The dialog on `start` (a folder, or a file proposed in its folder) with the filter `selected`;
// the path chosen, `selected` then the filter in force, or empty on Cancel.
QString RunFileDialog(QFileDialog& dialog, const QString& start, QString& selected) {
  // The filter before the name: chosen after it, it would write its pattern over the extension.
  if (!selected.isEmpty()) dialog.selectNameFilter(selected);
  const QFileInfo at(start);
  if (start.isEmpty() || at.isDir()) {
    dialog.setDirectory(start);
  } else {
    dialog.setDirectory(at.absolutePath());
    dialog.selectFile(at.fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  selected = dialog.selectedNameFilter();
  return dialog.selectedFiles().front();
}

}  // namespace

QString QtFilter(const std::string& systemFilter, int filterIndex, QString* selected) {
  QStringList parts = QString::fromStdString(systemFilter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i];
    if (desc.contains('(')) desc = desc.left(desc.indexOf('(')).trimmed();
    QString pats = parts[i + 1];
    pats.replace(';', ' ');
    // "*.*" means every file here, also those without a dot.
    pats.replace(QRegularExpression("(^|\\s)\\*\\.\\*(?=\\s|$)"), "\\1*");
    QString entry = desc + " (" + pats + ")";
    out << entry;
    if (selected && i / 2 + 1 == filterIndex) *selected = entry;
  }
  return out.join(";;");
}

void QtUi::EndProgressForDialog() {
  if (!progress_) return;
  // A Cancel already clicked still stops the work after the box.
  if (const QProgressDialog* bar = ProgressDialog(); bar && bar->wasCanceled()) cancelledBeforeBox_ = true;
  // Gone before the dialog picks its owner, so the bar can neither own it nor stand over it.
  delete progress_.data();
}

Answer QtUi::MsgBox(const std::string& text, MsgStyle style, const std::string& title) {
  EndProgressForDialog();
  const GivenBack owner(DialogOwner());
  QMessageBox box(owner.get());
  box.setWindowTitle(title.empty() ? QString(kProgramName) : ToQt(title));
  box.setText(ToQt(text));
  if (!style.details.empty()) box.setDetailedText(ToQt(style.details));
  switch (style.icon) {
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::None: break;
  }
  std::vector<std::pair<QMessageBox::StandardButton, Answer>> buttons;
  using B = QMessageBox;
  switch (style.buttons) {
    case MsgButtons::OK: buttons = {{B::Ok, Answer::OK}}; break;
    case MsgButtons::OKCancel: buttons = {{B::Ok, Answer::OK}, {B::Cancel, Answer::Cancel}}; break;
    case MsgButtons::AbortRetryIgnore:
      buttons = {{B::Abort, Answer::Abort}, {B::Retry, Answer::Retry}, {B::Ignore, Answer::Ignore}};
      break;
    case MsgButtons::YesNoCancel:
      buttons = {{B::Yes, Answer::Yes}, {B::No, Answer::No}, {B::Cancel, Answer::Cancel}};
      break;
    case MsgButtons::YesNo: buttons = {{B::Yes, Answer::Yes}, {B::No, Answer::No}}; break;
    case MsgButtons::RetryCancel: buttons = {{B::Retry, Answer::Retry}, {B::Cancel, Answer::Cancel}}; break;
  }
  QMessageBox::StandardButtons mask;
  for (auto& b : buttons) mask |= b.first;
  box.setStandardButtons(mask);
  size_t def = static_cast<size_t>(std::max(1, style.defaultButton)) - 1;
  if (def < buttons.size()) box.setDefaultButton(buttons[def].first);
  WidenToTitle(box);
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  int r = box.exec();
  QApplication::restoreOverrideCursor();
  for (auto& b : buttons)
    if (r == b.first) return b.second;
  // Closing the box answers its Cancel (or its only button).
  for (auto& b : buttons)
    if (b.second == Answer::Cancel) return Answer::Cancel;
  return buttons.back().second;
}

std::optional<std::string> QtUi::InputBox(const std::string& prompt, const std::string& title,
                                          const std::string& defaultText, InputPlacement placement) {
  EndProgressForDialog();
  const GivenBack owner(DialogOwner());
  QInputDialog dialog(owner.get());
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(title.empty() ? QString(kProgramName) : ToQt(title));
  dialog.setLabelText(ToQt(prompt));
  dialog.setTextValue(ToQt(defaultText));
  WidenToTitle(dialog);
  if (placement == InputPlacement::HalfWindowDown) {
    dialog.adjustSize();
    // Measured now: the window may have been resized since the last prompt.
    QWidget* main = parent_ ? parent_->window() : nullptr;
    QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect();
    const int top = area.top() + (main ? main->frameGeometry().height() / 2 : 0);
    dialog.move(area.left() + (area.width() - dialog.width()) / 2, top);
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return FromQt(dialog.textValue());
}

std::optional<std::string> QtUi::FileDialog(const FileDialogRequest& rq) {
  std::optional<FileChoice> choice = FileDialogChoice(rq);
  if (!choice) return std::nullopt;
  return std::move(choice->path);
}

std::optional<FileChoice> QtUi::FileDialogChoice(const FileDialogRequest& rq) {
  EndProgressForDialog();
  QString selected;
  QString filter = QtFilter(rq.filter, rq.filterIndex, &selected);
  QString start = ToQt(rq.initialFolder);
  if (!rq.fileName.empty()) {
    const QString name = ToQt(rq.fileName);
    // A proposed name that is already a whole path (Save As offers the model's own) stands alone.
    start = start.isEmpty() || QDir::isAbsolutePath(name) ? name : start + "/" + name;
  }
  QString r;
  if (rq.kind == FileDialogKind::Open && rq.mustExist) {
    r = QFileDialog::getOpenFileName(DialogOwner(), ToQt(rq.title), start, filter, &selected);
  } else {
    QFileDialog dialog(DialogOwner(), ToQt(rq.title), QString(), filter);
    if (rq.kind == FileDialogKind::Open) {
      // An open dialog that takes a name not yet on disk (the tab exports name their new file
      // there); the command itself tells when a file it reads is missing.
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(QFileDialog::AnyFile);
    } else {
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      if (!rq.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
      KeepNamesOffPatterns(dialog);
    }
    r = RunFileDialog(dialog, start, selected);
  }
  if (r.isEmpty()) return std::nullopt;
  // The name filter in force when the dialog closed, counted from 1 as the request counts it.
  const qsizetype entry = filter.split(QStringLiteral(";;")).indexOf(selected);
  return FileChoice{FromQt(r), entry >= 0 ? static_cast<int>(entry) + 1 : rq.filterIndex};
}

std::optional<std::string> QtUi::FolderDialog(const std::string& title, const std::string& start) {
  EndProgressForDialog();
  // The titles say "click on save": the button says so too.
  QFileDialog dialog(DialogOwner(), ToQt(title), ToQt(start));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Save"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString r = dialog.selectedFiles().front();
  if (r.isEmpty()) return std::nullopt;
  return FromQt(r);
}

std::optional<FontChoice> QtUi::FontDialog(const FontDialogRequest& rq) {
  EndProgressForDialog();
  QFont initial(QtFontFamily(rq.font.name));
  initial.setPointSizeF(rq.font.size);
  initial.setBold(rq.font.bold);
  initial.setItalic(rq.font.italic);
  initial.setUnderline(rq.font.underline);
  initial.setStrikeOut(rq.font.strikeout);
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, initial, DialogOwner());
  if (!ok) return std::nullopt;
  FontChoice choice;
  choice.font.name = FromQt(f.family());
  choice.font.size = static_cast<float>(f.pointSizeF());
  choice.font.bold = f.bold();
  choice.font.italic = f.italic();
  choice.font.underline = f.underline();
  choice.font.strikeout = f.strikeOut();
  choice.colour = rq.colour;
  return choice;
}

std::optional<PrintChoice> QtUi::PrinterDialog(const PrintDialogRequest& rq) {
  EndProgressForDialog();
  QPrinter printer(QPrinter::HighResolution);
  bool noPrinter = QPrinterInfo::availablePrinters().isEmpty();
  if (noPrinter) printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setCopyCount(std::max(1, rq.copies));
  // The document's paper, matched to the named size it is (Letter, A4) so the dialog shows it.
  if (rq.paperWidth > 0 && rq.paperHeight > 0) printer.setPageSize(PaperOfTwips(rq.paperWidth, rq.paperHeight));
  printer.setPageOrientation(rq.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPrintDialog dialog(&printer, DialogOwner());
  QAbstractPrintDialog::PrintDialogOptions opts = QAbstractPrintDialog::PrintPageRange |
                                                  QAbstractPrintDialog::PrintCollateCopies |
                                                  QAbstractPrintDialog::PrintShowPageSize;
  if (rq.selection != SelectionChoice::Off) opts |= QAbstractPrintDialog::PrintSelection;
  // With no printer installed a file is the only way to print, whatever the caller asked.
  if (!rq.hidePrintToFile || noPrinter) opts |= QAbstractPrintDialog::PrintToFile;
  dialog.setOptions(opts);
  if (rq.lastPage > 0) dialog.setMinMax(1, rq.lastPage);
  if (rq.selection == SelectionChoice::Chosen) dialog.setPrintRange(QAbstractPrintDialog::Selection);
  // Qt keeps the print range behind "Options >>": a preselected Selection would print a part of
  // the grid unseen, so the dialog opens with its options shown.
  for (QPushButton* b : OwnChildren<QPushButton>(dialog)) {
    if (b->text().contains(">>")) {
      b->click();
      break;
    }
  }
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  int r = dialog.exec();
  QApplication::restoreOverrideCursor();
  if (r != QDialog::Accepted) return std::nullopt;

  PrintChoice c;
  c.copies = std::max(1, printer.copyCount());
  switch (dialog.printRange()) {
    case QAbstractPrintDialog::Selection: c.range = PrintDialogRange::Selection; break;
    case QAbstractPrintDialog::PageRange:
      c.range = PrintDialogRange::Pages;
      c.fromPage = std::max(1, printer.fromPage());
      c.toPage = std::max(c.fromPage, printer.toPage());
      break;
    default: c.range = PrintDialogRange::All; break;
  }
  c.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    c.outputFile = FromQt(printer.outputFileName());
  } else {
    c.printerName = FromQt(printer.printerName());
  }
  QSizeF paper = printer.pageLayout().pageSize().size(QPageSize::Point);
  c.paperWidth = std::min(paper.width(), paper.height()) * 20;
  c.paperHeight = std::max(paper.width(), paper.height()) * 20;
  return c;
}

void QtUi::SetBusy(bool busy) {
  if (busy) {
    if (busyDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (busyDepth_ > 0) {
    if (--busyDepth_ == 0) QApplication::restoreOverrideCursor();
  }
}

void QtUi::SetStatus(const std::string& text) {
  if (auto* mw = qobject_cast<QMainWindow*>(parent_)) mw->statusBar()->showMessage(ToQt(text));
}

QProgressDialog* QtUi::ProgressDialog() const { return qobject_cast<QProgressDialog*>(progress_.data()); }

void QtUi::SetProgress(int percent) {
  if (percent < 0) {
    delete progress_.data();
    cancelledBeforeBox_ = false;
    return;
  }
  QProgressDialog* bar = Bar();
  if (bar->maximum() == 0) {
    bar->setLabelText(QString());
    bar->setRange(0, 100);
  }
  // A modal dialog's setValue runs pending events, the Cancel click among them.
  bar->setValue(std::min(percent, 100));
}

void QtUi::SetProgressBusy(const std::string& step) {
  QProgressDialog* bar = Bar();
  bar->setLabelText(ToQt(step));
  // An empty range shows a bar that only says the work goes on.
  bar->setRange(0, 0);
  bar->setValue(0);
}

QProgressDialog* QtUi::Bar() {
  QProgressDialog* bar = ProgressDialog();
  if (!bar) {
    bar = new QProgressDialog(QString(), QStringLiteral("Cancel"), 0, 100, DialogOwner());
    bar->setWindowTitle(QString::fromUtf8(kProgramName));
    // Modal, so that while the bar takes its Cancel click no other command can start.
    bar->setWindowModality(Qt::ApplicationModal);
    bar->setMinimumDuration(800);
    bar->setAutoClose(false);
    bar->setAutoReset(false);
    // Enter typed ahead for the command's last box must not stop the work it starts: a click on
    // Cancel or Escape stops it.
    for (QPushButton* cancel : OwnChildren<QPushButton>(*bar)) cancel->setAutoDefault(false);
    progress_ = bar;
    barInput_.start();
  }
  return bar;
}

bool QtUi::Cancelled() {
  // The bar takes its clicks and keys when its value moves; work that looks at Cancel between two
  // moves lets them through here. Only while the modal bar shows: it keeps them from every other
  // window, so no second command can start.
  if (QProgressDialog* bar = ProgressDialog(); bar && barInput_.hasExpired(kBarInputEveryMs)) {
    if (bar->isVisible()) {
      QCoreApplication::processEvents();
    } else {
      // Before the bar shows, an Escape stops the work as the shown bar's would.
      KeysBeforeTheBar keys;
      QCoreApplication::instance()->installEventFilter(&keys);
      QCoreApplication::processEvents();
      QCoreApplication::instance()->removeEventFilter(&keys);
      if (keys.escaped && ProgressDialog() == bar) bar->cancel();
    }
    barInput_.start();
  }
  const QProgressDialog* bar = ProgressDialog();
  return cancelledBeforeBox_ || (bar && bar->wasCanceled());
}

void QtUi::Yield() {
  // Paint and timer events only: no click or key can start a second command meanwhile.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace tavri
