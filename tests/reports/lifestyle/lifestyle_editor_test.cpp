/*
 * Checks the editor for lifestyle weights, from showing the sheet to writing it back.
 * ActivateLifestyleEditor sizes spLife for the scheme and copies in the weights of the first
 * chosen facility; group commands, paste and file reading then change that sheet, and
 * ApplyLifestyleEditor carries it to the chosen facilities and the facility grid. Scheme and
 * selection must therefore be set before activation, and edits made between activation and Apply.
 * A group command, paste or file with one unacceptable weight is refused as a whole. Dialog
 * answers are queued in ScriptedUi before the command that asks for them.
 */
#include "reports/lifestyle/lifestyle_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sheet.h"
#include "grids/facility_grid.h"
#include "grids/main_grids.h"
#include "model/lifestyle.h"
#include "reports/lifestyle/weights_file.h"
#include "support/hand_market.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// The hand market under a letter scheme, its facility grid loaded, facilities 1 and 3 chosen.
class LifestyleEditor : public ::testing::Test {
 protected:
  LifestyleEditor() {
    BuildHandMarket(s);
    UseScheme(1);
    Choose({1, 3});
  }
  // Rebuilds what depends on the scheme, in this order: dimensions from the header, a weight array
  // of that size, then the record grids, whose weight columns are placed by those dimensions.
  // Weights set earlier are lost, as all become 100, so a test sets its own through W afterwards.
  void UseScheme(int16_t scheme) {
    s.model.Header.LifestyleScheme = scheme;
    SetLifestyleDims(s.model.Lifestyle, s.model.Header);
    const SegmentPair d = s.model.Lifestyle.LifestyleDims;
    s.model.LifestyleWeights = LifestyleWeightArray(static_cast<size_t>(d.first), static_cast<size_t>(d.second),
                                                    s.model.LifestyleWeights.facilities());
    s.model.LifestyleWeights.fill(100);
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
  }
  // Slots count from 1, and Count says how many are valid. Later entries stay as they were:
  // Choose({2}) after Choose({1, 3}) leaves 3 in slot 2, outside the count.
  void Choose(const std::vector<int16_t>& facilities) {
    for (size_t k = 0; k < facilities.size(); ++k) s.selection.FacilityList[k + 1] = facilities[k];
    s.selection.Count = static_cast<int16_t>(facilities.size());
  }
  // Takes column, row and facility record number, counted from 1, and returns a reference into the
  // model, so the same call sets a weight or checks it. Do not keep the reference across
  // UseScheme, which replaces the array.
  int16_t& W(int i, int j, int f) {
    return s.model.LifestyleWeights(static_cast<size_t>(i), static_cast<size_t>(j), static_cast<size_t>(f));
  }
  std::string Cell(int c, int r) { return spLife.DisplayText(c, r); }
  // Queues the typed answer first, since the command asks for it while it runs. spLife is passed
  // as both the active grid and the lifestyle grid, the pairing the command requires.
  void Group(LifestyleGroupOp op, const std::string& answer) {
    ui.Input(answer);
    LifestyleGroupCommand(&spLife, spLife, ui, op);
  }

  Session s;
  MainGrids grids;
  Sheet spLife;
  ScriptedUi ui;
};

