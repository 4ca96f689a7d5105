// Calculation results written back into sorted grids: the float % of 32,767 sectors and the images
// of 5,000 facilities, each record into the row that shows it. Goal: under 50 ms each.
#include <benchmark/benchmark.h>

#include "base/sheet.h"
#include "grids/facility_grid.h"
#include "grids/grid_write_back.h"
#include "session/session.h"

namespace tavri {
namespace {

// n records shown in reverse order, so every write goes through the inverse of the order.
void SortedRecords(Session& s, int n, bool facilities) {
  Vec1<int16_t>& order = facilities ? s.model.FacilityOrder : s.model.SectorOrder;
  order.resize(static_cast<size_t>(n));
  for (int r = 1; r <= n; ++r) order[static_cast<size_t>(r)] = static_cast<int16_t>(n + 1 - r);
  if (facilities) {
    s.model.Header.FacilityCount = static_cast<int16_t>(n);
    s.model.Facilities.resize(static_cast<size_t>(n));
    for (int f = 1; f <= n; ++f) s.model.Facilities[static_cast<size_t>(f)].Image = 100.0f + static_cast<float>(f % 50);
    s.run.FacColumnSorted = true;
  } else {
    s.model.Header.SectorCount = static_cast<int16_t>(n);
    s.model.Sectors.resize(static_cast<size_t>(n));
    for (int x = 1; x <= n; ++x) s.model.Sectors[static_cast<size_t>(x)].FloatPct = static_cast<float>(x % 90) + 0.5f;
    s.run.SecColumnSorted = true;
  }
}

void BM_SectorFloatsIntoSortedGrid(benchmark::State& state) {
  Session s;
  SortedRecords(s, 32767, false);
  Sheet g(44, 32767);
  for (auto _ : state) WriteSectorFloats(s, g);
  benchmark::DoNotOptimize(g.Number(kSecFloatCol, 1));
}
BENCHMARK(BM_SectorFloatsIntoSortedGrid)->Unit(benchmark::kMillisecond);

void BM_FacilityImagesIntoSortedGrid(benchmark::State& state) {
  Session s;
  SortedRecords(s, 5000, true);
  Sheet g(54, 5000);
  for (auto _ : state) WriteFacilityImages(s, g);
  benchmark::DoNotOptimize(g.Number(kFacImageCol, 1));
}
BENCHMARK(BM_FacilityImagesIntoSortedGrid)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavri
