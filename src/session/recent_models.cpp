/*
 * Turns the stored count and paths into the menu's list, reorders that list as model files are
 * opened, saved or picked, and writes it back. The open, save and pick functions change only the
 * RecentModels in memory, so a change persists only once WriteRecentModels runs.
 */
#include "session/recent_models.h"

#include <algorithm>

#include "base/numeric_text.h"
#include "base/settings_store.h"

namespace tavri {

int16_t RecentCountOf(std::string_view num) {
  if (!IsNumber(num)) return 0;
  NumResult<int16_t> n = ParseWhole16(num);
  if (!n.ok() || n.value < 0) return 0;
  return n.value;
}

RecentModels ReadRecentModels(const SettingsStore& store) {
  RecentModels r;
  r.RecentCount = RecentCountOf(store.GetSetting(kRecentApp, kRecentSection, "num", "0"));
  // Item 0 exists even for an empty list, so a count of 0 still gives one item, while a count of 7
  // gives three items and reads three paths.
  r.Items = std::clamp<int>(r.RecentCount, 1, kMaxRecentItems);
  int stored = std::min<int>(r.RecentCount, kMaxRecentItems);
  for (int k = 0; k < stored; ++k)
    r.Paths[k] = store.GetSetting(kRecentApp, kRecentSection, "file" + std::to_string(k + 1), "");
  return r;
}

void WriteRecentModels(const RecentModels& recent, SettingsStore& store) {
  if (recent.RecentCount <= 0) return;
  store.SaveSetting(kRecentApp, kRecentSection, "num", std::to_string(recent.RecentCount));
  int written = std::min<int>(recent.RecentCount, kMaxRecentItems);
  for (int k = 0; k < written; ++k)
    store.SaveSetting(kRecentApp, kRecentSection, "file" + std::to_string(k + 1), recent.Paths[k]);
}

}  // namespace tavri

namespace tavri {

namespace {

// A new item for a growing list: created at index RecentCount, the others moved down one place.
void Grow(RecentModels& r, const std::string& path) {
  // Worked out from the count before it rises: the first path fills the existing item 0, the
  // second makes Items 2 and the third makes it 3.
  if (r.RecentCount > 0) r.Items = std::max(r.Items, std::min<int>(r.RecentCount + 1, kMaxRecentItems));
  ++r.RecentCount;
  // Moved from the bottom up, so that each path is copied before it is overwritten.
  if (r.RecentCount >= 3) r.Paths[2] = r.Paths[1];
  if (r.RecentCount >= 2) r.Paths[1] = r.Paths[0];
  r.Paths[0] = path;
}

// The count stays as it is and the path in item 2 drops out.
void PushFull(RecentModels& r, const std::string& path) {
  r.Paths[2] = r.Paths[1];
  r.Paths[1] = r.Paths[0];
  r.Paths[0] = path;
}

}  // namespace

void RecentOnOpen(RecentModels& r, const std::string& path) {
  if (r.RecentCount >= kMaxRecentItems) {
    if (path != r.Paths[0]) PushFull(r, path);
    return;
  }
  Grow(r, path);
}

void RecentOnSaveAs(RecentModels& r, const std::string& path) {
  if (r.RecentCount >= kMaxRecentItems) {
    PushFull(r, path);
    return;
  }
  Grow(r, path);
}

void RecentPick(RecentModels& r, int index) {
  if (index == 1 && r.Items > 1) {
    std::swap(r.Paths[0], r.Paths[1]);
  } else if (index == 2 && r.Items > 2) {
    // Kept aside because item 0 is overwritten first: A, B, C becomes C, A, B.
    std::string old0 = r.Paths[0];
    r.Paths[0] = r.Paths[2];
    r.Paths[2] = r.Paths[1];
    r.Paths[1] = old0;
  }
}

}  // namespace tavri
