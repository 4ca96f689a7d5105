/*
 * Stands in for the user's side of the dialogs in a test. The queuing methods append to one
 * first-in, first-out queue per kind of dialog and return the object, so calls chain; the dialog
 * methods take from the front. The order between kinds is not checked, as a queued file choice
 * does not wait for a queued message answer. A dialog with nothing to take raises a gtest failure
 * that does not stop the test, then returns as if cancelled or, for a plain OK box, confirmed, so
 * the code under test runs on.
 */
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace tavri {

namespace {
// Used only in the failure text, so the reader can see which answers the unexpected box would have
// taken.
const char* ButtonsName(MsgButtons b) {
  switch (b) {
    case MsgButtons::OK: return "OK";
    case MsgButtons::OKCancel: return "OKCancel";
    case MsgButtons::AbortRetryIgnore: return "AbortRetryIgnore";
    case MsgButtons::YesNoCancel: return "YesNoCancel";
    case MsgButtons::YesNo: return "YesNo";
    case MsgButtons::RetryCancel: return "RetryCancel";
  }
  return "?";
}
}  // namespace

ScriptedUi& ScriptedUi::Answer(tavri::Answer a) {
  answers_.push_back(a);
  return *this;
}
ScriptedUi& ScriptedUi::Input(std::optional<std::string> text) {
  inputs_.push_back(std::move(text));
  return *this;
}
ScriptedUi& ScriptedUi::File(std::optional<std::string> path, int filterIndex) {
  files_.emplace_back(std::move(path), filterIndex);
  return *this;
}
ScriptedUi& ScriptedUi::Folder(std::optional<std::string> path) {
  folders_.push_back(std::move(path));
  return *this;
}

ScriptedUi& ScriptedUi::Printer(std::optional<PrintChoice> choice) {
  printers_.push_back(std::move(choice));
  return *this;
}

tavri::Answer ScriptedUi::MsgBox(const std::string& text, MsgStyle style, const std::string& title) {
  // Logged before the callback runs, so whileBoxShown finds this box at the back of boxes. A box
  // opened from inside the callback is logged after it but takes its answer first, because the
  // queue is read only once the callback returns.
  boxes.push_back({text, title, style.buttons, style.icon, style.details});
  if (whileBoxShown) whileBoxShown();
  if (!answers_.empty()) {
    tavri::Answer a = answers_.front();
    answers_.pop_front();
    return a;
  }
  // The blanket answer comes after the queue: with Yes queued and OK for the rest, the first box
  // gets Yes and the later ones OK.
  if (answerAll_) return *answerAll_;
  ADD_FAILURE() << "Unexpected message box (" << ButtonsName(style.buttons) << ", title \"" << title << "\"): " << text;
  return style.buttons == MsgButtons::OK ? tavri::Answer::OK : tavri::Answer::Cancel;
}

std::optional<std::string> ScriptedUi::InputBox(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText, InputPlacement placement) {
  prompts.push_back({prompt, title, defaultText, placement});
  if (inputs_.empty()) {
    ADD_FAILURE() << "Unexpected input box: " << prompt;
    return std::nullopt;
  }
  auto r = inputs_.front();
  inputs_.pop_front();
  return r;
}

std::optional<std::string> ScriptedUi::FileDialog(const FileDialogRequest& request) {
  // Shares queue and log with FileDialogChoice, so either call uses up one File() entry; only the
  // filter index is dropped here.
  std::optional<FileChoice> choice = FileDialogChoice(request);
  if (!choice) return std::nullopt;
  return std::move(choice->path);
}

std::optional<FileChoice> ScriptedUi::FileDialogChoice(const FileDialogRequest& request) {
  fileDialogs.push_back(request);
  if (files_.empty()) {
    ADD_FAILURE() << "Unexpected file dialog: " << request.title;
    return std::nullopt;
  }
  // The binding holds a copy of the pair, so path and filterIndex stay valid after the pop.
  auto [path, filterIndex] = files_.front();
  files_.pop_front();
  if (!path) return std::nullopt;
  // With a request that preselects entry 3, File("a", 2) reports 2 and File("a") reports 3.
  return FileChoice{*path, filterIndex > 0 ? filterIndex : request.filterIndex};
}

std::optional<std::string> ScriptedUi::FolderDialog(const std::string& title, const std::string& start) {
  if (folders_.empty()) {
    ADD_FAILURE() << "Unexpected folder dialog: " << title;
    return std::nullopt;
  }
  auto r = folders_.front();
  folders_.pop_front();
  return r;
}

std::optional<PrintChoice> ScriptedUi::PrinterDialog(const PrintDialogRequest& request) {
  printerDialogs.push_back(request);
  if (printers_.empty()) {
    ADD_FAILURE() << "Unexpected printer dialog";
    return std::nullopt;
  }
  auto r = printers_.front();
  printers_.pop_front();
  return r;
}

ScriptedUi& ScriptedUi::Font(std::optional<FontChoice> choice) {
  fonts_.push_back(std::move(choice));
  return *this;
}

std::optional<FontChoice> ScriptedUi::FontDialog(const FontDialogRequest& request) {
  fontDialogs.push_back(request);
  if (fonts_.empty()) {
    ADD_FAILURE() << "Unexpected font dialog";
    return std::nullopt;
  }
  auto r = fonts_.front();
  fonts_.pop_front();
  return r;
}

std::vector<std::string> ScriptedUi::Texts() const {
  std::vector<std::string> t;
  for (auto& b : boxes) t.push_back(b.text);
  return t;
}

// Forgetting only moves taken_ up to the end of boxes; the log stays whole and Texts() still
// returns it all. After two boxes were taken, a third comes back alone. Boxes must not be cleared
// between calls, or new ones below the old index are passed over.
std::vector<std::string> ScriptedUi::TakeTexts() {
  std::vector<std::string> t;
  for (size_t i = taken_; i < boxes.size(); ++i) t.push_back(boxes[i].text);
  taken_ = boxes.size();
  return t;
}

}  // namespace tavri
