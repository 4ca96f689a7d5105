/*
 * Covers reading and writing the recent model list through a MemorySettings holding "num" and
 * "file1" onwards. RecentCount is the stored number, while Items stays between one and three in
 * these cases, whatever the count. Writing is driven by RecentCount, not by which Paths are
 * filled.
 */
#include "mainwindow/recent_models.h"

#include <gtest/gtest.h>

#include "base/settings_store.h"

namespace tavri {
namespace {

void Store(MemorySettings& m, const std::string& key, const std::string& value) {
  m.SaveSetting(kRecentApp, kRecentSection, key, value);
}

TEST(RecentModelsTest, NoCountGivesOneEmptyItem) {
  MemorySettings m;
  RecentModels r = ReadRecentModels(m);
  EXPECT_EQ(r.RecentCount, 0);
  EXPECT_EQ(r.Items, 1);
  EXPECT_EQ(r.Paths[0], "");
}

TEST(RecentModelsTest, CountBeyondTheStoredPathsGivesEmptyCaptions) {
  MemorySettings m;
  Store(m, "num", "2");
  Store(m, "file1", "/data/a.bal");
  RecentModels r = ReadRecentModels(m);
  EXPECT_EQ(r.RecentCount, 2);
  EXPECT_EQ(r.Items, 2);
  EXPECT_EQ(r.Paths[0], "/data/a.bal");
  EXPECT_EQ(r.Paths[1], "");
}

TEST(RecentModelsTest, NeverMoreThanThreeItemsButTheCountIsKept) {
  MemorySettings m;
  Store(m, "num", "7");
  for (int k = 1; k <= 4; ++k) Store(m, "file" + std::to_string(k), "/m" + std::to_string(k));
  RecentModels r = ReadRecentModels(m);
  EXPECT_EQ(r.RecentCount, 7);
  EXPECT_EQ(r.Items, 3);
  EXPECT_EQ(r.Paths[2], "/m3");
}

TEST(RecentModelsTest, ACountThatIsNoWholeNumberReadsAsZero) {
  struct Case {
    const char* num;
    int16_t count;
  };
  // 99999 does not fit int16_t, whose top is 32767, and reads as 0 like letters, empty text and
  // negatives; " 3 " loses its blanks, "2.5" gives 2 and "1e1" gives 10.
  for (Case c : {Case{"abc", 0}, Case{"", 0}, Case{"-2", 0}, Case{"99999", 0}, Case{" 3 ", 3}, Case{"2.5", 2},
                 Case{"1e1", 10}}) {
    MemorySettings m;
    Store(m, "num", c.num);
    EXPECT_EQ(ReadRecentModels(m).RecentCount, c.count) << "num \"" << c.num << "\"";
  }
}

TEST(RecentModelsTest, WritesTheCountAndThePathsItCovers) {
  MemorySettings m;
  // Stored beforehand in the slot just past the count: with RecentCount 2, "/c" must not replace
  // it.
  Store(m, "file3", "/kept");
  RecentModels r;
  r.RecentCount = 2;
  r.Paths = {"/a", "/b", "/c"};
  WriteRecentModels(r, m);
  EXPECT_EQ(m.GetSetting(kRecentApp, kRecentSection, "num"), "2");
  EXPECT_EQ(m.GetSetting(kRecentApp, kRecentSection, "file1"), "/a");
  EXPECT_EQ(m.GetSetting(kRecentApp, kRecentSection, "file2"), "/b");
  EXPECT_EQ(m.GetSetting(kRecentApp, kRecentSection, "file3"), "/kept");
}

TEST(RecentModelsTest, AnEmptyListWritesNothing) {
  MemorySettings m;
  WriteRecentModels(RecentModels{}, m);
  // Not even "num" is stored for a zero count.
  EXPECT_EQ(m.size(), 0u);
}

}  // namespace
}  // namespace tavri
