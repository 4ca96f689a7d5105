// The clipboard text of a Sheet taken apart as its paste reads it, for the commands that check a
// paste before it is written.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tavri {

// One list of fields a line.
std::vector<std::vector<std::string_view>> ClipboardFields(std::string_view text);
// A number as a cell reads it from a person's entry or a pasted field; nothing for no number.
std::optional<double> CellNumberOf(std::string_view text);
// What a text cell keeps of an entry: at most maxChars UTF-8 characters.
std::string_view TextCellCut(std::string_view text, int maxChars);

}  // namespace tavri
