// The kernel of the report writer's text tables: the line sink over the open report file and the
// fields every table is made of.
//
// Design note: a line is built from items written back to back in UTF-8 and goes to the file as
// Windows-1252 ending in CR LF; widths are counted in characters, so a chain name with an accented
// letter takes one column like any other. Every number of a table goes through NumField, whose
// one overflow rule (a figure wider than its field prints as "*" to the field's width) holds for
// every table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/number_format.h"
#include "base/records.h"

namespace tavri {

struct Session;

class ReportText {
 public:
  explicit ReportText(ByteSink& sink) : sink_(sink) {}
  ReportText(const ReportText&) = delete;
  ReportText& operator=(const ReportText&) = delete;

  // Appends an item to the line being built.
  ReportText& operator<<(std::string_view item) {
    line_ += item;
    return *this;
  }
  // Ends the line: CR LF, and the line goes to the file. A failed write raises RuntimeError.
  void EndLine();
  // An item and the end of its line.
  void Line(std::string_view item) {
    line_ += item;
    EndLine();
  }
  // An empty line (CR LF alone) after whatever is pending.
  void Empty() { EndLine(); }
  // Blanks up to the start of the next 14-column print zone (columns 1, 15, 29, ...).
  void NextZone();
  // Characters in the line being built.
  int Column() const;
  int64_t LinesWritten() const { return lines_; }

 private:
  ByteSink& sink_;
  std::string line_;
  std::string bytes_;
  int64_t lines_ = 0;
};

// Characters of a UTF-8 text.
size_t TextWidth(std::string_view utf8);
// The text cut to its first w characters, or filled with blanks to w: a left-aligned field.
std::string TextField(std::string_view utf8, int w);
// The text behind w blanks, keeping its last w characters: a right-aligned text field.
std::string RightText(std::string_view utf8, int w);

// A number right-aligned in w characters under a picture. A figure wider than its field prints
// as w "*" rather than losing its leading digits.
std::string NumField(double value, const NumberPicture& picture, int w);
std::string NumField(float value, const NumberPicture& picture, int w);
inline std::string NumField(double value, std::string_view picture, int w) { return FormatField(value, picture, w, w); }

// A volume held in single precision as the tables print it: at its own value, as the chain tables
// print their sums of such volumes in double precision. The single's seven-digit text would drop
// the last digit of an eight-digit volume or carry a half the other way, and one facility's volume
// would read differently from table to table.
inline double VolumeToPrint(float volume) { return static_cast<double>(volume); }

// A whole number printed as a number item: a blank (or the minus sign), the digits, a blank.
std::string NumberItem(int64_t value);

// The table's month and year, "Jan 2007": Tactics takes the market date, Balance the field date.
// A market month of 0 shows "---".
std::string PeriodText(const Session& s);

}  // namespace tavri
