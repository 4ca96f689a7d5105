#include "calc/column_sums.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace tavri {
namespace {

// Running sums one column at a time, the order the totals must follow.
std::vector<float> Running(const std::vector<std::vector<float>>& cols, size_t count, const uint32_t* mask,
                           size_t from, size_t to, std::vector<float> totals) {
  for (size_t j = 0; j < count; ++j) {
    for (size_t k = from; k < to; ++k) {
      const float v = mask ? std::bit_cast<float>(std::bit_cast<uint32_t>(cols[j][k]) & mask[k]) : cols[j][k];
      totals[j] = totals[j] + v;
    }
  }
  return totals;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Values over many magnitudes, so that the order of the additions shows in the low bits, with
// signed zeros, and facility and column counts on both sides of every block width.
TEST(ColumnSums, EveryPathAddsEachColumnInFacilityOrder) {
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> mant(0.5f, 1.0f);
  std::uniform_int_distribution<int> expo(-20, 20), pick(0, 9);
  const size_t n = 203;
  std::vector<std::vector<float>> cols(kOrderedSumColumns, std::vector<float>(n));
  for (auto& col : cols) {
    for (float& v : col) {
      const int p = pick(rng);
      v = p == 0 ? -0.0f : p == 1 ? 0.0f : std::ldexp(mant(rng), expo(rng)) * (p < 4 ? -1.0f : 1.0f);
    }
  }
  std::vector<uint32_t> mask(n);
  for (uint32_t& m : mask) m = pick(rng) < 3 ? 0u : ~0u;
  std::vector<const float*> ptrs;
  for (const auto& col : cols) ptrs.push_back(col.data());
  std::vector<float> start(kOrderedSumColumns);
  for (float& t : start) t = std::ldexp(mant(rng), expo(rng));

  int checked = 0;
  for (VectorPath path : kVectorPaths) {
    if (!VectorPathSupported(path)) continue;
    for (size_t count : {1u, 3u, 4u, 5u, 8u, 9u, 12u, 15u, 16u}) {
      for (auto [from, to] : {std::pair<size_t, size_t>{0, n}, {0, 3}, {5, 5}, {7, 7 + 16}, {1, 200}, {13, 48}}) {
        for (const uint32_t* m : {static_cast<const uint32_t*>(nullptr), static_cast<const uint32_t*>(mask.data())}) {
          std::vector<float> totals = start;
          AddColumnsInOrder(path, ptrs.data(), count, m, from, to, totals.data());
          const std::vector<float> want = Running(cols, count, m, from, to, start);
          EXPECT_TRUE(SameBits(totals, want)) << VectorPathName(path) << " count " << count << " from " << from
                                              << " to " << to << (m ? " masked" : "");
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace tavri
