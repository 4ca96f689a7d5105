// The lifestyle segments as the reports walk them: each segment as one 0-based number (first code
// character outer, second inner) and each sector's segment.
#pragma once

#include <string>
#include <vector>

namespace tavri {

struct Session;
struct LifestyleState;

struct Segments {
  int first = 0;              // first code characters
  int second = 0;             // second code characters
  std::vector<int> ofSector;  // per sector from 1 ([0] unused): its segment, or -1 for a pair outside the scheme
  int Count() const { return first * second; }
};

Segments SegmentsOf(const Session& s);

// "A1", "00": the code of segment number g.
std::string SegmentCode(const LifestyleState& ls, int segment, int second);

}  // namespace tavri
