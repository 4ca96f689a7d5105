// The view state the facility and sector grids share with the commands that edit, sort and store
// them. The sorted flags themselves are RunFlags::FacColumnSorted and SecColumnSorted, which
// RedimModel clears with the arrays.
#pragma once

#include <cstdint>

namespace tavri {

struct GridFlags {
  // Rows were inserted, deleted, appended or re-keyed since the grid was last sorted or stored,
  // so its hidden index column no longer names the records of the rows.
  bool FacRowsChanged = false;
  bool SecRowsChanged = false;
  // The facility grid was sent back to a rejected cell or row: its next focus loss must not store.
  bool StoreRefused = false;
  // The grid holds rows an import wrote that its store refused: it is stored before anything
  // leaves it or the model is saved, whichever tab is in front, until a store takes it.
  bool FacStorePending = false;
  bool SecStorePending = false;
  // After a group sort, the member rows at the top of the sorted view (their key cells shaded).
  int16_t FacGroupRows = 0;
  int16_t SecGroupRows = 0;
};

}  // namespace tavri
