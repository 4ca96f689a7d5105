// What the previous model leaves in the survey and site records before another model replaces
// it; the window steps of clearing belong to the open-model command.
#pragma once

#include "model/model.h"

namespace tavri {

// Zeroes surveys 1..SurveyCount (their rows 1..RowCount, then FacilityKey, ColumnCount, RowCount
// and ExcludedVolume) and empties every text of sites 1..SiteCount. The counts stay as they are.
// Counts beyond the arrays, or rows beyond a survey's 500, are taken only as far as they reach.
void ClearPreviousModelRecords(Model& m);

}  // namespace tavri
