// File > "Open Prj File": a model started from a project file (*.prj), a stream of comma- or
// line-separated items with a 26-item preamble and the sections "[Model]", "[Item Counts]",
// "[Stores]", "[Sectors]", "[Barriers]" and "[Manual Curves]".
//
// The file is read into a scratch model built from the open model's header and maxima with every
// array emptied; only a file read to its last needed item replaces the model in memory. A bad file
// shows its message and leaves the open model, its path and its window as they were.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "mainwindow/model_commands.h"

namespace tavri {

// Items of the project file in order: a comma or a line end (CR LF, LF or CR) ends an item,
// blanks before an item are skipped, and a text in double quotes is taken without them (anything
// after the closing quote up to the separator is dropped). Raw Windows-1252 bytes.
class PrjItemReader {
 public:
  explicit PrjItemReader(std::string_view bytes) : bytes_(bytes) {}
  // The next item; raises kErrPastEnd when the file has no more.
  std::string Next();
  // The number of the item last read, from 1.
  int64_t ItemNumber() const { return item_; }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
  int64_t item_ = 0;
};

// A value of the file that its column refuses: the record ("store 2", "sector 1"), the value as
// the column names it and the rule's words.
struct PrjValueRefusal {
  std::string where;
  std::string value;
  std::string words;
};

struct PrjReadResult {
  std::unique_ptr<Session> model;          // the imported model; empty after a failure
  std::string modelKind;                   // "Balance" or "Tactics"
  std::string markerMessage;               // a missing section marker: its message
  std::optional<PrjValueRefusal> refused;  // the first value refused; nothing of the file is kept
  // The population years give a pair of dates the model does not take: what is said of it (the
  // file's name before it); the model keeps the dates it had.
  std::string populationDates;
};

// The scratch model the import fills: the open model's header and maxima, lifestyle scheme 0,
// every count 0 and every array empty.
std::unique_ptr<Session> MakeImportScratch(const Session& s);

// Reads the file's bytes into a scratch model made from s. The stores' and sectors' values of
// grid columns go in through the writer (ApplyFieldEdit) as one block: a value its column refuses
// gives the refusal and no model. A missing marker gives its message; any other fault raises
// RuntimeError whose description names the item and what was expected.
PrjReadResult ReadProjectFile(const Session& s, std::string_view bytes);

// mnuFOpenPrjFile.
void OpenPrjFile(ModelCommandContext& c);

}  // namespace tavri
