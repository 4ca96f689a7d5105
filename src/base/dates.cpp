/*
 * Turns the current time or a file's modification time into a local calendar date, and wraps
 * today's date or a fixed one as a callable clock.
 */
#include "base/dates.h"

#include <sys/stat.h>

#include <ctime>

namespace tavri {

namespace {
Date FromTimeT(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0: 110 and 3 become 2010 and 4.
  return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}
}  // namespace

Date SystemToday() { return FromTimeT(std::time(nullptr)); }
Clock SystemClock() {
  return [] { return SystemToday(); };
}
Clock FixedClock(Date d) {
  return [d] { return d; };
}

std::string ShortDate(const Date& d) {
  return std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + std::to_string(d.year);
}

std::optional<Date> FileModifiedDate(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FromTimeT(st.st_mtime);
}

}  // namespace tavri
