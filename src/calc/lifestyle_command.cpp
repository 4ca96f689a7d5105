#include "calc/lifestyle_command.h"

#include <optional>

#include "base/ui.h"
#include "model/designation_prompt.h"
#include "session/session.h"

namespace tavri {

LifestyleChoice Lifestyle(Session& s, Ui& ui, const std::function<void()>& checkLast) {
  LifestyleChoice out;
  if (checkLast) checkLast();
  if (s.run.AbortFlag) return out;
  ui.Yield();
  const DesignationPrompt prompt{kLifestylePrompt, kLifestyleTitle, "", false};
  std::optional<std::string> head = AskDesignation(s, ui, DesignationKind::Facility, prompt);
  if (!head) return out;
  // The editor shows the first chosen facility's weights: without one there is nothing to edit.
  if (s.selection.Count < 1) {
    ui.MsgBox(kNoFacilityChosen);
    return out;
  }
  out.show = true;
  out.heading = std::move(*head);
  return out;
}

}  // namespace tavri
