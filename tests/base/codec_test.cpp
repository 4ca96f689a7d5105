/*
 * Checks the conversion between UTF-8 and Windows-1252 and the text helpers around it: fixed-width
 * fields, trimming, case changes and the naming of letters a field would lose. Decoding gives each
 * of the 256 byte values a character, so stored bytes survive a round trip. Encoding can lose
 * text: what has no byte becomes a question mark. The field tests build on both, since a field
 * stores encoded bytes and hands out decoded text.
 */
#include "base/codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavri {
namespace {

// The count and character form keeps byte 0 as a string of length one, where a C string would come
// out empty.
std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

TEST(CodecTest, EveryByteDecodesAndEncodesBackToItself) {
  for (int b = 0; b < 256; ++b) {
    std::string decoded = DecodeCp1252(Byte(b));
    // Anything outside ASCII must have become a multi-byte character, never a raw high byte.
    EXPECT_EQ(decoded.size() == 1, b < 0x80) << "byte " << b;
    // This holds for the undefined bytes too: 0x81 decodes to the two bytes C2 81, and the encoder
    // turns that control character back into 0x81.
    EXPECT_EQ(EncodeCp1252(decoded), Byte(b)) << "byte " << b;
  }
}

TEST(CodecTest, DecodesTheBytesThatDifferFromLatin1) {
  struct Case {
    int byte;
    std::string utf8;
  };
  // The rows from 0xA0 up decode as in Latin-1 and pin the end of the range that differs.
  const std::vector<Case> cases = {
      {0x00, std::string(1, '\0')},
      {0x80, "\u20AC"},    // euro sign
      {0x81, "\xC2\x81"},  // undefined: the control character of the same value
      {0x8D, "\xC2\x8D"},
      {0x8F, "\xC2\x8F"},
      {0x90, "\xC2\x90"},
      {0x9D, "\xC2\x9D"},
      {0x92, "\u2019"},
      {0x9F, "\u0178"},
      {0xA0, "\u00A0"},
      {0xE9, "\u00E9"},
      {0xFF, "\u00FF"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeCp1252(Byte(c.byte)), c.utf8) << "byte " << c.byte;
}

TEST(CodecTest, DecodesAWholeTextKeepingNuls) {
  // The length is given because the text holds a NUL. Seven bytes become ten: the accented letter
  // takes two in UTF-8 and the euro sign three.
  std::string bytes("Caf\xE9\0 \x80", 7);
  EXPECT_EQ(DecodeCp1252(bytes), std::string("Caf\u00E9\0 \u20AC", 10));
}

TEST(CodecTest, EncodesUnrepresentableAndMalformedTextAsQuestionMarks) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string bytes;
  };
  // A well-formed character without a byte costs one mark whatever its length, so the four-byte
  // emoji gives a single one. A malformed sequence costs one mark for each of its bytes, and
  // reading goes on right after them: E2 82 z gives two marks and keeps the z.
  const std::vector<Case> cases = {
      {"euro", "\u20AC5",
       "\x80"
       "5"},
      {"omega", "\u03A9", "?"},
      {"outside the basic plane counts once", "a\U0001F600b", "a?b"},
      // U+0080 is not what byte 80 means (that is the euro sign), so it has no byte.
      {"C1 control other than the undefined five", "\u0080\u0081", "?\x81"},
      {"lone continuation byte", "a\x80z", "a?z"},
      {"truncated sequence, one mark a byte", "\xE2\x82z", "??z"},
      {"truncated at the end", "z\xE2", "z?"},
      {"overlong slash", "\xC0\xAF", "??"},
      {"overlong three-byte form", "\xE0\x80\xAF", "???"},
      {"encoded surrogate", "\xED\xA0\x80", "???"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
      {"invalid lead bytes", "\xFE\xFF", "??"},
      {"NUL passes through", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeCp1252(c.utf8), c.bytes) << c.name;
}

// A text for a Windows-1252 file is refused naming each letter it would lose, once, in order; the
// letters the code page holds (accents, the euro sign, the C1 bytes a file gave) are kept.
TEST(CodecTest, Cp1252RefusalNamesTheLettersAFileWouldLose) {
  const std::string tail = " cannot be kept: FI files hold only Windows-1252 letters.";
  // An empty refusal means that the text can be kept whole. The wording follows the count: one
  // letter takes the singular, two are joined by "and", three have a comma between the first two.
  // A lone C3 byte is no letter that could be shown, so it is named by its hex value.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"$ Caf\xc3\xa9 \xe2\x82\xac \xc2\x81 \xc5\x93", ""},
      {"$ G\xc5\x91z", "The letter \"\xc5\x91\"" + tail},
      {"\xc5\x91\xc5\x82\xc5\x91", "The letters \"\xc5\x91\" and \"\xc5\x82\"" + tail},
      {"\xc5\x91 \xc5\x82 \xe4\xb8\xad", "The letters \"\xc5\x91\", \"\xc5\x82\" and \"\xe4\xb8\xad\"" + tail},
      {"a\xc3", "The letter \"<C3>\"" + tail},
  };
  for (const auto& [text, refusal] : cases) EXPECT_EQ(Cp1252Refusal(text, "FI files"), refusal) << text;
}

TEST(FixedTextTest, WriteCutsToWidthAndPadsWithBlanks) {
  struct Case {
    std::string utf8;
    std::string field;
  };
  const std::vector<Case> cases = {
      {"abcdef", "abcd"},
      {"ab", "ab  "},
      {"", "    "},
      // Five characters of two UTF-8 bytes each: the cut counts characters, never halves one.
      {"\u00E9\u00E9\u00E9\u00E9\u00E9", "\xE9\xE9\xE9\xE9"},
      {"\u20ACx", "\x80x  "},
      {"\u03A9", "?   "},
  };
  for (const auto& c : cases) {
    // The four-byte field lies between two guard bytes, so a write that starts too early or runs
    // past the width changes one of them.
    uint8_t field[6] = {'<', 0, 0, 0, 0, '>'};
    WriteFixedText(field + 1, 4, c.utf8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field + 1), 4), c.field) << c.utf8;
    EXPECT_EQ(field[0], '<');
    EXPECT_EQ(field[5], '>') << "wrote past the field for " << c.utf8;
  }
}

