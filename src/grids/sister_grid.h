// The sister-pair grid spSister on tab 7: its one-time set-up and the loading of the sister pairs.
// Row r shows pair r; the store and the sister barriers built from it are others'.
#pragma once

#include <string_view>

#include "model/field_facts.h"

namespace tavri {

struct Model;
class Sheet;
class Ui;

inline constexpr int kSisCols = 5;
inline constexpr int kSisPairCol = 1;
inline constexpr int kSisFacility1Col = 2;
inline constexpr int kSisFacility2Col = 3;
inline constexpr int kSisStrength1Col = 4;
inline constexpr int kSisStrength2Col = 5;
// The least pair id: the model file ends its pairs at a key of 0.
inline constexpr double kMinSisterPairId = kSisterFacts.PairKey.bounds.min;

// Column c's heading, empty outside 1 to kSisCols.
std::string_view SisHeading(int c);

// Headings and whole-column kinds: keys as numbers with 2 decimals (the pair id from
// kMinSisterPairId), strengths from 0 to 10; the id and strengths cannot be emptied.
// No widths.
void SetUpSisGrid(Sheet& spSister);

// Pairs 1..SisterPairCount into their rows (keys shown "12.50", strengths as stored), then each
// column one character wider than its widest text. No pairs: no rows, widths kept. A run-time
// failure is shown as the routine's error; the rows written stay. GridEventsOn is the caller's.
void LoadSisGrid(const Model& m, Sheet& spSister, Ui& ui);

}  // namespace tavri
