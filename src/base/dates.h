// Calendar dates and the short date form M/d/yyyy used in every file and report.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tavri {

struct Date {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  friend bool operator==(const Date&, const Date&) = default;
};

// Today's date comes through a clock so that tests can fix it.
using Clock = std::function<Date()>;
Date SystemToday();
Clock SystemClock();
Clock FixedClock(Date d);

// "4/27/2010": no leading zeros, four-digit year.
std::string ShortDate(const Date& d);
// The local date of a file's last modification; nothing when it cannot be read.
std::optional<Date> FileModifiedDate(const std::string& path);

}  // namespace tavri
