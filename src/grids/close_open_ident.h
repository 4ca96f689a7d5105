// Close Cur Open Ident of the Edit Grid menu: the facility of the facility grid's current row is
// closed and an identical open facility, keyed 0.1 higher, is added right below it with copies of
// the old facility's overrides and sister pairs.
#pragma once

#include <cstdint>

#include "grids/focused_grid.h"

namespace tavri {

struct Session;
struct MainGrids;
class GridTabs;
class Ui;

void EGCloseOpen(Session& s, MainGrids& grids, const FocusedGrid& grid, GridTabs& tabs, Ui& ui);

// Keys are stored keys (the shown key times 100). Each copies the rows that name oldKey with
// newKey in its place, within each array's maximum (a refusal per row beyond it), and reloads the
// grids when anything was copied. CopySisPairs also rebuilds the sister barriers.
void CopyOverrides(Session& s, MainGrids& grids, int32_t oldKey, int32_t newKey, Ui& ui);
void CopySisPairs(Session& s, MainGrids& grids, int32_t oldKey, int32_t newKey, GridTabs& tabs, Ui& ui);

}  // namespace tavri
