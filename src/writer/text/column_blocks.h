// Column blocks of the wide report writer tables: columns are printed seven to a block, and the
// lines of a block are items separated by a fixed gap, with blank cells standing in for the
// columns a short block lacks, so every block's columns fall at the same character positions.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

inline constexpr int kBlockColumns = 7;

struct ColumnBlock {
  int first = 0;  // 0-based index of the block's first column
  int count = 0;  // columns in the block, 0 to 7
  bool last = false;
  bool full() const { return count == kBlockColumns; }
};

// The blocks of n columns: seven to a block, the last holding the rest; n = 0 still gives one
// (empty) block. A table with a Total column passes its facilities plus one.
std::vector<ColumnBlock> MakeColumnBlocks(int columns);

// The seven cells of a short line: the given texts, then `width` blanks for each missing cell,
// joined by `gap`.
std::string JoinCells(std::span<const std::string> cells, int width, std::string_view gap);

}  // namespace tavri
