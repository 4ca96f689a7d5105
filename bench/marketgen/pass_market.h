// The market the market-pass benchmark, the engine digest and the array export all compute:
// 1,000 facilities x 20,000 sectors (seed 3), 2,000 entries in each override list and lifestyle
// scheme 1, its distances calculated on the pool given.
#pragma once

#include <memory>

namespace tavri {

struct Session;
class WorkerPool;

inline constexpr int kPassMarketFacilities = 1000;
inline constexpr int kPassMarketSectors = 20000;

std::unique_ptr<Session> MakePassMarket(WorkerPool& pool);

}  // namespace tavri
