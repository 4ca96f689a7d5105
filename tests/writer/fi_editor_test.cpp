/*
 * Exercises the editing, opening and saving of rows in the Balance and Tactics FI windows, without
 * a real screen. Each window has its own grid, label and Save flag, but both share one writer
 * state and with it one FI file path. Editing functions act on the grid at its active row or
 * selection, while the file functions also ask through the scripted UI and update path, label and
 * Save together, or not at all on failure. Dialog files and box answers must therefore be queued
 * before each call.
 */
#include "writer/editor/fi_editor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "session/session.h"
#include "support/scripted_ui.h"
#include "support/pipe_in_place.h"
#include "support/temp_dir.h"
#include "writer/editor/fi_captions.h"
#include "writer/editor/fi_file.h"

namespace tavri {
namespace {

using Rows = std::vector<std::string>;

struct FIEditorTest : ::testing::Test {
  // Replaces the whole content of the grid, so a test can call it again to start from other rows.
  void Fill(FIEditor& e, const Rows& rows) { SetFIRows(e.spFI, rows); }
  Rows RowsOf(const FIEditor& e) const { return FIRows(e.spFI); }

  Session s;
  ScriptedUi ui;
  TempDir dir;
  // Built on s.writer, so it must be declared after s and before the two references into it.
  FIWindows fi{s.writer};
  FIEditor& bal = fi.bal;
  FIEditor& tac = fi.tac;
};

TEST_F(FIEditorTest, GridIsOneColumnOfTextLimitedToTheWindowsRowLength) {
  for (FIEditor* e : {&bal, &tac}) {
    const int chars = e->IsBalance() ? 90 : 200;
    EXPECT_EQ(e->spFI.ColCount(), 1);
    EXPECT_EQ(e->spFI.RowCount(), 0);
    EXPECT_EQ(e->spFI.ColWidth(1), chars);
    // The new grid has no rows, so one is added to have a cell whose format can be read.
    Fill(*e, {""});
    EXPECT_EQ(e->spFI.Format(1, 1).maxLength, chars);
    EXPECT_EQ(e->lblFIFile, "FI not saved");
    EXPECT_FALSE(e->saveEnabled);
  }
  EXPECT_EQ(bal.WindowName(), "frmFIBal");
  EXPECT_EQ(tac.WindowName(), "frmFITac");
  FIWindows w{s.writer};
  EXPECT_EQ(&w.ForModel("Balance"), &w.bal);
  EXPECT_EQ(&w.ForModel("Tactics"), &w.tac);
  // Any name tried here other than "Balance" gives the Tactics window, an empty one included.
  EXPECT_EQ(&w.ForModel(""), &w.tac);
}

TEST_F(FIEditorTest, RowsArePlacedAtTheEndOrAtTheActiveRow) {
  // activeRow 0 means that no cell is made active, as an empty grid has none. newRow is where the
  // placed row must end up, counted from 1.
  struct Case {
    const char* name;
    Rows before;
    int activeRow;
    const char* aOrI;
    Rows after;
    int newRow;
  };
  const Case cases[] = {
      {"add on three rows", {"r1", "r2", "r3"}, 1, "A", {"r1", "r2", "r3", "B5 *"}, 4},
      {"insert at row 2", {"r1", "r2", "r3"}, 2, "I", {"r1", "B5 *", "r2", "r3"}, 2},
      {"insert at row 1", {"r1", "r2"}, 1, "I", {"B5 *", "r1", "r2"}, 1},
      {"insert at the last row", {"r1", "r2"}, 2, "I", {"r1", "B5 *", "r2"}, 2},
      {"add to an empty grid", {}, 0, "A", {"B5 *"}, 1},
      {"insert into an empty grid", {}, 0, "I", {"B5 *"}, 1},
  };
  for (const Case& c : cases) {
    // A new editor for each case, so no active cell or edit state carries over from the one
    // before.
    FIEditor e(FIKind::Balance, fi.writer);
    Fill(e, c.before);
    if (c.activeRow > 0) e.spFI.SetActiveCell(1, c.activeRow);
    // "A" puts the row after the last one wherever the active row is: with three rows and row 1
    // active it becomes row 4. "I" takes the active row's place and pushes that row down: at row
    // 2, r2 becomes row 3.
    PlaceFIRow(e, c.aOrI, "B5 *");
    EXPECT_EQ(RowsOf(e), c.after) << c.name;
    EXPECT_EQ(e.spFI.ActiveRow(), c.newRow) << c.name;
    EXPECT_EQ(e.spFI.ActiveCol(), 1) << c.name;
    EXPECT_EQ(e.spFI.CurrentRow(), c.newRow) << c.name;
    // The placed row is left open for typing, so the user can complete it at once.
    EXPECT_TRUE(e.spFI.IsEditing()) << c.name;
  }
}

// A row a prompt built, or lines pasted, with a letter the FI file has no place for is refused
// naming the letter (and the row of a paste), and the grid stays as it was.
TEST_F(FIEditorTest, ARowTheFileCannotHoldWholeIsRefusedAtEveryDoor) {
  // The two escaped bytes are a single UTF-8 letter that Windows-1252 lacks; the message must show
  // it whole, not as two characters.
  const std::string refusal = "The letter \"\xc5\x91\" cannot be kept: FI files hold only Windows-1252 letters.";
  ui.AnswerAllWith(Answer::OK);
  for (FIEditor* e : {&bal, &tac}) {
    SCOPED_TRACE(std::string(e->WindowName()));
    SetUpFIGrid(*e);
    Fill(*e, {"$ one", "B1 ", "$ three"});
    // Row 2 is where the paste below starts, so its second line would land in row 3, the number
    // named in the message.
    e->spFI.SetActiveCell(1, 2);
    EXPECT_FALSE(PlaceCheckedFIRow(ui, *e, "A", "T12 1 5 0 G\xc5\x91z"));
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{refusal});
    PasteFIRows(ui, *e, "$ fine\r\n$ G\xc5\x91z\r\n");
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Row 3: " + refusal});
    // The paste is all or nothing: its first line was acceptable but was not placed either, and
    // "B1 " is still in row 2.
    EXPECT_EQ(RowsOf(*e), (Rows{"$ one", "B1 ", "$ three"}));
    // What the file holds is pasted.
    PasteFIRows(ui, *e, "$ Caf\xc3\xa9 \xe2\x82\xac\r\n");
    EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{});
    // A paste overwrites from the active row and does not insert: row 2 is replaced and the grid
    // keeps its three rows.
    EXPECT_EQ(RowsOf(*e), (Rows{"$ one", "$ Caf\xc3\xa9 \xe2\x82\xac", "$ three"}));
  }
}

