// The sector fields of the selection and thematic dialogs on a generated market of 20,000
// sectors: the range of a field, the thematic classes and the selection marks.
#include <benchmark/benchmark.h>

#include <memory>

#include "maps/sector_fields.h"
#include "marketgen/market_generator.h"
#include "session/session.h"

namespace tavri {
namespace {

Session& Market() {
  static std::unique_ptr<Session> s = [] {
    auto p = std::make_unique<Session>();
    MarketSpec spec;
    spec.facilities = 200;
    spec.sectors = 20000;
    GenerateMarket(spec, *p);
    return p;
  }();
  return *s;
}

// Fields of each kind: a product, a quotient, a demographic tenth, the radius.
constexpr int kFields[] = {kFieldAvailable, kFieldGrowth, kFieldMedianIncome, kFieldHispanic, kFieldRadius};

void BM_FieldRange(benchmark::State& state) {
  Session& s = Market();
  const int field = kFields[state.range(0)];
  for (auto _ : state) {
    const FieldRange r = ThematicRange(SectorFieldValues(s.model, field, FieldUse::Thematic));
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_FieldRange)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_ThematicClasses(benchmark::State& state) {
  Session& s = Market();
  const int field = kFields[state.range(0)];
  const FieldRange r = ThematicRange(SectorFieldValues(s.model, field, FieldUse::Thematic));
  const float step = (r.max - r.min) / 5;
  const std::array<float, 4> limits{r.max - step, r.max - 2 * step, r.max - 3 * step, r.max - 4 * step};
  for (auto _ : state) {
    ClassifySectors(s.model, field, limits);
    benchmark::DoNotOptimize(s.model.SectorShowFlags[1]);
  }
}
BENCHMARK(BM_ThematicClasses)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_SelectionMarks(benchmark::State& state) {
  Session& s = Market();
  const int field = kFields[state.range(0)];
  for (auto _ : state) {
    MarkSectors(s.model, field, Comparison::Greater, 10);
    benchmark::DoNotOptimize(s.model.SectorShowFlags[1]);
  }
}
BENCHMARK(BM_SelectionMarks)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavri
