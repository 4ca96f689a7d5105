// Lifestyle segments: the four schemes, the code of each segment, the sectors' checked codes and
// the segment names.
//
// A scheme's segments form a grid of first by second code characters: 15 x 8 ("A1".."O8") for the
// letter schemes 0 and 1, 9 x 10 ("00".."89") for the two-digit schemes 2 and 3. Schemes 1 and 3
// are ON: only then do the facilities' lifestyle weights act on the pull. The tables here are set
// by SetLifestyleDims and LoadLifestyleNames and stay current until the scheme changes; the
// windows (weight columns of the facility grid, lifestyle menus) read them, nothing here draws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/arrays.h"
#include "base/codec.h"

namespace tavri {

class Ui;
struct ModelHeader;

// A (first, second) pair of segment indexes, or of counts for the dimensions, both from 1.
struct SegmentPair {
  int16_t first = 0;
  int16_t second = 0;
  friend bool operator==(const SegmentPair&, const SegmentPair&) = default;
};

struct LifestyleState {
  // The tables start as scheme 0's, so a fresh model is consistent before its first set-up.
  LifestyleState();

  int16_t LifestyleScheme = 0;     // the scheme the tables were last set for, 0..3
  SegmentPair LifestyleDims;       // first count x second count
  std::string DefaultSegmentCode;  // two characters
  SegmentPair DefaultSegmentIndex;
  Vec1<std::string> SegmentFirstChars;   // 1..first count, one character each
  Vec1<std::string> SegmentSecondChars;  // 1..second count
  Matrix1<std::string> SegmentNames;     // (first, second)
  // One pair per sector, sized with the sector arrays (RedimModel); set by ChkSecLifestyle.
  Vec1<SegmentPair> SectorSegmentIndex;
};

// The facility grid's fixed columns; segment weight columns follow, first index outer.
inline constexpr int kFacilityFixedColumns = 54;

bool LifestyleSchemeOn(int16_t scheme);  // 1 or 3
bool TwoDigitScheme(int16_t scheme);     // 2 or 3
SegmentPair SchemeDims(int16_t scheme);  // 15 x 8 or 9 x 10

// Applies a scheme: LifestyleDims, the default code and its index, the code-character tables.
// A scheme outside 0..3 is taken as 0. Leaves the names, the weights, the sectors' codes and
// SectorSegmentIndex alone. Returns the dims, which the caller copies into the header's
// LifestyleDim1/LifestyleDim2 (the overload does that through the two references).
SegmentPair SetLifestyleDims(LifestyleState& ls, int16_t scheme);
void SetLifestyleDims(LifestyleState& ls, int16_t scheme, int16_t& headerDim1, int16_t& headerDim2);
// From the header's LifestyleScheme, the dims copied into its LifestyleDim1/LifestyleDim2.
void SetLifestyleDims(LifestyleState& ls, ModelHeader& header);

// The code of segment (first, second) under the active scheme's family: "A1".."O8" or "00".."89".
// Indexes outside the scheme still follow the formula; a character code beyond 0..255 raises
// kErrInvalidCall.
std::string MakeLifestyleCode(const LifestyleState& ls, int first, int second);

// The indexes of a code under the active scheme, or nothing when the code is not one of its
// segments (length other than 2 bytes, lower case, blanks, NULs, out of range).
std::optional<SegmentPair> SegmentIndexOf(const LifestyleState& ls, std::string_view code);

// Checks one sector's stored code: a valid code is kept, an invalid one becomes the default code,
// and SectorSegmentIndex(sector) is set either way. errorCount runs over a batch of sectors (the
// caller starts it at 0): the first five invalid codes are reported by name, then one summary, then
// the rest are replaced silently. mapKey is the sector's stored key (hundredths) for the message.
void ChkSecLifestyle(LifestyleState& ls, int sector, FixedText<2>& code, int32_t mapKey, int16_t& errorCount, Ui& ui);

// "LifestyleA1.txt" or "Lifestyle00.txt".
std::string LifestyleNamesFileName(int16_t scheme);

// Fills SegmentNames (first count x second count, contents replaced) from the active scheme's
// names file in sysFolder, found whatever its letter case, names in code order. Names the file
// does not hold, or all of them when it is absent or unreadable, are the codes themselves.
void LoadLifestyleNames(LifestyleState& ls, const std::string& sysFolder);

// Column of the facility grid holding segment (first, second)'s weight.
int FacilityWeightColumn(const LifestyleState& ls, int first, int second);

}  // namespace tavri
