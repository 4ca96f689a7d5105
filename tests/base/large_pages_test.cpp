#include "base/large_pages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "base/arrays.h"

namespace tavri {
namespace {

// The pages are faulted in without a write: what was written before the request and what is
// written while it runs both stay, and the rest of the block stays zero.
TEST(PrefaultInBackground, LeavesTheBlockAsItsUsersWroteIt) {
  const size_t rows = 1000, cols = 6000;  // 24 MB
  Matrix1<float> m(rows, cols);
  for (size_t j = 1; j <= cols / 2; j += 7) m.unchecked(1 + j % rows, j) = static_cast<float>(j);
  PrefaultInBackground(m.raw(), m.size() * sizeof(float));
  for (size_t j = cols / 2 + 1; j <= cols; j += 7) m.unchecked(1 + j % rows, j) = static_cast<float>(j);
  WaitForPrefaults();
  size_t wrong = 0;
  for (size_t j = 1; j <= cols; ++j) {
    for (size_t i = 1; i <= rows; ++i) {
      const float want = (j - 1) % 7 == 0 && i == 1 + j % rows ? static_cast<float>(j) : 0.0f;
      wrong += m.unchecked(i, j) != want;
    }
  }
  EXPECT_EQ(wrong, 0u);
}

// A block freed before its turn, and blocks too small to bother with, are passed over.
TEST(PrefaultInBackground, FreedAndSmallBlocksArePassedOver) {
  void* p = std::malloc(kLargePageBlock * 2);
  ASSERT_NE(p, nullptr);
  PrefaultInBackground(p, kLargePageBlock * 2);
  std::free(p);
  char small[64] = {};
  PrefaultInBackground(small, sizeof small);
  PrefaultInBackground(nullptr, kLargePageBlock);
  WaitForPrefaults();
  Matrix1<float> m(1000, 3000);
  PrefaultInBackground(m.raw(), m.size() * sizeof(float));
  WaitForPrefaults();
  for (size_t k = 0; k < m.size(); k += 997) EXPECT_EQ(m.raw()[k], 0.0f) << k;
}

}  // namespace
}  // namespace tavri
