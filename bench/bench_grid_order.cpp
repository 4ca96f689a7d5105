// The Edit Grid sorts and the computed facility columns on the largest facility grid: 32,767
// facilities under a letter scheme (174 columns). Goals: Sort Ascend by a number column with its
// recording (Tactics, so the grid is recoloured too) under 0.3 s; FillFacCalcCols with its width
// fitting under 0.2 s. The market generator's sister pairs: picked from the nearest pairs
// (the generator's way) beside listing every same-chain pair (quadratic in a chain's size) on
// 8,000 and on 32,767 facilities.
#include <benchmark/benchmark.h>

#include "base/sheet.h"
#include "base/ui.h"
#include "grids/fac_calc_cols.h"
#include "grids/facility_grid.h"
#include "grids/grid_sorts.h"
#include "grids/main_grids.h"
#include "marketgen/grid_market.h"
#include "marketgen/market_generator.h"
#include "session/session.h"

namespace {

using namespace tavri;

class QuietUi : public Ui {
 public:
  Answer MsgBox(const std::string&, MsgStyle = {}, const std::string& = {}) override { return Answer::OK; }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&,
                                      tavri::InputPlacement) override {
    return std::nullopt;
  }
  std::optional<std::string> FileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> FolderDialog(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<PrintChoice> PrinterDialog(const PrintDialogRequest&) override { return std::nullopt; }
};

constexpr int kFacilities = 32767;

struct Market {
  explicit Market(const char* kind) {
    GenerateGridMarket(kFacilities, 20, s);
    s.run.ModelKind = kind;
    SetUpFacilitySheet(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    for (size_t f = 1; f <= static_cast<size_t>(kFacilities); ++f) {
      s.calc.FacilityVolume[f] = s.model.Facilities[f].ObservedVolume * 1.1f;
    }
    s.calc.MarketTotals.Potential = 1e12;
    s.calc.MarketTotals.ObservedVolume = 1e9;
  }

  Session s;
  MainGrids grids;
  QuietUi ui;
};

void BM_SortAscendRecorded(benchmark::State& state) {
  Market m("Tactics");
  Sheet& g = m.grids.spfacil1;
  g.SetActiveCell(kFacObsVolCol, 1);
  bool ascending = true;
  for (auto _ : state) {
    // Each sort reverses the last, so every one moves every row.
    SortGrid(m.s, {&g, "spfacil1"}, ascending ? "A" : "D", m.ui);
    ascending = !ascending;
  }
  state.counters["rows"] = g.RowCount();
  state.counters["columns"] = g.ColCount();
}
BENCHMARK(BM_SortAscendRecorded)->Unit(benchmark::kMillisecond);

void BM_FillFacCalcCols(benchmark::State& state) {
  Market m("Balance");
  for (auto _ : state) FillFacCalcCols(m.s, m.grids.spfacil1, "Reg");
  state.counters["rows"] = m.grids.spfacil1.RowCount();
}
BENCHMARK(BM_FillFacCalcCols)->Unit(benchmark::kMillisecond);

void BM_FillFacCalcColsTacticsSorted(benchmark::State& state) {
  Market m("Tactics");
  for (size_t r = 1; r <= static_cast<size_t>(kFacilities); ++r) {
    m.s.model.FacilityOrder[r] = static_cast<int16_t>(kFacilities + 1 - static_cast<int>(r));
  }
  for (auto _ : state) FillFacCalcCols(m.s, m.grids.spfacil1, "Srt");
}
BENCHMARK(BM_FillFacCalcColsTacticsSorted)->Unit(benchmark::kMillisecond);

// 500 pairs over 20 chains; /1 is the listing of every pair.
void BM_PickSisterPairs(benchmark::State& state) {
  const int facilities = static_cast<int>(state.range(0));
  Session s;
  GenerateMarket(MarketSpec{.seed = 3, .facilities = facilities, .sectors = 10, .chains = 20}, s);
  for (auto _ : state) {
    const auto pairs = state.range(1) != 0 ? PickSisterPairsByListing(s.model, facilities, 500)
                                           : PickSisterPairs(s.model, facilities, 500);
    benchmark::DoNotOptimize(pairs.data());
  }
}
BENCHMARK(BM_PickSisterPairs)->Args({8000, 0})->Args({8000, 1})->Args({kFacilities, 0})->Unit(benchmark::kMillisecond);
// The listing at the largest size: some 27 million pairs listed and sorted, once.
BENCHMARK(BM_PickSisterPairs)->Args({kFacilities, 1})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
