/*
 * Turns the grouping of facilities by chain into arrays read by 1-based facility and chain
 * positions, and looks a facility's colour up in them. A 0 in FacChainIndx means no chain, and the
 * lookup then falls back to black.
 */
#include "maps/chain_table.h"

#include <algorithm>

#include "calc/geometry.h"
#include "model/model.h"
#include "reports/chain_groups.h"

namespace tavri {

ChainTable BuildChainTable(const Model& m, std::span<const Rgb> palette) {
  ChainTable t;
  const size_t n = FacilitiesInUse(m);
  const size_t size = std::max<size_t>({n, static_cast<size_t>(std::max<int16_t>(m.Header.MaxFacilities, 0)), 1});
  t.ChainName.resize(size);
  t.ChainFacCount.resize(size);
  t.FacChainIndx.resize(size);
  t.ChainColor.resize(size);
  const ChainGroups groups = GroupChains(m);
  t.ChainCount = static_cast<int16_t>(groups.names.size());
  for (size_t j = 0; j < groups.names.size(); ++j) t.ChainName[j + 1] = groups.names[j];
  for (size_t f = 1; f <= n && f < groups.chainOf.size(); ++f) {
    if (groups.chainOf[f] < 0) continue;
    const auto j = static_cast<size_t>(groups.chainOf[f]) + 1;
    t.FacChainIndx[f] = static_cast<int16_t>(j);
    ++t.ChainFacCount[j];
  }
  size_t cursor = 0;
  for (size_t j = 1; j <= groups.names.size(); ++j) {
    if (t.ChainFacCount[j] == 1 || palette.empty()) {
      t.ChainColor[j] = kRgbBlack;
      continue;
    }
    // Chains of one facility never get here, so they use up no colour. With ten colours the cursor
    // runs from 1 to 10, and then 10 % 10 + 1 gives 1 again.
    cursor = cursor % palette.size() + 1;
    t.ChainColor[j] = palette[cursor - 1];
  }
  return t;
}

Rgb FacilityChainColour(const ChainTable& t, size_t f) {
  if (f < 1 || f > t.FacChainIndx.size()) return kRgbBlack;
  const int16_t j = t.FacChainIndx[f];
  if (j < 1 || static_cast<size_t>(j) > t.ChainColor.size()) return kRgbBlack;
  return t.ChainColor[static_cast<size_t>(j)];
}

void RebuildChainTable(const Model& m, MapState& maps) { maps.Chains = BuildChainTable(m, maps.ChainPalette); }

}  // namespace tavri
