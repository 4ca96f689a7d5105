// Run-time flags and values of the main window that the commands share.
#pragma once

#include <string>

namespace tavri {

struct RunFlags {
  bool ModelLoaded = false;
  bool AbortFlag = false;
  bool GridEventsOn = false;
  bool GridChanged = false;
  bool TotalsFailed = false;
  std::string ModelKind = "Balance";
  std::string ModelPath;
  std::string ModelBasePath;
};

}  // namespace tavri