TEST_F(FIEditorTest, CommentsHoldADollarSign) {
  Fill(tac, {"T1 ", "T5 3"});
  tac.spFI.SetActiveCell(1, 1);
  // The row inserted at 1 becomes the active row, yet the "A" that follows still goes to the end,
  // as row 4.
  AddFIComment(tac, "I");
  EXPECT_EQ(RowsOf(tac), (Rows{"$", "T1 ", "T5 3"}));
  AddFIComment(tac, "A");
  EXPECT_EQ(RowsOf(tac), (Rows{"$", "T1 ", "T5 3", "$"}));
  EXPECT_EQ(tac.spFI.ActiveRow(), 4);
}

TEST_F(FIEditorTest, DeleteRemovesTheRowsOfTheSelectedBlock) {
  // Blocks are given column first: Range(1, 2, 1, 4) is column 1, rows 2 to 4. Whatever the
  // block's shape, the full rows it touches are deleted, and without a block the active row is
  // taken.
  struct Case {
    const char* name;
    std::optional<Block> block;
    int activeRow;
    Rows after;
  };
  const Rows six{"1", "2", "3", "4", "5", "6"};
  const Case cases[] = {
      {"rows 2 to 4", Block::Range(1, 2, 1, 4), 2, {"1", "5", "6"}},
      {"whole rows 5 and 6", Block::Rows(5, 6), 5, {"1", "2", "3", "4"}},
      {"the whole column", Block::Cols(1, 1), 1, {}},
      {"one cell selected", Block::Cell(1, 3), 3, {"1", "2", "4", "5", "6"}},
      {"no block: the active row", std::nullopt, 6, {"1", "2", "3", "4", "5"}},
  };
  for (const Case& c : cases) {
    FIEditor e(FIKind::Balance, fi.writer);
    Fill(e, six);
    // Set before the selection is added, so the last case has an active row but no block to fall
    // back from.
    e.spFI.SetActiveCell(1, c.activeRow);
    if (c.block) e.spFI.AddSelection(*c.block);
    DeleteFIRows(e);
    EXPECT_EQ(RowsOf(e), c.after) << c.name;
  }
  FIEditor empty(FIKind::Tactics, fi.writer);
  DeleteFIRows(empty);  // nothing selected, nothing to delete
  EXPECT_EQ(empty.spFI.RowCount(), 0);
}

