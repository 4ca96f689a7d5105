/*
 * Runs the save commands against a small model held in memory and a scripted user, with files
 * going to a temporary folder. A test queues the answers to boxes and file dialogs first, then
 * calls SaveModel, SaveModelAs, OfferToSave or Quit, and then compares the model header, the base
 * values, the recorded screen texts and the disk with what that path should leave. Answers are
 * used up in the order queued, so each queue mirrors the order in which the command asks. The
 * working values and the header start out different from what a save leaves, which lets a test
 * tell a stamp, a copy or a roll-back from no change.
 */
#include "mainwindow/save_model.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "base/codec.h"
#include "base/settings_store.h"
#include "calc/read_model.h"
#include "mainwindow/model_mode.h"
#include "mainwindow/open_model.h"
#include "model/model_file.h"
#include "mainwindow/quit.h"
#include "model_command_fixture.h"
#include "session/recent_models.h"

namespace tavri {
namespace {

struct SaveModelTest : ModelCommandFixture {
  void SetUp() override {
    BuildSmallModel(s);
    // A save stamps another tag, format version 9 and release 3, so these starting values show
    // whether the stamp happened and whether a failed write put the header back.
    s.model.Header.Tag.set("old tag");
    s.model.Header.FormatVersion = 8;
    s.model.Header.Release = 1;
    // Working values apart from the bases, so a copy shows.
    s.model.Sectors[1].FloatPct = 33;
    s.model.Sectors[1].Pce = 4400;
    s.model.Facilities[2].DrawPct = 77;
  }
  // One sector and one facility stand for the whole copy. The result is true only when all three
  // values have arrived in their bases.
  bool BasesCopied() const {
    return s.model.Sectors[1].BaseFloatPct == 33 && s.model.Sectors[1].BasePce == 4400 &&
           s.model.Facilities[2].BaseDraw == 77;
  }
  // stat also succeeds on a folder, so this tells only that something has that name; the
  // failed-write test checks for a folder separately.
  bool Exists(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
  }
  // Only the kind of model changes; the data from SetUp stays the same. That is enough to switch
  // the tag letter, the extension rules and the copying of bases.
  void Tactics() { s.run.ModelKind = "Tactics"; }
};

TEST_F(SaveModelTest, SaveModelNeedsACommitAndAFile) {
  // No path is set in either call, yet the first one complains about errors: the commit is tried
  // before the file name is looked at. Both refusals come before the bases are copied.
  failCommit = true;
  ui.Answer(Answer::OK).Answer(Answer::OK);
  EXPECT_FALSE(SaveModel(c));
  failCommit = false;
  EXPECT_FALSE(SaveModel(c));
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{"Errors must be corrected before model is saved.",
                                                      " There is no current file. Use Save As to save file"}));
  EXPECT_FALSE(BasesCopied());
}

// The question comes before the header is stamped and before the file is created, so No leaves
// nothing to undo.
TEST_F(SaveModelTest, SaveModelAnsweredNoTouchesNothing) {
  s.run.ModelPath = dir.File("m.bal");
  ui.Answer(Answer::No);
  EXPECT_FALSE(SaveModel(c));
  EXPECT_EQ(ui.boxes[0].text, "Are you sure you wish to save the current model in " + dir.File("m.bal") +
                                  "?  This will replace the existing file.");
  EXPECT_EQ(ui.boxes[0].title, "Save Model");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(TrimRight(s.model.Header.Tag.str()), "old tag");
  EXPECT_EQ(s.model.Header.FormatVersion, 8);
  EXPECT_FALSE(Exists(dir.File("m.bal")));
}

TEST_F(SaveModelTest, ABalanceSaveStampsCopiesBasesAndWrites) {
  const std::string path = dir.File("m.bal");
  s.run.ModelPath = path;
  ui.Answer(Answer::Yes);
  EXPECT_TRUE(SaveModel(c));
  EXPECT_TRUE(BasesCopied());
  // The tag has a fixed width, so its padding is trimmed before comparing. The character at index
  // 9 tells the kinds apart: B for a balance save, T for a tactics save.
  EXPECT_EQ(TrimRight(s.model.Header.Tag.str()), "QXM VMZ LB : TAVRI 2007**");
  EXPECT_EQ(s.model.Header.FormatVersion, 9);
  EXPECT_EQ(s.model.Header.Release, 3);
  EXPECT_EQ(port.Text("lblhead_33"), "9");
  // The empty second status clears the line once the save is over.
  EXPECT_EQ(ui.statuses, (std::vector<std::string>{"Saving Model", ""}));
  EXPECT_TRUE(Exists(path));
  // Save Model names no new file.
  EXPECT_EQ(s.run.Recent.RecentCount, 0);
  EXPECT_EQ(port.Text("lblhead_37"), "");
}

