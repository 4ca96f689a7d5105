/*
 * Keeps the recent-model list in the settings store as "num" and paths from "file1" up. The count
 * travels unclamped; only the paths moved are limited to kMaxRecentItems.
 */
#include "mainwindow/recent_models.h"

#include <algorithm>

#include "base/numeric_text.h"
#include "base/settings_store.h"

namespace tavri {

// Text that is no number, a negative or a value past 16 bits, such as 40000, gives 0.
int16_t RecentCountOf(std::string_view num) {
  if (!IsNumber(num)) return 0;
  NumResult<int16_t> n = ParseWhole16(num);
  if (!n.ok() || n.value < 0) return 0;
  return n.value;
}

RecentModels ReadRecentModels(const SettingsStore& store) {
  RecentModels r;
  r.RecentCount = RecentCountOf(store.GetSetting(kRecentApp, kRecentSection, "num", "0"));
  // A count of 0 still gives Items 1, with no path read.
  r.Items = std::clamp<int>(r.RecentCount, 1, kMaxRecentItems);
  int stored = std::min<int>(r.RecentCount, kMaxRecentItems);
  for (int k = 0; k < stored; ++k)
    r.Paths[k] = store.GetSetting(kRecentApp, kRecentSection, "file" + std::to_string(k + 1), "");
  return r;
}

void WriteRecentModels(const RecentModels& recent, SettingsStore& store) {
  // With a count of 0 the stored entries stay as they are.
  if (recent.RecentCount <= 0) return;
  store.SaveSetting(kRecentApp, kRecentSection, "num", std::to_string(recent.RecentCount));
  int written = std::min<int>(recent.RecentCount, kMaxRecentItems);
  for (int k = 0; k < written; ++k)
    store.SaveSetting(kRecentApp, kRecentSection, "file" + std::to_string(k + 1), recent.Paths[k]);
}

}  // namespace tavri
