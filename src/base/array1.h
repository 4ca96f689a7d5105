// Fixed-size arrays numbered from 1, for the repeated fields inside records (layer files, market
// numbers, crosspoints, survey rows) and the program's fixed tables.
#pragma once

#include <array>
#include <cstddef>

#include "base/runtime_error.h"

namespace tavri {

// N elements numbered 1..N, held inline, so a record that contains one stays a plain value.
// Indexed access is checked and raises kErrSubscript outside 1..N.
template <class T, size_t N>
class Array1 {
 public:
  using value_type = T;

  static constexpr size_t size() { return N; }

  constexpr T& operator[](size_t i) { return items_[Checked(i) - 1]; }
  constexpr const T& operator[](size_t i) const { return items_[Checked(i) - 1]; }

  constexpr T* begin() { return items_.data(); }
  constexpr T* end() { return items_.data() + N; }
  constexpr const T* begin() const { return items_.data(); }
  constexpr const T* end() const { return items_.data() + N; }
  // Element 1; raw()[k] is element k + 1.
  constexpr T* raw() { return items_.data(); }
  constexpr const T* raw() const { return items_.data(); }

  constexpr void fill(const T& value) { items_.fill(value); }

  friend bool operator==(const Array1&, const Array1&) = default;

 private:
  static constexpr size_t Checked(size_t i) {
    if (i < 1 || i > N) throw RuntimeError(kErrSubscript);
    return i;
  }

  std::array<T, N> items_{};
};

}  // namespace tavri
