/*
 * Checks how a Sheet turns a block of cells into clipboard text and takes such text back. CopyText
 * gives display texts with tabs between cells and CR LF after each row. PasteText starts at the
 * active cell, clips to the sheet and skips what a cell does not take, while PasteEntries refuses
 * the block as a whole if one entry fails or the block does not fit. PasteTest supplies a sheet
 * with a different kind of column for each rule, and its starting values show which cells were
 * touched.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/sheet.h"

#include "support/case_names.h"
namespace tavri {
namespace {

// A 4 x 3 sheet: texts in column 1, separated two-decimal numbers in column 2, a computed
// column 3, a cell with a tab and a line break in column 4.
Sheet CopySource() {
  // Columns come before rows, here and in the cell calls below.
  Sheet sheet(4, 3);
  sheet.SetFormat(Block::Cols(2, 2), CellFormat::Number(2, true));
  // Computed from column 2 of the same row: 1000.5 in row 1 gives 2001, shown without separators
  // because of the format set next.
  sheet.SetFormula(Block::Cols(3, 3), "B#*2");
  sheet.SetFormat(Block::Cols(3, 3), CellFormat::Number(0));
  for (int r = 1; r <= 3; ++r) {
    sheet.SetText(1, r, "t" + std::to_string(r));
    sheet.SetNumber(2, r, 1000.5 * r);
  }
  // In a copy the tab and the line break come out as blanks, since they would otherwise read as
  // the start of another cell or row.
  sheet.SetText(4, 2, "a\tb\nc");
  return sheet;
}

struct CopyCase {
  const char* name;
  Block block;
  const char* text;
};
TAVRI_CASE_PRINTS_ITS_NAME(CopyCase)

class CopyShapeTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyShapeTest, DisplayTextsBetweenTabsAndLineEnds) {
  EXPECT_EQ(CopySource().CopyText(GetParam().block), GetParam().text);
}

// An empty cell still ends its row, so three empty or filled cells in one column give three line
// ends. A block reaching past the edge is cut to the cells that exist: from (4, 3) to (9, 9) only
// one empty cell is left, giving one line end. A block wholly outside gives no text at all.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CopyShapeTest,
    ::testing::Values(CopyCase{"OneCell", Block::Cell(2, 1), "1,000.50\r\n"},
                      CopyCase{"Block", Block::Range(1, 1, 3, 2), "t1\t1,000.50\t2001\r\nt2\t2,001.00\t4002\r\n"},
                      CopyCase{"CornersEitherWay", Block::Range(2, 2, 1, 1), "t1\t1,000.50\r\nt2\t2,001.00\r\n"},
                      CopyCase{"WholeColumn", Block::Cols(1, 1), "t1\r\nt2\r\nt3\r\n"},
                      CopyCase{"WholeRow", Block::Rows(2, 2), "t2\t2,001.00\t4002\ta b c\r\n"},
                      CopyCase{"EmptyCells", Block::Range(4, 1, 4, 3), "\r\na b c\r\n\r\n"},
                      CopyCase{"ClippedAtTheEdge", Block::Range(4, 3, 9, 9), "\r\n"},
                      CopyCase{"Outside", Block::Range(7, 7, 9, 9), ""}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

// A paste target: text column 1 (at most 5 characters), number column 2 (0 to 100), a locked
// column 3, a computed column 4, a static column 5, a check box column 6.
class PasteTest : public ::testing::Test {
 protected:
  // The starting values tell a skipped cell from a written one; with 50 in column 2 the computed
  // column 4 shows 51.
  void SetUp() override {
    sheet.SetFormat(Block::Cols(1, 1), CellFormat::Text(5));
    sheet.SetFormat(Block::Cols(2, 2), CellFormat::Number(1, true, 0, 100));
    sheet.SetLocked(Block::Cols(3, 3), true);
    sheet.SetFormula(Block::Cols(4, 4), "B#+1");
    sheet.SetFormat(Block::Cols(5, 5), CellFormat::Static());
    sheet.SetFormat(Block::Cols(6, 6), CellFormat::CheckBox());
    for (int r = 1; r <= 3; ++r) {
      sheet.SetText(1, r, "old");
      sheet.SetNumber(2, r, 50);
      sheet.SetText(3, r, "lock");
      sheet.SetText(5, r, "static");
    }
  }
  Sheet sheet{6, 3};
};

TEST_F(PasteTest, SkipsWhatAPersonCouldNotType) {
  // No active cell has been set, so the paste begins at the first cell.
  const std::optional<Block> written = sheet.PasteText("abcdefg\t75\tx\t1\ty\t5\r\n");
  ASSERT_TRUE(written);
  // The block reported spans the skipped columns as well as the written ones.
  EXPECT_EQ(*written, Block::Range(1, 1, 6, 1));
  EXPECT_EQ(sheet.DisplayText(1, 1), "abcde");
  EXPECT_EQ(sheet.Number(2, 1), 75);
  EXPECT_EQ(sheet.DisplayText(3, 1), "lock");
  // Recomputed from the 75 just pasted; the 1 in the text is ignored.
  EXPECT_EQ(sheet.Number(4, 1), 76);
  EXPECT_EQ(sheet.DisplayText(5, 1), "static");
  EXPECT_EQ(sheet.DisplayText(6, 1), "1");
}

struct NumberPasteCase {
  const char* text;
  double kept;
};

TEST_F(PasteTest, NumberCellsTakeOnlyNumbersWithinBounds) {
  // Both bounds are checked and the lower one is allowed: 0 is kept even with blanks around it. A
  // refused text leaves the 50.
  const NumberPasteCase cases[] = {{"99.5", 99.5}, {"1,0", 50}, {"abc", 50},   {"101", 50},
                                   {"-1", 50},     {"", 50},    {"\"7\"", 50}, {" 0 ", 0}};
  for (const NumberPasteCase& tc : cases) {
    // Set again for each case, so a value kept from the case before cannot pass for the expected
    // one.
    sheet.SetNumber(2, 1, 50);
    ASSERT_TRUE(sheet.SetActiveCell(2, 1));
    sheet.PasteText(tc.text);
    EXPECT_EQ(sheet.Number(2, 1), tc.kept) << tc.text;
  }
}

TEST_F(PasteTest, QuotesArePlainAndTextsAreCutByCharacters) {
  ASSERT_TRUE(sheet.SetActiveCell(1, 1));
  // The quotes do not hold the tab: the first line splits into "a and b", and the second part is
  // no number for column 2. The accented letters take two bytes each in UTF-8, and five letters,
  // not five bytes, are kept.
  sheet.PasteText("\"a\tb\"\nééééééé\r\n");
  EXPECT_EQ(sheet.DisplayText(1, 1), "\"a");
  EXPECT_EQ(sheet.DisplayText(1, 2), "ééééé");
  // The line end after the second line does not start a third row.
  EXPECT_EQ(sheet.DisplayText(1, 3), "old");
}

// A person's paste takes a block whole or not at all, by the check typing makes.
struct EntriesCase {
  const char* name;
  int col;
  int row;
  const char* text;
  PasteOutcome::Kind kind;
  // Cell and text of the entry refused, in sheet coordinates. They are 0, 0 and empty when the
  // trouble is the shape of the block or there is nothing to paste.
  int refusedCol;
  int refusedRow;
  const char* entry;
};
TAVRI_CASE_PRINTS_ITS_NAME(EntriesCase)

class PasteEntriesTest : public PasteTest, public ::testing::WithParamInterface<EntriesCase> {};

TEST_P(PasteEntriesTest, ARefusedEntryAnywhereLeavesEveryCell) {
  const EntriesCase& tc = GetParam();
  // The text of the whole sheet serves as a snapshot, so a change in any displayed cell would be
  // found.
  const std::string before = sheet.CopyText(Block::All());
  ASSERT_TRUE(sheet.SetActiveCell(tc.col, tc.row));
  const PasteOutcome out = sheet.PasteEntries(tc.text);
  EXPECT_EQ(out.kind, tc.kind);
  EXPECT_EQ(std::pair(out.col, out.row), std::pair(tc.refusedCol, tc.refusedRow));
  EXPECT_EQ(out.entry, tc.entry);
  EXPECT_EQ(sheet.CopyText(Block::All()), before);
  EXPECT_EQ(std::pair(sheet.ActiveCol(), sheet.ActiveRow()), std::pair(tc.col, tc.row));
}

using Kind = PasteOutcome::Kind;
// In the first case the 101 lands in column 2, row 2, above the bound of 100; the good entries
// before it must not be written either. Three lines from row 2 would need a row 4, and three
// fields from column 5 a column 7; PasteText would clip both. It would also cut the six-letter
// text to five, where this paste reports TooLong.
INSTANTIATE_TEST_SUITE_P(
    Refusals, PasteEntriesTest,
    ::testing::Values(EntriesCase{"NumberAboveItsBoundsInTheMiddle", 1, 1, "abc\t75\r\nd\t101\r\ne\t5\r\n",
                                  Kind::Refused, 2, 2, "101"},
                      EntriesCase{"NoNumber", 1, 2, "abc\tx\r\n", Kind::Refused, 2, 2, "x"},
                      EntriesCase{"QuotedNumber", 2, 3, "\"7\"", Kind::Refused, 2, 3, "\"7\""},
                      EntriesCase{"TextLongerThanTheCellHolds", 1, 1, "abc\r\nabcdef\r\n", Kind::TooLong, 1, 2,
                                  "abcdef"},
                      EntriesCase{"PastTheLastRow", 1, 2, "a\nb\nc", Kind::PastLastRow, 0, 0, ""},
                      EntriesCase{"PastTheLastColumn", 5, 1, "a\tb\tc", Kind::PastLastCol, 0, 0, ""},
                      EntriesCase{"NothingToPaste", 1, 1, "", Kind::Nothing, 0, 0, ""}),
    [](const ::testing::TestParamInfo<EntriesCase>& info) { return std::string(info.param.name); });

TEST_F(PasteTest, EntriesTakenAreWrittenAsTypedAndWhatCannotBeTypedKeepsItsValue) {
  ASSERT_TRUE(sheet.SetActiveCell(1, 1));
  const PasteOutcome out = sheet.PasteEntries("ab\t1,000.0\r\nc\t\tx\t9\ty\t1\r\n");
  ASSERT_EQ(out.kind, Kind::Refused);  // 1,000 is above 100
  // In row 2 the empty entry clears the number, so the computed cell shows 0 + 1; PasteText would
  // have left the 50. Locked, computed, static and check box cells keep what they had, and their
  // entries do not cause a refusal.
  const PasteOutcome taken = sheet.PasteEntries("ab\t99.5\r\nc\t\tx\t9\ty\t1\r\n");
  EXPECT_EQ(taken.kind, Kind::Pasted);
  EXPECT_EQ(taken.block, Block::Range(1, 1, 6, 2));
  EXPECT_EQ(sheet.CopyText(Block::Range(1, 1, 6, 3)),
            "ab\t99.5\tlock\t100.5\tstatic\t\r\n"
            "c\t\tlock\t1\tstatic\t\r\n"
            "old\t50.0\tlock\t51\tstatic\t\r\n");
}

// Whatever a number cell refuses typed it refuses pasted, and the reverse; a grid's own refusal
// (AcceptsEntry) and an empty entry in a required cell count alike.
TEST_F(PasteTest, APasteRefusesWhatTypingTheSameTextRefuses) {
  struct NoSevens : SheetEvents {
    // Refuses a text for a digit alone, so 70 is turned down although it is a number within the
    // bounds.
    bool AcceptsEntry(int, int, std::string_view text) override { return text.find('7') == std::string_view::npos; }
  } events;
  sheet.SetEvents(&events);
  CellFormat required = CellFormat::Number(1, true, 0, 100);
  // Only the cell in row 3 requires an entry, so the loop tries the empty text with and without
  // that rule.
  required.required = true;
  sheet.SetFormat(Block::Cell(2, 3), required);
  for (const char* entry : {"99.5", "1,0", "abc", "101", "-1", "", "\"7\"", " 0 ", "70", "50.0", "1,000"}) {
    for (int r : {2, 3}) {
      SCOPED_TRACE(std::string(entry) + " in row " + std::to_string(r));
      sheet.SetNumber(2, r, 50);
      ASSERT_TRUE(sheet.SetActiveCell(2, r));
      ASSERT_TRUE(sheet.BeginEdit());
      const bool typedRefused = sheet.CommitEdit(entry) == EditOutcome::Refused;
      // Closes an edit that a refused commit may have left open, so the cell can be read and the
      // paste tried outside of it.
      sheet.CancelEdit();
      const std::optional<double> typed = sheet.Number(2, r);
      // Back to the value typing started from; otherwise the paste could seem to agree just by
      // leaving the typed result.
      sheet.SetNumber(2, r, 50);
      // One cell as a copy gives it, so that an empty cell is a block too.
      const PasteOutcome pasted = sheet.PasteEntries(std::string(entry) + "\r\n");
      EXPECT_EQ(pasted.kind == Kind::Refused, typedRefused);
      EXPECT_EQ(sheet.Number(2, r), typed);
    }
  }
  // The handler is local to this test while the sheet belongs to the fixture and outlives it, so
  // the pointer is withdrawn first.
  sheet.SetEvents(nullptr);
}

struct PasteShapeCase {
  const char* name;
  int col;
  int row;
  const char* text;
  // The cells covered after clipping, or nullopt when the text is empty.
  std::optional<Block> written;
};
TAVRI_CASE_PRINTS_ITS_NAME(PasteShapeCase)

class PasteShapeTest : public ::testing::TestWithParam<PasteShapeCase> {};

TEST_P(PasteShapeTest, BlockWrittenIsClippedToTheSheet) {
  const PasteShapeCase& tc = GetParam();
  Sheet sheet(4, 4);
  ASSERT_TRUE(sheet.SetActiveCell(tc.col, tc.row));
  EXPECT_EQ(sheet.PasteText(tc.text), tc.written);
}

// The widest line sets the width, so a line of one field above a line of three gives a block three
// wide. CR LF, LF and CR alone each end a line, and one at the very end adds no row, while an
// empty line in the middle counts. Four fields from column 3 of four are cut to columns 3 and 4.
INSTANTIATE_TEST_SUITE_P(Shapes, PasteShapeTest,
                         ::testing::Values(PasteShapeCase{"OneCell", 2, 2, "x", Block::Cell(2, 2)},
                                           PasteShapeCase{"CrLf", 1, 1, "a\tb\r\nc\td\r\n", Block::Range(1, 1, 2, 2)},
                                           PasteShapeCase{"Lf", 1, 1, "a\nb\nc", Block::Range(1, 1, 1, 3)},
                                           PasteShapeCase{"Cr", 1, 1, "a\rb\r", Block::Range(1, 1, 1, 2)},
                                           PasteShapeCase{"RaggedRows", 1, 1, "a\nb\tc\td\n", Block::Range(1, 1, 3, 2)},
                                           PasteShapeCase{"EmptyLineKept", 1, 1, "a\n\nb", Block::Range(1, 1, 1, 3)},
                                           PasteShapeCase{"ClippedRight", 3, 1, "a\tb\tc\td", Block::Range(3, 1, 4, 1)},
                                           PasteShapeCase{"ClippedBelow", 1, 3, "a\nb\nc\nd", Block::Range(1, 3, 1, 4)},
                                           PasteShapeCase{"Nothing", 1, 1, "", std::nullopt}),
                         [](const ::testing::TestParamInfo<PasteShapeCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(SheetClipboard, CopyThenPasteElsewhere) {
  Sheet sheet = CopySource();
  const std::string text = sheet.CopyText(Block::Range(1, 1, 2, 2));
  // Column 4 had no number format in the source sheet; with it, the copied 1,000.50 is read back
  // as the number 1000.5, separator included.
  sheet.SetFormat(Block::Cols(4, 4), CellFormat::Number(2, true));
  // The source has three rows, and the two pasted lines need rows 4 and 5.
  sheet.SetRowCount(5);
  ASSERT_TRUE(sheet.SetActiveCell(3, 4));
  sheet.PasteText(text);
  EXPECT_EQ(sheet.Number(3, 4), 0);  // the computed column is skipped: B4 is empty
  EXPECT_EQ(sheet.Number(4, 4), 1000.5);
  EXPECT_EQ(sheet.Number(4, 5), 2001);
}

}  // namespace
}  // namespace tavri
