// The report writer's sector summary (B3, T11): population, PCE, potential and float of the
// selected sectors with their Total and Average lines.
#pragma once

namespace tavri {

struct WriterRun;

// The sectors are the sector list of the last parse. In Tactics the market is recalculated, when
// stale, after the first heading line; in vocabulary set 2 a Tactics table is indented 7 blanks.
void WriteSectorSummary(WriterRun& run);

}  // namespace tavri
