// The formatted report file (.SS7): the Format Report grid saved whole, in a versioned text
// format of the program's own.
//
// Version 1, UTF-8, one record a line, fields split by tabs; in texts a backslash, tab, CR and LF
// are written as \\, \t, \r and \n:
//   TavriPro formatted report
//   version    1
//   margins    left top right bottom             twips, -1 unset
//   orientation default | portrait | landscape
//   options    colHeaders rowHeaders border gridLines shadows color usedRangeOnly smartFit (0/1)
//   range      all | block | page | pages  c1 r1 c2 r2  firstPage lastPage copies
//   header | footer  line left|center|right text|page|date bold italic underline strikeout size font text
//   rows       count
//   row        bold text                        (count of them, in order)
//   end
// A reader of a later version keeps reading version 1. Anything else is refused whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/sheet.h"

namespace tavri {

inline constexpr int kSs7Version = 1;
inline constexpr std::string_view kSs7Magic = "TavriPro formatted report";

struct Ss7Row {
  std::string text;
  bool bold = false;
  friend bool operator==(const Ss7Row&, const Ss7Row&) = default;
};

struct Ss7Document {
  std::vector<Ss7Row> rows;
  PrintSettings print;
  friend bool operator==(const Ss7Document&, const Ss7Document&) = default;
};

enum class Ss7Error { None, Foreign, NewerVersion, Damaged };

struct Ss7ReadResult {
  Ss7Error error = Ss7Error::None;
  int line = 0;  // the first line that could not be read (Damaged)
  std::optional<Ss7Document> doc;
};

std::string EncodeSs7(const Ss7Document& doc);
Ss7ReadResult DecodeSs7(std::string_view bytes);

// What the grid holds, and the grid made to hold a document (its load-step column kept).
Ss7Document Ss7FromSheet(const Sheet& spFormat);
void ApplySs7(Sheet& spFormat, const Ss7Document& doc);

// Written through a temporary file, so a failed save keeps the old file; raises RuntimeError.
void WriteSs7File(const std::string& path, const Sheet& spFormat);
// Raises RuntimeError when the file cannot be read; a foreign or damaged file is a result.
Ss7ReadResult ReadSs7File(const std::string& path);

// What a user is told about a file that was refused.
std::string Ss7ErrorText(const std::string& path, const Ss7ReadResult& result);

}  // namespace tavri
