#include "base/entry_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavri {
namespace {

TEST(EntryRule, RefusesWhatTheRuleDoesNotTakeNamingTheTextAndTheRange) {
  constexpr EntryRule margin{"Left margin", EntryKind::Number, 0, 9.99, 2};
  constexpr EntryRule count{"Number of rings", EntryKind::Whole, 1, 75, 0};
  constexpr EntryRule note{"Site ID", EntryKind::Text};
  constexpr EntryRule optional{"Low Draw", EntryKind::Number, -5, 5, 1, true};
  constexpr EntryRule year{"Traffic year", EntryKind::Text, 0, 0, 0, true, 4};
  struct Case {
    const EntryRule& rule;
    std::string text;
    std::string refusal;
  };
  const std::vector<Case> cases{
      {margin, "0.50", ""},
      {margin, "0", ""},
      {margin, "9.99", ""},
      {margin, " 1.5 ", ""},
      {margin, "", "A blank: Left margin must be a number (0.00 to 9.99)"},
      {margin, "   ", "A blank: Left margin must be a number (0.00 to 9.99)"},
      {margin, "abc", "\"abc\": Left margin must be a number (0.00 to 9.99)"},
      {margin, "1.2.3", "\"1.2.3\": Left margin must be a number (0.00 to 9.99)"},
      {margin, "10", "\"10\": Left margin is out of range (0.00 to 9.99)"},
      {margin, "9.991", "\"9.991\": Left margin is out of range (0.00 to 9.99)"},
      {margin, "-0.01", "\"-0.01\": Left margin is out of range (0.00 to 9.99)"},
      {margin, "1e400", "\"1e400\": Left margin must be a number (0.00 to 9.99)"},
      {count, "75", ""},
      {count, "2.5", "\"2.5\": Number of rings must be a whole number (1 to 75)"},
      {count, "0", "\"0\": Number of rings is out of range (1 to 75)"},
      {note, "A", ""},
      {note, " ", "A blank: Site ID must not be empty"},
      // A text is counted as its Windows-1252 field keeps it, one byte a letter; the blanks after
      // it are the field's padding, the blanks before it are part of it.
      {year, "", ""},
      {year, "2007", ""},
      {year, "Zürß", ""},
      {year, "2007   ", ""},
      {year, "20075", "\"20075\": Traffic year is too long (at most 4 characters)"},
      {year, " 2007", "\" 2007\": Traffic year is too long (at most 4 characters)"},
      {optional, "", ""},
      {optional, "-5.0", ""},
      {optional, "x", "\"x\": Low Draw must be a number (-5.0 to 5.0)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EntryRefusal(c.rule, c.text), c.refusal) << std::string(c.rule.name) << " " << c.text;
}

// A window's own words name an emptied box where the value goes; what holds more than blanks is
// named as typed, its blanks kept.
TEST(EntryRule, AnEmptiedEntryIsNamedInAWindowsOwnWords) {
  struct Case {
    std::string text;
    bool head;
    std::string named;
  };
  const std::vector<Case> cases{
      {"", false, "a blank"}, {" ", false, "a blank"}, {" \t ", true, "A blank"},
      {"ab", true, "ab"},     {" 5 ", false, " 5 "},
  };
  for (const Case& c : cases) EXPECT_EQ(EntryNamed(c.text, c.head), c.named) << "\"" << c.text << "\"";
}

}  // namespace
}  // namespace tavri
