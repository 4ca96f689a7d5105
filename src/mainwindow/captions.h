// Window captions that name the open model.
#pragma once

#include <string>

namespace tavri {

struct Session;
class MainWindowPort;

// The caption of the main window and the model's other windows: the program's name, two blanks
// and the open model's path (nothing after the blanks while the model has no file).
std::string FormCaption(const std::string& modelPath);

// SetFormCaptions as the model commands run it: the caption is kept in the session, where the
// model's windows made later read it, and given to every window there is.
void ShowFormCaptions(Session& s, MainWindowPort& port);

}  // namespace tavri
