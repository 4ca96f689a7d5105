// What the fuzz targets share: a Ui that answers every box, a session started as the program
// starts it (system defaults, a low memory limit so that huge maxima fail fast), and the checks
// that a model in memory writes a file that reads back to the same model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/ui.h"

namespace tavri {

struct Session;

// Answers every box with its first button and cancels every prompt and dialog.
class AnsweringUi : public Ui {
 public:
  Answer MsgBox(const std::string& text, MsgStyle style, const std::string& title) override;
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&,
                                      tavri::InputPlacement) override;
  // Gives `file` to every file dialog.
  std::optional<std::string> FileDialog(const FileDialogRequest&) override;
  std::optional<std::string> file;
  std::optional<std::string> FolderDialog(const std::string&, const std::string&) override;
  std::optional<PrintChoice> PrinterDialog(const PrintDialogRequest&) override;
};

// The fixed clock, a program path and a system folder without files, the system defaults and a
// memory limit of 4 MB for the model arrays.
void StartFuzzSession(Session& s);

// Stops the run where a property fails, naming it (libFuzzer keeps the input that did it).
[[noreturn]] void PropertyFailed(const char* what);

// The model in s as WriteData writes it must read back; stamped with the program's version as a
// save stamps it, it must read back and write the same bytes again. A model that did not come
// from a model file may be put in order by its first read (sectors sorted by key):
// `afterOneRead` asks the same bytes of the model once it has been read once.
void CheckWritesAndReadsBack(const Session& s, Ui& ui, bool afterOneRead = false);

// Every count lies within its array.
void CheckCounts(const Session& s);
// Every number the model's records hold is finite (a model file may bring any bit pattern; the
// program's own edits must not).
void CheckNumbersFinite(const Session& s);

// Splits a fuzz input: its first bytes as small choices, the rest as text.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // The next byte, 0 when none are left.
  uint8_t Byte();
  // What is left, as text.
  std::string_view Rest() const;

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace tavri
