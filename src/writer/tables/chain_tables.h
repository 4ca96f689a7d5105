// The report writer's chain tables: the chain market share by sector (B9, B18, T9, T22) and the
// chain summary (B6, T3).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

struct WriterRun;
struct Model;
class ReportText;

// The columns of a chain market share table: each column's heading, its share in every sector
// listed (by position) and the value of its bottom line.
struct ChainShareColumns {
  std::vector<std::string> names;
  std::vector<std::vector<float>> share;
  std::vector<float> market;
};

// The columns seven to a block: the period and the headings, "--M.S.--" over each column, a line
// per sector (its whole 8-character key), then the label and each column's bottom line.
void WriteChainShareBlocks(ReportText& out, const Model& m, std::span<const int16_t> sectors,
                           const ChainShareColumns& columns, std::string_view period, std::string_view label);

// Per selected sector (the sector list of the last parse), the combined share of each chain's open
// facilities, a Total column and a Market (every sector) or District line of each chain's sales
// as a share of the sectors' potential. names empty: every chain, in order of first appearance.
// Balance recalculates a stale market first; Tactics shows it as the run left it.
void WriteChainMSBySec(WriterRun& run, std::span<const std::string> names);

// One line per chain (or per named chain and "Other"), optionally sorted by column 1 to 9, then
// the Totals and Averages lines. Recalculates a stale market first in both modes.
void WriteChainSummary(WriterRun& run, int16_t sortCol, std::span<const std::string> names);

}  // namespace tavri
