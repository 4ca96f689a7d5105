// The CHAIN SUMMARY ("C1") and its "+ Change" variant ("C2"): one row per chain with its
// facilities, volume, size, volume per area, average image and market share, then the chain's
// share of all volume or, in the variant, the change against the base date.
#pragma once

#include <cstdint>
#include <string>

#include "reports/chain_groups.h"

namespace tavri {

struct Session;
class Sheet;

inline constexpr const char* kNoFacilitiesRefusal = "This report is not possible without facilities.";
inline constexpr const char* kNoPotentialRefusal = "This report is not possible without market potential.";
inline constexpr const char* kNoOpenStores = " There are no open stores to report";

struct ChainSummaryOutcome {
  std::string refusal;  // the message when the report cannot be written; the sheet is then empty
  ChainGroups chains;   // the facilities that took part and their trimmed chain names
};

// Lays the sheet out afresh and writes the report from the model and the market results; mode 3
// writes the two change columns, any other mode the chain share. Changes nothing in the session.
ChainSummaryOutcome BuildChainSummary(const Session& s, int16_t mode, Sheet& sheet);

}  // namespace tavri