TEST_F(FIEditorTest, StartNewEmptiesTheWindowWithoutAQuestion) {
  Fill(bal, {"B1 ", "$ unsaved"});
  // Save, label and path are set as for a file already opened, so the resets below can be seen.
  bal.saveEnabled = true;
  bal.lblFIFile = "/data/a.FI";
  fi.writer.FIFilePath = "/data/a.FI";
  StartNewFI(bal);
  EXPECT_EQ(bal.spFI.RowCount(), 0);
  EXPECT_FALSE(bal.saveEnabled);
  EXPECT_EQ(bal.lblFIFile, "FI not saved");
  // The path lives in the writer state shared by both windows, so clearing it from Balance clears
  // it for Tactics too.
  EXPECT_EQ(fi.writer.FIFilePath, "");
  EXPECT_TRUE(bal.shown);
  // The unsaved row is dropped without any box being shown.
  EXPECT_TRUE(ui.boxes.empty());
}

// A named pipe chosen in place of the FI file is refused at once, as a folder is.
TEST_F(FIEditorTest, RetrieveRefusesAPipeAsAFolder) {
  // Despite its FI extension this is a folder. Its refusal supplies the wording expected for the
  // pipe.
  const std::string folder = dir.File("in.FI");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  PipeInPlace pipe(dir.File("pipe.FI"));
  Fill(bal, {"B1 "});
  ui.AnswerAllWith(Answer::OK);
  EXPECT_FALSE(RetrieveFI(ui, bal, folder));
  const std::vector<std::string> refused = ui.TakeTexts();
  ASSERT_EQ(refused.size(), 1u);
  // Starts as true so that the false checked below must have come from the call itself.
  bool read = true;
  // Opening a named pipe for reading normally waits until someone opens it for writing, so a plain
  // open could hang the window. The refusal has to come before such an open.
  EXPECT_TRUE(pipe.ReturnsAtOnce([&] { read = RetrieveFI(ui, bal, pipe.path()); }));
  EXPECT_FALSE(read);
  // The message must be the folder's word for word, with the path exchanged.
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{ReplaceAll(refused[0], folder, pipe.path())});
  EXPECT_EQ(RowsOf(bal), Rows{"B1 "});
}