TEST(FixedTextTest, ReadKeepsTrailingBlanksAndNuls) {
  const uint8_t field[] = {'a', 0xE9, ' ', 0, 'b', ' ', 0, 0};
  // Eight stored bytes read as nine, because 0xE9 takes two in UTF-8. Cutting at the first NUL
  // then drops the b as well but keeps the blank before the NUL.
  std::string text = ReadFixedText(field, sizeof field);
  EXPECT_EQ(text, std::string("a\u00E9 \0b \0\0", 9));
  EXPECT_EQ(CutAtNul(text), "a\u00E9 ");
  EXPECT_EQ(ReadFixedText(field, 0), "");
}

TEST(FixedTextTest, NeverSetIsAllNulAndDiffersFromEmpty) {
  // NULs mark a field that was never set, while setting an empty text fills it with blanks. Code
  // that tells the two apart relies on this, and clear() has to bring the NULs back.
  FixedText<4> unset;
  EXPECT_TRUE(unset.isNull());
  EXPECT_EQ(unset.bytes(), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(unset.str(), std::string(4, '\0'));
  EXPECT_EQ(unset.trimmed(), "");

  FixedText<4> empty;
  empty.set("");
  EXPECT_FALSE(empty.isNull());
  EXPECT_EQ(empty.str(), "    ");
  EXPECT_NE(empty, unset);

  empty.clear();
  EXPECT_EQ(empty, unset);
}

TEST(FixedTextTest, SetEncodesCutsAndPads) {
  // Six letters are cut to four, counted after encoding: the two UTF-8 bytes of the second letter
  // are the single byte FC in the field.
  FixedText<4> t("Z\u00FCrich");
  EXPECT_EQ(t.bytes(), (std::array<uint8_t, 4>{'Z', 0xFC, 'r', 'i'}));
  EXPECT_EQ(t.str(), "Z\u00FCri");

  t.set("ab");
  EXPECT_EQ(t.str(), "ab  ");
  EXPECT_EQ(t.trimmed(), "ab");
  EXPECT_EQ(t, FixedText<4>("ab"));
}

TEST(FixedTextTest, TrimmedDropsOnlyTrailingBlanksAndNuls) {
  FixedText<6> t;
  // Written through bytes() to place a NUL in the middle. Trimming works from the end and stops at
  // the b, so the leading blank and the inner NUL stay and four of the six bytes are left.
  t.bytes() = {' ', 'a', 0, 'b', ' ', 0};
  EXPECT_EQ(t.trimmed(), std::string(" a\0b", 4));
}

TEST(FixedTextTest, AnyBytesSurviveDecodingAndEncodingAgain) {
  FixedText<256> all;
  for (int b = 0; b < 256; ++b) all.bytes()[b] = static_cast<uint8_t>(b);
  FixedText<256> copy;
  // The decoded text is longer than 256 bytes but has exactly 256 characters, so the cut to the
  // field's width takes nothing away.
  copy.set(all.str());
  EXPECT_EQ(copy, all);
}

TEST(TextHelpersTest, TrimRemovesBlanksAndTabsOnly) {
  struct Case {
    std::string in, both, left, right;
  };
  // A NUL stops the trimming here, unlike trimmed() on a fixed field, which drops trailing NULs
  // too: in the row with x and a NUL only the blanks around them go. The no-break space U+00A0
  // also counts as content.
  const std::vector<Case> cases = {
      {"", "", "", ""},
      {" \t ", "", "", ""},
      {"\t a b \t", "a b", "a b \t", "\t a b"},
      // Line breaks and NULs are content, not padding.
      {"\r\nx\n", "\r\nx\n", "\r\nx\n", "\r\nx\n"},
      {std::string(" x\0 ", 4), std::string("x\0", 2), std::string("x\0 ", 3), std::string(" x\0", 3)},
      {"\u00A0x", "\u00A0x", "\u00A0x", "\u00A0x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Trim(c.in), c.both) << '"' << c.in << '"';
    EXPECT_EQ(TrimLeft(c.in), c.left) << '"' << c.in << '"';
    EXPECT_EQ(TrimRight(c.in), c.right) << '"' << c.in << '"';
  }
}

TEST(TextHelpersTest, CutAtNulKeepsTextWithoutNul) {
  EXPECT_EQ(CutAtNul("abc"), "abc");
  // The explicit length puts the NUL and the letters after it into the string; without it the
  // argument would already be empty.
  EXPECT_EQ(CutAtNul(std::string("\0abc", 4)), "");
}

TEST(TextHelpersTest, CaseFoldingTouchesAsciiLettersOnly) {
  // The signs [ and @ stand right next to Z and A in ASCII, so a letter range one too wide would
  // change them.
  EXPECT_EQ(ToLowerAscii("Store-42 \u00C9TAGE [Z]@"), "store-42 \u00C9tage [z]@");

  struct Case {
    std::string a, b;
    bool equal;
  };
  const std::vector<Case> cases = {
      {"Site", "sITE", true}, {"", "", true},
      {"abc", "abcd", false}, {"\u00C9", "\u00E9", false},  // not ASCII, so not folded
      {"[", "{", false},                                    // differ by the case bit but are not letters
      {"@", "`", false},
  };
  // Both orders are tried, so that a comparison which stops at the end of its first text is caught
  // by abc against abcd.
  for (const auto& c : cases) {
    EXPECT_EQ(EqualsIgnoreCaseAscii(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(EqualsIgnoreCaseAscii(c.b, c.a), c.equal) << c.b << " / " << c.a;
  }
}

TEST(TextHelpersTest, UpperCaseFollowsWindows1252Letters) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"North-Side 24", "NORTH-SIDE 24"},
      {"caf\u00e9 \u00e0\u00fe", "CAF\u00c9 \u00c0\u00de"},
      {"\u0161\u0153\u017e\u00ff", "\u0160\u0152\u017d\u0178"},
      {"stra\u00dfe \u00b5 \u00f7", "STRA\u00dfE \u00b5 \u00f7"},  // no capital in Windows-1252
      {"\u65e5a\u0103", "\u65e5A\u0103"},                          // not Windows-1252: kept
      {"a\xFF"
       "b",
       "A\xFF"
       "B"},  // a stray byte stays
  };
  for (const auto& c : cases) EXPECT_EQ(ToUpperCp1252(c.in), c.out) << c.in;
  // Taking 0x20 off is not enough: E9 does become C9, but the capital of FF is 9F and that of 9A
  // is 8A. F7 is the division sign, which the subtraction would turn into D7, the multiplication
  // sign.
  EXPECT_EQ(ToUpperCp1252Byte(0xE9), 0xC9);
  EXPECT_EQ(ToUpperCp1252Byte(0xFF), 0x9F);
  EXPECT_EQ(ToUpperCp1252Byte(0x9A), 0x8A);
  EXPECT_EQ(ToUpperCp1252Byte(0xF7), 0xF7);
  EXPECT_EQ(ToUpperCp1252Byte(0xDF), 0xDF);
  // Bytes and their decoded characters agree, so stored and typed texts compare alike.
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string upper(1, static_cast<char>(ToUpperCp1252Byte(static_cast<uint8_t>(b))));
    EXPECT_EQ(DecodeCp1252(upper), ToUpperCp1252(DecodeCp1252(byte))) << b;
  }
}

