// The Ui of the build's and the developer's command-line tools: every message goes to the
// terminal under the tool's name, and nothing is asked.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "base/ui.h"

namespace tavri {

class TerminalUi : public Ui {
 public:
  explicit TerminalUi(const char* tool) : tool_(tool) {}

  Answer MsgBox(const std::string& text, MsgStyle, const std::string& title) override {
    std::fprintf(stderr, "%s: %s%s%s\n", tool_, title.c_str(), title.empty() ? "" : ": ", text.c_str());
    return Answer::OK;
  }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&,
                                      InputPlacement) override {
    return std::nullopt;
  }
  std::optional<std::string> FileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> FolderDialog(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<PrintChoice> PrinterDialog(const PrintDialogRequest&) override { return std::nullopt; }

 private:
  const char* tool_;
};

}  // namespace tavri
