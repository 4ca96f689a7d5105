#include "grids/grid_stores.h"

#include "base/sheet.h"
#include "grids/input_grids.h"
#include "session.h"

namespace tavri {

// Not written yet: each leaves the model and GridChanged as they are.
void StoreOvrGrid(Session&, Sheet&, int16_t, int16_t, GridTabs&, Ui&) {}
void StoreBarGrid(Session&, Sheet&, GridTabs&, Ui&) {}
void StoreSisGrid(Session&, Sheet&, GridTabs&, Ui&) {}
void StoreFacGrpGrid(Session&, Sheet&, GridTabs&, Ui&) {}
void StoreSecGrpGrid(Session&, Sheet&, GridTabs&, Ui&) {}
void StoreHistGrid(Session&, const Sheet&) {}
void StoreFcstGrid(Session&, const Sheet&) {}

}  // namespace tavri
