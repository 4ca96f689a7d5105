/*
 * Checks that trying out closings and openings gives the same volumes as really carrying them out,
 * without touching the market it starts from. A WhatIfMarket takes steps on a calculated base,
 * while a copy of the session goes through the real operations for comparison. A second test
 * checks that a guard restores the model and its results when a run ends in an exception.
 */
#include "calc/what_if_market.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "base/worker_pool.h"
#include "calc/geometry.h"
#include "calc/market_calc.h"
#include "calc/open_close.h"
#include "marketgen/market_generator.h"
#include "session/session.h"
#include "support/session_snapshot.h"

namespace tavri {
namespace {

struct Market {
  Session s;
  Market() {
    // A tenth of the facilities start closed, so that there is one to open as well as one to
    // close.
    GenerateMarket(MarketSpec{.seed = 11, .facilities = 70, .sectors = 400, .closedShare = 0.1}, s);
    WorkerPool pool(2);
    NullProgress quiet;
    s.calc.CurPopCalculated = true;
    CalcMarket(s.model, s.calc, s.run, quiet, pool);
  }
};

// Compares the bytes, so even a difference in the last bit or in the sign of a zero counts.
bool SameBits(const float* a, const float* b, size_t n) { return std::memcmp(a, b, n * sizeof(float)) == 0; }

TEST(WhatIfMarket, StepsGiveTheVolumesOfTheOperationsOnAnyNumberOfWorkers) {
  Market base;
  const size_t n = FacilitiesInUse(base.s.model);
  int16_t closed = 0;
  for (size_t f = 1; f <= n && !closed; ++f)
    if (base.s.model.ClosedFlag[f]) closed = static_cast<int16_t>(f);
  // Without a closed facility, 0 would be passed on as an index, though facilities start at 1.
  ASSERT_GT(closed, 0);
  const int16_t open = base.s.model.ClosedFlag[5] ? 6 : 5;
  for (unsigned workers : {1u, 3u, 8u}) {
    SCOPED_TRACE(workers);
    WorkerPool pool(workers);
    // The expected volumes come from a separate copy, so that the base stays as it was for every
    // number of workers.
    Session literal;
    literal.model = base.s.model;
    literal.calc = base.s.calc;
    RptCloseFacil(literal.model, literal.calc, pool, open);
    RptOpenFacil(literal.model, literal.calc, pool, closed);
    const SessionSnapshot before = SessionSnapshot::Take(base.s);
    WhatIfMarket market(base.s.model, base.s.calc);
    EXPECT_TRUE(market.Close(open));
    EXPECT_FALSE(market.Close(open));  // closed already: nothing changes
    EXPECT_TRUE(market.Open(closed));
    EXPECT_TRUE(SameBits(market.Volumes(base.s.calc, pool).data(), literal.calc.FacilityVolume.raw(), n));
    // Neither the steps nor the volumes worked out from them may change the base session.
    EXPECT_TRUE(SameState(before, SessionSnapshot::Take(base.s)));
    market.Reset();
    EXPECT_TRUE(market.IsOpen(open));
    EXPECT_FALSE(market.IsOpen(closed));
  }
}

TEST(MarketRestoreGuard, PutsBackWhatAFailedRunLeft) {
  Market m;
  const SessionSnapshot before = SessionSnapshot::Take(m.s);
  WorkerPool pool(1);
  // The block harms different kinds of state: results, the size of an array, a flag and a single
  // matrix cell. The guard is destroyed as the exception leaves the block, so everything must be
  // back by the time the snapshots are compared.
  EXPECT_THROW(
      {
        MarketRestoreGuard guard(m.s.model, m.s.calc);
        RptCloseFacil(m.s.model, m.s.calc, pool, 1);
        m.s.model.SisterBarriers = Vec1<BarrierRec>(3);
        m.s.calc.DistancesCalculated = false;
        m.s.calc.PullMatrix(1, 1) = 12345;
        throw std::runtime_error("mid-run");
      },
      std::runtime_error);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(m.s)));
}

}  // namespace
}  // namespace tavri