TEST_F(FIEditorTest, RetrieveFillsTheWindowOrChangesNothing) {
  s.sys.SysSettings.DefaultFilePath.set("  /data/models  ");
  ui.File(dir.File("t.FI"));
  EXPECT_EQ(AskFIFileToRetrieve(s, ui), dir.File("t.FI"));
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.fileDialogs[0].filter, "All Files (*.*)|*.*| FI files (*.FI)|*.FI");
  EXPECT_EQ(ui.fileDialogs[0].filterIndex, 2);
  // The default path was set with spaces on both sides; the dialog gets it trimmed.
  EXPECT_EQ(ui.fileDialogs[0].initialFolder, "/data/models");
  EXPECT_EQ(ui.fileDialogs[0].kind, FileDialogKind::Open);

  // A Tactics file loads into the Balance window all the same: rows are checked by the run.
  dir.Write("t.FI", "T1 \r\nO 12\r\n");
  ASSERT_TRUE(RetrieveFI(ui, bal, dir.File("t.FI")));
  // The line ends are stripped but the trailing space of "T1 " is kept.
  EXPECT_EQ(RowsOf(bal), (Rows{"T1 ", "O 12"}));
  EXPECT_EQ(bal.lblFIFile, dir.File("t.FI"));
  EXPECT_EQ(fi.writer.FIFilePath, dir.File("t.FI"));
  EXPECT_TRUE(bal.saveEnabled);
  EXPECT_TRUE(bal.shown);

  // An unreadable file: the run-time error naming it; grid, path, label and Save unchanged.
  FIEditor other(FIKind::Balance, fi.writer);
  Fill(other, {"B1 "});
  ui.Answer(Answer::OK);
  EXPECT_FALSE(RetrieveFI(ui, other, dir.File("gone.FI")));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            " FI file " + dir.File("gone.FI") + " - Error # 53 was generated by Tavri\rFile not found");
  EXPECT_EQ(RowsOf(other), Rows{"B1 "});
  EXPECT_EQ(other.lblFIFile, "FI not saved");
  EXPECT_FALSE(other.saveEnabled);
  EXPECT_FALSE(other.shown);
  EXPECT_EQ(fi.writer.FIFilePath, dir.File("t.FI"));
}

TEST_F(FIEditorTest, SaveAsksInTheBalanceWindowOnly) {
  const std::string path = dir.File("a.FI");
  dir.Write("a.FI", "old\r\n");
  fi.writer.FIFilePath = path;
  // The grid now differs from the file on disk, so the reads below show which of the saves really
  // wrote.
  Fill(bal, {"B1 ", "B3 *"});

  ui.Answer(Answer::No);
  SaveFI(ui, bal);
  // After a No the old bytes are still there.
  EXPECT_EQ(dir.Read("a.FI"), "old\r\n");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "Are you sure you wish to save the current model in " + path + "?  This will replace the existing file.");
  EXPECT_EQ(ui.boxes[0].title, "Save FI");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);

  ui.Answer(Answer::Yes);
  SaveFI(ui, bal);
  EXPECT_EQ(dir.Read("a.FI"), "B1 \r\nB3 *\r\n");

  Fill(tac, {"T1 "});
  // No answer is queued, because the Tactics window overwrites the file without asking; the box
  // count stays at the two Balance questions. It writes to the same path, since that is shared.
  SaveFI(ui, tac);
  EXPECT_EQ(dir.Read("a.FI"), "T1 \r\n");
  EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST_F(FIEditorTest, AFailedSaveSaysSoAndChangesNothing) {
  dir.Write("ro.FI", "old\r\n");
  ::chmod(dir.File("ro.FI").c_str(), 0444);
  // The read-only mode is what makes the save fail, which needs a user other than root.
  fi.writer.FIFilePath = dir.File("ro.FI");
  tac.lblFIFile = dir.File("ro.FI");
  tac.saveEnabled = true;
  Fill(tac, {"T1 "});
  ui.Answer(Answer::OK);
  SaveFI(ui, tac);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{" FI file " + dir.File("ro.FI") +
                                                     " - Error # 70 was generated by Tavri\rPermission denied"});
  EXPECT_EQ(dir.Read("ro.FI"), "old\r\n");

  // Save As into a read-only file: path, label and Save stay as they were.
  ui.File(dir.File("ro.FI"));
  // Path and label name another file, and Save is off, so any change made before the write had
  // succeeded would show.
  fi.writer.FIFilePath = dir.File("other.FI");
  tac.lblFIFile = dir.File("other.FI");
  tac.saveEnabled = false;
  // The Yes is for replacing the existing file, the OK for the error that follows.
  ui.Answer(Answer::Yes).Answer(Answer::OK);
  SaveFIAs(s, ui, tac);
  EXPECT_EQ(ui.boxes.back().title, "Error");
  EXPECT_EQ(fi.writer.FIFilePath, dir.File("other.FI"));
  EXPECT_EQ(tac.lblFIFile, dir.File("other.FI"));
  EXPECT_FALSE(tac.saveEnabled);
  EXPECT_EQ(dir.Read("ro.FI"), "old\r\n");
}