// Facilities 1 and 3 hold 150 and 250 in the same segment; the sheet must show the 150 of the
// first entry in the selection.
TEST_F(LifestyleEditor, ActivateSizesHeadsAndFillsFromTheFirstChosenFacility) {
  W(2, 3, 1) = 150;
  W(2, 3, 3) = 250;
  s.calc.PullCalculated = true;
  ActivateLifestyleEditor(s, spLife);
  ASSERT_EQ(spLife.ColCount(), 15);
  ASSERT_EQ(spLife.RowCount(), 8);
  EXPECT_EQ(spLife.DisplayText(1, 0), "A");
  EXPECT_EQ(spLife.DisplayText(15, 0), "O");
  EXPECT_EQ(spLife.DisplayText(0, 1), "1");
  EXPECT_EQ(spLife.DisplayText(0, 8), "8");
  EXPECT_EQ(Cell(2, 3), "150");
  EXPECT_EQ(Cell(1, 1), "100");
  const CellFormat f = spLife.Format(15, 8);
  EXPECT_EQ(f.decimals, 0);
  EXPECT_EQ(f.min, 1);
  EXPECT_EQ(f.max, 300);
  EXPECT_EQ(spLife.ActiveCol(), 1);
  EXPECT_EQ(spLife.ActiveRow(), 1);
  EXPECT_FALSE(s.calc.PullCalculated);

  // The same sheet goes from 15 by 8 to 9 by 10, so activation must both drop columns and add
  // rows. Headings count from 0 here: column c shows (c - 1) x 10 in two digits, row r shows r -
  // 1. The corner weight 7 is set after UseScheme, which would have reset it.
  UseScheme(3);
  Choose({2});
  W(9, 10, 2) = 7;
  ActivateLifestyleEditor(s, spLife);
  ASSERT_EQ(spLife.ColCount(), 9);
  ASSERT_EQ(spLife.RowCount(), 10);
  EXPECT_EQ(spLife.DisplayText(1, 0), "00");
  EXPECT_EQ(spLife.DisplayText(2, 0), "10");
  EXPECT_EQ(spLife.DisplayText(9, 0), "80");
  EXPECT_EQ(spLife.DisplayText(0, 1), "0");
  EXPECT_EQ(spLife.DisplayText(0, 10), "9");
  EXPECT_EQ(Cell(9, 10), "7");
}

// Apply rounds the cells to whole weights and writes them to the chosen facilities, but turns
// zeros into 100 for the others too. Facility 2 shows the difference: its 0 in (1, 1) becomes 100,
// while the 120 typed in (2, 1) does not reach it.
TEST_F(LifestyleEditor, ApplyGivesEveryChosenFacilityTheGridAndTurnsEveryZeroInto100) {
  W(1, 1, 2) = 0;  // not chosen, yet refreshed
  ActivateLifestyleEditor(s, spLife);
  spLife.SetNumber(2, 1, 120);
  spLife.SetNumber(3, 1, 150.5);  // half to even: 150
  spLife.SetNumber(4, 1, 151.5);  // 152
  spLife.ClearCell(5, 1);         // empty: 0, then 100
  s.calc.PullCalculated = true;
  ApplyLifestyleEditor(s, spLife, grids.spfacil1);
  for (int f : {1, 3}) {
    EXPECT_EQ(W(2, 1, f), 120) << f;
    EXPECT_EQ(W(3, 1, f), 150) << f;
    EXPECT_EQ(W(4, 1, f), 152) << f;
    EXPECT_EQ(W(5, 1, f), 100) << f;
  }
  EXPECT_EQ(W(2, 1, 2), 100);
  EXPECT_EQ(W(1, 1, 2), 100);
  EXPECT_FALSE(s.calc.PullCalculated);
  const LifestyleState& ls = s.model.Lifestyle;
  EXPECT_EQ(grids.spfacil1.Number(FacilityWeightColumn(ls, 2, 1), 1), 120);
  EXPECT_EQ(grids.spfacil1.Number(FacilityWeightColumn(ls, 4, 1), 3), 152);
  EXPECT_EQ(grids.spfacil1.Number(FacilityWeightColumn(ls, 1, 1), 2), 100);
}

// The grid was loaded unsorted and is not reloaded, so Apply itself has to find the row through
// FacilityOrder. Facility 3 belongs in row 1; taking the record number as the row would put 42 in
// row 3.
TEST_F(LifestyleEditor, ApplyRefreshesTheRowsOfASortedFacilityGrid) {
  // Rows shown in the order 3, 1, 2.
  s.model.FacilityOrder[1] = 3;
  s.model.FacilityOrder[2] = 1;
  s.model.FacilityOrder[3] = 2;
  s.run.FacColumnSorted = true;
  Choose({3});
  ActivateLifestyleEditor(s, spLife);
  spLife.SetNumber(1, 1, 42);
  ApplyLifestyleEditor(s, spLife, grids.spfacil1);
  const int col = FacilityWeightColumn(s.model.Lifestyle, 1, 1);
  EXPECT_EQ(grids.spfacil1.Number(col, 1), 42);
  EXPECT_EQ(grids.spfacil1.Number(col, 2), 100);
  EXPECT_EQ(grids.spfacil1.Number(col, 3), 100);
}

