/*
 * Splits a table's columns into blocks of seven and pads the lines of a short block to full width.
 */
#include "writer/text/column_blocks.h"

namespace tavri {

std::vector<ColumnBlock> MakeColumnBlocks(int columns) {
  std::vector<ColumnBlock> blocks;
  const int n = columns < 0 ? 0 : columns;
  // Rounds up: 15 columns give (15 + 6) / 7 = 3 blocks, holding 7, 7 and 1. Zero or negative
  // counts give one empty block, marked last.
  const int count = n == 0 ? 1 : (n + kBlockColumns - 1) / kBlockColumns;
  blocks.reserve(static_cast<size_t>(count));
  for (int b = 0; b < count; ++b) {
    const int first = b * kBlockColumns;
    blocks.push_back({first, std::min(kBlockColumns, n - first), b == count - 1});
  }
  return blocks;
}

std::string JoinCells(std::span<const std::string> cells, int width, std::string_view gap) {
  std::string out;
  const std::string blank(static_cast<size_t>(width), ' ');
  for (int j = 0; j < kBlockColumns; ++j) {
    if (j > 0) out += gap;
    // Cells beyond the seventh are not printed.
    out += static_cast<size_t>(j) < cells.size() ? cells[static_cast<size_t>(j)] : blank;
  }
  return out;
}

}  // namespace tavri
