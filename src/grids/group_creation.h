// Create Group of the Edit Grid menu: the facilities or sectors of the rows selected in their grid
// become the definition of the first blank group, written as keys and runs ("10-12,20").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "grids/focused_grid.h"

namespace tavri {

struct Session;
struct MainGrids;
class Ui;

inline constexpr size_t kGroupTextMax = 500;

// The group text of the marked records (marked[i] for record i, from 1), each run of two or more
// consecutive records written as its first key, "-" and its last key. When the text would grow
// beyond 500 characters, the message of the item that overflowed it instead; `text` is empty then.
struct GroupText {
  std::string text;
  std::string error;
};
GroupText BuildGroupText(const std::vector<bool>& marked, const std::vector<int32_t>& keys, bool sectors);

void EGCreateGroup(Session& s, MainGrids& grids, const FocusedGrid& grid, Ui& ui);

}  // namespace tavri