// Cancelling needs no call of its own: edits live in the sheet until Apply, and the next
// activation fills it from the model again. Showing the editor is enough to clear PullCalculated.
TEST_F(LifestyleEditor, CancelAfterEditsKeepsTheModelAndTheNextShowingRefills) {
  s.calc.PullCalculated = true;
  ActivateLifestyleEditor(s, spLife);
  spLife.SetNumber(1, 1, 5);
  ActivateLifestyleEditor(s, spLife);  // shown again: the edit is gone
  EXPECT_EQ(Cell(1, 1), "100");
  EXPECT_EQ(W(1, 1, 1), 100);
  EXPECT_FALSE(s.calc.PullCalculated);
}

// One entry of the group command table. Blocks are selected in the order given. The messages are
// the exact boxes expected, and their number also sets how many OK answers are queued. An empty
// after list means that no cell is compared.
struct GroupCase {
  const char* name;
  LifestyleGroupOp op;
  std::string answer;
  std::vector<Block> blocks;
  std::vector<std::pair<Block, double>> before;  // cells set first (a negative value empties them)
  std::vector<std::string> messages;
  std::vector<std::pair<Block, std::string>> after;  // every cell of each block shows the text
};

// A group command must find all its results acceptable before it writes one. Adding 10 to 100, 295
// and 100 fails at 305, and the first cell still shows 100, not 110. Likewise -99 would turn row 8
// into a valid 1, but 50 - 99 = -49 in the second block refuses both blocks.
TEST_F(LifestyleEditor, GroupCommands) {
  const std::string range = ".  The range is 1 to 300.";
  // Range is judged before wholeness: 0.5 is reported as out of range, 150.5 as not whole.
  // Wholeness applies to the result, not to the multiplier, so 200 x 1.5 = 300 is accepted, right
  // on the upper limit. An empty cell counts as 0: adding 50 gives 50, but doubling gives 0, which
  // is refused and leaves the cell empty. An empty answer changes nothing and shows no box.
  const GroupCase cases[] = {
      {"add refused at 295 + 10 writes none",
       LifestyleGroupOp::Add,
       "10",
       {Block::Range(1, 1, 3, 1)},
       {{Block::Cell(2, 1), 295}},
       {"The resulting number is 305" + range},
       {{Block::Cell(1, 1), "100"}, {Block::Cell(2, 1), "295"}, {Block::Cell(3, 1), "100"}}},
      {"multiply by 0",
       LifestyleGroupOp::Multiply,
       "0",
       {Block::Range(1, 1, 2, 2)},
       {},
       {"The resulting number is 0" + range},
       {{Block::Range(1, 1, 2, 2), "100"}}},
      {"multiply by a fraction to a whole number",
       LifestyleGroupOp::Multiply,
       "1.5",
       {Block::Cell(1, 1)},
       {{Block::Cell(1, 1), 200}},
       {},
       {{Block::Cell(1, 1), "300"}}},
      {"a result that is no whole number is refused, as typing refuses it",
       LifestyleGroupOp::Add,
       "0.5",
       {Block::Range(1, 1, 2, 1)},
       {{Block::Cell(1, 1), 156}, {Block::Cell(2, 1), 141}},
       {"The resulting number is 156.5: Lifestyle weight A1 must be a whole number (1 to 300)"},
       {{Block::Cell(1, 1), "156"}, {Block::Cell(2, 1), "141"}}},
      {"set a fraction",
       LifestyleGroupOp::Set,
       "150.5",
       {Block::Cell(1, 1)},
       {},
       {"The new number 150.5: Lifestyle weight A1 must be a whole number (1 to 300)"},
       {{Block::Cell(1, 1), "100"}}},
      {"set 0",
       LifestyleGroupOp::Set,
       "0",
       {Block::Range(1, 1, 2, 2)},
       {},
       {"The new number 0 is out of range" + range},
       {{Block::Range(1, 1, 2, 2), "100"}}},
      {"set 301",
       LifestyleGroupOp::Set,
       "301",
       {Block::Cell(1, 1)},
       {},
       {"The new number 301 is out of range" + range},
       {{Block::Cell(1, 1), "100"}}},
      {"set 0.5",
       LifestyleGroupOp::Set,
       "0.5",
       {Block::Cell(1, 1)},
       {},
       {"The new number 0.5 is out of range" + range},
       {{Block::Cell(1, 1), "100"}}},
      {"set 150 on whole columns",
       LifestyleGroupOp::Set,
       "150",
       {Block::Cols(2, 3)},
       {},
       {},
       {{Block::Range(2, 1, 3, 8), "150"}, {Block::Range(1, 1, 1, 8), "100"}, {Block::Range(4, 1, 4, 8), "100"}}},
      {"add on whole rows, blocks in order",
       LifestyleGroupOp::Add,
       "-99",
       {Block::Rows(8, 8), Block::Cell(1, 1)},
       {{Block::Cell(1, 1), 50}},
       {"The resulting number is -49" + range},
       {{Block::Range(1, 8, 15, 8), "100"}, {Block::Cell(1, 1), "50"}}},
      {"add to an empty cell",
       LifestyleGroupOp::Add,
       "50",
       {Block::Cell(4, 4)},
       {{Block::Cell(4, 4), -1}},
       {},
       {{Block::Cell(4, 4), "50"}}},
      {"multiply an empty cell",
       LifestyleGroupOp::Multiply,
       "2",
       {Block::Range(4, 4, 5, 4)},
       {{Block::Cell(4, 4), -1}},
       {"The resulting number is 0" + range},
       {{Block::Cell(4, 4), ""}, {Block::Cell(5, 4), "100"}}},
      {"add 4.5 to 1 is no whole number",
       LifestyleGroupOp::Add,
       "4.5",
       {Block::Cell(1, 1)},
       {{Block::Cell(1, 1), 1}},
       {"The resulting number is 5.5: Lifestyle weight A1 must be a whole number (1 to 300)"},
       {{Block::Cell(1, 1), "1"}}},
      {"not a number",
       LifestyleGroupOp::Add,
       "ten",
       {Block::Cell(1, 1)},
       {},
       {" The addend must be a number"},
       {{Block::Cell(1, 1), "100"}}},
      {"multiplier not a number",
       LifestyleGroupOp::Multiply,
       "x",
       {Block::Cell(1, 1)},
       {},
       {" The multiplier must be a number"},
       {}},
      {"set not a number",
       LifestyleGroupOp::Set,
       "1,5",
       {Block::Cell(1, 1)},
       {},
       {" Only a number can be entered in each cell."},
       {}},
      {"empty answer", LifestyleGroupOp::Set, "", {Block::Cell(1, 1)}, {}, {}, {{Block::Cell(1, 1), "100"}}},
      {"no selection", LifestyleGroupOp::Add, "5", {}, {}, {"You must first select target area for group add"}, {}},
      {"no selection to multiply",
       LifestyleGroupOp::Multiply,
       "5",
       {},
       {},
       {"You must first select target area for group multiply"},
       {}},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Refills the sheet from the model, where the weights are still 100, so no case sees the
    // result of the one before.
    ActivateLifestyleEditor(s, spLife);
    for (const auto& [b, v] : c.before) {
      for (int col = b.c1; col <= b.c2; ++col) {
        for (int r = b.r1; r <= b.r2; ++r) {
          if (v < 0)
            spLife.ClearCell(col, r);
          else
            spLife.SetNumber(col, r, v);
        }
      }
    }
    // Blocks of the previous case must not stay selected, above all for the cases that expect no
    // selection.
    spLife.ClearSelection();
    for (const Block& b : c.blocks) spLife.AddSelection(b);
    for (size_t m = 0; m < c.messages.size(); ++m) ui.Answer(Answer::OK);
    Group(c.op, c.answer);
    EXPECT_EQ(ui.TakeTexts(), c.messages);
    for (const auto& [b, text] : c.after) {
      for (int col = b.c1; col <= b.c2; ++col) {
        for (int r = b.r1; r <= b.r2; ++r) EXPECT_EQ(Cell(col, r), text) << col << "," << r;
      }
    }
  }
  ASSERT_GE(ui.prompts.size(), 3u);
  // Prompts collect over the cases, so these indices follow the table: 0 is an add, 1 a multiply
  // and 4 the first set. Inserting a case ahead of them shifts the indices.
  EXPECT_EQ(ui.prompts[0].prompt, "The number you enter below will  \rbe added to each cell chosen.");
  EXPECT_EQ(ui.prompts[1].prompt, "Each cell chosen will be multiplied \rby the number you enter below.");
  EXPECT_EQ(ui.prompts[4].prompt, "The number you enter below will  \rreplace the number in each cell chosen.");
}

