// The stores that write the override, barrier, sister-pair, group, history and forecast grids
// back into the model. Each is called by its grid's focus-loss handler when GridChanged is set
// and by CheckLast before a command runs. A refused grid raises AbortFlag, puts the user at the
// offending cell and writes nothing, except that the group stores have written the definitions
// up to the bad group. What a store already did to the grid (sorting, zero fills, expanded group
// rows and the count they raised) stays, and GridChanged stays set so the next commit tries again.
#pragma once

#include <cstdint>

namespace tavri {

struct Session;
class Sheet;
class GridTabs;
class Ui;

// `tab` is 4 (curve), 5 (image) or 6 (radius) and selects the array written; `count` is that
// override kind's count in the model header. FG and SG references become one row per member,
// appended through AddGridRows; the rows are then sorted by facility and sector key.
void StoreOvrGrid(Session& s, Sheet& grid, int16_t tab, int16_t count, GridTabs& tabs, Ui& ui);
// The curve, image and radius overrides naming a facility key (facility true) or a sector key,
// taken out of the model's three lists, the others kept in their order; the count taken out.
int DropOverridesOfKey(Session& s, bool facility, int32_t key);
// Both set StoreRefused on every refusal. The sister store rebuilds the sister barriers; a pair
// naming no facility is reported there but stored, without AbortFlag.
void StoreBarGrid(Session& s, Sheet& spbarr, GridTabs& tabs, Ui& ui);
void StoreSisGrid(Session& s, Sheet& spSister, GridTabs& tabs, Ui& ui);
// The group count becomes the last non-blank group that parsed, 0 when there is none.
void StoreFacGrpGrid(Session& s, Sheet& spfacgrp, GridTabs& tabs, Ui& ui);
void StoreSecGrpGrid(Session& s, Sheet& spsecgrp, GridTabs& tabs, Ui& ui);
void StoreHistGrid(Session& s, const Sheet& spHistory);
// A number cell without a number in the counted rows refuses the whole grid ("Fill in required
// variable" at that cell, AbortFlag). GridChanged stays as it is, so the grid is stored again at
// its next focus loss.
void StoreFcstGrid(Session& s, Sheet& spForecast, GridTabs& tabs, Ui& ui);

}  // namespace tavri
