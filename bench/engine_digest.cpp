// What the engine computes on the benchmark markets, for comparing two builds: the distances with
// 50 barriers and sister pairs, the market with overrides and lifestyle weights (pulls, shares,
// sales, totals, volumes) and an image calibration of hidden images. Prints one checksum per
// array; with --dump FOLDER writes each array's floats there (the folder made if missing), and
// with --compare FOLDER reads another build's dump and prints, per array, how many floats differ
// and the largest difference relative to the larger of the two values. TAVRI_VECTOR_PATH picks
// the vector path; --workers N the workers (0, the default: every core).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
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
#include "marketgen/pass_market.h"
#include "marketgen/vector_path_env.h"
#include "session/session.h"
#include "session/vocabulary.h"

namespace {

struct Array {
  std::string name;
  std::vector<float> values;
};

uint64_t Fnv(const std::vector<float>& v) {
  uint64_t h = 1469598103934665603ull;
  const auto* p = reinterpret_cast<const unsigned char*>(v.data());
  for (size_t i = 0; i < v.size() * sizeof(float); ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

template <class M>
std::vector<float> Copy(const M& m) {
  return std::vector<float>(m.raw(), m.raw() + m.size());
}

void AddState(const std::string& prefix, const tavri::CalcState& c, std::vector<Array>& out, bool distances) {
  if (distances) out.push_back({prefix + "distances", Copy(c.DistanceMatrix)});
  out.push_back({prefix + "pulls", Copy(c.PullMatrix)});
  out.push_back({prefix + "shares", Copy(c.ShareMatrix)});
  out.push_back({prefix + "sales", Copy(c.SalesMatrix)});
  out.push_back({prefix + "total_pull", Copy(c.TotalPull)});
  out.push_back({prefix + "demand", Copy(c.SectorDemand)});
  out.push_back({prefix + "volumes", Copy(c.FacilityVolume)});
}

std::vector<Array> Compute(unsigned workers) {
  std::vector<Array> out;
  tavri::WorkerPool pool(workers);
  tavri::UseForcedVectorPath(pool);
  tavri::NullProgress progress;
  {
    auto s = std::make_unique<tavri::Session>();
    tavri::GenerateMarket(
        tavri::MarketSpec{.seed = 7, .facilities = 1000, .sectors = 20000, .barriers = 50, .sisterPairs = 50}, *s);
    tavri::CalcDistances(s->model, s->calc, progress, pool);
    out.push_back({"barriers.distances", Copy(s->calc.DistanceMatrix)});
  }
  {
    std::unique_ptr<tavri::Session> s = tavri::MakePassMarket(pool);
    tavri::CalcMarket(s->model, s->calc, s->run, progress, pool);
    AddState("market.", s->calc, out, false);
  }
  {
    auto s = std::make_unique<tavri::Session>();
    tavri::GenerateMarket(tavri::MarketSpec{.seed = 5, .facilities = 1000, .sectors = 20000, .closedShare = 0}, *s);
    tavri::AddPullExtras(tavri::PullExtras{.imageOverrides = 2000}, *s);
    s->run.Vocabulary = tavri::MakeVocabularyWords(1);
    s->model.Header.LowImage = 1;
    s->model.Header.HighImage = 1000;
    tavri::CalcDistances(s->model, s->calc, progress, pool);
    tavri::HideImages(tavri::HiddenImages{.volumeNoise = 0.02}, *s, pool);
    for (int f = 1; f <= 1000; ++f) s->model.Facilities[static_cast<size_t>(f)].Image = 100;
    tavri::CalcImage(s->model, s->calc, s->run, progress, pool);
    AddState("calibration.", s->calc, out, false);
    std::vector<float> images;
    for (int f = 1; f <= 1000; ++f) images.push_back(s->model.Facilities[static_cast<size_t>(f)].Image);
    out.push_back({"calibration.images", images});
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dump, compare;
  unsigned workers = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--dump")
      dump = argv[i + 1];
    else if (flag == "--compare")
      compare = argv[i + 1];
    else if (flag == "--workers")
      workers = static_cast<unsigned>(std::stoul(argv[i + 1]));
  }
  if (!dump.empty()) {
    // The folder is made if it is missing; a dump that cannot be written is an error, not silence.
    std::error_code made;
    std::filesystem::create_directories(dump, made);
    if (made) {
      std::fprintf(stderr, "cannot make the dump folder %s: %s\n", dump.c_str(), made.message().c_str());
      return 1;
    }
  }
  const std::vector<Array> arrays = Compute(workers);
  int status = 0;
  for (const Array& a : arrays) {
    std::printf("%-24s %10zu floats  %016llx", a.name.c_str(), a.values.size(),
                static_cast<unsigned long long>(Fnv(a.values)));
    if (!dump.empty()) {
      std::ofstream out(dump + "/" + a.name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(a.values.data()), static_cast<std::streamsize>(a.values.size() * 4));
      if (!out) {
        std::fprintf(stderr, "cannot write %s/%s\n", dump.c_str(), a.name.c_str());
        status = 1;
      }
    }
    if (!compare.empty()) {
      std::vector<float> other(a.values.size());
      std::ifstream in(compare + "/" + a.name, std::ios::binary);
      in.read(reinterpret_cast<char*>(other.data()), static_cast<std::streamsize>(other.size() * 4));
      size_t differ = 0;
      double largest = 0;
      for (size_t i = 0; i < other.size(); ++i) {
        if (std::memcmp(&other[i], &a.values[i], sizeof(float)) == 0) continue;
        ++differ;
        const double x = a.values[i], y = other[i];
        const double scale = std::max(std::fabs(x), std::fabs(y));
        largest = std::max(largest, scale > 0 ? std::fabs(x - y) / scale : 0.0);
      }
      std::printf("  %s: %zu differ, largest relative difference %.3g", in ? "compared" : "NO DUMP", differ, largest);
    }
    std::printf("\n");
  }
  return status;
}