TEST_F(SaveModelTest, SaveModelLooksAfterTheLastDotOfTheWholePathInTactics) {
  Tactics();
  struct Case {
    std::string path;
    bool refused;
  };
  // The first letter after the last dot decides, in either case: city.bal.p1 gives p and is saved
  // although .bal comes earlier, while city.bal gives b and city.B2 gives B, and both are refused.
  const Case cases[] = {
      {dir.File("city.bal.p1"), false}, {dir.File("city.p1"), false}, {dir.File("city.bal"), true},
      {dir.File("city.B2"), true},      {dir.File("city"), false},  // the folder's own first character is taken
  };
  for (const Case& k : cases) {
    s.run.ModelPath = k.path;
    // A refused save turns the menu entry off, so it is turned on again for each case; otherwise
    // the check below could pass on the state left by the case before.
    EnableSaveModel(c, true);
    ui.Answer(Answer::Yes);
    // The Yes answers the question whether to replace the file. The refusal comes after it as a
    // second box, which needs its own OK.
    if (k.refused) ui.Answer(Answer::OK);
    EXPECT_EQ(SaveModel(c), !k.refused) << k.path;
    std::vector<std::string> texts = ui.TakeTexts();
    EXPECT_EQ(texts.size(), k.refused ? 2u : 1u) << k.path;
    if (k.refused) {
      EXPECT_EQ(texts.back(), "When in tactics mode the first letter of the extension should not be b.");
      EXPECT_FALSE(Enabled("mnuFSavMod"));
      EXPECT_FALSE(Exists(k.path));
    }
    // All cases share one model. The first save is accepted and stamps the T tag, and the later
    // cases show that it stays. Tactics saves leave the bases alone.
    EXPECT_EQ(TrimRight(s.model.Header.Tag.str()), "QXM VMZ LT : TAVRI 2007**");
    EXPECT_FALSE(BasesCopied());
  }
}

// The bases are copied before the file dialog opens, so they stay copied when the dialog is
// cancelled. The header is stamped later and still has the old tag.
TEST_F(SaveModelTest, SaveAsCancelledStillCopiesBalanceBases) {
  s.sys.SysSettings.DefaultFilePath.set("/data/");
  ui.File(std::nullopt);
  EXPECT_FALSE(SaveModelAs(c));
  EXPECT_TRUE(BasesCopied());
  EXPECT_TRUE(ui.boxes.empty());
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.fileDialogs[0].kind, FileDialogKind::Save);
  EXPECT_EQ(ui.fileDialogs[0].filter, "All Files (*.*)|*.*|  Balance files (*.bal)|*.bal");
  // The filter string is made of pairs of description and pattern, and the index counts pairs from
  // 1, so 2 offers the *.bal files first.
  EXPECT_EQ(ui.fileDialogs[0].filterIndex, 2);
  EXPECT_EQ(ui.fileDialogs[0].initialFolder, "/data/");
  EXPECT_EQ(TrimRight(s.model.Header.Tag.str()), "old tag");
}

TEST_F(SaveModelTest, SaveAsNamesTheModelAfterTheNewFile) {
  const std::string path = dir.File("new.bal");
  s.run.ModelPath = dir.File("old.bal");
  // The file does not exist yet, so no replace question comes up and no box answer is queued.
  ui.File(path);
  EXPECT_TRUE(SaveModelAs(c));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(ui.fileDialogs[0].fileName, dir.File("old.bal"));
  EXPECT_TRUE(Exists(path));
  EXPECT_EQ(s.run.ModelPath, path);
  // The base path is the full path without its extension: new.bal gives new in the same folder.
  EXPECT_EQ(s.run.ModelBasePath, dir.File("new"));
  // rfind with position 0 matches only at the start, so this tests for a prefix; what follows the
  // separator is left open.
  EXPECT_EQ(port.Text("lblhead_37").rfind(path + "  -  ", 0), 0u);
  EXPECT_EQ(port.Text("", "frmFITac"), "Tavri Professional  " + path);
  EXPECT_TRUE(Enabled("mnuFSavMod"));
  EXPECT_EQ(port.recent.RecentCount, 1);
  EXPECT_EQ(port.recent.Paths[0], path);
  EXPECT_EQ(TrimRight(s.model.Header.Tag.str()), "QXM VMZ LB : TAVRI 2007**");
}

