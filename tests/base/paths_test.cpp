/*
 * Runs the path helpers, the atomic save and the whole-file read, mostly against real files in a
 * temporary folder. A save gets a callback that writes its bytes into a ByteSink; afterwards the
 * tests look at the target's contents and at the number of entries in the folder, so a temporary
 * left behind shows up as one too many. Failures are expected as RuntimeError, mostly told apart
 * by number.
 */
#include "base/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/records.h"
#include "base/runtime_error.h"
#include "support/failing_sink.h"
#include "support/pipe_in_place.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// Counts the entries directly in the folder, subfolders and links included, without going down
// into subfolders.
size_t FilesIn(const std::string& dir) {
  size_t n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(PathsTest, ProgramFolderIsTheExecutablesFolder) {
  std::string f = ProgramFolder();
  // Stops the test here if the name is empty, because back() on an empty string is undefined.
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(ProgramPath()));
  EXPECT_EQ(FolderOf(ProgramPath()), f);
}

TEST(PathsTest, FolderAndFileName) {
  EXPECT_EQ(FolderOf("/a/b/c.bal"), "/a/b/");
  EXPECT_EQ(FileNameOf("/a/b/c.bal"), "c.bal");
  EXPECT_EQ(FileNameOf("c.bal"), "c.bal");
  EXPECT_EQ(WithSlash("/a"), "/a/");
  EXPECT_EQ(WithSlash("/a/"), "/a/");
  // An empty folder name stays empty: a slash added to it would name the root.
  EXPECT_EQ(WithSlash(""), "");
}

// A save dialog's answer gets the extension of the filter entry in force only when it has none and
// the entry names one extension.
TEST(PathsTest, WithFilterExtension) {
  constexpr std::string_view fi = "All Files (*.*)|*.*| FI files (*.FI)|*.FI";
  struct Case {
    const char* typed;
    std::string_view filter;
    int index;
    const char* saved;
  };
  // Entries count from 1, so 2 is the FI entry, while 0 and 3 name none. The patterns *.p* and
  // *.bmp;*.wmf do not settle on one extension, so the name stays as typed.
  const Case cases[] = {
      {"/d/plan", fi, 2, "/d/plan.FI"},
      {"plan", fi, 2, "plan.FI"},
      {"/d/plan", fi, 1, "/d/plan"},           // all files
      {"/d/plan.txt", fi, 2, "/d/plan.txt"},   // an extension of its own
      {"/d/plan.", fi, 2, "/d/plan."},         // a dot typed is an extension asked for
      {"/d.v2/plan", fi, 2, "/d.v2/plan.FI"},  // a dot in a folder is none
      {"/d/.plan", fi, 2, "/d/.plan.FI"},
      {"/d/plan", fi, 3, "/d/plan"},  // no such entry
      {"/d/plan", fi, 0, "/d/plan"},
      {"/d/plan", "Tactic files (*.p*)|*.p*", 1, "/d/plan"},
      {"/d/plan", "Pictures|*.bmp;*.wmf", 1, "/d/plan"},
      {"/d/plan", "Tab files (*.tab)|*.tab", 1, "/d/plan.tab"},
      {"", fi, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " with entry " + std::to_string(c.index));
    EXPECT_EQ(WithFilterExtension(c.typed, c.filter, c.index), c.saved);
  }
}

TEST(PathsTest, FindsProgramFilesIgnoringCaseExactPreferred) {
  TempDir dir;
  dir.Write("TAVRI.SYS", "upper");
  auto hit = FindFileNoCase(dir.path(), "Tavri.sys");
  ASSERT_TRUE(hit);
  // The result carries the name as it is on disk, not as it was asked for.
  EXPECT_EQ(*hit, dir.File("TAVRI.SYS"));
  // Both spellings now lie side by side, which takes a file system that tells case apart; the
  // exact one must win.
  dir.Write("Tavri.sys", "exact");
  EXPECT_EQ(*FindFileNoCase(dir.path(), "Tavri.sys"), dir.File("Tavri.sys"));
  EXPECT_FALSE(FindFileNoCase(dir.path(), "fcst.txt"));
  std::filesystem::create_directory(dir.File("FCST.TXT"));
  EXPECT_FALSE(FindFileNoCase(dir.path(), "fcst.txt"));  // a folder is no file
  // A folder that does not exist gives an empty result, not an exception.
  EXPECT_FALSE(FindFileNoCase(dir.File("nowhere"), "fcst.txt"));
}

TEST(PathsTest, AtomicSaveReplacesTheTarget) {
  TempDir dir;
  // Longer than what is saved over it, so that a tail of old bytes would show if the file were
  // overwritten without being cut.
  dir.Write("m.bal", "old contents that are longer");
  SaveFileAtomic(dir.File("m.bal"), [](ByteSink& s) { s.Write("new", 3); });
  EXPECT_EQ(dir.Read("m.bal"), "new");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
  SaveFileAtomic(dir.File("fresh.bal"), [](ByteSink& s) { s.Write("abc", 3); });
  EXPECT_EQ(dir.Read("fresh.bal"), "abc");
}

