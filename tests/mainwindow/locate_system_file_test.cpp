/*
 * Checks how the system file is found at start: first in the program folder, then through a file
 * dialog, and otherwise by giving up with false. Real temporary folders hold the files, and a
 * scripted ui supplies the answers and dialog results, queued before FindSystemFile runs. The
 * session carries the result, namely path, folder and decoded header, and after a refused file
 * that header must still be empty.
 */
#include "mainwindow/locate_system_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/system_file.h"
#include "session/session.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// Builds a readable system file. The census year 1999 is a mark: finding it in the session shows
// that the header came from this file. A maxFacilities of 0 or less gives a complete file that is
// still refused.
std::string SystemFileBytes(int16_t maxFacilities = 500) {
  ModelHeader h = DefaultSysHeader();
  h.MaxFacilities = maxFacilities;
  h.CensusYear = 1999;
  std::vector<uint8_t> bytes = EncodeSystemFile(h, DefaultSysSettings());
  return std::string(bytes.begin(), bytes.end());
}

struct LocateFixture : ::testing::Test {
  TempDir program;
  TempDir other;
  Session s;
  ScriptedUi ui;
  LocateFixture() { s.env.programFolder = program.path(); }

  // The path is the one looked for in the program folder, not the one picked later. An ASSERT in
  // this helper leaves the helper alone; the calling test goes on.
  void ExpectMissingMessage(const std::string& path) {
    // At least one, because a run that gives up raises further boxes after this one.
    ASSERT_GE(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Could not find " + path + "  Please locate the tavri.sys file");
    EXPECT_EQ(ui.boxes[0].title, "");
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].filter, "System Files (*.sys)|*.sys| All files (*.*)|*.*");
    EXPECT_EQ(ui.fileDialogs[0].filterIndex, 1);
    EXPECT_EQ(ui.fileDialogs[0].initialFolder, program.path());
    EXPECT_TRUE(ui.fileDialogs[0].mustExist);
  }
};

// The folder comes back with a closing slash, and the root, which already ends in one, must not
// get a second.
TEST(ProgramSystemFileTest, ProgramFolderAndTheRoot) {
  SysFileLocation root = ProgramSystemFile("/");
  EXPECT_EQ(root.SysFolder, "/");
  EXPECT_EQ(root.SysFilePath, "/Tavri.sys");
  SysFileLocation nested = ProgramSystemFile("/nowhere/tavri");
  EXPECT_EQ(nested.SysFolder, "/nowhere/tavri/");
  EXPECT_EQ(nested.SysFilePath, "/nowhere/tavri/Tavri.sys");
}

TEST_F(LocateFixture, FoundInTheProgramFolderWhateverItsCase) {
  program.Write("TAVRI.SYS", SystemFileBytes());
  EXPECT_TRUE(FindSystemFile(s, ui));
  // The stored path keeps the spelling found on disk, not the "Tavri.sys" that was searched for.
  EXPECT_EQ(s.sys.SysFilePath, program.File("TAVRI.SYS"));
  EXPECT_EQ(s.sys.SysFolder, program.path());
  EXPECT_EQ(s.sys.SysHeader.CensusYear, 1999);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(LocateFixture, MissingAsksForAFileAndTakesItsFolder) {
  // A different name in a different folder: the user's pick is judged by its content, and path and
  // folder both follow it.
  other.Write("alt.sys", SystemFileBytes());
  ui.Answer(Answer::OK).File(other.File("alt.sys"));
  EXPECT_TRUE(FindSystemFile(s, ui));
  ExpectMissingMessage(program.File("Tavri.sys"));
  EXPECT_EQ(s.sys.SysFilePath, other.File("alt.sys"));
  EXPECT_EQ(s.sys.SysFolder, other.path());
  EXPECT_EQ(s.sys.SysHeader.CensusYear, 1999);
}

TEST_F(LocateFixture, CancellingGivesUp) {
  // nullopt stands for a cancelled dialog. The order is that of the run: missing message, dialog,
  // closing message.
  ui.Answer(Answer::OK).File(std::nullopt).Answer(Answer::OK);
  EXPECT_FALSE(FindSystemFile(s, ui));
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text, " Unable to locate tavri.sys file.  Exiting program.");
  EXPECT_EQ(ui.boxes[1].title, "");
}

TEST_F(LocateFixture, UnusableFilesInTheProgramFolderCountAsMissing) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The first is cut to 4000 bytes; the other two have their full length but hold 0 and -3 as the
  // number of facilities.
  for (const Case& c : {Case{"short", SystemFileBytes().substr(0, 4000)}, Case{"no facilities", SystemFileBytes(0)},
                        Case{"negative facilities", SystemFileBytes(-3)}}) {
    SCOPED_TRACE(c.name);
    // A new ui per case makes boxes[0] this case's message. The session is shared by the cases, so
    // a header kept from one would show up in the check at the end of the loop.
    ScriptedUi fresh;
    program.Write("Tavri.sys", c.bytes);
    fresh.Answer(Answer::OK).File(std::nullopt).Answer(Answer::OK);
    EXPECT_FALSE(FindSystemFile(s, fresh));
    EXPECT_EQ(fresh.boxes[0].text,
              "Could not find " + program.File("Tavri.sys") + "  Please locate the tavri.sys file");
    EXPECT_EQ(s.sys.SysHeader, ModelHeader{}) << "nothing of the refused file is kept";
  }
}

TEST_F(LocateFixture, AnUnreadableFileCountsAsMissing) {
  // A folder by that name is found by the search but fails on reading, which must lead to the same
  // question as a missing file.
  std::filesystem::create_directory(program.File("Tavri.sys"));  // present, but no file to read
  ui.Answer(Answer::OK).File(std::nullopt).Answer(Answer::OK);
  EXPECT_FALSE(FindSystemFile(s, ui));
  ExpectMissingMessage(program.File("Tavri.sys"));
}

TEST_F(LocateFixture, ALocatedFileThatFailsIsReportedAndGivesUp) {
  other.Write("notes.txt", "hello");
  // Three answers for three boxes: missing file, the fault in the picked file, and the closing
  // message. The dialog gets one file, as a failed pick is not followed by another try.
  ui.Answer(Answer::OK).File(other.File("notes.txt")).Answer(Answer::OK).Answer(Answer::OK);
  EXPECT_FALSE(FindSystemFile(s, ui));
  ASSERT_EQ(ui.boxes.size(), 3u);
  // The expected text is made from reading the same file again, so the test does not depend on the
  // exact wording of the error.
  EXPECT_EQ(ui.boxes[1].text, SysFileErrorText(other.File("notes.txt"), ReadSystemFile(other.File("notes.txt"))));
  EXPECT_EQ(ui.boxes[2].text, " Unable to locate tavri.sys file.  Exiting program.");
  EXPECT_EQ(s.sys.SysHeader, ModelHeader{});
}

}  // namespace
}  // namespace tavri
