// The designation prompts of the commands that choose facilities or sectors: the answer rule for
// a group reference ("FG3", "sg12") and the ask-again loop around the parsers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/ui.h"

namespace tavri {

struct Session;

enum class DesignationKind { Facility, Sector };

// The group an answer names. An answer that, without blanks around it, has 3 or 4 characters and
// starts with "FG" ("SG" for sectors) in any letter case names the group whose number follows;
// any other answer is a list (group 0). Nothing when the prefix is followed by no number.
std::optional<int16_t> DesignationGroup(std::string_view answer, DesignationKind kind);

// "<answer> is not a valid facility designation" (sector designation).
std::string InvalidDesignationMessage(std::string_view answer, DesignationKind kind);

struct DesignationPrompt {
  std::string prompt;
  std::string title;
  std::string defaultText;
  // DesignationText gets the answer without blanks around it; else as typed.
  bool storeTrimmed = false;
  InputPlacement placement = InputPlacement::System;
};

// Asks until the answer is a list or a valid group (Retry asks again, Cancel ends), stores it in
// DesignationText and parses it into the SelectionList. Returns the answer without blanks around
// it; nothing when the answer was empty or cancelled, or the parser failed (it has shown why).
std::optional<std::string> AskDesignation(Session& s, Ui& ui, DesignationKind kind, const DesignationPrompt& prompt);

}  // namespace tavri
