#include "base/code_page.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavri {
namespace {

TEST(CodePageNamedTest, TheNamesFilesGiveACodePage) {
  const struct {
    const char* name;
    const char* page;  // nullptr: none the program can read
  } cases[] = {
      {"UTF-8\r\n", "UTF-8"},  {" utf8 ", "UTF-8"},
      {"65001", "UTF-8"},      {"ANSI 1252", "CP1252"},
      {"1252", "CP1252"},      {"Windows-1252", "CP1252"},
      {"88591", "ISO-8859-1"}, {"ISO-8859-1", "ISO-8859-1"},
      {"28595", "ISO-8859-5"}, {"CP850", "CP850"},
      {"850", "CP850"},        {"OEM 437", "CP437"},
      {"cp437", "CP437"},      {"IBM866", "CP866"},
      {"936", "CP936"},        {"Big5", "BIG5"},
      {"KOI8-R", "KOI8-R"},    {"", nullptr},
      {"  \r\n", nullptr},     {"KLINGON", nullptr},
      {"cp99999", nullptr},    {"UTF-8//IGNORE", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> page = CodePageNamed(c.name);
    if (c.page) {
      EXPECT_EQ(page, std::optional<std::string>(c.page)) << c.name;
    } else {
      EXPECT_EQ(page, std::nullopt) << c.name;
    }
  }
}

TEST(CodePageDecoderTest, DecodesOrSaysTheBytesAreNoText) {
  CodePageDecoder dos("CP850");
  EXPECT_EQ(dos.Decode("Caf\x82 M\x81ller"), "Caf\u00e9 M\u00fcller");
  EXPECT_EQ(dos.Decode(""), "");
  // One decoder serves every text of a table, a long one too.
  EXPECT_EQ(dos.Decode(std::string(3000, '\x82')).value().size(), 6000u);
  CodePageDecoder sjis("CP932");
  EXPECT_EQ(sjis.Decode("\x93\x8C\x8B\x9E"), "\u6771\u4eac");
  EXPECT_EQ(sjis.Decode("\x93\x8C\x8B"), "\u6771");  // the last character cut short
  EXPECT_EQ(sjis.Decode("\x81\x20"), std::nullopt);
  EXPECT_EQ(sjis.Decode("A"), "A");  // after a refusal, the next text decodes from a clean state
  EXPECT_THROW(CodePageDecoder("KLINGON"), std::invalid_argument);
}

}  // namespace
}  // namespace tavri
