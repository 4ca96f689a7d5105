// Fuzz target for the model-file reader: any bytes must be read or refused with a message, never
// crash, hang or leak; a model that was read must write again. libFuzzer's entry point, which
// AFL++ can drive through its libFuzzer driver.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/ui.h"
#include "model/model_file.h"
#include "model/system_file.h"
#include "session.h"

namespace {

// Answers every box with its first button and cancels every prompt.
class AnsweringUi : public tavri::Ui {
 public:
  tavri::Answer MsgBox(const std::string&, tavri::MsgStyle style, const std::string&) override {
    switch (style.buttons) {
      case tavri::MsgButtons::YesNo:
      case tavri::MsgButtons::YesNoCancel:
        return tavri::Answer::Yes;
      case tavri::MsgButtons::RetryCancel:
        return tavri::Answer::Cancel;
      case tavri::MsgButtons::AbortRetryIgnore:
        return tavri::Answer::Abort;
      default:
        return tavri::Answer::OK;
    }
  }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> FileDialog(const tavri::FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> FolderDialog(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<tavri::PrintChoice> PrinterDialog(const tavri::PrintDialogRequest&) override { return std::nullopt; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavri::Session s;
  s.env.today = tavri::FixedClock(tavri::Date{2010, 4, 27});
  s.env.programPath = "/nonexistent/tavri";
  // Maxima a file can ask for must fail fast, not exhaust the machine.
  s.env.memoryLimit = 4u << 20;
  s.sys.SysHeader = tavri::DefaultSysHeader();
  s.sys.SysSettings = tavri::DefaultSysSettings();
  s.sys.SysFolder = "/nonexistent/";
  AnsweringUi ui;
  if (tavri::ReadModelBytes(s, ui, std::span(data, size), "/fuzz/model.bal")) {
    // What was read must be writable, and what it writes must read again.
    std::vector<uint8_t> again = tavri::EncodeModelFile(s, tavri::MakeSaveStamp(s.env));
    tavri::Session t;
    t.env = s.env;
    t.sys = s.sys;
    if (!tavri::ReadModelBytes(t, ui, again, "/fuzz/again.bal")) __builtin_trap();
  }
  return 0;
}
