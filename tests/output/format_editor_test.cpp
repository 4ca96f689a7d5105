/*
 * Drives the commands of the formatted report editor on a sheet in memory, with a scripted user
 * interface in place of dialogs and message boxes. Commands share the sheet and an editor state
 * that holds the page-top marks, the copied lines and what Restore can bring back. A typical test
 * selects rows, queues answers, runs a command, then reads the sheet, the state and the recorded
 * dialogs. Answers have to be queued before the command that asks for them. The last tests cover
 * saving and when closing must ask about changes.
 */
#include "output/format_editor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/file_helpers.h"
#include "base/sheet_pages.h"
#include "output/format_report.h"
#include "output/ss7_file.h"
#include "support/bmp_fixture.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// 72 rows of the sheet's font fill a Letter page at the default margins on the fixed-pitch measure.
constexpr int kRowsPerPage = 72;

// A report of numbered lines with what a command needs around it. Ctx hands out a context that
// points at this object's decoder, so the context must not outlive the Editor. A small maxPages
// lets a test reach the page limit with a short report.
struct Editor {
  explicit Editor(int rows = 10, int maxPages = 200) {
    SetUpFormatGrid(g);
    std::vector<std::string> lines;
    for (int r = 1; r <= rows; ++r) lines.push_back("line " + std::to_string(r));
    SetReportRows(g, lines);
    maxFIPages = maxPages;
    // The OK boxes; every question a test asks is answered explicitly.
    ui.AnswerAllWith(Answer::OK);
  }
  FormatEditor Ctx() { return FormatEditor{g, ui, st, maxFIPages, &decoder}; }
  // Replaces the selection with one block in column 1. The rows are passed on in the order given,
  // so r1 may be the larger one.
  void Select(int r1, int r2) {
    g.ClearSelection();
    g.AddSelection(Block::Range(1, r1, 1, r2));
  }
  // Row r ends up at index r - 1. A cell that holds no text adds an empty string, which keeps
  // later rows at their place.
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (int r = 1; r <= g.RowCount(); ++r) {
      const CellValue v = g.Value(1, r);
      t.push_back(v.type == ValueType::Text ? std::string(v.text) : std::string());
    }
    return t;
  }
  // Finds marks by their colour on the sheet, independently of the row list in the state, so that
  // tests can compare the two.
  std::vector<int> MarkedRows() const {
    std::vector<int> rows;
    for (int r = 1; r <= g.RowCount(); ++r)
      if (g.Style(1, r).backColor == kPageTopColour) rows.push_back(r);
    return rows;
  }

  Sheet g;
  ScriptedUi ui;
  FormatEditorState st;
  BmpHeaderDecoder decoder;
  int maxFIPages = 200;
};

