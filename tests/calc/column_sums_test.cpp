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
std::vector<float> Running(const std::vector<std::vector<float>>& cols, size_t count, const uint32_t* mask, size_t from,
                           size_t to, std::vector<float> totals) {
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
          EXPECT_TRUE(SameBits(totals, want))
              << VectorPathName(path) << " count " << count << " from " << from << " to " << to << (m ? " masked" : "");
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
}

// The refit's scaling read side by side must give each column's pulls and total exactly as one
// column at a time: closed facilities adding -0, columns with their own ratios (a matched pair's 1
// and -0), facility counts on both sides of every block width.
TEST(ColumnSums, EveryPathScalesAndTotalsAsOneColumnAtATime) {
  std::mt19937 rng(23);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::uniform_int_distribution<int> expo(-12, 12), pick(0, 9);
  const size_t n = 157;
  std::vector<std::vector<float>> start(kOrderedSumColumns, std::vector<float>(n));
  for (auto& col : start) {
    for (float& v : col) v = pick(rng) == 0 ? 0.0f : std::ldexp(0.5f + unit(rng), expo(rng));
  }
  std::vector<float> isOpen(n), ratio(n), less(n);
  for (size_t k = 0; k < n; ++k) {
    isOpen[k] = pick(rng) < 2 ? 0.0f : 1.0f;
    ratio[k] = 0.5f + unit(rng);
    less[k] = ratio[k] - 1.0f;
  }
  // Every third column has its own ratios, with a few matched pairs.
  std::vector<std::vector<float>> ownRatio(kOrderedSumColumns, ratio), ownLess(kOrderedSumColumns, less);
  std::vector<const float*> ratios, lesses;
  for (size_t j = 0; j < kOrderedSumColumns; ++j) {
    if (j % 3 == 0) {
      for (size_t k = j; k < n; k += 11) ownRatio[j][k] = 1.0f, ownLess[j][k] = -0.0f;
    }
    ratios.push_back(j % 3 == 0 ? ownRatio[j].data() : ratio.data());
    lesses.push_back(j % 3 == 0 ? ownLess[j].data() : less.data());
  }
  std::vector<float> startTotals(kOrderedSumColumns);
  for (float& t : startTotals) t = std::ldexp(0.5f + unit(rng), expo(rng));

  int checked = 0;
  for (VectorPath path : kVectorPaths) {
    if (!VectorPathSupported(path)) continue;
    for (size_t count : {1u, 4u, 7u, 8u, 12u, 16u}) {
      for (size_t facilities : {size_t{0}, size_t{3}, size_t{16}, size_t{31}, n}) {
        auto cols = start, want = start;
        std::vector<float> totals = startTotals, wantTotals = startTotals;
        for (size_t j = 0; j < count; ++j) {
          for (size_t k = 0; k < facilities; ++k) {
            const float p = want[j][k];
            const float d = lesses[j][k] * p;
            wantTotals[j] = wantTotals[j] + (isOpen[k] != 0.0f ? d : -0.0f);
            want[j][k] = ratios[j][k] * p;
          }
        }
        std::vector<float*> ptrs;
        for (auto& col : cols) ptrs.push_back(col.data());
        ScaleColumnsInOrder(path, ptrs.data(), ratios.data(), lesses.data(), isOpen.data(), count, facilities,
                            totals.data());
        const std::string where = std::string(VectorPathName(path)) + " count " + std::to_string(count) +
                                  " facilities " + std::to_string(facilities);
        EXPECT_TRUE(SameBits(totals, wantTotals)) << where;
        for (size_t j = 0; j < kOrderedSumColumns; ++j)
          EXPECT_TRUE(SameBits(cols[j], want[j])) << where << " column " << j;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace tavri
