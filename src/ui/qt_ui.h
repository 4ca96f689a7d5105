// The Ui port on Qt: message boxes, input boxes and file dialogs of the program.
#pragma once

#include <memory>

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include "base/ui.h"

class QDialog;
class QObject;
class QProgressDialog;
class QWidget;

namespace tavri {

class ActivationTrail;

// How often, at most, the work's look at Cancel lets the bar's clicks and keys through.
inline constexpr int kBarInputEveryMs = 50;

// Texts of the core hold "\r" for a line break; Qt wants "\n".
QString ToQt(const std::string& s);
std::string FromQt(const QString& s);
// "Model (*.bal)|*.bal|All (*.*)|*.*" -> "Model (*.bal);;All (*.*)"
QString QtFilter(const std::string& systemFilter, int filterIndex, QString* selected);
// Makes a message or input box at least as wide as its title bar needs to show the title whole.
void WidenToTitle(QDialog& dialog);

// The program's window that asks for a dialog now: an open dialog of the program, else the active
// window; null when no window of the program can own one (none active, or a menu, tip or splash).
QWidget* AskingWindow();

// A dialog the program keeps between uses stands, while the scope lasts, on the window that asks
// for it, so that closing it hands the focus back there; then it is given back to its owner.
class ShownOverAsker {
 public:
  explicit ShownOverAsker(QWidget& dialog);
  // Over the window named, where the caller knows which one asks.
  ShownOverAsker(QWidget& dialog, QWidget* asker);
  ~ShownOverAsker();
  ShownOverAsker(const ShownOverAsker&) = delete;
  ShownOverAsker& operator=(const ShownOverAsker&) = delete;

 private:
  QPointer<QWidget> dialog_;
  QPointer<QWidget> owner_;
};

class QtUi : public Ui {
 public:
  // `parent` is the main window: it owns the dialogs of commands run from it, and of any command
  // when no other window of the program is active.
  explicit QtUi(QWidget* parent = nullptr);
  ~QtUi() override;
  QtUi(const QtUi&) = delete;
  QtUi& operator=(const QtUi&) = delete;
  void SetParent(QWidget* parent) { parent_ = parent; }
  // The window the next dialog belongs to, so that closing the dialog hands the focus back there.
  QWidget* DialogOwner();

  Answer MsgBox(const std::string& text, MsgStyle style = {}, const std::string& title = {}) override;
  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title = {},
                                      const std::string& defaultText = {},
                                      InputPlacement placement = InputPlacement::System) override;
  std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
  std::optional<FileChoice> FileDialogChoice(const FileDialogRequest& request) override;
  std::optional<std::string> FolderDialog(const std::string& title, const std::string& start) override;
  std::optional<PrintChoice> PrinterDialog(const PrintDialogRequest& request) override;
  // QFontDialog, preset from the request; it offers no colour, so the answer keeps the preset's.
  std::optional<FontChoice> FontDialog(const FontDialogRequest& request) override;
  void SetBusy(bool busy) override;
  void SetStatus(const std::string& text) override;
  // A modal bar with Cancel, shown once the work has lasted a moment; -1 ends it. A message box
  // or dialog of the work ends the bar before it shows, so the box stands in front with the keys
  // and never under a bar that blocks it; work that goes on after it shows a new bar with its
  // next SetProgress; a Cancel clicked before the box still counts until the work ends the bar.
  void SetProgress(int percent) override;
  // The bar shows it is busy, with the step named under it, until the next SetProgress.
  void SetProgressBusy(const std::string& step) override;
  // Also lets the clicks and keys waiting for the shown bar through, at most every
  // kBarInputEveryMs, so Cancel and Escape are seen however seldom the bar moves. Before the bar
  // shows, the clicks and keys are taken as the bar would take them, and an Escape among them
  // cancels the work.
  bool Cancelled() override;
  void Yield() override;
  QProgressDialog* ProgressDialog() const;

 private:
  // Every box and dialog ends the progress bar first (see SetProgress).
  void EndProgressForDialog();
  // The bar of the work, made (hidden until the work lasts) when none is there.
  QProgressDialog* Bar();
  friend class BoxesStandOn;
  QWidget* parent_;
  QPointer<QWidget> lastOwner_;
  QPointer<QWidget> standOn_;  // set by BoxesStandOn
  // The window the person last worked in: a dialog of a map window that closed (the barrier
  // picker) hands its boxes to that map window, not to where the last box stood.
  std::unique_ptr<ActivationTrail> trail_;
  int busyDepth_ = 0;
  bool cancelledBeforeBox_ = false;
  QPointer<QObject> progress_;  // the QProgressDialog while one shows
  QElapsedTimer barInput_;      // since the bar's input was last let through
};

}  // namespace tavri
