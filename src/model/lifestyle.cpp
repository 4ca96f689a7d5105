/*
 * Keeps the lifestyle segment tables in step with the scheme: a grid of two-character codes, their
 * index pairs and their names. SetLifestyleDims sets the scheme, the grid size, the code
 * characters and the default segment in LifestyleState, and the other functions read them from
 * there, so it must run before codes are checked or names are loaded. It leaves SegmentNames
 * alone; LoadLifestyleNames has to follow a scheme change, or the names keep the old grid's shape.
 * ChkSecLifestyle then turns a sector's stored code into an index pair, replacing a bad code with
 * the default.
 */
#include "model/lifestyle.h"

#include <limits>
#include <utility>

#include "base/number_format.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text_items.h"
#include "base/ui.h"
#include "model/model_header.h"

namespace tavri {

namespace {

// How many invalid sector codes are reported one by one before the summary.
constexpr int16_t kReportedCodeErrors = 5;

// Schemes outside 0 to 3 fall back to 0, the letter-and-digit grid with lifestyle off.
int16_t ValidScheme(int16_t scheme) { return scheme >= 0 && scheme <= 3 ? scheme : 0; }

// The character with the given Windows-1252 code, as the codes are built from character codes.
std::string CharOfCode(int code) {
  // Without this check the narrowing cast would wrap a code such as 256 round to another
  // character.
  if (code < 0 || code > 255) throw RuntimeError(kErrInvalidCall);
  return DecodeCp1252(std::string(1, static_cast<char>(code)));
}

// Fills the grid with the codes themselves, so a segment without a loaded name still shows
// something readable.
Matrix1<std::string> CodesAsNames(const LifestyleState& ls) {
  Matrix1<std::string> names(static_cast<size_t>(ls.LifestyleDims.first), static_cast<size_t>(ls.LifestyleDims.second));
  for (int i = 1; i <= ls.LifestyleDims.first; ++i) {
    for (int j = 1; j <= ls.LifestyleDims.second; ++j) {
      names(i, j) = ls.SegmentFirstChars[i] + ls.SegmentSecondChars[j];
    }
  }
  return names;
}

}  // namespace

LifestyleState::LifestyleState() {
  SetLifestyleDims(*this, 0);
  SegmentNames = CodesAsNames(*this);
}

bool LifestyleSchemeOn(int16_t scheme) { return scheme == 1 || scheme == 3; }

// Independent of LifestyleSchemeOn: scheme 2 has two-digit codes though lifestyle is off, scheme 1
// is on with letter codes.
bool TwoDigitScheme(int16_t scheme) { return scheme == 2 || scheme == 3; }

SegmentPair SchemeDims(int16_t scheme) { return TwoDigitScheme(scheme) ? SegmentPair{9, 10} : SegmentPair{15, 8}; }

SegmentPair SetLifestyleDims(LifestyleState& ls, int16_t scheme) {
  scheme = ValidScheme(scheme);
  bool twoDigit = TwoDigitScheme(scheme);
  SegmentPair dims = SchemeDims(scheme);

  // Built aside first, so a failed allocation leaves the tables of the old scheme whole.
  Vec1<std::string> firstChars(static_cast<size_t>(dims.first));
  Vec1<std::string> secondChars(static_cast<size_t>(dims.second));
  // '@' is the character just before 'A', so i = 1 gives "A" and i = 15 gives "O". Two-digit codes
  // start at '0', one below their 1-based index.
  for (int i = 1; i <= dims.first; ++i) firstChars[i] = twoDigit ? CharOfCode('0' + i - 1) : CharOfCode('@' + i);
  for (int j = 1; j <= dims.second; ++j) secondChars[j] = twoDigit ? CharOfCode('0' + j - 1) : CharOfCode('0' + j);

  ls.LifestyleScheme = scheme;
  ls.LifestyleDims = dims;
  // Code and index must name the same cell: "00" is the first cell of the 9 by 10 grid, "O8" the
  // last of the 15 by 8 one.
  ls.DefaultSegmentCode = twoDigit ? "00" : "O8";
  ls.DefaultSegmentIndex = twoDigit ? SegmentPair{1, 1} : SegmentPair{15, 8};
  ls.SegmentFirstChars = std::move(firstChars);
  ls.SegmentSecondChars = std::move(secondChars);
  return dims;
}

void SetLifestyleDims(LifestyleState& ls, int16_t scheme, int16_t& headerDim1, int16_t& headerDim2) {
  SegmentPair dims = SetLifestyleDims(ls, scheme);
  headerDim1 = dims.first;
  headerDim2 = dims.second;
}

void SetLifestyleDims(LifestyleState& ls, ModelHeader& header) {
  SetLifestyleDims(ls, header.LifestyleScheme, header.LifestyleDim1, header.LifestyleDim2);
}

// The inverse of SegmentIndexOf: the pair (2, 3) gives "12" in a two-digit scheme and "B3"
// otherwise. The indexes are not checked against the grid, so the caller must keep them within
// LifestyleDims.
std::string MakeLifestyleCode(const LifestyleState& ls, int first, int second) {
  if (TwoDigitScheme(ls.LifestyleScheme)) return std::to_string(first - 1) + std::to_string(second - 1);
  return CharOfCode('@' + first) + CharOfCode('0' + second);
}

std::optional<SegmentPair> SegmentIndexOf(const LifestyleState& ls, std::string_view code) {
  if (code.size() != 2) return std::nullopt;
  int c1 = static_cast<unsigned char>(code[0]);
  int c2 = static_cast<unsigned char>(code[1]);
  int first = 0;
  int second = 0;
  if (TwoDigitScheme(ls.LifestyleScheme)) {
    auto digit = [](int c) { return c >= '0' && c <= '9'; };
    if (!digit(c1) || !digit(c2)) return std::nullopt;
    first = c1 - '0' + 1;
    second = c2 - '0' + 1;
  } else {
    // No character test is needed here, because the range check below rejects strays: 'a' gives
    // 33, beyond the 15 rows.
    first = c1 - '@';
    second = c2 - '0';
  }
  if (first < 1 || first > ls.LifestyleDims.first || second < 1 || second > ls.LifestyleDims.second) {
    return std::nullopt;
  }
  return SegmentPair{static_cast<int16_t>(first), static_cast<int16_t>(second)};
}

// Pass the same errorCount for a whole batch of sectors, since it decides which messages still
// appear. A bad code is overwritten in the caller's record as well as in the index table, so the
// two agree.
void ChkSecLifestyle(LifestyleState& ls, int sector, FixedText<2>& code, int32_t mapKey, int16_t& errorCount, Ui& ui) {
  if (sector < 1) throw RuntimeError(kErrSubscript);
  SegmentPair& index = ls.SectorSegmentIndex[static_cast<size_t>(sector)];
  std::string stored = code.str();
  if (auto valid = SegmentIndexOf(ls, stored)) {
    index = *valid;
  } else {
    if (errorCount < kReportedCodeErrors) {
      ui.MsgBox("Invalid Lifestyle Segment ( " + stored + ") for sector " + MapKeyText(mapKey) +
                    " is being replaced by " + ls.DefaultSegmentCode,
                MsgStyle{MsgButtons::OK});
    }
    // Saturates rather than overflowing on a batch of more invalid codes than an int16 counts.
    if (errorCount < std::numeric_limits<int16_t>::max()) ++errorCount;
    code.set(ls.DefaultSegmentCode);
    index = ls.DefaultSegmentIndex;
  }
  // The fifth bad code brings the count to 5 and shows this summary; moving on to 6 keeps it from
  // appearing again for later sectors.
  if (errorCount == kReportedCodeErrors) {
    ui.MsgBox(
        "There have been 5 sector Lifestyle Segment errors reported - all other erroneous Lifestyle "
        "Segmentes  will changed to " +
            ls.DefaultSegmentCode + " but not reported",
        MsgStyle{MsgButtons::OK});
    errorCount = kReportedCodeErrors + 1;
  }
}

std::string LifestyleNamesFileName(int16_t scheme) {
  return TwoDigitScheme(ValidScheme(scheme)) ? "Lifestyle00.txt" : "LifestyleA1.txt";
}

void LoadLifestyleNames(LifestyleState& ls, const std::string& sysFolder) {
  Matrix1<std::string> names = CodesAsNames(ls);
  std::optional<std::string> path = FindFileNoCase(sysFolder, LifestyleNamesFileName(ls.LifestyleScheme));
  std::string bytes;
  if (path) {
    try {
      bytes = ReadWholeFile(*path);
    } catch (const RuntimeError&) {
      bytes.clear();  // unreadable: the codes stay the names
    }
  }
  TextItems items = TextItems::FromFileBytes(bytes);
  for (int i = 1; i <= ls.LifestyleDims.first; ++i) {
    for (int j = 1; j <= ls.LifestyleDims.second; ++j) {
      // Names are taken row by row, the second index running fastest. When the items run out
      // early, the remaining segments keep their codes as names.
      std::optional<std::string> name = items.Next();
      if (!name) {
        ls.SegmentNames = std::move(names);
        return;
      }
      names(i, j) = std::move(*name);
    }
  }
  ls.SegmentNames = std::move(names);
}

// Segments are laid out row by row after the fixed columns. With 8 columns to a row, "B3" is (2,
// 3) and lands 1 * 8 + 3 = 11 past them.
int FacilityWeightColumn(const LifestyleState& ls, int first, int second) {
  return kFacilityFixedColumns + (first - 1) * ls.LifestyleDims.second + second;
}

}  // namespace tavri
