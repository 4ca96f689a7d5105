/*
 * One pass over the facilities looks up each trimmed name in a hash map, and a name not met before
 * takes the next chain number. The grouping holds its own copies of the names, so they can later
 * be written back over the model's texts.
 */
#include "reports/chain_groups.h"

#include <algorithm>
#include <unordered_map>

#include "calc/geometry.h"
#include "model/model.h"

namespace tavri {

std::string ChainName(std::string_view text) {
  // Up to the first NUL, as FieldText reads a field, but only blanks go: a tab is part of a name.
  text = text.substr(0, text.find('\0'));
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

ChainGroups GroupChains(const Model& m, const std::function<bool(int)>& take) {
  const int n = static_cast<int>(std::min(FacilitiesInUse(m), m.FacilityTexts.size()));
  ChainGroups g;
  g.chainOf.assign(static_cast<size_t>(std::max(n, 0)) + 1, -1);
  std::unordered_map<std::string, int> index;
  for (int f = 1; f <= n; ++f) {
    if (take && !take(f)) continue;
    std::string name = ChainName(m.FacilityTexts[static_cast<size_t>(f)].Chain.str());
    // try_emplace copies the name into the map, so the move below still has the text. With chains
    // 0 and 1 known, a new name gets 2, while a known one keeps its number.
    auto [it, fresh] = index.try_emplace(name, static_cast<int>(g.names.size()));
    if (fresh) g.names.push_back(std::move(name));
    g.chainOf[static_cast<size_t>(f)] = it->second;
  }
  return g;
}

void StoreTrimmedChains(Model& m, const ChainGroups& groups) {
  for (size_t f = 1; f < groups.chainOf.size() && f <= m.FacilityTexts.size(); ++f) {
    const int c = groups.chainOf[f];
    if (c >= 0) m.FacilityTexts[f].Chain.set(groups.names[static_cast<size_t>(c)]);
  }
}

}  // namespace tavri
