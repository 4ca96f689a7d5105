#include "reports/census_tracts.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>

#include "calc/geometry.h"
#include "model/model.h"

namespace tavri {

CensusTracts GroupCensusTracts(const Model& m) {
  const size_t n = SectorsInUse(m);
  // Each sector's tract in the order tracts were first met, found by the value's bits (-0 taken
  // as 0, which it equals).
  std::vector<float> met;
  std::vector<uint32_t> tractOf(n + 1, 0);
  std::unordered_map<uint32_t, uint32_t> byBits;
  byBits.reserve(n);
  for (size_t j = 1; j <= n; ++j) {
    float v = m.Sectors[j].CensusTract;
    if (std::isnan(v)) {
      tractOf[j] = static_cast<uint32_t>(met.size());
      met.push_back(v);
      continue;
    }
    if (v == 0.0f) v = 0.0f;
    const auto [it, added] = byBits.try_emplace(std::bit_cast<uint32_t>(v), static_cast<uint32_t>(met.size()));
    if (added) met.push_back(v);
    tractOf[j] = it->second;
  }

  // Ascending numbers; NaN tracts after them in the order they were met.
  std::vector<uint32_t> order(met.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const bool nanA = std::isnan(met[a]), nanB = std::isnan(met[b]);
    if (nanA || nanB) return !nanA && nanB;
    return met[a] < met[b];
  });
  std::vector<uint32_t> rank(met.size());
  for (uint32_t k = 0; k < order.size(); ++k) rank[order[k]] = k;

  CensusTracts t;
  t.numbers.resize(met.size());
  for (uint32_t k = 0; k < order.size(); ++k) t.numbers[k] = met[order[k]];
  // The sectors grouped by tract, in model order within each.
  t.first.assign(met.size() + 1, 0);
  for (size_t j = 1; j <= n; ++j) ++t.first[rank[tractOf[j]] + 1];
  for (size_t k = 0; k < met.size(); ++k) t.first[k + 1] += t.first[k];
  t.sectors.resize(n);
  std::vector<size_t> next(t.first.begin(), t.first.end() - 1);
  for (size_t j = 1; j <= n; ++j) t.sectors[next[rank[tractOf[j]]]++] = static_cast<int>(j);
  return t;
}

}  // namespace tavri
