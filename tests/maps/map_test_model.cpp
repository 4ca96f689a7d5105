#include "map_test_model.h"

#include <algorithm>

#include "session/session.h"

namespace tavri {

void BuildMapModel(Session& s, const std::vector<MapPoint>& facilities, const std::vector<MapPoint>& sectors) {
  SmallModelSpec spec;
  spec.facilities = static_cast<int>(facilities.size());
  spec.sectors = static_cast<int>(sectors.size());
  spec.sisterPairs = 0;
  BuildSmallModel(s, spec);
  for (size_t f = 1; f <= facilities.size(); ++f) {
    s.model.Facilities[f].X = facilities[f - 1].x;
    s.model.Facilities[f].Y = facilities[f - 1].y;
    s.model.ClosedFlag[f] = false;
  }
  for (size_t k = 1; k <= sectors.size(); ++k) {
    s.model.Sectors[k].X = sectors[k - 1].x;
    s.model.Sectors[k].Y = sectors[k - 1].y;
  }
  s.model.Header.BarrierCount = 0;
}

BarrierRec& AddBarrier(Session& s, int32_t key, float x1, float y1, float x2, float y2) {
  ModelHeader& h = s.model.Header;
  const auto n = static_cast<size_t>(h.BarrierCount) + 1;
  if (s.model.Barriers.size() < n) s.model.Barriers.resize(n);
  h.MaxBarriers = static_cast<int16_t>(std::max<size_t>(static_cast<size_t>(h.MaxBarriers), n));
  h.BarrierCount = static_cast<int16_t>(n);
  BarrierRec& b = s.model.Barriers[n];
  b = BarrierRec{};
  b.BarrierKey = key;
  b.X1 = x1;
  b.Y1 = y1;
  b.X2 = x2;
  b.Y2 = y2;
  return b;
}

}  // namespace tavri
