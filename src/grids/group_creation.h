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

// What a caller does with a group text that would grow beyond 500 characters.
enum class GroupOverflow {
  Discard,     // nothing is written: the text comes back empty with Create Group's message
  KeepFitted,  // the pieces that fitted are kept and `overflowed` is set; the caller tells
};

// The group text of the marked records (marked[i] for record i, from 1), each run of two or more
// consecutive records written as its first key, "-" and its last key, where the designation
// parser reads that range back as exactly the run; otherwise (records out of key order) the run's
// keys are written one by one. Pieces are joined by ",". A piece that would take the text beyond
// 500 characters ends the build by the caller's rule. keysOnly: every key alone, no ranges.
struct GroupText {
  std::string text;
  std::string error;  // Discard's message when it overflowed
  bool overflowed = false;
  bool atRangeEnd = false;  // the piece that did not fit was a range's "-" and last key
};
GroupText BuildGroupText(const std::vector<bool>& marked, const std::vector<int32_t>& keys, bool sectors,
                         GroupOverflow rule = GroupOverflow::Discard, bool keysOnly = false);

// Create District's message for an overflowed text: Create Group's, except that the sector text's
// range end adds "- create district aborted" and the facility text's key names the "Fac group".
std::string DistrictOverflowMessage(bool sectors, bool atRangeEnd);

// Whether the designation parser, reading the key range keys[first]-keys[last], takes exactly the
// records first..last. `prefixMax` is the caller's cache of the largest key up to each record
// (filled on first use).
bool RangeReadsBack(const std::vector<int32_t>& keys, size_t n, size_t first, size_t last,
                    std::vector<int32_t>& prefixMax);

void EGCreateGroup(Session& s, MainGrids& grids, const FocusedGrid& grid, Ui& ui);

}  // namespace tavri
