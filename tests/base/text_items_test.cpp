/*
 * Checks how a text is cut into items by draining a TextItems cursor and comparing what comes out.
 * A table of texts covers splitting at commas and line ends, and the tests after it cover decoded
 * file bytes, the end check, line numbers, whole lines and number mode. Next and NextLine move the
 * same cursor forward, so in the tests that mix calls each expectation depends on the calls before
 * it.
 */
#include "base/text_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"
namespace tavri {
namespace {

// The loop stops on a result without a value, not on an empty string, so empty items are kept in
// the list.
std::vector<std::string> AllItems(TextItems items) {
  std::vector<std::string> out;
  while (auto item = items.Next()) out.push_back(*item);
  return out;
}

struct SplitCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char* name;
  // A std::string because one case holds a NUL, which would cut a C string short; that case passes
  // its length, 5, for the same reason.
  std::string text;
  std::vector<std::string> items;
};
TAVRI_CASE_PRINTS_ITS_NAME(SplitCase)

class TextItemsSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(TextItemsSplit, Items) { EXPECT_EQ(AllItems(TextItems(GetParam().text)), GetParam().items); }

// A comma promises another item only if more follows on its line: ",a,,b" gives two empty items,
// but "a,\r\nb," gives just a and b.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextItemsSplit,
    testing::Values(SplitCase{"OnePerLine", "Alpha\r\nBeta\r\n", {"Alpha", "Beta"}},
                    SplitCase{"CommasAndLineEnds", "a,b\nc", {"a", "b", "c"}},
                    SplitCase{
                        "UnquotedTrimmedInnerBlanksKept", "  Young  Families \t,\t x y ", {"Young  Families", "x y"}},
                    SplitCase{"BlankLinesSkipped", "\r\n   \r\na\r\n\r\n\t\r\nb", {"a", "b"}},
                    SplitCase{"LoneCrAndLfEndLines", "a\rb\nc\r\n", {"a", "b", "c"}},
                    SplitCase{"QuotedHoldsCommaAndBlanks", "\"Rich, Urban \",next", {"Rich, Urban ", "next"}},
                    SplitCase{"BlanksBeforeQuoteSkipped", "   \"x,y\"\r\nz", {"x,y", "z"}},
                    SplitCase{"TextAfterClosingQuoteDropped", "\"ab\"cd,e", {"ab", "e"}},
                    SplitCase{"UnterminatedQuoteEndsAtLineEnd", "\"open, still\r\nnext", {"open, still", "next"}},
                    SplitCase{"QuoteInsideUnquotedItemIsText", "6\" pipe,x", {"6\" pipe", "x"}},
                    SplitCase{"EmptyItemsBetweenCommas", ",a,,b", {"", "a", "", "b"}},
                    SplitCase{"EmptyQuotedItem", "\"\",a", {"", "a"}},
                    SplitCase{"CommaBeforeLineEndAddsNoItem", "a,\r\nb,", {"a", "b"}},
                    SplitCase{"ShortLineContinuesOnNext", "1,2\r\n3\r\n4,5,6", {"1", "2", "3", "4", "5", "6"}},
                    SplitCase{"NulIsText", std::string("a\0b,c", 5), {std::string("a\0b", 3), "c"}},
                    SplitCase{"Empty", "", {}}, SplitCase{"OnlyBlanksAndLineEnds", "  \r\n\t\n", {}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(TextItemsTest, FileBytesAreWindows1252) {
  // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it tells the
  // two apart.
  EXPECT_EQ(AllItems(TextItems::FromFileBytes("Caf\xE9,\x80 5\r\n\"na\xEFve, too\"")),
            (std::vector<std::string>{"Caf\u00E9", "\u20AC 5", "na\u00EFve, too"}));
}

TEST(TextItemsTest, AtEndOnlyWhenNoItemRemains) {
  TextItems items("a,b\r\n  \r\n");
  EXPECT_FALSE(items.AtEnd());
  items.Next();
  EXPECT_FALSE(items.AtEnd());
  items.Next();
  // Blanks and line ends are still unread here, and they do not count as a remaining item.
  EXPECT_TRUE(items.AtEnd());
  EXPECT_FALSE(items.Next());
  EXPECT_FALSE(TextItems(",").AtEnd());  // an empty item is still an item
}

TEST(TextItemsTest, LineOfTheLastItem) {
  TextItems items("a,b\r\n\r\n  c\rd");
  EXPECT_EQ(items.Line(), 0);
  std::vector<int> lines;
  while (items.Next()) lines.push_back(items.Line());
  EXPECT_EQ(lines, (std::vector<int>{1, 1, 3, 4}));
}

TEST(TextItemsTest, NextLineTakesTheRestOfTheLineAsItStands) {
  TextItems items("key, rest \"of\", line\r\nwhole, next\nlast");
  EXPECT_EQ(*items.Next(), "key");
  // Next has already taken the comma after "key"; the blank, the quotes and the later comma stay
  // in the text.
  EXPECT_EQ(*items.NextLine(), " rest \"of\", line");
  EXPECT_EQ(*items.NextLine(), "whole, next");
  EXPECT_EQ(items.Line(), 2);
  EXPECT_EQ(*items.Next(), "last");
  EXPECT_FALSE(items.NextLine());
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

TEST(TextItemsTest, NumberModeEndsAnItemAtABlank) {
  const struct {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {
      {"101.01 25\r\n102 3", {"101.01", "25", "102", "3"}},
      {"1 , 2,3  ,\r\n4", {"1", "2", "3", "4"}},
      {"1,,2", {"1", "", "2"}},
      {"  7\t8  \n\n9", {"7", "8", "9"}},
  };
  for (const auto& c : cases) {
    TextItems items{std::string(c.text)};
    // Set before the first Next, so that it holds for the whole text. A blank next to a comma adds
    // no empty item, while two commas in a row still do.
    items.SetNumberMode(true);
    std::vector<std::string> got;
    while (auto item = items.Next()) got.push_back(*item);
    EXPECT_EQ(got, c.items) << c.text;
  }
}

}  // namespace
}  // namespace tavri
