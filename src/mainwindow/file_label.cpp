#include "mainwindow/file_label.h"

#include <sys/stat.h>

#include <cstdio>

namespace tavri {

std::string FileLabelTime(const std::tm& t) {
  int hour = t.tm_hour % 12;
  if (hour == 0) hour = 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, hour,
                t.tm_min, t.tm_sec, t.tm_hour < 12 ? "AM" : "PM");
  return buf;
}

std::string ModelFileLabel(const std::string& path) {
  std::string label = path + "  -  ";
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return label;
  std::tm local{};
  const std::time_t when = st.st_mtime;
  if (!::localtime_r(&when, &local)) return label;
  return label + FileLabelTime(local);
}

}  // namespace tavri
