// The recent-model items of the File menu and where they persist: the per-user settings store,
// application "dadazev1", section "model", values "num" and "file1".."file3".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavri {

class SettingsStore;

inline constexpr const char* kRecentApp = "dadazev1";
inline constexpr const char* kRecentSection = "model";
inline constexpr int kMaxRecentItems = 3;

struct RecentModels {
  // The stored "num", kept as stored even beyond the three items a menu can hold.
  int16_t RecentCount = 0;
  // mnuFModelFile(0..Items-1) exist; item 0 always does, with an empty caption when unused.
  int Items = 1;
  std::array<std::string, kMaxRecentItems> Paths;  // the items' captions
};

// "num" as a count. Anything that is not a whole number of 0..32767 (a person may have edited
// the store) reads as 0, so a damaged store never stops the program from starting.
int16_t RecentCountOf(std::string_view num);

RecentModels ReadRecentModels(const SettingsStore& store);
// Nothing is written while the count is 0; otherwise "num" and the paths of the items the
// count covers. Values beyond the count are left as they are.
void WriteRecentModels(const RecentModels& recent, SettingsStore& store);

// The list changes as the commands that name a model file change it. None of them looks for a
// path already listed below item 0, so a path can be listed more than once.
// Open: a path other than item 0's goes to the top; item 0's own path changes nothing.
void RecentOnOpen(RecentModels& recent, const std::string& path);
// Save As: the path goes to the top whatever the list holds.
void RecentOnSaveAs(RecentModels& recent, const std::string& path);
// A recent item chosen: its path moves to the top (item 1 swaps with item 0; item 2 goes to the
// top and the others move down). An index beyond the created items changes nothing.
void RecentPick(RecentModels& recent, int index);

}  // namespace tavri
