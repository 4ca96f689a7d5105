// What one entry box of a window takes, stated once beside the box: a number or a whole number
// within bounds, or any text, and whether it may be left empty. The window's boxes read the text
// through it on Enter, Tab, a click elsewhere and OK alike (ui/entry_boxes.h), so a box cannot
// take on one way in what it refuses on another.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavri {

enum class EntryKind { Number, Whole, Text };

struct EntryRule {
  std::string_view name;  // as the refusal names the box: "Left margin"
  EntryKind kind = EntryKind::Number;
  double min = 0;  // the bounds, both taken
  double max = 0;
  int decimals = 0;  // how the bounds are written in the refusal
  bool mayBeEmpty = false;
  size_t maxLength = 0;  // a text: the most characters its field keeps, blanks after it not counted (0: any)
  // The box's own words for every refusal of the rule, where the window has words of its own for
  // it (" Please enter the number of sectors ..."); empty: the refusal names the value and range.
  std::string_view words = {};
  // A refused text stays in the box to be corrected rather than the value in force coming back:
  // a name or folder too long for its field is shortened, not typed again.
  bool keepsRefused = false;
};

// A box whose text the window's command judges when it runs, in its own words, with the other
// boxes in view (a map key that must name an open facility, a maximum with its blank meaning 0):
// read alike on every key and given the focus back on the command's refusal, refused by no rule.
inline constexpr EntryRule kJudgedByCommand{.name = "", .kind = EntryKind::Text, .mayBeEmpty = true};

// A box its window checks at each change of its text, in its own words, putting back a text of its own in
// place of one it refuses (a distance that must be a number): whatever the box shows has been
// taken, so reading it on Enter, Tab or OK refuses nothing.
inline constexpr EntryRule kCheckedAsTyped{.name = "", .kind = EntryKind::Text, .mayBeEmpty = true};

// The refusal of `text`, empty when the rule takes it: "\"abc\": Left margin must be a number
// (0.00 to 9.99)", "\"12\": Left margin is out of range (0.00 to 9.99)", "\"2.5\": ... must be a
// whole number (1 to 20)", "\"Riverton ...\": Study Location is too long (at most 32 characters)"; an
// emptied box is "A blank". The grids' refusals read the same way. A rule with words of its own
// refuses in them.
std::string EntryRefusal(const EntryRule& rule, std::string_view text);

// The bounds as the refusal writes them: "(0.00 to 9.99)".
std::string EntryRange(const EntryRule& rule);

// An entry as a window's own words name it where the value goes: the text as typed, or "a blank"
// ("A blank" at the head of the words) for a box emptied or holding only blanks.
std::string EntryNamed(std::string_view text, bool head = false);

}  // namespace tavri
