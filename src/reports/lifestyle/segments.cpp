/*
 * Numbers the lifestyle segments from 0 for the reports, gives each sector its segment number, and
 * turns a number back into its code by undoing the same arithmetic.
 */
#include "reports/lifestyle/segments.h"

#include <algorithm>

#include "model/lifestyle.h"
#include "session/session.h"

namespace tavri {

Segments SegmentsOf(const Session& s) {
  const LifestyleState& ls = s.model.Lifestyle;
  Segments out;
  out.first = std::max<int>(ls.LifestyleDims.first, 0);
  out.second = std::max<int>(ls.LifestyleDims.second, 0);
  const int sectors = s.model.Header.SectorCount;
  out.ofSector.assign(static_cast<size_t>(std::max(sectors, 0)) + 1, -1);
  for (int j = 1; j <= sectors && static_cast<size_t>(j) <= ls.SectorSegmentIndex.size(); ++j) {
    const SegmentPair p = ls.SectorSegmentIndex[static_cast<size_t>(j)];
    if (p.first >= 1 && p.first <= out.first && p.second >= 1 && p.second <= out.second) {
      // With 8 second characters the pair (2, 3) becomes 1 * 8 + 2 = 10, and SegmentCode splits 10
      // back into 2 and 3.
      out.ofSector[static_cast<size_t>(j)] = (p.first - 1) * out.second + (p.second - 1);
    }
  }
  return out;
}

std::string SegmentCode(const LifestyleState& ls, int segment, int second) {
  const size_t i = static_cast<size_t>(segment / second + 1), j = static_cast<size_t>(segment % second + 1);
  return ls.SegmentFirstChars[i] + ls.SegmentSecondChars[j];
}

}  // namespace tavri
