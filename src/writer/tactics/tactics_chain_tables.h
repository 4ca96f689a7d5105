// The Tactics report writer's chain tables of its own: the chain summary with the change against
// the observed state (T16) and the chain market share by sector over every sector. Both match
// chains on the trimmed chain text and store each trimmed name back into the facility's text.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tavri {

struct WriterRun;

// T16: one line per chain (the named ones and "Other", or every chain of the facilities that are
// open or have an observed volume), sorted by code 1 to 10 (0: as built), with the change of its
// trade-area volume and market share against the observed volumes and the field-date potential;
// then totals and averages.
void ReptT16(WriterRun& run, int16_t sortCode, std::span<const std::string> names);

// Each chain's market share in every sector, seven chains to a block, and its share of the market
// potential; the open facilities only, no "Other". No row of a Tactics file reaches it.
void ReptChnMktShrSec(WriterRun& run, std::span<const std::string> names);

}  // namespace tavri
