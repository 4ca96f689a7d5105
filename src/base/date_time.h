// The date and time as labels and footers show them: the short date and the 12-hour time.
#pragma once

#include <ctime>
#include <string>

namespace tavri {

// "M/d/yyyy h:mm:ss AM" (or PM): the short date, a blank and the 12-hour time with seconds.
std::string FileLabelTime(const std::tm& local);

// The local date and time now.
std::tm LocalNow();

}  // namespace tavri
