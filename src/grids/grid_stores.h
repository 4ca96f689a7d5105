// The stores that write the override, barrier, sister-pair, group, history and forecast grids
// back into the model. Each is called by its grid's focus-loss handler when GridChanged is set
// and by CheckLast before a command runs. A refused grid leaves the model arrays as they were,
// raises AbortFlag and shows the grid's tab with the offending cell active.
#pragma once

#include <cstdint>

namespace tavri {

struct Session;
class Sheet;
class GridTabs;
class Ui;

// `tab` is 4 (curve), 5 (image) or 6 (radius) and selects the array written; `count` is that
// override kind's count in the model header.
void StoreOvrGrid(Session& s, Sheet& grid, int16_t tab, int16_t count, GridTabs& tabs, Ui& ui);
void StoreBarGrid(Session& s, Sheet& spbarr, GridTabs& tabs, Ui& ui);
void StoreSisGrid(Session& s, Sheet& spSister, GridTabs& tabs, Ui& ui);
void StoreFacGrpGrid(Session& s, Sheet& spfacgrp, GridTabs& tabs, Ui& ui);
void StoreSecGrpGrid(Session& s, Sheet& spsecgrp, GridTabs& tabs, Ui& ui);
void StoreHistGrid(Session& s, const Sheet& spHistory);
void StoreFcstGrid(Session& s, const Sheet& spForecast);

}  // namespace tavri
