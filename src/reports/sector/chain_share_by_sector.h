// Chain Market Share by Sector ("C3"): every sector of the model against every chain of the open
// facilities, each cell the chain's market share there, with the sectors' sums in a last column
// and each chain's volume as a share of the market potential in a total row. The chain names of
// the open facilities are stored back trimmed.
#pragma once

#include <string_view>

namespace tavri {

struct ReportContext;

inline constexpr std::string_view kChainShareNoOpenStores = " There are no open stores to report";
inline constexpr std::string_view kChainShareNoPotential = " There is no Market Potential";
inline constexpr std::string_view kChainShareTooManyChains = "The report can show at most 8190 chains.";
// 2k + 3 columns must fit the sheet's 16,384.
inline constexpr int kChainShareMaxChains = 8190;

// The menu command (mnuRptChainMKtShrBySec).
void MnuRptChainMKtShrBySec(ReportContext& ctx);

}  // namespace tavri