TEST(PathsTest, FailedSaveLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  dir.Write("m.bal", "old bytes");
  // The limits lie below the ten bytes written: nothing through, one byte through, and half of
  // them.
  for (size_t failAfter : {0u, 1u, 5u}) {
    try {
      SaveFileAtomic(dir.File("m.bal"), [&](ByteSink& s) {
        FailingSink f(s, failAfter);
        f.Write("0123456789", 10);
      });
      // Reached only when no exception came. FAIL returns from the test and throws nothing, so the
      // handler below does not catch it.
      FAIL() << "save should fail";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kErrDiskFull);
    }
    EXPECT_EQ(dir.Read("m.bal"), "old bytes");
    EXPECT_EQ(FilesIn(dir.path()), 1u);
  }
}

TEST(PathsTest, SaveIntoAMissingFolderRaisesAndCreatesNothing) {
  TempDir dir;
  try {
    SaveFileAtomic(dir.File("no/such/m.bal"), [](ByteSink& s) { s.Write("x", 1); });
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kErrFileNotFound);
  }
  // A name of blanks alone is refused as well; only the exception type is checked.
  EXPECT_THROW(SaveFileAtomic("  ", [](ByteSink&) {}), RuntimeError);
}

TEST(PathsTest, SaveRefusesAFileItsOwnerMadeReadOnly) {
  TempDir dir;
  dir.Write("m.bal", "old bytes");
  // On POSIX systems, renaming over a file asks for write permission on the folder, not on the
  // file. A save that swaps in a new file would therefore replace a read-only one unless it looks
  // at the file's own mode.
  std::filesystem::permissions(dir.File("m.bal"), std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read);
  try {
    SaveFileAtomic(dir.File("m.bal"), [](ByteSink& s) { s.Write("new", 3); });
    FAIL() << "a read-only file was replaced";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kErrPermission);
    EXPECT_EQ(e.description(), "Permission denied");
  }
  EXPECT_EQ(dir.Read("m.bal"), "old bytes");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(PathsTest, SaveTakesTheLongestLegalName) {
  TempDir dir;
  // 255 bytes is the usual limit for one file name on Linux. A temporary name made by lengthening
  // the target's would go past it, so the save has to cope with names that leave little or no
  // room.
  for (size_t length : {247u, 248u, 255u}) {
    const std::string name(length, 'm');
    SaveFileAtomic(dir.File(name), [](ByteSink& s) { s.Write("abc", 3); });
    EXPECT_EQ(dir.Read(name), "abc") << length;
    // The first save creates the file and this one replaces it; both must work at this length.
    SaveFileAtomic(dir.File(name), [](ByteSink& s) { s.Write("again", 5); });
    EXPECT_EQ(dir.Read(name), "again") << length;
    std::filesystem::remove(dir.File(name));
    EXPECT_EQ(FilesIn(dir.path()), 0u) << length;
  }
}

TEST(PathsTest, SaveThroughALinkWritesTheFileItNames) {
  namespace fs = std::filesystem;
  TempDir dir;
  fs::create_directory(dir.File("data"));
  dir.Write("data/m.bal", "old");
  // A relative link target counts from the folder the link is in, not from the working directory.
  // The chained link reaches m.bal through this one, and the dangling one names a file that does
  // not exist until the save creates it.
  fs::create_symlink("data/m.bal", dir.File("relative.bal"));
  fs::create_symlink(dir.File("relative.bal"), dir.File("chained.bal"));
  fs::create_symlink("data/fresh.bal", dir.File("dangling.bal"));
  struct Case {
    const char* link;
    const char* named;
  } cases[] = {{"relative.bal", "data/m.bal"}, {"chained.bal", "data/m.bal"}, {"dangling.bal", "data/fresh.bal"}};
  for (const Case& c : cases) {
    const std::string text = std::string("saved through ") + c.link;
    SaveFileAtomic(dir.File(c.link), [&](ByteSink& s) { s.Write(text.data(), text.size()); });
    // Renaming a new file onto the link's own name would turn the link into a plain file and leave
    // the named file as it was.
    EXPECT_TRUE(fs::is_symlink(dir.File(c.link))) << c.link;
    EXPECT_EQ(dir.Read(c.named), text) << c.link;
  }
  // m.bal and the fresh.bal just created. The outer folder holds the data folder and three links,
  // so a temporary in either place would be counted.
  EXPECT_EQ(FilesIn(dir.File("data")), 2u);
  EXPECT_EQ(FilesIn(dir.path()), 4u);
}

TEST(PathsTest, ReadWholeFile) {
  TempDir dir;
  // The explicit length keeps the zero byte; without it the string would end after the a.
  dir.Write("a.bin", std::string("a\0b", 3));
  EXPECT_EQ(ReadWholeFile(dir.File("a.bin")), std::string("a\0b", 3));
  try {
    ReadWholeFile(dir.File("none"));
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 53);
  }
}

// What is not a regular file is refused before a byte is read, a pipe and a device as a folder.
TEST(PathsTest, ReadingRefusesWhatIsNoRegularFileAtOnce) {
  TempDir dir;
  PipeInPlace pipe(dir.File("pipe"));
  for (const std::string& path : {dir.path(), pipe.path(), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    // 0 stands for no error, so a read that wrongly succeeds fails the comparison with 75.
    int number = 0;
    std::string description;
    // Opening a pipe for reading normally waits for a writer, so the refusal has to come without
    // such a wait or the call would hang.
    EXPECT_TRUE(pipe.ReturnsAtOnce([&] {
      try {
        ReadWholeFile(path);
      } catch (const RuntimeError& e) {
        number = e.number();
        description = e.description();
      }
    }));
    EXPECT_EQ(number, 75);
    EXPECT_EQ(description, ErrorDescription(75));
  }
}

}  // namespace
}  // namespace tavri
