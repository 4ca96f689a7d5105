/*
 * Turns a typed answer into a selection: it asks, tells a group reference from a list, and hands a
 * group number to the facility or sector parser. That number picks the parser's source: 0 makes it
 * read DesignationText from the session, a positive one the group definition in the model. The
 * text must therefore be stored before the parser runs.
 */
#include "model/designation_prompt.h"

#include "base/codec.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "model/designations.h"
#include "session/session.h"

namespace tavri {

namespace {

// Characters, not bytes: a person typed them.
size_t CharCount(std::string_view text) {
  size_t n = 0;
  for (char ch : text)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
  return n;
}

char Upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

}  // namespace

std::optional<int16_t> DesignationGroup(std::string_view answer, DesignationKind kind) {
  const std::string head = Trim(answer);
  const size_t n = CharCount(head);
  const char letter = kind == DesignationKind::Facility ? 'F' : 'S';
  // The length test comes first, so head[0] and head[1] exist. "FG12" has 4 characters and gives
  // 12; "FG123" has 5 and goes on as a list.
  if (n < 3 || n > 4 || Upper(head[0]) != letter || Upper(head[1]) != 'G') return int16_t{0};
  const std::string_view rest = std::string_view(head).substr(2);
  if (!IsNumber(rest)) return std::nullopt;
  // Two characters hold no number beyond the 16-bit range.
  const NumResult<int16_t> group = ParseWhole16(rest);
  if (!group.ok()) return std::nullopt;
  return group.value;
}

std::string InvalidDesignationMessage(std::string_view answer, DesignationKind kind) {
  return std::string(answer) + (kind == DesignationKind::Facility ? " is not a valid facility designation"
                                                                  : " is not a valid sector designation");
}

std::optional<std::string> AskDesignation(Session& s, Ui& ui, DesignationKind kind, const DesignationPrompt& prompt) {
  for (;;) {
    const std::optional<std::string> answer =
        ui.InputBox(prompt.prompt, prompt.title, prompt.defaultText, prompt.placement);
    // Blanks alone are not empty here: they go on as group 0, and the parser refuses them.
    if (!answer || answer->empty()) return std::nullopt;
    std::string head = Trim(*answer);
    s.selection.DesignationText = prompt.storeTrimmed ? head : *answer;
    const std::optional<int16_t> group = DesignationGroup(*answer, kind);
    if (!group) {
      if (ui.MsgBox(InvalidDesignationMessage(*answer, kind), MsgButtons::RetryCancel) == Answer::Retry) continue;
      return std::nullopt;
    }
    // Both parsers return true on failure, so a refused list ends the loop without another
    // question.
    const bool failed = kind == DesignationKind::Facility ? ParseFacGrp(s, ui, *group) : ParseSecGrp(s, ui, *group);
    if (failed) return std::nullopt;
    return head;
  }
}

}  // namespace tavri