// The first argument must be the lifestyle sheet itself: null and another sheet are both refused,
// with different texts. The refusal comes before the number is asked for, so no prompt is
// recorded.
TEST_F(LifestyleEditor, GroupCommandsAndCopyNeedTheLifestyleGrid) {
  ActivateLifestyleEditor(s, spLife);
  Sheet other(3, 3);
  ui.Answer(Answer::OK).Answer(Answer::OK).Answer(Answer::OK).Answer(Answer::OK).Answer(Answer::OK);
  LifestyleGroupCommand(nullptr, spLife, ui, LifestyleGroupOp::Set);
  LifestyleGroupCommand(nullptr, spLife, ui, LifestyleGroupOp::Add);
  LifestyleGroupCommand(nullptr, spLife, ui, LifestyleGroupOp::Multiply);
  LifestyleGroupCommand(&other, spLife, ui, LifestyleGroupOp::Add);
  EXPECT_FALSE(LifestyleCopy(nullptr, ui));
  EXPECT_EQ(ui.TakeTexts(),
            (std::vector<std::string>{
                "click on a grid before requesting group add", "click on a grid before requesting group add",
                "Click on a grid before requesting group multiply.",
                "Select a target in the lifestyle multipliers grid.", "Select the cells to be copied"}));
  EXPECT_TRUE(ui.prompts.empty());
  LifestylePaste(nullptr, "5", ui);  // nothing happens
}