TEST_F(SaveModelTest, SaveAsRefusesTacticsNamesAndKeepsThePath) {
  Tactics();
  // The folder name has a dot of its own, to show that Save As looks for the extension in the file
  // name alone. For sub.b1/city it finds none and says so; taking the last dot of the whole path
  // would find b1 and give the other message.
  const std::string dotted = dir.path() + "sub.b1/";
  // The folder has to exist, because the accepted case city.p1 is really written into it.
  ASSERT_EQ(::mkdir(dotted.c_str(), 0700), 0);
  struct Case {
    std::string path;
    const char* message;  // nothing: accepted
  };
  const Case cases[] = {
      {dotted + "city", "All tactics file names should have a file extension (example - myfile.p1).  File not saved."},
      {dir.File("city.bal.p1"),
       "When in tactics mode the first letter of the extension should not be b. File is not saved."},
      {dir.File("city.Bx"),
       "When in tactics mode the first letter of the extension should not be b. File is not saved."},
      {dotted + "city.p1", nullptr},
  };
  for (const Case& k : cases) {
    // The path and the menu entry are set afresh for each case, so that a refusal can be seen to
    // keep the one and turn off the other.
    s.run.ModelPath = dir.File("kept.p1");
    EnableSaveModel(c, true);
    ui.File(k.path);
    // An accepted name brings up no box, so an answer is queued only for a refusal.
    if (k.message) ui.Answer(Answer::OK);
    EXPECT_EQ(SaveModelAs(c), k.message == nullptr) << k.path;
    if (k.message) {
      EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{k.message});
      EXPECT_EQ(s.run.ModelPath, dir.File("kept.p1"));
      EXPECT_FALSE(Enabled("mnuFSavMod"));
      EXPECT_FALSE(Exists(k.path));
    } else {
      EXPECT_EQ(s.run.ModelPath, k.path);
    }
  }
  EXPECT_FALSE(BasesCopied());
}

// No must leave both the old contents and the session's path alone; the path was never set here,
// so it stays empty.
TEST_F(SaveModelTest, AnExistingFileIsReplacedOnlyOnYes) {
  const std::string path = dir.File("there.bal");
  dir.Write("there.bal", "old");
  ui.File(path).Answer(Answer::No);
  EXPECT_FALSE(SaveModelAs(c));
  EXPECT_EQ(ui.boxes[0].text, "File already exists.  Replace?");
  EXPECT_EQ(ui.boxes[0].title, "Caution");
  EXPECT_EQ(dir.Read("there.bal"), "old");
  EXPECT_EQ(s.run.ModelPath, "");
}

// The same model open in two running copies: a save over the file the other copy has written since
// this one read or last saved it asks first, No keeping the other's save, Yes replacing it. A file
// nothing else wrote is saved as before, and so is one this copy itself wrote last.
TEST_F(SaveModelTest, ASaveOverAFileAnotherCopyWroteSinceAsksFirst) {
  const std::string path = dir.File("m.bal");
  // The write goes through a Session of its own, so the session under test learns nothing of it
  // and can notice it only from the file. ASSERT_TRUE returns from the lambda alone, which is why
  // the lambda has to return void.
  auto otherCopySaves = [&](const char* name) {
    // Another copy saves a moment later: file times go by the system clock's tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Session other;
    BuildSmallModel(other);
    other.model.Facilities[1].Name.set(name);
    ScriptedUi quiet;
    ASSERT_TRUE(WriteData(other, quiet, path));
  };
  // Reads the file into a separate session, so that looking at the disk changes neither the open
  // model nor what it remembers of the file. It returns a value, so it has to use EXPECT and not
  // ASSERT.
  auto nameOnDisk = [&] {
    Session back;
    back.env.memoryLimit = uint64_t{256} << 20;
    ScriptedUi quiet;
    quiet.AnswerAllWith(Answer::OK);
    EXPECT_TRUE(ReadDataVesk(back, quiet, path));
    return back.model.Facilities[1].Name.trimmed();
  };
  const std::string sure =
      "Are you sure you wish to save the current model in " + path + "?  This will replace the existing file.";
  const std::string changed = path + kChangedSinceRead;

  // Opened here: the stamp of the file as read.
  otherCopySaves("First");
  // The open's own notes are answered; the saves' questions below are queued.
  ui.AnswerAllWith(Answer::OK);
  ASSERT_TRUE(LoadModelFile(c, path, false));
  // Drops the texts of the open, so that the later comparisons hold only the questions of the
  // saves.
  ui.TakeTexts();
  s.model.Facilities[1].Name.set("Mine");

  otherCopySaves("Theirs");
  ui.Answer(Answer::Yes).Answer(Answer::No);
  EXPECT_FALSE(SaveModel(c));
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{sure, changed}));
  EXPECT_EQ(ui.boxes.back().buttons, MsgButtons::YesNo);
  EXPECT_EQ(ui.boxes.back().title, "Save Model");
  EXPECT_EQ(nameOnDisk(), "Theirs");

  // The No above did not count as having seen the other copy's save, so the same question comes
  // again. This time Yes replaces the file.
  ui.Answer(Answer::Yes).Answer(Answer::Yes);
  EXPECT_TRUE(SaveModel(c));
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{sure, changed}));
  EXPECT_EQ(nameOnDisk(), "Mine");
  // Written here last: nothing to ask.
  ui.Answer(Answer::Yes);
  EXPECT_TRUE(SaveModel(c));
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{sure});

  // Save As onto the same file asks the same.
  otherCopySaves("Theirs again");
  ui.File(path);
  ui.Answer(Answer::Yes).Answer(Answer::No);  // the file exists: replace it? then the question
  EXPECT_FALSE(SaveModelAs(c));
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{"File already exists.  Replace?", changed}));
  EXPECT_EQ(nameOnDisk(), "Theirs again");
}