// What a Windows-1252 field cannot keep, named letter by letter, and what it keeps instead.
TEST(CodecTest, LettersOutsideWindows1252AreNamedOnceAndKeptAsQuestionMarks) {
  struct Case {
    std::string text;
    std::vector<std::string> letters;
    // This is UTF-8 again and not the field's bytes, so letters that the code page holds compare
    // equal to the input.
    std::string kept;
  };
  // Capital and small forms are named apart, as the two forms of z with a dot show. A letter that
  // comes again is replaced again but not named again: the repeated U+65E5 gives two marks and one
  // name.
  const std::vector<Case> cases = {
      {"Caf\u00e9 M\u00fcller", {}, "Caf\u00e9 M\u00fcller"},
      {"\u00d1and\u00fa \u20ac \u0160\u0153\u017e", {}, "\u00d1and\u00fa \u20ac \u0160\u0153\u017e"},
      {"\u0141\u00f3d\u017a \u015awie\u017ce", {"\u0141", "\u017a", "\u015a", "\u017c"}, "?\u00f3d? ?wie?e"},
      {"\u017babka \u015al\u0105sk \u017c\u0105", {"\u017b", "\u015a", "\u0105", "\u017c"}, "?abka ?l?sk ??"},
      {"\u65e5\u65e5 \U0001F600", {"\u65e5", "\U0001F600"}, "?? ?"},
      {"a\xC3(b", {"<C3>"}, "a?(b"},      // a byte of no well-formed sequence
      {"\xC2\x85x", {"\xC2\x85"}, "?x"},  // a C1 control whose byte is "…" there
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LettersNotInCp1252(c.text), c.letters) << c.text;
    EXPECT_EQ(KeptCp1252Text(c.text), c.kept) << c.text;
  }
}

}  // namespace
}  // namespace tavri
