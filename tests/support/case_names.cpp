/*
 * Turns free words into a test name made of letters, digits and single underscores.
 */
#include "support/case_names.h"

#include <cctype>

namespace tavri {

std::string CaseNameOf(std::string_view words) {
  std::string name;
  bool gap = false;
  for (const char c : words) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      // Written only before a further character, so "(a, b)" gives a_b.
      if (gap && !name.empty()) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name.empty() ? std::string("Empty") : name;
}

}  // namespace tavri