TEST_F(SaveModelTest, AFailedWriteChangesNothingButShowsWhy) {
  // A folder where the file should go: the replace question, then the writer's message.
  const std::string folder = dir.path() + "folder.bal";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  s.run.ModelPath = dir.File("kept.bal");
  s.run.ModelBasePath = dir.File("kept");
  ui.File(folder).Answer(Answer::Yes).Answer(Answer::OK);
  EXPECT_FALSE(SaveModelAs(c));
  ASSERT_EQ(ui.boxes.size(), 2u);
  // Only the start of the message is compared, since the error number and text after it depend on
  // the platform.
  EXPECT_EQ(ui.boxes[1].text.rfind(" Sub WriteData - Error # ", 0), 0u) << ui.boxes[1].text;
  EXPECT_EQ(ui.boxes[1].title, "Error");
  EXPECT_EQ(s.run.ModelPath, dir.File("kept.bal"));
  EXPECT_EQ(s.run.ModelBasePath, dir.File("kept"));
  EXPECT_EQ(s.run.Recent.RecentCount, 0);
  EXPECT_EQ(port.Text("lblhead_37"), "");
  // The key is absent altogether: the failed save did not set the menu entry either way.
  EXPECT_EQ(port.enabled.count("Form1.mnuFSavMod"), 0u);
  // The tag and the format version are the old ones after the failure, so a later save starts from
  // the header as it was.
  EXPECT_EQ(TrimRight(s.model.Header.Tag.str()), "old tag");
  EXPECT_EQ(s.model.Header.FormatVersion, 8);
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));

  // Save Model to a file in a folder that is not there: the message, the header put back.
  s.run.ModelPath = dir.path() + "gone/m.bal";
  ui.Answer(Answer::Yes).Answer(Answer::OK);
  EXPECT_FALSE(SaveModel(c));
  EXPECT_EQ(ui.boxes.back().title, "Error");
  EXPECT_EQ(TrimRight(s.model.Header.Tag.str()), "old tag");
}

TEST_F(SaveModelTest, TheSaveOfferSavesByTheMenuState) {
  s.run.ModelPath = dir.File("m.bal");
  EnableSaveModel(c, true);
  // The first Yes accepts the offer and the second answers Save Model's own question, which is box
  // 1. With the menu entry on, the offer leads to Save Model; with it off, to Save As.
  ui.Answer(Answer::Yes).Answer(Answer::Yes);
  EXPECT_TRUE(OfferToSave(c, kSaveDataFirst));
  EXPECT_EQ(ui.boxes[1].title, "Save Model");

  EnableSaveModel(c, false);
  ui.Answer(Answer::Yes).File(std::nullopt);
  // A cancelled Save As still returns true, so the caller goes on. Only Cancel on the offer itself
  // returns false.
  EXPECT_TRUE(OfferToSave(c, kSaveDataFirst));
  EXPECT_EQ(ui.fileDialogs.size(), 1u);

  ui.Answer(Answer::Cancel);
  EXPECT_FALSE(OfferToSave(c, kSaveDataFirst));
  ui.Answer(Answer::No);
  EXPECT_TRUE(OfferToSave(c, kSaveDataFirst));
  EXPECT_EQ(ui.fileDialogs.size(), 1u);
}

TEST_F(SaveModelTest, QuitSavesThroughTheCommands) {
  MemorySettings store;
  ModelSavers savers = MakeModelSavers(c);
  // No path is set and the menu entry was never turned on, so the save goes to Save As. Cancelling
  // that dialog does not stop the program from quitting.
  ui.Answer(Answer::Yes).File(std::nullopt).Answer(Answer::Yes);
  EXPECT_TRUE(Quit(s, ui, store, savers));
  EXPECT_EQ(ui.fileDialogs.size(), 1u);
}

}  // namespace
}  // namespace tavri