TEST_F(FIEditorTest, SaveAsAsksTheRightQuestion) {
  s.sys.SysSettings.DefaultFilePath.set("/data");
  Fill(bal, {"B1 "});

  // An empty choice stands for Cancel; label, path and files are then left alone.
  ui.File(std::nullopt);  // Cancel
  SaveFIAs(s, ui, bal);
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.fileDialogs[0].kind, FileDialogKind::Save);
  EXPECT_EQ(ui.fileDialogs[0].filter, "All Files (*.*)|*.*| FI files (*.FI)|*.FI");
  EXPECT_EQ(ui.fileDialogs[0].filterIndex, 2);
  EXPECT_EQ(ui.fileDialogs[0].initialFolder, "/data");
  EXPECT_EQ(bal.lblFIFile, "FI not saved");

  // A new name: written without a question, Save enabled.
  ui.File(dir.File("new.FI"));
  // Path, label and Save change together once the file is written, and here no box appears because
  // nothing is replaced.
  SaveFIAs(s, ui, bal);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(dir.Read("new.FI"), "B1 \r\n");
  EXPECT_EQ(fi.writer.FIFilePath, dir.File("new.FI"));
  EXPECT_EQ(bal.lblFIFile, dir.File("new.FI"));
  EXPECT_TRUE(bal.saveEnabled);

  // The name already shown: its own question, titled.
  Fill(bal, {"B2 *"});
  // The chosen name is trimmed before it is compared with the file shown; with the spaces left on,
  // it would not match and the general question would be asked.
  ui.File(" " + dir.File("new.FI") + " ").Answer(Answer::No);
  SaveFIAs(s, ui, bal);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "File already exits.  Replace?");
  EXPECT_EQ(ui.boxes[0].title, "Save As Error");
  EXPECT_EQ(dir.Read("new.FI"), "B1 \r\n");

  // Another existing file: the general question.
  dir.Write("other.FI", "x\r\n");
  ui.File(dir.File("other.FI")).Answer(Answer::No);
  SaveFIAs(s, ui, bal);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text, "Do you want to replace the existing file?");
  EXPECT_EQ(ui.boxes[1].title, "");
  EXPECT_EQ(dir.Read("other.FI"), "x\r\n");
  // A No leaves the path at the file last saved, so a later plain Save does not go to the file the
  // user declined to replace.
  EXPECT_EQ(fi.writer.FIFilePath, dir.File("new.FI"));
  ui.File(dir.File("other.FI")).Answer(Answer::Yes);
  SaveFIAs(s, ui, bal);
  EXPECT_EQ(dir.Read("other.FI"), "B2 *\r\n");
  EXPECT_EQ(bal.lblFIFile, dir.File("other.FI"));

  // A folder that does not exist: no file to replace, and the write says why it failed.
  ui.File(dir.File("none/x.FI")).Answer(Answer::OK);
  SaveFIAs(s, ui, bal);
  // The four boxes are the question for the shown file, the general question answered No and then
  // Yes, and this error.
  ASSERT_EQ(ui.boxes.size(), 4u);
  EXPECT_EQ(ui.boxes[3].text,
            " FI file " + dir.File("none/x.FI") + " - Error # 53 was generated by Tavri\rFile not found");
  // The failed write leaves both path and label on the last file that was saved.
  EXPECT_EQ(fi.writer.FIFilePath, dir.File("other.FI"));
  EXPECT_EQ(bal.lblFIFile, dir.File("other.FI"));
}