TEST(FormatEditor, BlockCommandsActOnColumn1OfTheSelectedRowsOrSayWhatToSelect) {
  const BlockCommand all[] = {BlockCommand::AlignLeft,    BlockCommand::AlignRight,   BlockCommand::Center,
                              BlockCommand::Border,       BlockCommand::RemoveBorder, BlockCommand::Shade,
                              BlockCommand::RemoveShading};
  for (BlockCommand command : all) {
    Editor e;
    FormatEditor ctx = e.Ctx();
    RunBlockCommand(ctx, command);
    ASSERT_EQ(e.ui.boxes.size(), 1u);
    // The expected text comes from the code under test here, so one wording is spelled out after
    // the loop.
    EXPECT_EQ(e.ui.boxes[0].text, NoSelectionText(command));
    EXPECT_EQ(e.ui.boxes[0].title, "");
    EXPECT_EQ(e.g.Style(1, 1), e.g.Style(1, 5)) << "nothing changed";
  }
  EXPECT_EQ(NoSelectionText(BlockCommand::Shade), "Select a block of rows before clicking on the Shade Area button");

  Editor e;
  FormatEditor ctx = e.Ctx();
  // Rows selected bottom to top work alike.
  e.Select(5, 3);
  RunBlockCommand(ctx, BlockCommand::Center);
  EXPECT_EQ(e.g.Style(1, 3).hAlign, HAlign::Center);
  EXPECT_EQ(e.g.Style(1, 5).hAlign, HAlign::Center);
  EXPECT_NE(e.g.Style(1, 6).hAlign, HAlign::Center);
  RunBlockCommand(ctx, BlockCommand::Border);
  // The border runs around the block as one shape: the top line is on row 3, the bottom line on
  // row 5, and row 4 between them still has its side line.
  EXPECT_EQ(e.g.Style(1, 3).borderTop, BorderLine::Thin);
  EXPECT_EQ(e.g.Style(1, 3).borderBottom, BorderLine::None);
  EXPECT_EQ(e.g.Style(1, 5).borderBottom, BorderLine::Thin);
  EXPECT_EQ(e.g.Style(1, 4).borderLeft, BorderLine::Thin);
  EXPECT_TRUE(e.g.Style(1, 4).font.bold);
  EXPECT_FALSE(e.g.Style(1, 6).font.bold);
  RunBlockCommand(ctx, BlockCommand::RemoveBorder);
  EXPECT_EQ(e.g.Style(1, 3).borderTop, BorderLine::None);
  EXPECT_EQ(e.g.Style(1, 4).borderLeft, BorderLine::None);
  EXPECT_TRUE(e.g.Style(1, 4).font.bold);  // the bold stays
  RunBlockCommand(ctx, BlockCommand::Shade);
  EXPECT_EQ(e.g.Style(1, 4).backColor, kShadeColour);
  // Shading draws the outline again, although the border was removed just before, and removing the
  // shading takes it away along with the colour.
  EXPECT_EQ(e.g.Style(1, 5).borderBottom, BorderLine::Thin);
  RunBlockCommand(ctx, BlockCommand::RemoveShading);
  EXPECT_EQ(e.g.Style(1, 4).backColor, kRgbWhite);
  EXPECT_EQ(e.g.Style(1, 5).borderBottom, BorderLine::None);
  // A block of whole columns covers every row.
  e.g.ClearSelection();
  e.g.AddSelection(Block::Cols(1, 1));
  RunBlockCommand(ctx, BlockCommand::AlignRight);
  EXPECT_EQ(e.g.Style(1, 1).hAlign, HAlign::Right);
  EXPECT_EQ(e.g.Style(1, 10).hAlign, HAlign::Right);
  EXPECT_TRUE(e.ui.boxes.empty());
}

TEST(FormatEditor, HilghtMarksEachPageTopAndRestorePutsTheColoursBack) {
  // 3 * 72 + 5 gives 221 rows, so pages start at rows 1, 73, 145 and 217, and the last page has 5
  // rows.
  Editor e(3 * kRowsPerPage + 5);
  FormatEditor ctx = e.Ctx();
  // Row 73 is shaded before it is marked, so restoring has to bring back the shade there and white
  // on row 1.
  e.Select(kRowsPerPage + 1, kRowsPerPage + 1);
  RunBlockCommand(ctx, BlockCommand::Shade);
  HilghtEachPageTop(ctx);
  const std::vector<int> tops{1, kRowsPerPage + 1, 2 * kRowsPerPage + 1, 3 * kRowsPerPage + 1};
  EXPECT_EQ(e.MarkedRows(), tops);
  EXPECT_EQ(e.st.pageTopRows, tops);
  EXPECT_TRUE(e.ui.boxes.empty());
  // The pages the marks show are the ones that print.
  EXPECT_EQ(SheetPages(e.g).pageCount(), 4);

  RestorePageTopColours(e.g, e.st);
  EXPECT_TRUE(e.MarkedRows().empty());
  EXPECT_EQ(e.st.PageTopCount(), 0);
  EXPECT_EQ(e.g.Style(1, kRowsPerPage + 1).backColor, kShadeColour);
  EXPECT_EQ(e.g.Style(1, 1).backColor, kRgbWhite);

  // A one-page report: row 1 only, no message.
  Editor one(20);
  FormatEditor oneCtx = one.Ctx();
  HilghtEachPageTop(oneCtx);
  EXPECT_EQ(one.MarkedRows(), std::vector<int>{1});
  EXPECT_TRUE(one.ui.boxes.empty());
}

TEST(FormatEditor, HilghtReportsTheMaximumAlsoForExactlyThatManyPages) {
  const std::string text =
      "You have reached the current max of 3 FI report pages.  Exit this report and change the max pages on the "
      "Header Info form.";
  // With a limit of 3, a report of exactly 3 pages already brings up the message, and one of 5
  // pages gets 3 marks and no more.
  struct Case {
    int pages;
    int marked;
    bool message;
  } cases[] = {{2, 2, false}, {3, 3, true}, {5, 3, true}};
  for (const Case& c : cases) {
    // A whole multiple of 72 rows fills its last page exactly and does not spill onto one more.
    Editor e(c.pages * kRowsPerPage, 3);
    FormatEditor ctx = e.Ctx();
    HilghtEachPageTop(ctx);
    EXPECT_EQ(e.st.PageTopCount(), c.marked) << c.pages;
    EXPECT_EQ(e.ui.Texts(), c.message ? std::vector<std::string>{text} : std::vector<std::string>{}) << c.pages;
  }
}

