/*
 * Copies an override list's facility keys into a vector sorted once at construction, so each later
 * lookup is a binary search.
 */
#include "reports/override_marks.h"

#include <algorithm>

#include "model/model.h"

namespace tavri {

OverrideMarks::OverrideMarks(const Vec1<OverrideRec>& rows, int16_t count) {
  const int n = std::min<int>(count, static_cast<int>(rows.size()));
  // A negative count would become a huge size_t here; held to 0 it reserves nothing, and the loop
  // takes no row.
  keys_.reserve(static_cast<size_t>(std::max(n, 0)));
  for (int i = 1; i <= n; ++i) keys_.push_back(rows[static_cast<size_t>(i)].FacilityKey);
  std::sort(keys_.begin(), keys_.end());
  keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
}

bool OverrideMarks::Names(int32_t facilityKey) const {
  return std::binary_search(keys_.begin(), keys_.end(), facilityKey);
}

FacilityOverrideMarks::FacilityOverrideMarks(const Model& m)
    : image(m.ImageOverrides, m.Header.ImageOverrideCount),
      curve(m.CurveOverrides, m.Header.CurveOverrideCount),
      radius(m.RadiusOverrides, m.Header.RadiusOverrideCount) {}

}  // namespace tavri
