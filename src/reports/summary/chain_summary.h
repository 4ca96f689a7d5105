// The CHAIN SUMMARY ("C1") and its "+ Change" variant ("C2"): one row per chain with its
// facilities, volume, size, volume per area, average image and market share, then the chain's
// share of all volume or, in the variant, the change against the base date.
#pragma once

#include <cstdint>
#include <string>

#include "reports/chain_groups.h"

namespace tavri {

class Progress;
struct Session;
class Sheet;

inline constexpr const char* kNoFacilitiesRefusal = "This report is not possible without facilities.";
inline constexpr const char* kNoPotentialRefusal = "This report is not possible without market potential.";
inline constexpr const char* kNoOpenStores = " There are no open stores to report";

// One chain's sums: its open facilities with their image and size, and over every facility that
// takes part the volume (observed in Balance, projected from the calculated volume in Tactics), the
// part of it drawn from the market and the observed trade-area volume, the base of a change.
struct ChainSums {
  int n = 0;
  double volume = 0, trade = 0, image = 0, area = 0, base = 0;
  bool lowDraw = false;
  // Facility f's part, all but the low-draw mark; returns its volume.
  float Add(const Session& s, size_t f, bool tactics);
};

struct ChainSummaryOutcome {
  std::string refusal;  // the message when the report cannot be written; the sheet is then empty
  ChainGroups chains;   // the facilities that took part and their trimmed chain names
};

// Lays the sheet out afresh and writes the report from the model and the market results; mode 3
// writes the two change columns, any other mode the chain share. Changes nothing in the session.
ChainSummaryOutcome BuildChainSummary(const Session& s, int16_t mode, Sheet& sheet, Progress& progress);

}  // namespace tavri
