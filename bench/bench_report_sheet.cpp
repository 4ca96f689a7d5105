// Stores in Operation on 10,000 facilities: filling the Report grid (goal under 200 ms), and the
// finished report written as a workbook (under 1 s) and as a tab file (under 200 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "base/sheet.h"
#include "base/sheet_tabfile.h"
#include "base/sheet_xlsx.h"
#include "base/ui.h"
#include "marketgen/market_generator.h"
#include "reports/report_sheet.h"
#include "reports/stores_in_operation.h"
#include "session/session.h"
#include "session/vocabulary.h"

namespace {

using namespace tavri;

// Times the building of one report and its two exports, each benchmark on a market it generates
// for itself. MakeMarket fills the session and ends with SelectAll, so that every facility is
// chosen before the report runs. The fill benchmark rebuilds the report into the same sheet in
// each pass. The two export benchmarks build it once ahead of the timed loop, then write one
// scratch file again and again and remove it at the end. NoWindow takes the place of the report
// window and reports the Report tab as shown.
class NoWindow : public ReportWindow {
 public:
  void ShowTab(int) override {}
  int ShownTab() const override { return kTabReport; }
  void SetReDoVisible(bool) override {}
};

// Every facility selected, as the designation "*" leaves the list.
void SelectAll(Session& s) {
  const int n = s.model.Header.FacilityCount;
  s.selection.Count = static_cast<int16_t>(n);
  // Slot k holds facility k, counted from 1; slot 0 is left as it was.
  for (int k = 1; k <= n; ++k) s.selection.FacilityList[static_cast<size_t>(k)] = static_cast<int16_t>(k);
}

void MakeMarket(Session& s) {
  MarketSpec spec;
  spec.facilities = 10'000;
  spec.sectors = 300;
  GenerateMarket(spec, s);
  s.run.Vocabulary = MakeVocabularyWords(1);
  s.sys.SysSettings.IncludeAddresses = 0;
  // Must come after GenerateMarket, which sets the facility count that SelectAll reads.
  SelectAll(s);
}

void BM_StoresInOperationFill(benchmark::State& state) {
  Session s;
  MakeMarket(s);
  NoWindow window;
  Sheet sheet;
  for (auto _ : state) {
    // The session outlives the pass, so the flag is cleared here to start each pass alike.
    s.run.ReDoActive = false;
    tavri::NullProgress quiet;
    RptStoresInOper(s, sheet, window, quiet);
    benchmark::DoNotOptimize(sheet.RowCount());
  }
  state.counters["rows"] = sheet.RowCount();
}
BENCHMARK(BM_StoresInOperationFill)->Unit(benchmark::kMillisecond);

// The process id in the name keeps two runs at the same time from writing to one file.
std::string ScratchPath(const char* ext) { return "/tmp/tavri_bench_report_" + std::to_string(::getpid()) + ext; }

void BM_StoresInOperationXlsx(benchmark::State& state) {
  Session s;
  MakeMarket(s);
  NoWindow window;
  Sheet sheet;
  tavri::NullProgress quiet;
  RptStoresInOper(s, sheet, window, quiet);
  const std::string path = ScratchPath(".xlsx");
  for (auto _ : state) {
    if (!ExportToExcel(sheet, path, "", "")) state.SkipWithError("export failed");
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_StoresInOperationXlsx)->Unit(benchmark::kMillisecond);

void BM_StoresInOperationTabFile(benchmark::State& state) {
  Session s;
  MakeMarket(s);
  NoWindow window;
  Sheet sheet;
  tavri::NullProgress quiet;
  RptStoresInOper(s, sheet, window, quiet);
  const std::string path = ScratchPath(".tab");
  for (auto _ : state) {
    if (!SaveTabFile(sheet, path)) state.SkipWithError("save failed");
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_StoresInOperationTabFile)->Unit(benchmark::kMillisecond);

}  // namespace
