// The globe page of a generated market of 10,000 facilities and 30,000 sectors (about a million
// lines): the text alone, and the whole page step with its chain table and the file saved.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "base/settings_store.h"
#include "globe/globe_command.h"
#include "globe/globe_page.h"
#include "maps/map_state.h"
#include "marketgen/market_generator.h"
#include "session/session.h"

namespace tavri {
namespace {

// One session, generated on first use and shared by both benchmarks. Each calls this before its
// loop, so generation is not timed.
Session& Market() {
  static std::unique_ptr<Session> s = [] {
    auto p = std::make_unique<Session>();
    MarketSpec spec;
    spec.latLong = true;
    spec.facilities = 10000;
    spec.sectors = 30000;
    spec.chains = 40;
    GenerateMarket(spec, *p);
    return p;
  }();
  return *s;
}

// Both window getters return null, so the page step finds no globe window to work with, and the
// temporary folder is the one given by the benchmark.
class BenchHost : public GlobeHost {
 public:
  explicit BenchHost(std::string folder) : folder_(std::move(folder)) {}
  std::pair<int, int> MainWindowSizePx() const override { return {1600, 1000}; }
  GlobeWindow* LoadedGlobeWindow() override { return nullptr; }
  GlobeWindow* LoadGlobeWindow() override { return nullptr; }
  std::string TempFolder() const override { return folder_; }

 private:
  std::string folder_;
};

void BM_GlobePageText(benchmark::State& state) {
  Session& s = Market();
  MapState maps;
  // The page text takes the chain table as input, so it is built here once and its cost stays out
  // of this benchmark; the page step below includes it.
  RebuildGlobeChains(s.model, maps.Chains);
  GlobePageInput in;
  in.centreLon = -75;
  in.centreLat = 40;
  in.mainWidthPx = 1600;
  in.mainHeightPx = 1000;
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string page = GlobePageText(s.model, maps.Chains, in);
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  // Size of the last page built, in millions of bytes rather than units of 1,048,576.
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_GlobePageText)->Unit(benchmark::kMillisecond);

void BM_WriteGEPage(benchmark::State& state) {
  Session& s = Market();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tavri_bench_globe";
  std::filesystem::create_directories(dir);
  // The base path lies inside the benchmark's own folder, so the remove_all at the end also clears
  // files written beside it. The shared session keeps this path afterwards, but each call creates
  // the folder and sets the path again.
  s.run.ModelBasePath = (dir / "Market").string();
  GlobeState g;
  MemorySettings settings;
  BenchHost host(dir.string());
  for (auto _ : state) {
    const bool ok = WriteGEPage(s, g, settings, host, -75, 40);
    benchmark::DoNotOptimize(ok);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteGEPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavri
