// A Ui for tests: answers queued in advance and a log of every box with its exact text.
// A box with no queued answer fails the test with the box's text.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/ui.h"

namespace tavri {

struct LoggedBox {
  std::string text;
  std::string title;
  MsgButtons buttons = MsgButtons::OK;
  MsgIcon icon = MsgIcon::None;
  std::string details;
};

struct LoggedPrompt {
  std::string prompt;
  std::string title;
  std::string defaultText;
  InputPlacement placement = InputPlacement::System;
};

class ScriptedUi : public Ui {
 public:
  // Queue answers, used in order.
  ScriptedUi& Answer(tavri::Answer a);
  ScriptedUi& Input(std::optional<std::string> text);  // nothing = Cancel
  // nothing = Cancel; filterIndex 0: the entry the request preselects is in force at the close.
  ScriptedUi& File(std::optional<std::string> path, int filterIndex = 0);
  ScriptedUi& Folder(std::optional<std::string> path);     // nothing = Cancel
  ScriptedUi& Printer(std::optional<PrintChoice> choice);  // nothing = Cancel
  ScriptedUi& Font(std::optional<FontChoice> choice);      // nothing = Cancel
  // Answer every box not otherwise answered with this button (corruption tests).
  void AnswerAllWith(tavri::Answer a) { answerAll_ = a; }

  tavri::Answer MsgBox(const std::string& text, MsgStyle style = {}, const std::string& title = {}) override;
  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title = {},
                                      const std::string& defaultText = {},
                                      InputPlacement placement = InputPlacement::System) override;
  std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
  std::optional<FileChoice> FileDialogChoice(const FileDialogRequest& request) override;
  std::optional<std::string> FolderDialog(const std::string& title, const std::string& start) override;
  std::optional<PrintChoice> PrinterDialog(const PrintDialogRequest& request) override;
  std::optional<FontChoice> FontDialog(const FontDialogRequest& request) override;
  void SetBusy(bool busy) override { busy_ += busy ? 1 : -1; }
  void SetStatus(const std::string& text) override { statuses.push_back(text); }
  void SetProgress(int percent) override { progress.push_back(percent); }
  void SetProgressBusy(const std::string& step) override { busySteps.push_back(step); }
  // Cancelled() answers true from its n-th call after this one on (from 1); 0: never.
  void CancelAtCheck(int n) {
    cancelAt_ = n;
    cancelChecks_ = 0;
  }
  // Cancelled() answers true once a busy step shows (Cancel pressed while it runs).
  void CancelOnceBusy() { cancelOnceBusy_ = true; }
  bool Cancelled() override {
    if (cancelOnceBusy_ && !busySteps.empty()) return true;
    return cancelAt_ > 0 && ++cancelChecks_ >= cancelAt_;
  }

  // Runs while each message box is up, as a modal box runs the window's events (form tests).
  std::function<void()> whileBoxShown;
  // What was shown.
  std::vector<LoggedBox> boxes;
  std::vector<LoggedPrompt> prompts;
  std::vector<FileDialogRequest> fileDialogs;
  std::vector<PrintDialogRequest> printerDialogs;
  std::vector<FontDialogRequest> fontDialogs;
  std::vector<std::string> statuses;
  std::vector<int> progress;
  std::vector<std::string> busySteps;

  std::vector<std::string> Texts() const;
  // The texts of the boxes shown since the last call, then forgets them.
  std::vector<std::string> TakeTexts();
  bool AllAnswersUsed() const {
    return answers_.empty() && inputs_.empty() && files_.empty() && folders_.empty() && printers_.empty() &&
           fonts_.empty();
  }
  int BusyDepth() const { return busy_; }

 private:
  std::deque<tavri::Answer> answers_;
  std::deque<std::optional<std::string>> inputs_;
  std::deque<std::pair<std::optional<std::string>, int>> files_;
  std::deque<std::optional<std::string>> folders_;
  std::deque<std::optional<PrintChoice>> printers_;
  std::deque<std::optional<FontChoice>> fonts_;
  std::optional<tavri::Answer> answerAll_;
  size_t taken_ = 0;
  int busy_ = 0;
  int cancelAt_ = 0;
  int cancelChecks_ = 0;
  bool cancelOnceBusy_ = false;
};

}  // namespace tavri
