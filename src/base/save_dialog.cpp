/*
 * Asks the user for a file name and tidies the answer.
 */
#include "base/save_dialog.h"

#include "base/codec.h"
#include "base/paths.h"

namespace tavri {

std::optional<std::string> AskSaveName(Ui& ui, const FileDialogRequest& request) {
  const std::optional<FileChoice> choice = ui.FileDialogChoice(request);
  if (!choice) return std::nullopt;
  // Trimming comes first, so an added extension joins the name without blanks between.
  return WithFilterExtension(Trim(choice->path), request.filter, choice->filterIndex);
}

}  // namespace tavri
