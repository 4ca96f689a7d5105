/*
 * Checks the list of recently used model paths: how it is read from and written to a settings
 * store, and how opening, saving under a name and choosing an item reorder it. The store tests
 * fill a MemorySettings through Store. The reordering tests build a start with List, apply one
 * change to it and compare the count, the items and the paths in Expect. RecentCount may go beyond
 * three, since a stored count is kept, while Items stays between one and three.
 */
#include "session/recent_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "base/settings_store.h"

namespace tavri {
namespace {

void Store(MemorySettings& m, const std::string& key, const std::string& value) {
  m.SaveSetting(kRecentApp, kRecentSection, key, value);
}

// Items is 1 even with a count of 0, so item 0 exists from the start with an empty path.
TEST(RecentModelsTest, NoCountGivesOneEmptyItem) {
  MemorySettings m;
  RecentModels r = ReadRecentModels(m);
  EXPECT_EQ(r.RecentCount, 0);
  EXPECT_EQ(r.Items, 1);
  EXPECT_EQ(r.Paths[0], "");
}

// Items follows the count, not the paths found: file2 is missing, yet its item is made with an
// empty path.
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
  // A value past int16_t's 32767 gives 0, as do a negative one and plain text. Blanks around the
  // digit are ignored, 2.5 gives 2, and the exponent form is read as a number.
  for (Case c : {Case{"abc", 0}, Case{"", 0}, Case{"-2", 0}, Case{"99999", 0}, Case{" 3 ", 3}, Case{"2.5", 2},
                 Case{"1e1", 10}}) {
    MemorySettings m;
    Store(m, "num", c.num);
    EXPECT_EQ(ReadRecentModels(m).RecentCount, c.count) << "num \"" << c.num << "\"";
  }
}

TEST(RecentModelsTest, WritesTheCountAndThePathsItCovers) {
  MemorySettings m;
  // The count of 2 covers file1 and file2 only, so this older value must survive although Paths[2]
  // holds "/c".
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
  // Not even "num" is written for a count of 0.
  EXPECT_EQ(m.size(), 0u);
}

// Builds a list with the newest path first. Paths has room for three, so a longer initializer
// would write past its end.
RecentModels List(std::initializer_list<const char*> paths, int items = -1) {
  RecentModels r;
  for (const char* p : paths) r.Paths[r.RecentCount++] = p;
  // Without a given number of items there is one for each path, but at least one: List({}) has a
  // count of 0 and Items 1.
  r.Items = items > 0 ? items : std::max<int>(1, r.RecentCount);
  return r;
}

struct ListCase {
  const char* name;
  RecentModels before;
  const char* path;
  int16_t count;
  int items;
  std::array<std::string, 3> paths;
};

void Expect(const RecentModels& r, const ListCase& c) {
  EXPECT_EQ(r.RecentCount, c.count) << c.name;
  EXPECT_EQ(r.Items, c.items) << c.name;
  EXPECT_EQ(r.Paths, c.paths) << c.name;
}

TEST(RecentModelsTest, OpenPutsANewPathOnTopButNeverListsItem0Twice) {
  const ListCase cases[] = {
      {"first open of a run: item 0 takes it, no item made", List({}), "/a", 1, 1, {"/a", "", ""}},
      {"second: item 1 made", List({"/a"}), "/b", 2, 2, {"/b", "/a", ""}},
      {"third: item 2 made", List({"/b", "/a"}), "/c", 3, 3, {"/c", "/b", "/a"}},
      {"full: the oldest drops", List({"/c", "/b", "/a"}), "/d", 3, 3, {"/d", "/c", "/b"}},
      {"full, item 0 again: nothing moves", List({"/c", "/b", "/a"}), "/c", 3, 3, {"/c", "/b", "/a"}},
      {"full, item 2 again: listed twice", List({"/c", "/b", "/a"}), "/a", 3, 3, {"/a", "/c", "/b"}},
      {"full, case counts", List({"/c", "/b", "/a"}), "/C", 3, 3, {"/C", "/c", "/b"}},
      {"growing, no duplicate test", List({"/a"}), "/a", 2, 2, {"/a", "/a", ""}},
      {"a stored count beyond three is full", List({"/c", "/b", "/a"}), "/d", 5, 3, {"/d", "/c", "/b"}},
  };
  // Each case is copied, because the table is const and the call changes the list in place.
  for (ListCase c : cases) {
    // List cannot build a count above its paths, so this row is found by the word "beyond" in its
    // name and its count raised from 3 to 5. Keep that word when renaming the row.
    if (std::string(c.name).find("beyond") != std::string::npos) c.before.RecentCount = 5;
    RecentOnOpen(c.before, c.path);
    Expect(c.before, c);
  }
}

TEST(RecentModelsTest, SaveAsPutsThePathOnTopEvenWhenListed) {
  const ListCase cases[] = {
      {"empty", List({}), "/a", 1, 1, {"/a", "", ""}},
      {"same path again", List({"/a"}), "/a", 2, 2, {"/a", "/a", ""}},
      {"three times the same", List({"/a", "/a"}), "/a", 3, 3, {"/a", "/a", "/a"}},
      {"full: item 0 again still moves down", List({"/c", "/b", "/a"}), "/c", 3, 3, {"/c", "/c", "/b"}},
  };
  for (ListCase c : cases) {
    RecentOnSaveAs(c.before, c.path);
    Expect(c.before, c);
  }
}

// Here `path` holds the number of the chosen item as text, so that ListCase and Expect serve this
// test too.
TEST(RecentModelsTest, AChosenItemMovesToTheTop) {
  const ListCase cases[] = {
      {"item 0: nothing moves", List({"/c", "/b", "/a"}), "0", 3, 3, {"/c", "/b", "/a"}},
      {"item 1 swaps with item 0", List({"/c", "/b", "/a"}), "1", 3, 3, {"/b", "/c", "/a"}},
      {"item 2 to the top, the others down", List({"/c", "/b", "/a"}), "2", 3, 3, {"/a", "/c", "/b"}},
      {"item 1 of two", List({"/b", "/a"}), "1", 2, 2, {"/a", "/b", ""}},
      {"an item not made: nothing", List({"/b", "/a"}), "2", 2, 2, {"/b", "/a", ""}},
  };
  for (ListCase c : cases) {
    RecentPick(c.before, std::stoi(c.path));
    Expect(c.before, c);
  }
}

TEST(RecentModelsTest, ItemsMadeStayWhenTheCountComesFromTheStore) {
  // Items 1 and 2 are made only as the list grows past them and are never removed.
  RecentModels r = List({"/a"}, 3);
  // The count grows from 1 to 2 while Items stays at the 3 it began with.
  RecentOnOpen(r, "/b");
  EXPECT_EQ(r.Items, 3);
  EXPECT_EQ(r.RecentCount, 2);
}

}  // namespace
}  // namespace tavri
