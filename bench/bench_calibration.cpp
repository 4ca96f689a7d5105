// The image calibration on the large generated market, its observed volumes made from hidden
// images and 2,000 image overrides: a full CalcImage (the market with its pulls, the passes, the
// normalisation and the final re-share), reported in passes per second and in the time of one
// pass alone, beside one re-share of the matrices (CalcMarket on current pulls), also timed inside
// BM_CalcImage as the median of seven right after the passes, on the same workers, so that
// pass_per_reshare compares the two under the same load. A pass only multiplies pulls and totals
// and sums volumes, so it should cost no more than the re-share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/distance_matrix.h"
#include "calc/image_calibration.h"
#include "calc/market_calc.h"
#include "marketgen/hidden_images.h"
#include "marketgen/market_extras.h"
#include "marketgen/market_generator.h"
#include "marketgen/vector_path_env.h"
#include "session/session.h"
#include "session/vocabulary.h"

namespace {

constexpr int kFacilities = 1000;
constexpr int kSectors = 20000;

struct Calibration {
  tavri::Session session;
  std::vector<float> truth;
};

Calibration& Market() {
  static std::unique_ptr<Calibration> c = [] {
    auto m = std::make_unique<Calibration>();
    tavri::Session& s = m->session;
    tavri::GenerateMarket(
        tavri::MarketSpec{.seed = 5, .facilities = kFacilities, .sectors = kSectors, .closedShare = 0}, s);
    tavri::AddPullExtras(tavri::PullExtras{.imageOverrides = 2000}, s);
    s.run.Vocabulary = tavri::MakeVocabularyWords(1);
    s.model.Header.LowImage = 1;
    s.model.Header.HighImage = 1000;
    tavri::WorkerPool pool(0);
    tavri::NullProgress progress;
    tavri::CalcDistances(s.model, s.calc, progress, pool);
    m->truth = tavri::HideImages(tavri::HiddenImages{.volumeNoise = 0.02}, s, pool);
    return m;
  }();
  return *c;
}

// Times the passes from the first pass's status to the status window's hiding.
class PassClock : public tavri::Progress {
 public:
  void SetStatus(const std::string& text) override {
    const auto now = std::chrono::steady_clock::now();
    if (text.find('\n') != std::string::npos) {
      if (passes_++ == 0) start_ = now;
    } else if (text.empty() && passes_ > 0 && !stopped_) {
      stop_ = now;
      stopped_ = true;
    }
  }
  int passes() const { return passes_; }
  double seconds() const { return std::chrono::duration<double>(stop_ - start_).count(); }

 private:
  int passes_ = 0;
  bool stopped_ = false;
  std::chrono::steady_clock::time_point start_, stop_;
};

void BM_CalcImage(benchmark::State& state) {
  Calibration& c = Market();
  tavri::Session& s = c.session;
  tavri::WorkerPool pool(static_cast<unsigned>(state.range(0)));
  tavri::UseForcedVectorPath(pool);
  int passes = 0;
  double passSeconds = 0, totalSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int f = 1; f <= kFacilities; ++f) s.model.Facilities[static_cast<size_t>(f)].Image = 100;
    state.ResumeTiming();
    PassClock clock;
    const auto t0 = std::chrono::steady_clock::now();
    tavri::RefitResult r = tavri::CalcImage(s.model, s.calc, s.run, clock, pool);
    totalSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (r.end != tavri::RefitEnd::Done) state.SkipWithError("the calibration did not run its passes");
    passes += clock.passes();
    passSeconds += clock.seconds();
  }
  // A re-share on the same workers right after, the pass's yardstick: pass_per_reshare <= 1 is the goal.
  tavri::NullProgress quiet;
  std::vector<double> reshares;
  for (int k = 0; k < 7; ++k) {
    s.calc.MarketCalculated = false;
    const auto t0 = std::chrono::steady_clock::now();
    tavri::CalcMarket(s.model, s.calc, s.run, quiet, pool);
    reshares.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(reshares.begin(), reshares.end());
  const double reshareSeconds = reshares[reshares.size() / 2];
  state.counters["workers"] = pool.Workers();
  state.counters["reshare_ms"] = 1000 * reshareSeconds;
  state.counters["pass_per_reshare"] = passSeconds / passes / reshareSeconds;
  state.counters["passes"] = static_cast<double>(passes) / static_cast<double>(state.iterations());
  state.counters["passes_per_s"] = passes / totalSeconds;
  state.counters["pass_ms"] = 1000 * passSeconds / passes;
}
BENCHMARK(BM_CalcImage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ReShare(benchmark::State& state) {
  tavri::Session& s = Market().session;
  tavri::WorkerPool pool(static_cast<unsigned>(state.range(0)));
  tavri::UseForcedVectorPath(pool);
  tavri::NullProgress progress;
  // Warm: the pulls current and a re-share before the timing.
  tavri::CalcMarket(s.model, s.calc, s.run, progress, pool);
  s.calc.MarketCalculated = false;
  tavri::CalcMarket(s.model, s.calc, s.run, progress, pool);
  for (auto _ : state) {
    s.calc.MarketCalculated = false;
    tavri::CalcMarket(s.model, s.calc, s.run, progress, pool);
    benchmark::DoNotOptimize(s.calc.FacilityVolume[1]);
  }
  state.counters["workers"] = pool.Workers();
}
BENCHMARK(BM_ReShare)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
