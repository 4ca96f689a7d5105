// The About command: the program's version, file and date, the system file in use and, with a
// model open, who wrote the model.
#pragma once

#include <optional>
#include <string>

#include "base/dates.h"

namespace tavri {

struct Session;
class Ui;

struct DateTime {
  Date date;
  int hour = 0;  // 0..23
  int minute = 0;
  int second = 0;
};

// The local time of a file's last change; nothing when it cannot be read.
std::optional<DateTime> FileModifiedDateTime(const std::string& path);
// "4/27/2010 3:05:09 PM".
std::string GeneralDateTime(const DateTime& t);

// Lines are separated by a single line feed.
std::string AboutText(const Session& s, const std::string& programPath, const std::string& programDate);

// The command: the text in a box with the program's title, or the error message when the
// program file's date cannot be read.
void About(const Session& s, Ui& ui);

}  // namespace tavri
