/*
 * Joins a path to its file's local modification time, stopping after the separator when stat or
 * the time conversion fails.
 */
#include "mainwindow/file_label.h"

#include <sys/stat.h>

#include <ctime>

namespace tavri {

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
