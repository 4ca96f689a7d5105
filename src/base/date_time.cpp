/*
 * Formats calendar fields as a 12-hour label and reads the system clock into such fields in local
 * time.
 */
#include "base/date_time.h"

#include <cstdio>

namespace tavri {

std::string FileLabelTime(const std::tm& t) {
  int hour = t.tm_hour % 12;
  // Hours 0 and 12 both leave 0 and show as 12, while 13 shows as 1.
  if (hour == 0) hour = 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, hour, t.tm_min,
                t.tm_sec, t.tm_hour < 12 ? "AM" : "PM");
  return buf;
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local;
}

}  // namespace tavri
