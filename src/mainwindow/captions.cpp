#include "mainwindow/captions.h"

namespace tavri {

std::string FormCaption(const std::string& modelPath) { return "Tavri Professional  " + modelPath; }

}  // namespace tavri
