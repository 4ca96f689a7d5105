// Facilities grouped by chain: a chain's name is the facility's chain text without its leading
// and trailing blanks, compared with letter case; a blank text (or one never set) is the chain
// with an empty name.
// Chains come in the order their first facility is met.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

struct Model;

struct ChainGroups {
  std::vector<std::string> names;  // chain 0 first, in order of first appearance
  std::vector<int> chainOf;        // [facility]: its chain, -1 when it took no part; [0] unused
};

// Facilities 1..n in index order; those for which take(f) is false (when given) are left out.
ChainGroups GroupChains(const Model& m, const std::function<bool(int)>& take = {});
// A chain text up to its first NUL (a field never set is empty), without the blanks around it;
// tabs and other bytes are part of the name.
std::string ChainName(std::string_view text);
// The chain texts of the grouped facilities written back as their trimmed names.
void StoreTrimmedChains(Model& m, const ChainGroups& groups);

}  // namespace tavri
