// The pull's e^x against the library's double e^x over every float of the range the passes take
// it over ([-60, 38] after their clamps), about 2.2 billion values: the largest error in a float's
// last places and where, the mean, and how many divisors e^x + 1.2 stored as a float differ from
// the library's. Exits 1 if an error exceeds 2 places. Spread over every core (--threads N for
// fewer); takes about a minute of processor time.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "calc/pull_kernel.h"

namespace {

struct Tally {
  double worst = 0, worstAt = 0, sum = 0;
  uint64_t floats = 0, divisorsMoved = 0;
};

// The floats [first, last] of one sign, by their bits.
void Check(uint32_t first, uint32_t last, bool negative, Tally& t) {
  for (uint64_t bits = first; bits <= last; ++bits) {
    const float f = std::bit_cast<float>(static_cast<uint32_t>(bits) | (negative ? 0x80000000u : 0u));
    const double x = f;
    const double want = std::exp(x), got = tavri::pull::DecayExpInRange(x);
    int exponent = 0;
    std::frexp(static_cast<float>(want), &exponent);
    const double ulps = std::fabs(got - want) / std::ldexp(1.0, exponent - 24);
    if (!(ulps <= t.worst)) t.worst = ulps, t.worstAt = x;
    t.sum += ulps;
    ++t.floats;
    t.divisorsMoved += static_cast<float>(got + 1.2) != static_cast<float>(want + 1.2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--threads") threads = std::max(1, std::atoi(argv[i + 1]));
  const uint32_t positive = std::bit_cast<uint32_t>(static_cast<float>(tavri::pull::kPullExponentLimit));
  const uint32_t negative = std::bit_cast<uint32_t>(static_cast<float>(-tavri::pull::kDecayExpFloor));
  // Each thread takes slices of both signs, so that every thread gets as much work.
  constexpr uint32_t kSlices = 4096;
  std::vector<Tally> tallies(threads);
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < threads; ++w) {
    pool.emplace_back([&, w] {
      for (uint32_t k = w; k < 2 * kSlices; k += threads) {
        const bool neg = k >= kSlices;
        const uint64_t top = neg ? negative : positive, slice = k % kSlices;
        const uint64_t a = (top + 1) * slice / kSlices, b = (top + 1) * (slice + 1) / kSlices;
        if (b > a) Check(static_cast<uint32_t>(a), static_cast<uint32_t>(b - 1), neg, tallies[w]);
      }
    });
  }
  for (std::thread& t : pool) t.join();
  Tally all;
  for (const Tally& t : tallies) {
    if (!(t.worst <= all.worst)) all.worst = t.worst, all.worstAt = t.worstAt;
    all.sum += t.sum;
    all.floats += t.floats;
    all.divisorsMoved += t.divisorsMoved;
  }
  std::printf("floats checked: %llu (every float in [%g, %g])\n", static_cast<unsigned long long>(all.floats),
              tavri::pull::kDecayExpFloor, tavri::pull::kPullExponentLimit);
  std::printf("largest error: %.4f float places, at x = %.9g\n", all.worst, all.worstAt);
  std::printf("mean error: %.6f float places\n", all.sum / static_cast<double>(all.floats));
  std::printf("divisors e^x + 1.2 differing from the library's: %llu\n",
              static_cast<unsigned long long>(all.divisorsMoved));
  return all.worst <= 2.0 ? 0 : 1;
}
