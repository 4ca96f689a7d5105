/*
 * Replaces letters that Windows-1252 lacks and gathers a note on each changed text for one closing
 * message. Keep is called for each text as it comes in, and Message afterwards reports what has
 * gathered.
 */
#include "base/kept_texts.h"

#include "base/codec.h"

namespace tavri {

std::string KeptTexts::Keep(std::string_view record, std::string_view field, std::string_view utf8) {
  const std::vector<std::string> letters = LettersNotInCp1252(utf8);
  if (letters.empty()) return std::string(utf8);
  const std::string kept = KeptCp1252Text(utf8);
  // Counts past the listed limit too, so Message can tell the rest: 12 changed texts give 10 lines
  // and "And 2 more".
  if (++count_ <= kListed) {
    std::string line = std::string(record) + ", " + std::string(field) + ": \"" + std::string(utf8) +
                       "\" is stored as \"" + kept + "\" (no ";
    for (size_t i = 0; i < letters.size(); ++i) line += (i > 0 ? ", \"" : "\"") + letters[i] + "\"";
    lines_.push_back(line + ").");
  }
  return kept;
}

std::string KeptTexts::Message() const {
  if (count_ == 0) return {};
  std::string out =
      "The model keeps its texts in Windows-1252, which has no place for some letters: each is "
      "stored as \"?\".";
  for (const std::string& line : lines_) out += "\n" + line;
  if (count_ > lines_.size()) out += "\nAnd " + std::to_string(count_ - lines_.size()) + " more texts like these.";
  return out;
}

}  // namespace tavri