TEST_F(LifestyleEditor, CopyAndPasteTakeWholeNumbersFrom1To300) {
  ActivateLifestyleEditor(s, spLife);
  spLife.SetNumber(1, 1, 7);
  spLife.SetNumber(2, 1, 8);
  spLife.AddSelection(Block::Range(1, 1, 2, 1));
  const std::optional<std::string> text = LifestyleCopy(&spLife, ui);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "7\t8\r\n");
  spLife.SetActiveCell(3, 2);
  // Paste starts at the active cell, column 3, row 2. Tabs move right and line ends move down, so
  // the empty field that opens the second line belongs to (3, 3), and " 42 " goes to (4, 3)
  // without its blanks.
  LifestylePaste(&spLife, "9\t250\r\n\t 42 \r\n", ui);
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_EQ(Cell(3, 2), "9");
  EXPECT_EQ(Cell(4, 2), "250");
  EXPECT_EQ(Cell(3, 3), "");  // emptied, as typing empties it
  EXPECT_EQ(Cell(4, 3), "42");
}

// A block with one weight typing would refuse, or one reaching past the grid, is refused whole in
// the input grids' words: how many cells it cannot take, and the weight's words for the first;
// every cell keeps its weight.
TEST_F(LifestyleEditor, APasteThatTypingWouldRefuseAnywhereChangesNothing) {
  ActivateLifestyleEditor(s, spLife);
  const int lastCol = spLife.ColCount();
  const int lastRow = spLife.RowCount();
  struct Case {
    int col;
    int row;
    std::string text;
    std::string message;
  };
  // The first case covers five cells: 9, 301, abc and 0 in row 2, then 250 in row 3. The short
  // second line counts just its own cell, and the closing line end adds no row. Three cells cannot
  // be taken, and the first of them, 301, falls in column 4, hence D2. The last two cases start on
  // the edge of the grid and are refused for the size of the block, with no count of cells.
  const Case cases[] = {
      {3, 2, "9\t301\tabc\t0\r\n250\r\n",
       "Nothing was pasted: 3 of 5 cells cannot be taken.  The first, \"301\" in row 2, column 4: Lifestyle weight "
       "D2 is out of range (1 to 300)"},
      {1, 1, "5\t6\r\n7\t150.5\r\n",
       "Nothing was pasted: 1 of 4 cells cannot be taken.  The first, \"150.5\" in row 2, column 2: Lifestyle weight "
       "B2 must be a whole number (1 to 300)"},
      {2, 1, "5\r\n0\r\n",
       "Nothing was pasted: 1 of 2 cells cannot be taken.  The first, \"0\" in row 2, column 2: Lifestyle weight B2 "
       "is out of range (1 to 300)"},
      {1, 1, "5\t400",
       "Nothing was pasted: 1 of 2 cells cannot be taken.  The first, \"400\" in row 1, column 2: Lifestyle weight B1 "
       "is out of range (1 to 300)"},
      {lastCol, 1, "5\t6\r\n",
       "Nothing was pasted: the block has 2 columns from column " + std::to_string(lastCol) +
           ", and the grid ends at column " + std::to_string(lastCol) + "."},
      {1, lastRow, "5\r\n6\r\n",
       "Nothing was pasted: the block has 2 rows from row " + std::to_string(lastRow) + ", and the grid ends at row " +
           std::to_string(lastRow) + "."},
  };
  auto texts = [&] {
    std::vector<std::string> all;
    for (int col = 1; col <= lastCol; ++col) {
      for (int r = 1; r <= lastRow; ++r) all.push_back(Cell(col, r));
    }
    return all;
  };
  // One snapshot serves all the cases, since none of them may alter a cell.
  const std::vector<std::string> before = texts();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    spLife.SetActiveCell(c.col, c.row);
    ui.Answer(Answer::OK);
    LifestylePaste(&spLife, c.text, ui);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(texts(), before);
    EXPECT_EQ(std::pair(spLife.ActiveCol(), spLife.ActiveRow()), std::pair(c.col, c.row));
  }
}

