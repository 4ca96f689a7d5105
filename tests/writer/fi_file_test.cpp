/*
 * Checks the conversion between the bytes of an FI file and rows of UTF-8 text, and the reading
 * and writing of such files on disk. Bytes go through DecodeFIFile to rows, through SetFIRows into
 * a Sheet, out again with FIRows, and back to bytes with EncodeFIFile or WriteFIFile. The tests
 * compare both ends of that path, so a loss in any step shows.
 */
#include "writer/editor/fi_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "base/sheet.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

using Rows = std::vector<std::string>;

TEST(FIFile, EachLineIsOneWholeRow) {
  struct Case {
    const char* name;
    std::string bytes;
    Rows rows;
  };
  const std::string longLine(500, 'x');
  // Only LF ends a row, and one CR just before it goes with it: of the three CRs in "a\rb\r\r\n"
  // the first two stay as text. A final line end opens no further row, so "\r\n\r\nB1\r\n\r\n"
  // gives four rows, not five.
  const Case cases[] = {
      {"empty file", "", {}},
      {"CR LF", "$ title\r\nB1 \r\n", {"$ title", "B1 "}},
      {"LF only", "B2 *\nT5 7\n", {"B2 *", "T5 7"}},
      {"last line without a line end", "B1\r\nB3 *", {"B1", "B3 *"}},
      {"empty rows kept", "\r\n\r\nB1\r\n\r\n", {"", "", "B1", ""}},
      {"a tab stays in the row", "B5 1\t2\r\n", {"B5 1\t2"}},
      {"a lone CR is text", "a\rb\r\r\n", {"a\rb\r"}},
      {"a long line is kept whole", longLine + "\r\n", {longLine}},
      {"Windows-1252 letters", "$ Caf\xe9 \x80\r\n", {"$ Caf\xc3\xa9 \xe2\x82\xac"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeFIFile(c.bytes), c.rows) << c.name;
}

TEST(FIFile, WritesEveryRowWithCrLfAndReadsBackByteForByte) {
  // The last row is empty, so the bytes must end in two line ends; dropping empty rows at the end
  // would lose it.
  const Rows rows{"$ Caf\xc3\xa9", "", "B1 ", "B5 12 FG2", ""};
  const std::string bytes = EncodeFIFile(rows);
  EXPECT_EQ(bytes, "$ Caf\xe9\r\n\r\nB1 \r\nB5 12 FG2\r\n\r\n");
  EXPECT_EQ(DecodeFIFile(bytes), rows);

  // Any bytes at all come back the same once written with CR LF line ends.
  std::string binary;
  // Byte 0 and the codes Windows-1252 leaves unassigned are in here too, so decoding may neither
  // stop at a NUL nor replace an unknown code.
  for (int b = 0; b < 256; ++b)
    if (b != '\n' && b != '\r') binary += static_cast<char>(b);
  const std::string file = binary + "\r\n" + binary + "\r\n";
  EXPECT_EQ(EncodeFIFile(DecodeFIFile(file)), file);
}

// Every letter Windows-1252 has (every byte but the line ends) is a row the file takes, and it is
// saved and retrieved through the grid whole.
TEST(FIFile, ARowOfEveryWindows1252LetterIsSavedAndReadBackWhole) {
  TempDir dir;
  std::string bytes;
  for (int b = 1; b < 256; ++b)
    if (b != '\n' && b != '\r') bytes += static_cast<char>(b);
  const Rows rows{"$ " + DecodeFIFile(bytes).at(0), "B1 "};
  EXPECT_EQ(FIRowRefusal(rows[0]), "");
  Sheet grid(1, 0);
  SetFIRows(grid, rows);
  WriteFIFile(dir.File("all.FI"), FIRows(grid));
  EXPECT_EQ(dir.Read("all.FI"), "$ " + bytes + "\r\nB1 \r\n");
  Sheet again(1, 0);
  SetFIRows(again, ReadFIFile(dir.File("all.FI")));
  EXPECT_EQ(FIRows(again), rows);
}

TEST(FIFile, SavedAndRetrievedThroughAGridGivesTheSameRows) {
  TempDir dir;
  Sheet grid(1, 0);
  const Rows rows{"$ Balance report", "B1 ", "B5 12.5 *", "", "$ end"};
  SetFIRows(grid, rows);
  ASSERT_EQ(grid.RowCount(), 5);
  WriteFIFile(dir.File("a.FI"), FIRows(grid));
  const std::string first = dir.Read("a.FI");
  // This grid starts with three rows and old text, so SetFIRows must replace the contents and the
  // row count, not add to them.
  Sheet again(1, 3);
  again.SetText(1, 1, "old");
  SetFIRows(again, ReadFIFile(dir.File("a.FI")));
  EXPECT_EQ(FIRows(again), rows);
  WriteFIFile(dir.File("b.FI"), FIRows(again));
  EXPECT_EQ(dir.Read("b.FI"), first);
}

TEST(FIFile, FailuresRaiseRunTimeErrorsAndKeepTheOldFile) {
  TempDir dir;
  try {
    ReadFIFile(dir.File("missing.FI"));
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kErrFileNotFound);
  }
  EXPECT_THROW(ReadFIFile(dir.path()), RuntimeError);  // a folder
  EXPECT_THROW(WriteFIFile(dir.File("no/such/folder.FI"), {"B1"}), RuntimeError);

  dir.Write("old.FI", "B1\r\n");
  ::chmod(dir.File("old.FI").c_str(), 0444);
  EXPECT_THROW(WriteFIFile(dir.File("old.FI"), {"B2"}), RuntimeError);
  EXPECT_EQ(dir.Read("old.FI"), "B1\r\n");
}

}  // namespace
}  // namespace tavri
