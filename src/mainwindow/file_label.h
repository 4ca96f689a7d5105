// The Header Info tab's model-file label: the path, "  -  " and the file's date and time.
#pragma once

#include <string>

#include "base/date_time.h"

namespace tavri {

// The path followed by "  -  " and the file's last modification in local time; the time is left
// off when the file cannot be read.
std::string ModelFileLabel(const std::string& path);

}  // namespace tavri
