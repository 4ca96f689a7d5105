// The facility grid's columns that hold results of the market calculation rather than model
// data: calculated volume, volume per unit of area, trade-area difference, market share and
// share of facility volume.
#pragma once

#include <string_view>

#include "grids/fac_columns.h"

namespace tavri {

struct Session;
class Sheet;

// Columns 5, 6, 7, 15 and 16 of rows 1 to the facility count; "Reg" takes row r as facility r,
// any other order FacilityOrder(r). A zero draw, size, potential or observed total leaves that
// cell at 0 (column 5) or as it was (6, 15, 16) instead of dividing by zero; in Tactics column 16
// is 0 for closed facilities and for all when no facility sells. Then columns 4 to 16 as wide as
// their texts. GridEventsOn is the caller's.
void FillFacCalcCols(const Session& s, Sheet& spfacil1, std::string_view order);

// The same columns after a Tactics run, by the Tactics figures whatever the model kind: column 16
// is written only for open facilities and only when some facility sells, and columns 4 to 16 are
// made 0.7 wider than their widest text (which is all a model without facilities gets).
void RefreshFacCalcColsAfterRun(const Session& s, Sheet& spfacil1, std::string_view order);

}  // namespace tavri
