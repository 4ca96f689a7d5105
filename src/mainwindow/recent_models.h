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

}  // namespace tavri