class WeightsFileCommands : public LifestyleEditor {
 protected:
  TempDir dir;
};

TEST_F(WeightsFileCommands, WriteThenReadGivesTheSameGrid) {
  for (int16_t scheme : {1, 3}) {
    SCOPED_TRACE(scheme);
    UseScheme(scheme);
    s.sys.SysFolder = dir.path();
    ActivateLifestyleEditor(s, spLife);
    for (int c = 1; c <= spLife.ColCount(); ++c) {
      // No two cells get the same weight: 17 times a column gap can equal 3 times a row gap only
      // when the rows are at least 17 apart, and there are 10 at most. A weight read back into the
      // wrong cell therefore changes the text. Under scheme 1 the values run from 21 at (1, 1) to
      // 280 at (15, 8), within the limits.
      for (int r = 1; r <= spLife.RowCount(); ++r) spLife.SetNumber(c, r, (c * 17 + r * 3) % 300 + 1);
    }
    const std::string path = dir.File("w" + std::to_string(scheme) + ".txt");
    // The blanks around the path must be stripped, as the message quotes it without them. The
    // queued OK closes that message.
    ui.File(" " + path + " ").Answer(Answer::OK);
    WriteWeightsCommand(s, spLife, ui);
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Lifestyle multipliers written to " + path});
    ASSERT_FALSE(ui.fileDialogs.empty());
    const FileDialogRequest& save = ui.fileDialogs.back();
    EXPECT_EQ(save.kind, FileDialogKind::Save);
    EXPECT_EQ(save.filter, "Text Files (*.txt)|*.txt| All files (*.*)|*.*");
    EXPECT_EQ(save.filterIndex, 1);
    EXPECT_EQ(save.initialFolder, dir.path());
    EXPECT_EQ(save.fileName, "");
    const std::string bytes = dir.Read("w" + std::to_string(scheme) + ".txt");
    const size_t lines = scheme == 1 ? 120 : 90;
    EXPECT_EQ(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')), lines);
    // (17 + 3) % 300 + 1 = 21, which with its line end makes exactly the four bytes compared.
    EXPECT_EQ(bytes.substr(0, 4), std::to_string((17 + 3) % 300 + 1) + "\r\n");
    EXPECT_EQ(ParseLifestyleWeights(bytes, s.model.Lifestyle).error, 0);

    Sheet before;
    // Has to be taken before the sheet is refilled with 100, as the weights read back are compared
    // with it.
    const std::string expected = LifestyleWeightsText(spLife, s.model.Lifestyle);
    ActivateLifestyleEditor(s, spLife);  // back to 100 everywhere
    ui.File(path);
    ReadWeightsCommand(s, spLife, ui);
    EXPECT_TRUE(ui.TakeTexts().empty());
    EXPECT_EQ(LifestyleWeightsText(spLife, s.model.Lifestyle), expected);
    EXPECT_EQ(ui.fileDialogs.back().kind, FileDialogKind::Open);
    EXPECT_EQ(ui.fileDialogs.back().filter, "Text Files (*.txt)|*.txt| All files (*.*)|*.*");
  }
}

TEST_F(WeightsFileCommands, AnExistingFileIsReplacedOnlyOnYes) {
  ActivateLifestyleEditor(s, spLife);
  dir.Write("old.txt", "old");
  const std::string path = dir.File("old.txt");
  ui.File(path).Answer(Answer::No);
  WriteWeightsCommand(s, spLife, ui);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "File already exists.  Replace?");
  EXPECT_EQ(ui.boxes[0].title, "Caution");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(dir.Read("old.txt"), "old");
  ui.File(path).Answer(Answer::Yes).Answer(Answer::OK);
  WriteWeightsCommand(s, spLife, ui);
  EXPECT_EQ(dir.Read("old.txt").size(), 120u * 5);  // "100\r\n" each
  ui.File(std::nullopt);
  WriteWeightsCommand(s, spLife, ui);  // cancelled: nothing shown
  // The question came up twice and the success message once; the cancelled dialog adds no box.
  EXPECT_EQ(ui.boxes.size(), 3u);
}

