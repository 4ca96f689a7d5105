// Silent stand-ins for the ports a report command talks to, for benchmarks that run commands
// without a window: every box answers OK, every prompt gives one fixed answer (none: Cancel),
// no dialog is shown, nothing is printed.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "base/ui.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"

namespace tavri {

class QuietReportUi : public Ui {
 public:
  explicit QuietReportUi(std::optional<std::string> promptAnswer = std::nullopt)
      : promptAnswer_(std::move(promptAnswer)) {}
  Answer MsgBox(const std::string&, MsgStyle, const std::string&) override { return Answer::OK; }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&,
                                      InputPlacement) override {
    return promptAnswer_;
  }
  std::optional<std::string> FileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> FolderDialog(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<PrintChoice> PrinterDialog(const PrintDialogRequest&) override { return std::nullopt; }

 private:
  std::optional<std::string> promptAnswer_;
};

class NoReportWindow : public ReportWindow {
 public:
  void ShowTab(int) override {}
  int ShownTab() const override { return kTabReport; }
  void SetReDoVisible(bool) override {}
};

class NoReportPrinter : public ReportPrinter {
 public:
  bool PrintSheet(const Sheet&, const PrintChoice&) override { return false; }
  bool PrintWindowPicture(const PrintChoice&) override { return false; }
};

}  // namespace tavri