TEST(FormatEditor, PageBreaksActOnTheFirstSelectedRowAndMoveTheMarks) {
  Editor e(2 * kRowsPerPage);
  FormatEditor ctx = e.Ctx();
  InsertPageBreak(ctx);
  EXPECT_EQ(e.ui.TakeTexts(), std::vector<std::string>{"Select a row before clicking the Insert Page Break button"});
  DeletePageBreak(ctx);
  EXPECT_EQ(e.ui.TakeTexts(), std::vector<std::string>{"Select a row before clicking the Delete Page Break button"});

  e.Select(30, 40);
  InsertPageBreak(ctx);
  EXPECT_TRUE(e.g.PageBreakBefore(30));
  EXPECT_FALSE(e.g.PageBreakBefore(31));
  // The break ends page one at row 29. The next page holds 72 rows from row 30, so the third
  // starts at 102; without the break, the second starts at 73 again. Both commands set the marks
  // themselves, as nothing here calls HilghtEachPageTop.
  EXPECT_EQ(e.MarkedRows(), (std::vector<int>{1, 30, 30 + kRowsPerPage}));
  DeletePageBreak(ctx);
  EXPECT_FALSE(e.g.PageBreakBefore(30));
  EXPECT_EQ(e.MarkedRows(), (std::vector<int>{1, kRowsPerPage + 1}));
  EXPECT_TRUE(e.ui.TakeTexts().empty());
}

