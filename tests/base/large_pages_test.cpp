#include "base/large_pages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "base/arrays.h"

namespace tavri {
namespace {

bool Written(size_t j) { return j % 7 == 1; }

// The pages are faulted in without a write: what was written before the request and what is
// written while it runs both stay, and the rest of the block stays zero.
TEST(PrefaultInBackground, LeavesTheBlocksAsTheirUsersWroteThem) {
  const size_t rows = 1000, cols = 6000;  // 24 MB
  Matrix1<float> m(rows, cols), other(rows, cols / 2);
  for (size_t j = 1; j <= cols / 2; ++j)
    if (Written(j)) m.unchecked(1 + j % rows, j) = static_cast<float>(j);
  std::future<void> done =
      PrefaultInBackground({{m.raw(), m.size() * sizeof(float)}, {other.raw(), other.size() * sizeof(float)}});
  for (size_t j = cols / 2 + 1; j <= cols; ++j)
    if (Written(j)) m.unchecked(1 + j % rows, j) = static_cast<float>(j);
  ASSERT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  size_t wrong = 0;
  for (size_t j = 1; j <= cols; ++j) {
    for (size_t i = 1; i <= rows; ++i) {
      const float want = Written(j) && i == 1 + j % rows ? static_cast<float>(j) : 0.0f;
      wrong += m.unchecked(i, j) != want;
    }
  }
  EXPECT_EQ(wrong, 0u);
  for (size_t k = 0; k < other.size(); ++k) wrong += other.raw()[k] != 0.0f;
  EXPECT_EQ(wrong, 0u);
}

// A block freed before its turn, and blocks too small to bother with, are passed over.
TEST(PrefaultInBackground, FreedAndSmallBlocksArePassedOver) {
  void* p = std::malloc(kLargePageBlock * 2);
  ASSERT_NE(p, nullptr);
  char small[64] = {};
  std::future<void> done =
      PrefaultInBackground({{p, kLargePageBlock * 2}, {small, sizeof small}, {nullptr, kLargePageBlock}});
  std::free(p);
  ASSERT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_EQ(PrefaultInBackground({{small, sizeof small}}).wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

}  // namespace
}  // namespace tavri
