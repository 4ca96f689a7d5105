// The repairs a model reader applies to a header just read, and the run-state values derived
// from it. The first group runs before RedimModel sizes the arrays, the second after.
//
// The repairs never fail: each bad value is replaced, with a message (OK, no title) where the
// user should know, and the read goes on. The window effects (the maximum-distance and scale
// fields, the coordinate columns' decimals, the survey menu) are left as run-state values that
// the windows apply.
#pragma once

#include <string>

#include "base/ui.h"
#include "session/session.h"

namespace tavri {

// Pull cut-off, field month, image and tolerance limits, default radius, unit factors, map scale,
// ModelLoaded, ModelPath (path trimmed) and ModelBasePath, CoordDecimals, the Tactics MarketDate,
// MultiMarket, the population dates and Pop2Months/Pop3Months.
void RepairHeaderBeforeRedim(Session& s, const std::string& path, Ui& ui);

// DistancesCalculated cleared, site and sister-pair counts cut to their maxima, SpareFlag,
// PriceWeight, MapFolder's trailing "/", and the survey menu enabled when the model has
// facilities and sectors (never disabled here).
void RepairHeaderAfterRedim(Session& s);

// The years to the second and third population dates: 1 to 10 and 2 to 11, else 1 and 3 without
// a word; a second not before the third is shown in a message and becomes 1 and 3.
void RepairPopulationDates(ModelHeader& h, Ui& ui);
// Pop2Months and Pop3Months from the header's population dates.
void SetPopMonths(const ModelHeader& h, RunFlags& run);

}  // namespace tavri