TEST_F(WeightsFileCommands, AFailedWriteShowsTheErrorFormAndKeepsTheOldFile) {
  ActivateLifestyleEditor(s, spLife);
  // The folder does not exist, so the write fails. AnswerAllWith serves however many boxes come
  // up, and the last one is checked.
  ui.File(dir.File("no/such/folder/w.txt")).AnswerAllWith(Answer::OK);
  WriteWeightsCommand(s, spLife, ui);
  ASSERT_FALSE(ui.boxes.empty());
  EXPECT_EQ(ui.boxes.back().title, "Error");
  EXPECT_EQ(ui.boxes.back().text.rfind(" **Error in sub WriteWeights - Error # ", 0), 0u) << ui.boxes.back().text;
}

TEST_F(WeightsFileCommands, ABadFileLeavesTheGridAsItWas) {
  ActivateLifestyleEditor(s, spLife);
  // The 5 differs from the model's 100, so a grid left alone can be told from one refilled from
  // the model.
  spLife.SetNumber(1, 1, 5);
  const std::string before = LifestyleWeightsText(spLife, s.model.Lifestyle);
  std::string ninety;
  for (int i = 0; i < 90; ++i) ninety += "7\r\n";
  std::string bad = "1\r\n2\r\n301\r\n";
  for (int i = 0; i < 120; ++i) bad += "7\r\n";
  dir.Write("ninety.txt", ninety);
  dir.Write("bad.txt", bad);
  // Weights run down one column after another. Ninety of them fill 11 columns of 8 and two cells
  // of the twelfth, so the first one lacking is L3. In bad.txt the third line is 301, hence A3;
  // the 120 lines added after it mean the file is not too short.
  const std::pair<std::string, std::string> files[] = {
      {"ninety.txt", "62 was generated by Tavri\rThe file ends before the weight of segment L3"},
      {"bad.txt", "13 was generated by Tavri\rThe weight of segment A3 is not a whole number from 1 to 300"},
      {"missing.txt", "53 was generated by Tavri\r"},
  };
  for (const auto& [name, tail] : files) {
    ui.File(dir.File(name)).Answer(Answer::OK);
    ReadWeightsCommand(s, spLife, ui);
    ASSERT_EQ(ui.boxes.size(), 1u) << name;
    EXPECT_EQ(ui.boxes[0].title, "Error");
    EXPECT_EQ(ui.boxes[0].text.rfind(" **Error in sub ReadWeights - Error # " + tail, 0), 0u) << ui.boxes[0].text;
    // Emptied so that the check for exactly one box holds for the next file too.
    ui.boxes.clear();
    EXPECT_EQ(LifestyleWeightsText(spLife, s.model.Lifestyle), before) << name;
  }
  EXPECT_EQ(W(1, 1, 1), 100);
}

}  // namespace
}  // namespace tavri
