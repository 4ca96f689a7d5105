/*
 * Checks the notes taken when text is stored in Windows-1252 and letters are lost. Keep returns
 * the text as it will be stored and records a note only if something was replaced; Message then
 * turns the notes into one report, and count tells how many there are.
 */
#include "base/kept_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace tavri {
namespace {

constexpr const char* kHead =
    "The model keeps its texts in Windows-1252, which has no place for some letters: each is stored as \"?\".";

TEST(KeptTexts, EachTextThatLosesLettersIsNamedWithItsRecordFieldAndLetters) {
  KeptTexts notes;
  // Both accented letters exist in Windows-1252, so the text comes back unchanged and leaves no
  // note.
  EXPECT_EQ(notes.Keep("Record 1", "field NAME", "Caf\u00e9 M\u00fcller"), "Caf\u00e9 M\u00fcller");
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(notes.Message(), "");

  // The o with acute survives; the four other Polish letters each become a question mark and are
  // listed in order of appearance.
  EXPECT_EQ(notes.Keep("Record 1", "field NAME", "\u0141\u00f3d\u017a \u015awie\u017ce"), "?\u00f3d? ?wie?e");
  EXPECT_EQ(notes.Keep("Record 1", "field CHAIN", "\u017babka \u015al\u0105sk"), "?abka ?l?sk");
  EXPECT_EQ(notes.count(), 2u);
  EXPECT_EQ(notes.Message(), std::string(kHead) +
                                 "\nRecord 1, field NAME: \"\u0141\u00f3d\u017a \u015awie\u017ce\" is stored as "
                                 "\"?\u00f3d? ?wie?e\" (no \"\u0141\", \"\u017a\", \"\u015a\", \"\u017c\")."
                                 "\nRecord 1, field CHAIN: \"\u017babka \u015al\u0105sk\" is stored as \"?abka "
                                 "?l?sk\" (no \"\u017b\", \"\u015a\", \"\u0105\").");
}

TEST(KeptTexts, AMessageListsTenTextsAndCountsTheRest) {
  KeptTexts notes;
  // Thirteen lossy texts: ten are listed and the remaining three are only counted, while count
  // still gives 13.
  for (int r = 1; r <= 13; ++r) notes.Keep("Row " + std::to_string(r), "Name", "\u0141");
  const std::string message = notes.Message();
  EXPECT_NE(message.find("\nRow 10, Name: \"\u0141\" is stored as \"?\" (no \"\u0141\")."), std::string::npos);
  EXPECT_EQ(message.find("Row 11"), std::string::npos);
  EXPECT_EQ(message.substr(message.rfind('\n')), "\nAnd 3 more texts like these.");
  EXPECT_EQ(notes.count(), 13u);
}

}  // namespace
}  // namespace tavri
