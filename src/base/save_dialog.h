// The name a save dialog gives, as every command that saves a file of its own kind takes it.
#pragma once

#include <optional>
#include <string>

#include "base/ui.h"

namespace tavri {

// The save dialog's answer trimmed, with the extension of the filter entry in force added to a
// name typed without one (WithFilterExtension), so that the open dialog of the same filter lists
// the file; under an entry of all files the name stays as typed. Nothing on Cancel; a name of
// blanks comes back empty.
std::optional<std::string> AskSaveName(Ui& ui, const FileDialogRequest& request);

}  // namespace tavri
