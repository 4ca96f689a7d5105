#include "base/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/records.h"
#include "base/runtime_error.h"
#include "support/failing_sink.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

size_t FilesIn(const std::string& dir) {
  size_t n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(PathsTest, ProgramFolderIsTheExecutablesFolder) {
  std::string f = ProgramFolder();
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
  EXPECT_EQ(WithSlash(""), "");
}

TEST(PathsTest, FindsProgramFilesIgnoringCaseExactPreferred) {
  TempDir dir;
  dir.Write("TAVRI.SYS", "upper");
  auto hit = FindFileNoCase(dir.path(), "Tavri.sys");
  ASSERT_TRUE(hit);
  EXPECT_EQ(*hit, dir.File("TAVRI.SYS"));
  dir.Write("Tavri.sys", "exact");
  EXPECT_EQ(*FindFileNoCase(dir.path(), "Tavri.sys"), dir.File("Tavri.sys"));
  EXPECT_FALSE(FindFileNoCase(dir.path(), "fcst.txt"));
  std::filesystem::create_directory(dir.File("FCST.TXT"));
  EXPECT_FALSE(FindFileNoCase(dir.path(), "fcst.txt"));  // a folder is no file
  EXPECT_FALSE(FindFileNoCase(dir.File("nowhere"), "fcst.txt"));
}

TEST(PathsTest, AtomicSaveReplacesTheTarget) {
  TempDir dir;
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
  for (size_t failAfter : {0u, 1u, 5u}) {
    try {
      SaveFileAtomic(dir.File("m.bal"), [&](ByteSink& s) {
        FailingSink f(s, failAfter);
        f.Write("0123456789", 10);
      });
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
  EXPECT_THROW(SaveFileAtomic("  ", [](ByteSink&) {}), RuntimeError);
}

TEST(PathsTest, ReadWholeFile) {
  TempDir dir;
  dir.Write("a.bin", std::string("a\0b", 3));
  EXPECT_EQ(ReadWholeFile(dir.File("a.bin")), std::string("a\0b", 3));
  try {
    ReadWholeFile(dir.File("none"));
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 53);
  }
}

}  // namespace
}  // namespace tavri
