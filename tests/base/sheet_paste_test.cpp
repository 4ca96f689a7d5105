/*
 * Pastes tab-separated text into a small grid at its active cell and compares the outcome, the
 * message boxes and the grid's whole text with what is expected. A refused paste must leave every
 * cell as it was, even where earlier entries would have fitted.
 */
#include "base/sheet_paste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_ui.h"

namespace tavri {
namespace {

// A 3 x 3 grid: rows of at most 8 characters in column 1, numbers 1 to 9 in column 2, a locked
// column 3.
struct PasteIntoGridTest : ::testing::Test {
  PasteIntoGridTest() {
    g.SetFormat(Block::Cols(1, 1), CellFormat::Text(8));
    g.SetFormat(Block::Cols(2, 2), CellFormat::Number(0, false, 1, 9));
    g.SetLocked(Block::Cols(3, 3), true);
    for (int r = 1; r <= 3; ++r) {
      g.SetText(1, r, "row" + std::to_string(r));
      g.SetNumber(2, r, r);
    }
  }
  Sheet g{3, 3};
  ScriptedUi ui;
};

TEST_F(PasteIntoGridTest, ARefusalIsSaidOnceInTheGridsWordsOrTheseAndNothingChanges) {
  struct Case {
    int col;
    int row;
    const char* text;
    // True passes the callback that words a refused cell; false passes an empty one, so the
    // default message is expected.
    bool withWords;
    std::string message;
  };
  // Cell positions count from the active cell: three lines from row 2 would need row 4. In "5,
  // blank, 10" from row 1, the blank line still takes up row 2, so 10, above the maximum of 9, is
  // reported for row 3.
  const Case cases[] = {
      {1, 2, "a\nb\nc", false, "Nothing was pasted: the block has 3 rows from row 2, and the grid ends at row 3."},
      {3, 1, "a\tb", false,
       "Nothing was pasted: the block has 2 columns from column 3, and the grid ends at column 3."},
      {1, 1, "ok\t5\r\nnine chars\r\n", false,
       "Nothing was pasted: the text for row 2, column 1 has 10 characters, and the cell holds at most 8."},
      {1, 1, "ok\t5\r\nééééééééé\r\n", true, "word for row 2, column 1: ééééééééé"},
      {2, 1, "5\r\n\r\n10\r\n", false, "Nothing was pasted: \"10\" in row 3, column 2 cannot be taken."},
      {2, 1, "5\r\n\r\n10\r\n", true, "word for row 3, column 2: 10"},
  };
  const PasteCellWords words = [](int c, int r, std::string_view entry) {
    return "word for row " + std::to_string(r) + ", column " + std::to_string(c) + ": " + std::string(entry);
  };
  // One snapshot serves all cases, since none may change the grid.
  const std::string before = g.CopyText(Block::All());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(g.SetActiveCell(c.col, c.row));
    ui.Answer(Answer::OK);
    EXPECT_TRUE(PasteIntoGrid(g, ui, c.text, c.withWords ? words : PasteCellWords{}).Refused());
    // Comparing with a one-element list also fails on a second message.
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(g.CopyText(Block::All()), before);
  }
}

TEST_F(PasteIntoGridTest, ATakenBlockIsWrittenWithoutAWord) {
  ASSERT_TRUE(g.SetActiveCell(1, 2));
  EXPECT_EQ(PasteIntoGrid(g, ui, "new\t9\tx\r\n\t\r\n").kind, PasteOutcome::Kind::Pasted);
  EXPECT_TRUE(ui.boxes.empty());
  // The "x" meant for locked column 3 is dropped without refusing the block, and the empty entries
  // clear "row3" and 3.
  EXPECT_EQ(g.CopyText(Block::All()), "row1\t1\t\r\nnew\t9\t\r\n\t\t\r\n");
}

}  // namespace
}  // namespace tavri
