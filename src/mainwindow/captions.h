// Window captions that name the open model.
#pragma once

#include <string>

namespace tavri {

// The caption of the main window and the model's other windows: the program's name, two blanks
// and the open model's path (nothing after the blanks while the model has no file).
std::string FormCaption(const std::string& modelPath);

}  // namespace tavri
