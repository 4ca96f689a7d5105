// Reading the model's and the calculation's arrays for the single-facility reports. A report can
// run on arrays the calculation never sized to the model (the forecast reports go on after failed
// totals), so an element beyond an array reads as 0 and a count never runs past its array.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "base/arrays.h"

namespace tavri {

inline int UsedCount(int16_t count, size_t size) {
  return static_cast<int>(std::min(static_cast<size_t>(std::max<int16_t>(count, 0)), size));
}

template <typename T>
T ValueAt(const Vec1<T>& v, int i) {
  return i >= 1 && static_cast<size_t>(i) <= v.size() ? v.unchecked(static_cast<size_t>(i)) : T{};
}

template <typename T>
T ValueAt(const Matrix1<T>& m, int f, int s) {
  return f >= 1 && s >= 1 && static_cast<size_t>(f) <= m.rows() && static_cast<size_t>(s) <= m.cols()
             ? m.unchecked(static_cast<size_t>(f), static_cast<size_t>(s))
             : T{};
}

}  // namespace tavri