TEST(FormatEditor, DeleteRowsOfSeveralBlocksAndRestoreThemAsPlainText) {
  Editor e(10);
  FormatEditor ctx = e.Ctx();
  // The bold on row 3 is there to be lost: Restore brings back texts, not formats.
  e.g.SetBold(Block::Cell(1, 3), true);
  e.g.ClearSelection();
  e.g.AddSelection(Block::Range(1, 2, 1, 3));
  // The second block is given from its bottom row up, yet the row list below comes out ascending.
  e.g.AddSelection(Block::Range(1, 8, 1, 7));
  HilghtEachPageTop(ctx);
  e.ui.Answer(Answer::Yes);
  DeleteRows(ctx);
  EXPECT_EQ(e.ui.boxes[0].text, "Are you sure you wish to delete?");
  EXPECT_EQ(e.ui.boxes[0].title, "Delete Rows?");
  EXPECT_EQ(e.ui.boxes[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(e.Texts(), (std::vector<std::string>{"line 1", "line 4", "line 5", "line 6", "line 9", "line 10"}));
  EXPECT_TRUE(e.st.restoreEnabled);
  EXPECT_EQ(e.st.restoreKind, "Delete");
  EXPECT_EQ(e.st.restoreRows, (std::vector<int>{2, 3, 7, 8}));
  EXPECT_TRUE(e.g.Selections().empty());
  EXPECT_TRUE(e.MarkedRows().empty());

  RestoreLastDelOrPaste(ctx);
  std::vector<std::string> all;
  for (int r = 1; r <= 10; ++r) all.push_back("line " + std::to_string(r));
  EXPECT_EQ(e.Texts(), all);
  EXPECT_FALSE(e.g.Style(1, 3).font.bold);
  EXPECT_FALSE(e.st.restoreEnabled);

  // No, then no selection.
  e.ui.Answer(Answer::No);
  DeleteRows(ctx);
  EXPECT_EQ(e.g.RowCount(), 10);
  e.ui.Answer(Answer::Yes);
  DeleteRows(ctx);
  EXPECT_EQ(e.ui.Texts().back(), "No rows were selected - no rows were deleted");
  EXPECT_EQ(e.g.RowCount(), 10);
  // A delete that removed nothing must not offer a restore.
  EXPECT_FALSE(e.st.restoreEnabled);

  // A block of whole columns deletes every row.
  e.g.AddSelection(Block::Cols(1, 1));
  e.ui.Answer(Answer::Yes);
  DeleteRows(ctx);
  EXPECT_EQ(e.g.RowCount(), 0);
  // Restore has to rebuild the report from a sheet with no rows at all.
  RestoreLastDelOrPaste(ctx);
  EXPECT_EQ(e.Texts(), all);
}

TEST(FormatEditor, PasteOverwritesFromTheFirstSelectedRowAndRestoreGivesTheOldTextsBack) {
  Editor e(6);
  FormatEditor ctx = e.Ctx();
  // Nothing copied yet, or no block: nothing happens.
  e.Select(1, 1);
  PasteRows(ctx);
  EXPECT_FALSE(e.st.restoreEnabled);
  e.Select(1, 3);
  CopyRows(ctx);
  EXPECT_EQ(e.st.copyTexts, (std::vector<std::string>{"line 1", "line 2", "line 3"}));
  e.g.ClearSelection();
  PasteRows(ctx);
  EXPECT_FALSE(e.st.restoreEnabled);

  e.g.SetItalic(Block::Cell(1, 5), true);
  e.Select(4, 4);
  PasteRows(ctx);
  // Three copied lines from row 4 on overwrite rows 4 to 6; paste inserts no rows.
  EXPECT_EQ(e.Texts(), (std::vector<std::string>{"line 1", "line 2", "line 3", "line 1", "line 2", "line 3"}));
  EXPECT_TRUE(e.g.Style(1, 5).font.italic);  // formats stay
  EXPECT_TRUE(e.st.restoreEnabled);
  EXPECT_EQ(e.st.restoreKind, "Paste");
  RestoreLastDelOrPaste(ctx);
  EXPECT_EQ(e.Texts(), (std::vector<std::string>{"line 1", "line 2", "line 3", "line 4", "line 5", "line 6"}));

  // Lines below the last row are dropped; Restore covers the rows written.
  e.Select(6, 6);
  // Three lines from row 6 on would need rows 6 to 8, but the sheet ends at 6.
  PasteRows(ctx);
  EXPECT_EQ(e.g.RowCount(), 6);
  EXPECT_EQ(e.Texts().back(), "line 1");
  EXPECT_EQ(e.st.restoreRows, std::vector<int>{6});
  RestoreLastDelOrPaste(ctx);
  EXPECT_EQ(e.Texts().back(), "line 6");
  EXPECT_TRUE(e.ui.boxes.empty());
}

TEST(FormatEditor, InsertRowClearsTheMarksEvenWithoutASelection) {
  Editor e(2 * kRowsPerPage);
  FormatEditor ctx = e.Ctx();
  HilghtEachPageTop(ctx);
  InsertRow(ctx);
  EXPECT_EQ(e.ui.TakeTexts(), std::vector<std::string>{"Select a row before clicking the Insert Row button"});
  // The marks go even though the command stops for want of a selection, so code after such a call
  // cannot count on them.
  EXPECT_TRUE(e.MarkedRows().empty());
  e.Select(3, 5);
  InsertRow(ctx);
  EXPECT_EQ(e.g.RowCount(), 2 * kRowsPerPage + 1);
  EXPECT_EQ(e.Texts()[2], "");
  EXPECT_EQ(e.Texts()[3], "line 3");
  EXPECT_EQ(e.g.Style(1, 3).font.name, "Courier New");
}

TEST(FormatEditor, FontsPresetFromTheFirstRowAndApplyToTheBlockWithoutTheColour) {
  Editor e;
  FormatEditor ctx = e.Ctx();
  ChangeFonts(ctx);
  EXPECT_EQ(e.ui.TakeTexts(),
            std::vector<std::string>{"Select a row or block of rows before clicking on the Fonts button"});
  EXPECT_TRUE(e.ui.fontDialogs.empty());

  // Within the block, row 2 alone is given a size, a slant and a colour, so the dialog's starting
  // values below can only come from the first row.
  e.g.SetFontSize(Block::Cell(1, 2), 12);
  e.g.SetItalic(Block::Cell(1, 2), true);
  e.g.SetForeColor(Block::Cell(1, 2), Rgb{0, 0, 255});
  e.Select(2, 4);
  FontChoice choice;
  choice.font = FontSpec{"Arial", 14, true, false, true, true};
  choice.colour = Rgb{255, 0, 0};
  e.ui.Font(choice);
  ChangeFonts(ctx);
  ASSERT_EQ(e.ui.fontDialogs.size(), 1u);
  EXPECT_EQ(e.ui.fontDialogs[0].font, (FontSpec{"Courier New", 12, false, true, false, false}));
  EXPECT_EQ(e.ui.fontDialogs[0].colour, (Rgb{0, 0, 255}));
  for (int r = 2; r <= 4; ++r) {
    EXPECT_EQ(e.g.Style(1, r).font, choice.font) << r;
    // The dialog returns a colour as well, but just the font reaches the cells.
    EXPECT_NE(e.g.Style(1, r).foreColor, (Rgb{255, 0, 0})) << r;
  }
  EXPECT_EQ(e.g.Style(1, 5).font.name, "Courier New");

  // No value stands for a cancelled dialog, which leaves the font as it was.
  e.ui.Font(std::nullopt);
  e.Select(5, 5);
  ChangeFonts(ctx);
  EXPECT_EQ(e.g.Style(1, 5).font.name, "Courier New");
}

TEST(FormatEditor, FontsMakeRowsTallEnoughForTheirTextAndGiveBackTheGridsHeight) {
  Editor e;
  FormatEditor ctx = e.Ctx();
  // The height before any font change is the one that the rows must return to.
  const int own = e.g.RowHeight(3);
  e.Select(3, 4);
  FontChoice big;
  big.font = FontSpec{"Courier New", 20, false, false, false, false};
  e.ui.Font(big);
  ChangeFonts(ctx);
  EXPECT_GT(e.g.RowHeight(3), own);
  EXPECT_EQ(e.g.RowHeight(3), e.g.MaxTextRowHeight(3));
  EXPECT_EQ(e.g.RowHeight(5), own);

  FontChoice small;
  small.font = FontSpec{"Courier New", 8, false, false, false, false};
  e.ui.Font(small);
  // The selection is still rows 3 and 4. With an 8 point font the rows fall back to their original
  // height rather than keeping the tall one or shrinking further.
  ChangeFonts(ctx);
  EXPECT_EQ(e.g.RowHeight(3), own);
  EXPECT_EQ(e.g.RowHeight(4), own);
}

TEST(FormatEditor, AddPhotoMakesThePictureRowOrReportsAFileThatIsNoPicture) {
  TempDir dir;
  dir.Write("photo.bmp", MakeBmp(40, 20));
  // This file has the right extension but no picture in it, so it fails on its contents with error
  // 481, while the missing file further down gives 53.
  dir.Write("notes.bmp", "plain text, no picture");
  Editor e(2 * kRowsPerPage);
  FormatEditor ctx = e.Ctx();
  AddPhoto(ctx);
  EXPECT_EQ(e.ui.TakeTexts(), std::vector<std::string>{"Select a row before clicking the Photo button"});
  EXPECT_TRUE(e.ui.fileDialogs.empty());

  e.Select(3, 4);
  e.ui.File(std::nullopt);
  AddPhoto(ctx);
  ASSERT_EQ(e.ui.fileDialogs.size(), 1u);
  EXPECT_EQ(e.ui.fileDialogs[0].filter, "bmp Files (*.bmp)|*.bmp| All files (*.*)|*.*");
  EXPECT_EQ(e.ui.fileDialogs[0].filterIndex, 1);
  EXPECT_EQ(e.ui.fileDialogs[0].fileName, "");
  EXPECT_EQ(e.g.Picture(1, 3), nullptr);

  e.ui.File(dir.File("notes.bmp"));
  AddPhoto(ctx);
  // Taking the texts does not empty the list of boxes, so the earlier message is still box 0 and
  // this error is box 1. The cancelled dialog added none.
  ASSERT_EQ(e.ui.boxes.size(), 2u);
  EXPECT_EQ(e.ui.boxes[1].text, " Error from sub cmdPhoto_click - Error # 481 was generated by Tavri\rInvalid picture");
  EXPECT_EQ(e.ui.boxes[1].title, "Error");
  EXPECT_EQ(e.g.Picture(1, 3), nullptr);
  e.ui.File(dir.File("missing.bmp"));
  AddPhoto(ctx);
  EXPECT_EQ(e.ui.TakeTexts().back(),
            " Error from sub cmdPhoto_click - Error # 53 was generated by Tavri\rFile not found");

  // Marks are set here so that the check at the end can show that a successful insert clears them.
  HilghtEachPageTop(ctx);
  e.Select(3, 4);
  e.ui.File(dir.File("photo.bmp"));
  AddPhoto(ctx);
  const SheetPicture* pic = e.g.Picture(1, 3);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->bytes, MakeBmp(40, 20));
  EXPECT_EQ(pic->width, 40);
  EXPECT_EQ(pic->height, 20);
  EXPECT_EQ(e.g.RowHeight(3), kPhotoRowTwips);
  EXPECT_EQ(e.g.Picture(1, 4), nullptr);
  // The text stays stored in the cell but is no longer displayed, so code that reads the value
  // still finds it under the picture.
  EXPECT_EQ(e.g.Value(1, 3).text, "line 3");
  EXPECT_EQ(e.g.DisplayText(1, 3), "");
  EXPECT_EQ(e.g.CurrentRow(), 3);
  EXPECT_TRUE(e.MarkedRows().empty());
}

TEST(FormatEditor, ActivationPutsMarkedColoursBackAndDisablesRestore) {
  Editor e(2 * kRowsPerPage);
  FormatEditor ctx = e.Ctx();
  HilghtEachPageTop(ctx);
  e.Select(5, 5);
  CopyRows(ctx);
  e.Select(6, 6);
  PasteRows(ctx);
  // The paste leaves a Restore on offer, so activation has something to switch off.
  ActivateEditor(ctx);
  EXPECT_TRUE(e.MarkedRows().empty());
  EXPECT_EQ(e.st.PageTopCount(), 0);
  EXPECT_FALSE(e.st.restoreEnabled);
  // What Copy took stays.
  EXPECT_EQ(e.st.copyTexts, std::vector<std::string>{"line 5"});
}

TEST(FormatEditor, SaveAsksBeforeReplacingAndWritesTheWholeDocumentWithoutMarks) {
  TempDir dir;
  Editor e(2 * kRowsPerPage);
  FormatEditor ctx = e.Ctx();
  e.g.SetBold(Block::Cell(1, 2), true);
  HilghtEachPageTop(ctx);

  e.ui.File(std::nullopt);
  EXPECT_EQ(SaveReportWithFormatting(ctx), SaveOutcome::Cancelled);
  EXPECT_TRUE(e.MarkedRows().empty()) << "the marks are cleared first";
  EXPECT_EQ(e.ui.fileDialogs[0].kind, FileDialogKind::Save);
  EXPECT_EQ(e.ui.fileDialogs[0].filter, "SS7 files (*.SS7)|*.SS7");
  EXPECT_EQ(e.ui.fileDialogs[0].filterIndex, 1);
  EXPECT_EQ(e.ui.fileDialogs[0].fileName, "");

  const std::string path = dir.File("report.SS7");
  // The cancelled save removed the marks, so they are set anew to test that they stay out of the
  // file.
  HilghtEachPageTop(ctx);
  // The spaces around the path must be trimmed, or the read below would not find the file.
  e.ui.File("  " + path + " ");
  EXPECT_EQ(SaveReportWithFormatting(ctx), SaveOutcome::Saved);
  Ss7ReadResult read = ReadSs7File(path);
  ASSERT_TRUE(read.doc);
  // The save clears the marks from the sheet first, so equality also shows that no mark colour
  // went into the file.
  EXPECT_EQ(*read.doc, Ss7FromSheet(e.g));
  EXPECT_TRUE(read.doc->rows[1].font.bold);

  // Over an existing file: No writes nothing, Yes replaces it.
  dir.Write("report.SS7", "old");
  e.ui.File(path).Answer(Answer::No);
  EXPECT_EQ(SaveReportWithFormatting(ctx), SaveOutcome::Cancelled);
  EXPECT_EQ(e.ui.boxes.back().text, "File already exists.  Replace?");
  EXPECT_EQ(e.ui.boxes.back().title, "Caution");
  EXPECT_EQ(e.ui.boxes.back().buttons, MsgButtons::YesNo);
  EXPECT_EQ(dir.Read("report.SS7"), "old");
  e.ui.File(path).Answer(Answer::Yes);
  EXPECT_EQ(SaveReportWithFormatting(ctx), SaveOutcome::Saved);
  EXPECT_TRUE(ReadSs7File(path).doc);

  // A folder that is not there: the save's own error form.
  e.ui.File(dir.File("no/such/folder/report.SS7"));
  EXPECT_EQ(SaveReportWithFormatting(ctx), SaveOutcome::Failed);
  EXPECT_EQ(e.ui.boxes.back().title, "Error");
  // rfind with start 0 gives 0 only if the text begins with this prefix; the error number after it
  // is left open.
  EXPECT_EQ(e.ui.boxes.back().text.rfind(" **Error in sub cmdSave FrmFormatReport - Error # ", 0), 0u);
}

// A name typed without ".SS7" is saved with it, so that the open dialog's SS7 filter lists the
// file; the replace question asks of that name.
TEST(FormatEditor, SaveAddsSs7ToANameTypedWithoutIt) {
  TempDir dir;
  Editor e(3);
  FormatEditor ctx = e.Ctx();
  e.ui.File(dir.File("report"));
  EXPECT_EQ(SaveReportWithFormatting(ctx), SaveOutcome::Saved);
  EXPECT_TRUE(ReadSs7File(dir.File("report.SS7")).doc);
  EXPECT_FALSE(std::filesystem::exists(dir.File("report")));
  // report.SS7 exists from the first save while report does not, so the question shows that the
  // completed name is the one checked.
  e.ui.File(dir.File("report")).Answer(Answer::No);
  EXPECT_EQ(SaveReportWithFormatting(ctx), SaveOutcome::Cancelled);
  EXPECT_EQ(e.ui.TakeTexts(), std::vector<std::string>{"File already exists.  Replace?"});
  // A name with an extension of its own keeps it.
  e.ui.File(dir.File("report.txt"));
  EXPECT_EQ(SaveReportWithFormatting(ctx), SaveOutcome::Saved);
  EXPECT_TRUE(ReadSs7File(dir.File("report.txt")).doc);
}

TEST(FormatEditor, ClosingAsksAndKeepsTheWindowWhenTheSaveDidNotHappen) {
  TempDir dir;
  const std::string path = dir.File("opened.SS7");
  // The dialog member matters just where the Save dialog is expected; an empty value there means
  // it is cancelled. closes is what CloseEditor must return, and written tells whether the file
  // must exist afterwards.
  struct Case {
    const char* name;
    Answer answer;
    std::string formattedPath;
    std::optional<std::string> dialog;  // the Save dialog's answer when it is shown
    bool closes;
    bool written;
  } cases[] = {
      {"Cancel", Answer::Cancel, path, std::nullopt, false, false},
      {"No", Answer::No, path, std::nullopt, true, false},
      {"Yes, from an .SS7", Answer::Yes, path, std::nullopt, true, true},
      {"Yes, from text, dialog cancelled", Answer::Yes, "", std::optional<std::string>(), false, false},
      {"Yes, from text, saved", Answer::Yes, "", path, true, true},
  };
  for (const Case& c : cases) {
    // The cases share one path, so a file left by an earlier one would upset the written check and
    // could bring up the replace question.
    std::remove(path.c_str());
    Editor e(2 * kRowsPerPage);
    FormatEditor ctx = e.Ctx();
    HilghtEachPageTop(ctx);
    e.ui.Answer(c.answer);
    // A report opened from an .SS7 file is saved to that path without a dialog; one that came from
    // text has an empty path, so a name must be asked for.
    const bool dialogShown = c.answer == Answer::Yes && c.formattedPath.empty();
    if (dialogShown) e.ui.File(c.dialog);
    EXPECT_EQ(CloseEditor(ctx, c.formattedPath), c.closes) << c.name;
    EXPECT_EQ(e.ui.boxes[0].text, "Do you want to save the the report changes before exiting Format Report?");
    EXPECT_EQ(e.ui.boxes[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(e.ui.fileDialogs.size(), dialogShown ? 1u : 0u) << c.name;
    EXPECT_EQ(FileExists(path), c.written) << c.name;
    if (c.written) {
      Ss7ReadResult read = ReadSs7File(path);
      ASSERT_TRUE(read.doc) << c.name;
      // Saved without the marks' colour.
      EXPECT_TRUE(e.MarkedRows().empty()) << c.name;
    }
    // An answer left over would mean that an expected question was never asked.
    EXPECT_TRUE(e.ui.AllAnswersUsed()) << c.name;
  }
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

TEST(FormatEditor, ClosingAsksOnlyAfterAChangeSinceTheLastLoadOrSave) {
  // act is what happens after the load, and asks tells whether closing must then ask. Marking page
  // tops is no change, and shading a row and then removing the shade ends where it began. A change
  // is therefore a difference from the saved document, not the mere fact that a command ran.
  struct Case {
    const char* name;
    std::function<void(Editor&, FormatEditor&)> act;
    bool asks;
  } cases[] = {
      {"as loaded", [](Editor&, FormatEditor&) {}, false},
      {"page tops marked", [](Editor&, FormatEditor& ctx) { HilghtEachPageTop(ctx); }, false},
      {"a command that finds no selection",
       [](Editor& e, FormatEditor& ctx) {
         e.g.ClearSelection();
         RunBlockCommand(ctx, BlockCommand::Shade);
       },
       false},
      {"rows shaded",
       [](Editor& e, FormatEditor& ctx) {
         e.Select(2, 3);
         RunBlockCommand(ctx, BlockCommand::Shade);
       },
       true},
      {"a page break",
       [](Editor& e, FormatEditor& ctx) {
         e.Select(5, 5);
         InsertPageBreak(ctx);
       },
       true},
      {"a row inserted",
       [](Editor& e, FormatEditor& ctx) {
         e.Select(1, 1);
         InsertRow(ctx);
       },
       true},
      {"a line typed", [](Editor& e, FormatEditor&) { e.g.SetText(1, 4, "typed"); }, true},
      {"the page set up", [](Editor& e, FormatEditor&) { e.g.Print().orientation = PrintOrientation::Landscape; },
       true},
      {"shaded and the shade taken off again",
       [](Editor& e, FormatEditor& ctx) {
         e.Select(2, 2);
         RunBlockCommand(ctx, BlockCommand::Shade);
         RunBlockCommand(ctx, BlockCommand::RemoveShading);
       },
       false},
  };
  for (const Case& c : cases) {
    Editor e(2 * kRowsPerPage);
    FormatEditor ctx = e.Ctx();
    // Never marked as loaded: a question, as for any change.
    EXPECT_TRUE(DocumentChanged(ctx)) << c.name;
    // Sets the state that later changes are compared with. It has to come before the act, or the
    // act's changes would count as already saved.
    MarkDocumentSaved(ctx);
    c.act(e, ctx);
    // Drops messages from the act itself, such as the one for a missing selection, so the last
    // check sees just the closing question.
    e.ui.TakeTexts();
    // Cancel is queued in each case. If the question comes, the window stays open; if not,
    // CloseEditor returns true and the answer goes unused.
    e.ui.Answer(Answer::Cancel);
    EXPECT_EQ(CloseEditor(ctx, ""), !c.asks) << c.name;
    EXPECT_EQ(e.ui.TakeTexts(),
              c.asks ? std::vector<std::string>{std::string(kCloseQuestion)} : std::vector<std::string>{})
        << c.name;
  }
}

TEST(FormatEditor, ASavedReportIsCleanUntilItChangesAgain) {
  TempDir dir;
  Editor e(10);
  FormatEditor ctx = e.Ctx();
  MarkDocumentSaved(ctx);
  e.Select(2, 2);
  RunBlockCommand(ctx, BlockCommand::Border);
  ASSERT_TRUE(DocumentChanged(ctx));

  // A save that did not happen leaves it changed.
  e.ui.File(std::nullopt);
  EXPECT_EQ(SaveReportWithFormatting(ctx), SaveOutcome::Cancelled);
  EXPECT_TRUE(DocumentChanged(ctx));
  // The missing folder makes the write fail after the dialog was answered, and the document has to
  // stay changed so that closing still asks.
  e.ui.File(dir.File("no/such/folder/r.SS7"));
  EXPECT_EQ(SaveReportWithFormatting(ctx), SaveOutcome::Failed);
  EXPECT_TRUE(DocumentChanged(ctx));

  e.ui.File(dir.File("r.SS7"));
  EXPECT_EQ(SaveReportWithFormatting(ctx), SaveOutcome::Saved);
  e.ui.TakeTexts();
  // No answer is queued here, as a saved report closes without a question.
  EXPECT_TRUE(CloseEditor(ctx, ""));
  EXPECT_TRUE(e.ui.TakeTexts().empty());

  // Changed after the save: closing asks again.
  e.Select(3, 3);
  RunBlockCommand(ctx, BlockCommand::Center);
  // No closes the window without saving, so the result is true although the question was asked.
  e.ui.Answer(Answer::No);
  EXPECT_TRUE(CloseEditor(ctx, ""));
  EXPECT_EQ(e.ui.TakeTexts(), std::vector<std::string>{std::string(kCloseQuestion)});
}

}  // namespace
}  // namespace tavri
