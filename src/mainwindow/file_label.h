// The Header Info tab's model-file label: the path, "  -  " and the file's date and time.
#pragma once

#include <ctime>
#include <string>

namespace tavri {

// "M/d/yyyy h:mm:ss AM" (or PM): the short date, a blank and the 12-hour time with seconds.
std::string FileLabelTime(const std::tm& local);

// The path followed by "  -  " and the file's last modification in local time; the time is left
// off when the file cannot be read.
std::string ModelFileLabel(const std::string& path);

}  // namespace tavri
