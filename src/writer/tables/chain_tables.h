// The report writer's chain tables: the chain market share by sector (B9, B18, T9, T22) and the
// chain summary (B6, T3).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavri {

struct WriterRun;

// Per selected sector (the sector list of the last parse), the combined share of each chain's open
// facilities, a Total column and a Market (every sector) or District line of each chain's sales
// as a share of the sectors' potential. names empty: every chain, in order of first appearance.
// Balance recalculates a stale market first; Tactics shows it as the run left it.
void WriteChainMSBySec(WriterRun& run, std::span<const std::string> names);

// One line per chain (or per named chain and "Other"), optionally sorted by column 1 to 9, then
// the Totals and Averages lines. Recalculates a stale market first in both modes.
void WriteChainSummary(WriterRun& run, int16_t sortCol, std::span<const std::string> names);

}  // namespace tavri
