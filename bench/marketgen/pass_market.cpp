/*
 * Builds a fixed market in a heap-allocated session the caller then owns: generation first, extras
 * next, distances last.
 */
#include "marketgen/pass_market.h"

#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/distance_matrix.h"
#include "marketgen/market_extras.h"
#include "marketgen/market_generator.h"
#include "session/session.h"

namespace tavri {

std::unique_ptr<Session> MakePassMarket(WorkerPool& pool) {
  auto s = std::make_unique<Session>();
  GenerateMarket(MarketSpec{.seed = 3, .facilities = kPassMarketFacilities, .sectors = kPassMarketSectors}, *s);
  // Has to follow GenerateMarket, which replaces the session's model and would drop extras added
  // earlier.
  AddPullExtras(
      PullExtras{.curveOverrides = 2000, .imageOverrides = 2000, .radiusOverrides = 2000, .lifestyleScheme1 = true},
      *s);
  NullProgress progress;
  CalcDistances(s->model, s->calc, progress, pool);
  return s;
}

}  // namespace tavri
