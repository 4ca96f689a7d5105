// Renumber of the Edit Grid menu: the facilities or sectors get the map keys 1, 2, 3 ... in the
// order their grid shows, and the grid is stored, so the model's records take that order.
#pragma once

namespace tavri {

struct Session;
struct MainGrids;
class GridTabs;
class Ui;

inline constexpr const char* kRenumberQuestion =
    "Are you certain you want to renumber the map keys in the current order?";
inline constexpr const char* kRenumberTitle = "No changes will be made to groups, overrides, etc.!";

// Acts on the grid of the tab on show (facilities or sectors).
void EGRenumber(Session& s, MainGrids& grids, GridTabs& tabs, Ui& ui);

}  // namespace tavri
