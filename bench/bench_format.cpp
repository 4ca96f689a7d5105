// Formatting speed: a large report formats about a million cells, and must not wait on it.
// Each iteration below formats one million values; the goal is under 0.5 s per iteration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/number_format.h"

namespace {

constexpr int kValues = 1'000'000;

// Amounts from cents to tens of millions, a tenth of them negative; fixed so runs compare.
std::vector<double> MakeAmounts() {
  std::vector<double> values;
  values.reserve(kValues);
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < kValues; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    double amount = unit * unit * 5e7;
    if (i % 10 == 0) amount = -amount;
    values.push_back(amount);
  }
  return values;
}

// Each call parses the picture again, as screens calling FormatPicture do.
void BM_PictureMillion(benchmark::State& state) {
  const std::vector<double> values = MakeAmounts();
  for (auto _ : state) {
    for (double v : values) {
      std::string text = tavri::FormatPicture(v, "$#,###,##0.00");
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_PictureMillion)->Unit(benchmark::kMillisecond);

void BM_GeneralNumberMillion(benchmark::State& state) {
  const std::vector<double> values = MakeAmounts();
  for (auto _ : state) {
    for (int i = 0; i < kValues; ++i) {
      const double v = values[i] / 1000.0;
      std::string text = (i & 1) ? tavri::GeneralNumber(static_cast<float>(v)) : tavri::GeneralNumber(v);
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_GeneralNumberMillion)->Unit(benchmark::kMillisecond);

}  // namespace
