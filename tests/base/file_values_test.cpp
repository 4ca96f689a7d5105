/*
 * Checks how bytes and numbers read from files become the program's own text and figures. Three
 * tests follow a text file inward to outward: DecodeTextFile settles the character set,
 * TextFileText also refuses UTF-16 and names the file in the message, and ReadTextFile starts from
 * a path on disk. The other two cover fixed-width fields that end at a NUL and singles turned into
 * the decimal they were written as. Failures are expected as a RuntimeError, with both number and
 * wording checked.
 */
#include "base/file_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/runtime_error.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

TEST(FieldTextTest, EndsAtTheFirstNulAndDropsTheBlanksAround) {
  const struct {
    // Strings holding a NUL are built with an explicit length, since a plain literal would be cut
    // at the first one. The digits stand in a literal of their own because "\012" would be read as
    // one octal escape.
    std::string stored;
    std::string said;
  } cases[] = {
      {std::string(6, '\0'), ""},
      {std::string("12\0\0\0\0", 6), "12"},
      {std::string("\0\0"
                   "12",
                   4),
       ""},
      {std::string(" 3 \0 4", 6), "3"},
      {"\t7\t  ", "7"},
      {"      ", ""},
      {" Caf\u00e9 Corner ", "Caf\u00e9 Corner"},
  };
  for (const auto& c : cases) EXPECT_EQ(FieldText(c.stored), c.said) << c.stored;
  FixedText<6> rank;
  EXPECT_EQ(FieldText(rank), "");
  // The 9 lies behind the first NUL, so it is leftover and must not reach the text.
  rank.bytes() = {' ', '4', 0, '9', 0, 0};
  EXPECT_EQ(FieldText(rank), "4");
}

TEST(DecodeTextFileTest, Utf8AsItStandsAnythingElseFromWindows1252) {
  const struct {
    // A hex escape swallows every hex digit that follows, so a mark before "Caf" needs its own
    // literal.
    std::string bytes;
    std::string text;
  } cases[] = {
      {"Caf\xC3\xA9 M\xC3\xBCller", "Caf\u00e9 M\u00fcller"},
      {"\xEF\xBB\xBF"
       "Caf\xC3\xA9",
       "Caf\u00e9"},                                     // the byte order mark goes
      {"Caf\xE9 M\xFCller", "Caf\u00e9 M\u00fcller"},    // Windows-1252
      {"\xC3\xA9 and \xE9", "\u00c3\u00a9 and \u00e9"},  // not UTF-8 throughout: all Windows-1252
      {"\xC0\x80", "\u00c0\u20ac"},                      // an overlong form is no UTF-8
      {"plain\tASCII\r\n", "plain\tASCII\r\n"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeTextFile(c.bytes), c.text) << c.bytes;
}

// What a spreadsheet or a Windows editor saves: a mark is dropped, UTF-16 is refused by name.
TEST(TextFileTextTest, AMarkIsDroppedAndUtf16IsRefusedByName) {
  EXPECT_EQ(TextFileText("\xEF\xBB\xBF"
                         "1\tCaf\xC3\xA9\r\n",
                         "f.txt"),
            "1\tCaf\u00e9\r\n");
  EXPECT_EQ(TextFileText("Caf\xE9", "f.txt"), "Caf\u00e9");
  EXPECT_EQ(TextFileText("", "f.txt"), "");
  const std::string utf16[] = {
      std::string("\xFF\xFE"
                  "1\0",
                  4),  // little-endian, as "Unicode Text" saves
      std::string("\xFE\xFF\0"
                  "1",
                  4),             // big-endian
      std::string("1\0\t\0", 4),  // without a mark
      std::string("\0"
                  "1\0\t",
                  4),
  };
  for (const std::string& bytes : utf16) {
    EXPECT_TRUE(IsUtf16Text(bytes));
    try {
      // Without a throw the next line fails the test; otherwise a UTF-16 file that was accepted
      // would go unnoticed.
      TextFileText(bytes, "f.txt");
      ADD_FAILURE() << "taken";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kErrBadFileFormat);
      EXPECT_EQ(e.description(),
                "Invalid file format: f.txt is saved as UTF-16 (Unicode) text; save it as UTF-8 or ANSI text");
    }
  }
  // Near misses: no NUL at all, a single character followed by one NUL, and half of a byte order
  // mark.
  for (const std::string& bytes : {std::string("1\t2"), std::string("1\0", 2), std::string("\xFF")})
    EXPECT_FALSE(IsUtf16Text(bytes)) << bytes;
}

TEST(ReadTextFileTest, AFileItCannotReadIsNamed) {
  TempDir dir;
  dir.Write("marked.txt",
            "\xEF\xBB\xBF"
            "a\r\n");
  // Only the mark goes; the line ending stays as stored.
  EXPECT_EQ(ReadTextFile(dir.File("marked.txt")), "a\r\n");
  try {
    ReadTextFile(dir.File("gone.txt"));
    ADD_FAILURE() << "read";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kErrFileNotFound);
    EXPECT_EQ(e.description(), "File not found: " + dir.File("gone.txt"));
  }
}

// Plain widening of 102.87f gives about 102.870003, while the shortest decimal that reads back as
// the same single is 102.87. The smallest single shows the same: it is about 1.4e-45, yet 1e-45 is
// enough to name it.
TEST(SingleAsDecimalTest, TheShortestDecimalThatNamesTheSameSingle) {
  const struct {
    float single;
    double decimal;
  } cases[] = {
      {102.87f, 102.87}, {-89.5917f, -89.5917}, {25.36f, 25.36}, {1.0000001f, 1.0000001},       {12345678.0f, 12345678},
      {0.0f, 0},         {-0.0f, -0.0},         {1e-45f, 1e-45}, {3.4028235e38f, 3.4028235e38},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SingleAsDecimal(c.single), c.decimal) << c.single;
    EXPECT_EQ(static_cast<float>(SingleAsDecimal(c.single)), c.single);
  }
  // NaN is unequal even to itself, so it cannot go into the table above.
  EXPECT_TRUE(std::isnan(SingleAsDecimal(std::nanf(""))));
  EXPECT_EQ(SingleAsDecimal(-INFINITY), -INFINITY);
}

}  // namespace
}  // namespace tavri