// A name typed without an extension under the FI filter is saved with ".FI", so that Retrieve FI
// File, whose filter is the same, lists it; an existing file of that name is asked about.
TEST_F(FIEditorTest, SaveAsAddsTheFilterExtensionToANameWithout) {
  Fill(bal, {"B1 "});
  // The second argument is the filter chosen in the dialog, 2 being the FI entry. That choice
  // decides whether an extension is added.
  ui.File(dir.File("plan"), 2);
  SaveFIAs(s, ui, bal);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(dir.Read("plan.FI"), "B1 \r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("plan")));
  EXPECT_EQ(fi.writer.FIFilePath, dir.File("plan.FI"));
  EXPECT_EQ(bal.lblFIFile, dir.File("plan.FI"));

  // The same name again is the file shown; another without an extension replaces only when told.
  Fill(bal, {"B2 *"});
  ui.File(dir.File("plan"), 2).Answer(Answer::No);
  // The extension is added before the comparison: "plan" becomes plan.FI, the file shown, and so
  // gets that file's own question.
  SaveFIAs(s, ui, bal);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"File already exits.  Replace?"});
  dir.Write("other.FI", "x\r\n");
  // No file called "other" exists, but other.FI does. Testing the name as typed would miss it and
  // replace it unasked.
  ui.File(dir.File("other"), 2).Answer(Answer::No);
  SaveFIAs(s, ui, bal);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{"Do you want to replace the existing file?"});
  EXPECT_EQ(dir.Read("other.FI"), "x\r\n");

  // Under "All Files" the name stays as typed.
  ui.File(dir.File("plain"), 1);
  SaveFIAs(s, ui, bal);
  EXPECT_EQ(dir.Read("plain"), "B2 *\r\n");
  EXPECT_EQ(fi.writer.FIFilePath, dir.File("plain"));
}

TEST_F(FIEditorTest, TheTacticsSaveAsDialogStartsWhereItWasLeft) {
  s.sys.SysSettings.DefaultFilePath.set("/data");
  // Two dialogs are queued: the first picks a file, the second is cancelled and serves to record
  // where it opened.
  ui.File(dir.File("t.FI")).File(std::nullopt);
  SaveFIAs(s, ui, tac);
  SaveFIAs(s, ui, tac);
  ASSERT_EQ(ui.fileDialogs.size(), 2u);
  // The Tactics window does not pass on the default path set above, unlike Balance. Its first
  // dialog gets no folder, and the next one gets the folder of the file chosen before.
  EXPECT_EQ(ui.fileDialogs[0].initialFolder, "");
  EXPECT_EQ(ui.fileDialogs[1].initialFolder, dir.path());
}

TEST_F(FIEditorTest, ExitHidesAndKeepsTheRows) {
  Fill(tac, {"T1 "});
  tac.shown = true;
  ExitFI(tac);
  EXPECT_FALSE(tac.shown);
  // Leaving hides the window without emptying it, so the rows are there when it is shown again.
  EXPECT_EQ(RowsOf(tac), Rows{"T1 "});
}

TEST(FICaptions, ButtonsLabelsAndTheResizeRule) {
  // The index counts from 0 while report numbers count from 1: 1 gives B2 and 23 gives T24. The
  // leading space of the later Add captions is part of the text.
  EXPECT_EQ(FIAddCaption(true, 0), "Add B1");
  EXPECT_EQ(FIAddCaption(true, 1), " Add B2");
  EXPECT_EQ(FIAddCaption(false, 1), " Add T2");
  EXPECT_EQ(FIInsertCaption(false, 23), "Insert T24");
  EXPECT_EQ(FILabelText(kBalReportLabels[13]), "B14 - Neighborhood Vol  & MS");
  // A doubled ampersand becomes a single one, while a lone one between spaces is kept.
  EXPECT_EQ(FILabelText("a && b & c"), "a & b & c");

  const FIGridPlace bal = FIGridLayout(true, 15000, 10000);
  EXPECT_EQ(bal.left, 4800);
  EXPECT_EQ(bal.top, 840);
  // Width is what remains after the margin and the left edge: 15000 - 200 - 4800 = 10000. Height
  // works alike: 10000 - 800 - 840 = 8360.
  EXPECT_EQ(bal.width, 15000 - 200 - 4800);
  EXPECT_EQ(bal.height, 10000 - 800 - 840);
  const FIGridPlace tac = FIGridLayout(false, 5000, 1400);
  EXPECT_EQ(tac.top, 600);
  EXPECT_EQ(tac.width, -1);  // 4800 is not less than 5000 - 200
  // The available height is 1400 - 800 = 600, which does not exceed the top of 600. As with the
  // width, -1 is returned in place of a size of zero.
  EXPECT_EQ(tac.height, -1);
}

}  // namespace
}  // namespace tavri
