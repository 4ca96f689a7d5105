// The Ui port: every message box, prompt and file dialog the core shows goes through it.
//
// The core never opens a window. Commands take a Ui& and ask it; the program passes QtUi, tests
// pass ScriptedUi, which plays queued answers and logs every box with its exact text.
// Yield() lets pending paint and timer events run during long work; the program disables the
// commands that need a model while one runs, so a yield never starts a second command.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/sheet_types.h"  // FontSpec and Rgb of the font dialog

namespace tavri {

enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
// Values as the system numbers the buttons pressed.
enum class Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MsgStyle {
  MsgButtons buttons = MsgButtons::OK;
  MsgIcon icon = MsgIcon::None;
  int defaultButton = 1;  // 1..3, the button that Enter presses
  // Lines the box keeps behind its Show Details button; empty: none.
  std::string details{};
  MsgStyle() = default;
  MsgStyle(MsgButtons b, MsgIcon i = MsgIcon::None, int def = 1) : buttons(b), icon(i), defaultButton(def) {}
};

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  std::string title;
  // Filter as the system writes it: "Model files (*.bal)|*.bal|All files (*.*)|*.*".
  std::string filter;
  int filterIndex = 1;
  std::string initialFolder;
  std::string fileName;  // suggested name
  bool overwritePrompt = false;
  bool mustExist = false;
};

// A file dialog's answer with the filter entry (from 1) that was in force when it closed.
struct FileChoice {
  std::string path;
  int filterIndex = 1;
};

// The printer dialog's choice to print the selected cells: not offered, offered, or offered and
// already made when the dialog opens.
enum class SelectionChoice { Off, On, Chosen };

struct PrintDialogRequest {
  SelectionChoice selection = SelectionChoice::Off;
  int copies = 1;
  bool landscape = false;
  // Callers that print only to a printer hide the print-to-file choice; with no printer
  // installed it stays, as a file is then the only way to print.
  bool hidePrintToFile = false;
  int lastPage = 0;  // the highest page the range may name; 0 when not known
  // The paper the dialog opens on, the document's, in portrait, twips; 0: the printer's own.
  double paperWidth = 0;
  double paperHeight = 0;
};

enum class PrintDialogRange { All, Selection, Pages };

struct PrintChoice {
  int copies = 1;
  PrintDialogRange range = PrintDialogRange::All;
  int fromPage = 1;  // with PrintDialogRange::Pages
  int toPage = 1;
  bool landscape = false;
  std::string printerName;  // empty: the default printer
  std::string outputFile;   // not empty: print to this PDF file instead of a printer
  // The chosen printer's paper in portrait, twips; 0 when not known (then US Letter).
  double paperWidth = 0;
  double paperHeight = 0;
};

// The font dialog's preset: the font and the text colour, with screen and printer fonts and the
// effects (underline, strikethrough, colour) offered.
struct FontDialogRequest {
  FontSpec font;
  Rgb colour = kRgbBlack;
};

// The font dialog's answer; the colour is what the dialog's colour choice shows.
struct FontChoice {
  FontSpec font;
  Rgb colour = kRgbBlack;
};

// Long work reports through this narrower port; pure functions take it instead of Ui.
class ProgressSteps;

class Progress {
 public:
  virtual ~Progress() = default;
  virtual void SetStatus(const std::string& text) { (void)text; }
  // How far long work is, 0 to 100; -1 when it ends. The program shows a bar with a Cancel
  // button once the work lasts, and only the bar takes clicks and keys meanwhile.
  virtual void SetProgress(int percent) { (void)percent; }
  // A step of the work that gives no count (a library call that cannot say how far it is): the
  // bar only shows that the work goes on, the step named, until the next SetProgress.
  virtual void SetProgressBusy(const std::string& step) { (void)step; }
  virtual void Yield() {}
  // True once the user cancelled the work whose progress shows.
  virtual bool Cancelled() { return false; }

 private:
  friend class ProgressSteps;
  // The innermost steps counting on this port, so that work nested in another's step moves the
  // one bar within that step instead of starting it again at 0.
  ProgressSteps* steps_ = nullptr;
};

class NullProgress : public Progress {};

// Where an input box stands: where the system puts it, or with its top edge half the main
// window's height below the top of the screen, that height measured when the box is shown.
enum class InputPlacement { System, HalfWindowDown };

class Ui : public Progress {
 public:
  // title empty: the box shows the program's name (the log keeps the empty title).
  virtual Answer MsgBox(const std::string& text, MsgStyle style = {}, const std::string& title = {}) = 0;
  // The text typed, or nothing on Cancel.
  virtual std::optional<std::string> InputBox(const std::string& prompt, const std::string& title = {},
                                              const std::string& defaultText = {},
                                              InputPlacement placement = InputPlacement::System) = 0;
  // The chosen path, or nothing on Cancel.
  virtual std::optional<std::string> FileDialog(const FileDialogRequest& request) = 0;
  // The same dialog for commands that read the file by the filter entry chosen; without an
  // override the entry is the one the request preselects.
  virtual std::optional<FileChoice> FileDialogChoice(const FileDialogRequest& request) {
    std::optional<std::string> path = FileDialog(request);
    if (!path) return std::nullopt;
    return FileChoice{*path, request.filterIndex};
  }
  virtual std::optional<std::string> FolderDialog(const std::string& title, const std::string& start) = 0;
  // What to print and where, or nothing on Cancel.
  virtual std::optional<PrintChoice> PrinterDialog(const PrintDialogRequest& request) = 0;
  // The font chosen, or nothing on Cancel; a Ui without a font dialog answers Cancel.
  virtual std::optional<FontChoice> FontDialog(const FontDialogRequest& request) {
    (void)request;
    return std::nullopt;
  }
  // The hourglass while true.
  virtual void SetBusy(bool busy) { (void)busy; }
};

// Shows the hourglass for the lifetime of a scope.
class BusyCursor {
 public:
  explicit BusyCursor(Ui& ui) : ui_(ui) { ui_.SetBusy(true); }
  ~BusyCursor() { ui_.SetBusy(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  Ui& ui_;
};

}  // namespace tavri
