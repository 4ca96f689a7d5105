// The projected marketplace, its matrix, the two marketplace profiles and the chain summary in
// both variants, one core. On a generated latitude/longitude market of 1,000 facilities by 20,000
// sectors each should take under 50 ms; on 32,767 facilities in 10,000 chains with the three
// override lists full (32,767 rows each, the most their counts hold) under 1 s, which nothing
// quadratic in the facilities, chains or override rows would reach.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/sheet.h"
#include "base/ui.h"
#include "calc/market_totals.h"
#include "marketgen/market_generator.h"
#include "reports/summary/chain_summary.h"
#include "reports/summary/mkt_profile.h"
#include "reports/summary/projected_marketplace.h"
#include "session/session.h"
#include "session/vocabulary.h"

namespace {

using namespace tavri;

// Every facility designated, calculated volumes of three quarters of the observed ones, a low
// draw that hides some projections.
void Prepare(Session& s) {
  s.run.Vocabulary = MakeVocabularyWords(1);
  s.run.MarketDate = {6, 2010};
  s.sys.SysSettings.LowDraw = 20;
  s.sys.SysSettings.IncludeAddresses = 1;
  s.model.Header.RatingsScale = 5;
  NullProgress progress;
  CalcMktTotals(s.model, s.calc, s.run, progress);
  const size_t n = static_cast<size_t>(s.model.Header.FacilityCount);
  s.calc.FacilityVolume = Vec1<float>(s.model.Facilities.size());
  for (size_t f = 1; f <= n; ++f) {
    s.calc.FacilityVolume[f] = s.model.ClosedFlag[f] ? 0.0f : s.model.Facilities[f].ObservedVolume * 0.75f;
    s.model.Facilities[f].ImageRank = static_cast<int16_t>(f);
    s.selection.FacilityList[f] = static_cast<int16_t>(f);
  }
  s.selection.Count = static_cast<int16_t>(n);
}

std::unique_ptr<Session> Market() {
  auto s = std::make_unique<Session>();
  GenerateMarket(MarketSpec{.seed = 41, .latLong = true, .facilities = 1000, .sectors = 20'000}, *s);
  Prepare(*s);
  return s;
}

void FillOverrides(Vec1<OverrideRec>& rows, int16_t& count, int16_t& max, uint32_t seed, int facilities) {
  constexpr int kRows = 32'767;
  rows = Vec1<OverrideRec>(kRows);
  uint32_t x = seed;
  for (size_t i = 1; i <= kRows; ++i) {
    x = x * 1664525u + 1013904223u;
    rows[i].FacilityKey = static_cast<int32_t>(1 + (x >> 8) % static_cast<uint32_t>(facilities)) * 100;
    rows[i].SectorKey = static_cast<int32_t>(i) * 100;
    rows[i].Value = 1;
  }
  count = max = kRows;
}

std::unique_ptr<Session> LargeMarket() {
  auto s = std::make_unique<Session>();
  GenerateMarket(MarketSpec{.seed = 42, .latLong = true, .facilities = 32'767, .sectors = 2'000, .chains = 10'000}, *s);
  ModelHeader& h = s->model.Header;
  // Keys 100 apart, as the generator gives them, so that the rows name real facilities.
  for (size_t f = 1; f <= 32'767; ++f) s->model.Facilities[f].MapKey = static_cast<int32_t>(f) * 100;
  FillOverrides(s->model.ImageOverrides, h.ImageOverrideCount, h.MaxImageOverrides, 1, 32'767);
  FillOverrides(s->model.CurveOverrides, h.CurveOverrideCount, h.MaxCurveOverrides, 2, 32'767);
  FillOverrides(s->model.RadiusOverrides, h.RadiusOverrideCount, h.MaxRadiusOverrides, 3, 32'767);
  Prepare(*s);
  return s;
}

using Report = void (*)(const Session&, Sheet&, Progress&);

void Run(benchmark::State& state, const Session& s, Report report) {
  for (auto _ : state) {
    Sheet sheet;
    NullProgress quiet;
    report(s, sheet, quiet);
    benchmark::DoNotOptimize(sheet.RowCount());
  }
}

const Report kReports[] = {
    [](const Session& s, Sheet& sheet, Progress& p) { BuildProjMkt(s, true, sheet, p); },
    [](const Session& s, Sheet& sheet, Progress& p) { BuildProjMktMatrix(s, true, sheet, p); },
    [](const Session& s, Sheet& sheet, Progress& p) { BuildMktProfile(s, true, sheet, p); },
    [](const Session& s, Sheet& sheet, Progress& p) { BuildMktProfile(s, false, sheet, p); },
    [](const Session& s, Sheet& sheet, Progress& p) { BuildChainSummary(s, 1, sheet, p); },
    [](const Session& s, Sheet& sheet, Progress& p) { BuildChainSummary(s, 3, sheet, p); },
};

void BM_Reports(benchmark::State& state) {
  static const std::unique_ptr<Session> s = Market();
  Run(state, *s, kReports[state.range(0)]);
}

void BM_ReportsLarge(benchmark::State& state) {
  static const std::unique_ptr<Session> s = LargeMarket();
  Run(state, *s, kReports[state.range(0)]);
}

// 0 F1, 1 F2, 2 MP1, 3 MP2, 4 C1, 5 C2.
BENCHMARK(BM_Reports)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportsLarge)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
