// Sister pairs: the bars between the two facilities of each pair, the member marks, and the
// Calculate > Create Sister Pairs command that finds pairs of one chain standing close together.
//
// The bars and marks are derived from the pairs and the facilities' closed flags; whoever changes
// either rebuilds them (the model reader, the sister-pair grid, closing and opening facilities,
// the distance calculation).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/notice.h"

namespace tavri {

struct Model;
struct CalcState;
struct Session;
struct SisterPair;
class Ui;

// Places one bar per pair (perpendicular bisector of the two facilities, as long as the distance
// between them in working units), marks the members, suspends pairs with a closed member and
// clears the three calculated flags. A pair naming a facility that does not exist stops the work
// there with a notice that also asks for the sister-pair grid; the later pairs keep their bars and
// the flags are left alone. Recomputes DataBounds and rewrites PathPoints on the way.
Notices BuildSisBarriers(Model& m, CalcState& c);

// Marks the members and sets the suspended flags without moving the bars, after a model is read.
// A pair naming a missing facility (or one facility twice) gets the invalid-pair notice and the
// next pair follows. Clears DistancesCalculated only when it suspends a pair.
Notices MarkSisFacils(Model& m, CalcState& c);

// Both of the above as a model reader needs them once the pairs are read: the marks, then the
// bars when there are pairs, each followed by their notices and a yield.
void ApplySisterPairs(Session& t, Ui& ui);

// Facilities b < c (1-based indexes) of one chain less than maxDistance apart, in the order the
// command adds them.
struct SisterCandidate {
  int16_t first = 0;
  int16_t second = 0;
  friend bool operator==(const SisterCandidate&, const SisterCandidate&) = default;
};

// Chain names compare after trimming blanks at both ends, exactly (case matters; two empty names
// are equal); the distance is that of CalcDistDir in the model's distance unit, strictly below
// the maximum. Closed facilities and facilities already paired take part like the others.
std::vector<SisterCandidate> FindSisterPairs(const Model& m, double maxDistance, Notices& notices);

struct SisterPairsOutcome {
  bool pairsChanged = false;     // the window layer refills spSister
  bool showSisterPairs = false;  // the window layer shows the sister-pair tab and focuses spSister
};

// A block of pairs the sister grid's columns refuse: the first pair refused (1-based in the
// block), whether a strength was refused, and the value with the column's words ("\"50\": strength
// 1 is out of range (0 to 10)").
struct SisterPairRefusal {
  size_t pair = 0;
  bool strength = false;
  std::string words;
};

// Whether the writer writes a block it takes, or only says whether it would.
enum class PairsWrite : uint8_t { Check, Write };

// The writer of the model's sister pairs: the block in place of every pair, all or none, each
// field checked by the sister grid's column rule first. The column rule stands above the
// calculation, so the main window hands it down (WriteSisterPairs in grids/column_rules.h).
using SisterPairWriter =
    std::function<std::optional<SisterPairRefusal>(Session& s, const std::vector<SisterPair>& pairs, PairsWrite mode)>;

// Calculate > Create Sister Pairs. checkLast commits the last edit of the active control (the
// window layer's CheckLast); the command stops when it leaves AbortFlag set. May be empty where
// nothing can be pending. The pairs, and the deletion of the old ones, are written by `write`; a
// strength it refuses is said in its words and asked again before the pairs are counted.
SisterPairsOutcome CreateSisterPairs(Session& s, Ui& ui, const std::function<void()>& checkLast,
                                     const SisterPairWriter& write);

}  // namespace tavri
