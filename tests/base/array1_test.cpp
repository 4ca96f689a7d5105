/*
 * Checks a fixed-size array counted from 1: its indexes against the zero-based storage beneath,
 * and its copying and comparing as a plain value.
 */
#include "base/array1.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "base/runtime_error.h"

namespace tavri {
namespace {

TEST(Array1Test, NumberedFromOneAndChecked) {
  Array1<int, 3> a;
  EXPECT_EQ(a.size(), 3u);
  EXPECT_EQ(a[1], 0);  // value-initialised
  a[1] = 10;
  a[3] = 30;
  EXPECT_EQ(a.raw()[0], 10);
  EXPECT_EQ(a.raw()[2], 30);
  // 0 and 4 are the nearest indexes outside 1 to 3; FAIL is reached only if the access did not
  // throw.
  for (size_t bad : {size_t{0}, size_t{4}}) {
    try {
      (void)a[bad];
      FAIL() << "index " << bad;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kErrSubscript);
    }
  }
}

TEST(Array1Test, IsAPlainValueInsideRecords) {
  static_assert(std::is_trivially_copyable_v<Array1<float, 10>>);
  static_assert(sizeof(Array1<float, 10>) == 10 * sizeof(float));
  Array1<int, 2> a;
  a.fill(7);
  Array1<int, 2> b = a;
  EXPECT_EQ(a, b);
  b[2] = 8;
  EXPECT_NE(a, b);
  int sum = 0;
  for (int v : b) sum += v;
  EXPECT_EQ(sum, 15);
}

}  // namespace
}  // namespace tavri
