/*
 * Checks that a calculated market comes out the same, bit for bit, whichever of the CPU's vector
 * paths the workers use. The same seeded markets are calculated once on the baseline path and once
 * on each other path this CPU supports, and snapshots of the results are compared. The remaining
 * tests cover how a pool takes or refuses a path, and how the names of paths are read, including
 * the one forced through an environment variable.
 */
#include "base/vector_path.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/calc_state.h"
#include "calc/distance_matrix.h"
#include "calc/image_calibration.h"
#include "calc/market_calc.h"
#include "calc/open_close.h"
#include "marketgen/hidden_images.h"
#include "marketgen/market_extras.h"
#include "marketgen/market_generator.h"
#include "marketgen/vector_path_env.h"
#include "session/session.h"

namespace tavri {
namespace {

// Every matrix and total of a calculated market, as bytes, so that NaNs and signed zeros compare
// too.
struct Snapshot {
  std::vector<std::string> parts;
  // One image per facility, in facility order, compared by value and not as bytes.
  std::vector<float> images;
  bool operator==(const Snapshot&) const = default;
};

// The length is given explicitly, so zero bytes inside the floats do not end the string early.
std::string Bytes(const float* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n * sizeof(float)); }

Snapshot Take(const Session& s) {
  const CalcState& c = s.calc;
  Snapshot out;
  // The order fixes the second number a failed comparison prints: 0 to 3 are the matrices for
  // distance, pull, share and sales, and 4 to 6 are the totals that follow.
  for (const Matrix1<float>* m : {&c.DistanceMatrix, &c.PullMatrix, &c.ShareMatrix, &c.SalesMatrix})
    out.parts.push_back(Bytes(m->raw(), m->size()));
  for (const Vec1<float>* v : {&c.TotalPull, &c.SectorDemand, &c.FacilityVolume})
    out.parts.push_back(Bytes(v->raw(), v->size()));
  // Facilities are numbered from 1, so element 0 of the images belongs to facility 1.
  for (size_t f = 1; f <= static_cast<size_t>(s.model.Header.FacilityCount); ++f)
    out.images.push_back(s.model.Facilities[f].Image);
  return out;
}

// The seed is fixed, so each path starts from the same market and a difference can only come from
// the calculation. The extras are put on the market once it is generated.
Session Market(bool latLong) {
  Session s;
  GenerateMarket(
      MarketSpec{.seed = 31, .latLong = latLong, .facilities = 150, .sectors = 1500, .barriers = 24, .sisterPairs = 12},
      s);
  AddPullExtras(
      PullExtras{.curveOverrides = 300, .imageOverrides = 300, .radiusOverrides = 300, .lifestyleScheme1 = true}, s);
  return s;
}

// What every path runs: the distances with barriers and sister bars, the market, the re-share
// after a facility closes; or an image refit of hidden images.
std::vector<Snapshot> RunOn(VectorPath path) {
  // Gives five snapshots: 0 and 1 are the planar market before and after the closing, 2 and 3 the
  // same for latitude and longitude, and 4 the image refit.
  std::vector<Snapshot> out;
  NullProgress progress;
  for (bool latLong : {false, true}) {
    Session s = Market(latLong);
    WorkerPool pool(3);
    // The caller has to make sure that this CPU supports the path, otherwise the pool refuses it
    // and this check fails.
    EXPECT_TRUE(pool.SetPath(path));
    CalcDistances(s.model, s.calc, progress, pool);
    CalcMarket(s.model, s.calc, s.run, progress, pool);
    out.push_back(Take(s));
    // Finds the first open facility. The search has no upper limit, so it counts on the market
    // having one.
    int16_t open = 1;
    while (s.model.ClosedFlag[static_cast<size_t>(open)]) ++open;
    RptCloseFacil(s.model, s.calc, pool, open);
    out.push_back(Take(s));
  }
  Session s;
  GenerateMarket(MarketSpec{.seed = 5, .facilities = 60, .sectors = 900, .closedShare = 0}, s);
  AddPullExtras(PullExtras{.imageOverrides = 100}, s);
  WorkerPool pool(3);
  EXPECT_TRUE(pool.SetPath(path));
  // The refit works on images hidden just before, so both steps run on the path under test.
  HideImages(HiddenImages{}, s, pool);
  CalcImage(s.model, s.calc, s.run, progress, pool);
  out.push_back(Take(s));
  return out;
}

TEST(VectorPath, EveryPathThisCpuRunsGivesTheBaselinesBits) {
  const std::vector<Snapshot> baseline = RunOn(VectorPath::Baseline);
  int compared = 0;
  for (VectorPath path : kVectorPaths) {
    if (path == VectorPath::Baseline) continue;
    // A path this CPU lacks is named in the output and passed over, not counted as a failure.
    if (!VectorPathSupported(path)) {
      std::printf("vector path %s: not on this CPU, skipped\n", std::string(VectorPathName(path)).c_str());
      continue;
    }
    SCOPED_TRACE(std::string(VectorPathName(path)));
    const std::vector<Snapshot> other = RunOn(path);
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(other.size(), baseline.size());
    for (size_t i = 0; i < other.size(); ++i) {
      for (size_t p = 0; p < other[i].parts.size(); ++p)
        EXPECT_TRUE(other[i].parts[p] == baseline[i].parts[p]) << i << " " << p;
      EXPECT_EQ(other[i].images, baseline[i].images) << i;
    }
    ++compared;
  }
  // With nothing to compare the baseline against, the test shows as skipped, so it is not taken
  // for a pass.
  if (compared == 0) GTEST_SKIP() << "this CPU runs the baseline only";
}

TEST(VectorPath, NamesTheWidestAndRefusesWhatTheCpuLacks) {
  EXPECT_TRUE(VectorPathSupported(VectorPath::Baseline));
  EXPECT_TRUE(VectorPathSupported(WidestVectorPath()));
  EXPECT_EQ(WorkerPool(1).Path(), WidestVectorPath());
  for (VectorPath path : kVectorPaths) {
    EXPECT_EQ(ParseVectorPath(VectorPathName(path)), path);
    WorkerPool pool(1);
    // Starting from the baseline shows that a refused path leaves the pool on the path it had
    // before.
    pool.SetPath(VectorPath::Baseline);
    EXPECT_EQ(pool.SetPath(path), VectorPathSupported(path));
    EXPECT_EQ(pool.Path(), VectorPathSupported(path) ? path : VectorPath::Baseline);
  }
  // Names are matched with regard to case.
  EXPECT_EQ(ParseVectorPath("AVX2"), std::nullopt);
}

TEST(VectorPath, TheVariableOfBenchmarksAndTests) {
  EXPECT_EQ(ParseForcedVectorPath(""), std::nullopt);
  EXPECT_EQ(ParseForcedVectorPath("baseline"), VectorPath::Baseline);
  // Caught by hand because the wording counts too: it has to name the variable and list the paths
  // it accepts.
  try {
    ParseForcedVectorPath("sse9");
    ADD_FAILURE() << "an unknown path was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "TAVRI_VECTOR_PATH: unknown path \"sse9\" (baseline, avx2, avx512)");
  }
  for (VectorPath path : kVectorPaths) {
    const std::string name(VectorPathName(path));
    if (VectorPathSupported(path)) {
      EXPECT_EQ(ParseForcedVectorPath(name), path);
    } else {
      // A path that is known but not supported here is an error, not a quiet return to another
      // path.
      EXPECT_THROW(ParseForcedVectorPath(name), std::runtime_error) << name;
    }
  }
}

}  // namespace
}  // namespace tavri
