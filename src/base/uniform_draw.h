// Uniform random numbers made from std::mt19937_64's raw 64-bit output only.
//
// The engine's output is fixed by the standard; the standard distributions are not (each library
// has its own), so generated markets that must be the same on every machine draw through this.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>

namespace tavri {

class UniformDraw {
 public:
  explicit UniformDraw(uint64_t seed) : engine_(seed) {}
  double Unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }  // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  int Int(int n) { return std::min(n - 1, static_cast<int>(Unit() * n)); }  // 0 .. n - 1
  bool Chance(double p) { return Unit() < p; }
  // A step of a Fisher-Yates shuffle (std::shuffle draws differently between libraries).
  size_t Below(size_t n) { return std::min(n - 1, static_cast<size_t>(Unit() * static_cast<double>(n))); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace tavri
