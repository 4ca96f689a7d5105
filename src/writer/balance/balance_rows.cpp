/*
 * Cuts request rows into report numbers, facility indexes, group references and other parameters,
 * changing neither the row nor the session. Text taken through RowMid is empty past the row's end,
 * so short rows need no test of their own there. Numbers must pass IsNumber and then a parse into
 * their type. Failure comes back as an empty optional, -1, 0 or a kind, and the caller decides
 * what to report; the last two functions only build message texts.
 */
#include "writer/balance/balance_rows.h"

#include "base/codec.h"
#include "base/numeric_text.h"
#include "grids/cell_checks.h"
#include "model/model.h"
#include "session/session.h"

namespace tavri {

namespace {

char Upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

std::optional<int16_t> Whole16(std::string_view text) {
  if (!IsNumber(text)) return std::nullopt;
  const NumResult<int16_t> n = ParseWhole16(text);
  if (!n.ok()) return std::nullopt;
  return n.value;
}

// The range is tested before the array is indexed, so groups 0 and 76 are simply undefined.
bool Defined(const Array1<FixedText<kGroupDefWidth>, kGroupDefCount>& defs, int group) {
  if (group < 1 || group > static_cast<int>(kGroupDefCount)) return false;
  return !defs[static_cast<size_t>(group)].trimmed().empty();
}

}  // namespace

std::string_view RowMid(std::string_view row, size_t col, size_t len) {
  // Column 0 must be caught here, because col - 1 would wrap round. The result is a view into the
  // caller's row and is valid only as long as that text.
  if (col < 1 || col > row.size()) return {};
  return row.substr(col - 1, len);
}

std::string_view ReportNumberText(std::string_view row) { return RowMid(row, 2, 2); }

std::optional<int16_t> ReportNumberOf(std::string_view row) { return Whole16(ReportNumberText(row)); }

int BalRowFacil(const Session& s, std::string_view row, int reportNumber) {
  return RowFacilFrom(s, row, reportNumber >= 10 ? 5 : 4);
}

int RowFacilFrom(const Session& s, std::string_view row, size_t start, size_t* endCol) {
  const size_t L = Trim(row).size();
  // Set before the first return, so a row too short for a key reports the start column itself.
  if (endCol) *endCol = start;
  if (L < start) return -1;
  size_t end = L;
  if (L > start) {
    // Column `start` itself is not looked at: a blank there stays part of the key's text.
    const size_t blank = row.substr(0, L).find(' ', start);
    if (blank != std::string_view::npos) end = blank;  // the column before the blank, 1-based
  }
  if (endCol) *endCol = end;
  // With "B5 123 4" and start 4, the blank is at offset 6, which is also the 1-based column before
  // it; columns 4 to 6 give "123".
  const std::string_view keyText = RowMid(row, start, end - start + 1);
  if (!IsNumber(keyText)) return -1;
  const NumResult<int32_t> key = ParseMapKey(keyText);
  if (!key.ok()) return -1;
  const int f = FindFacilityByKey(s, key.value);
  return f > 0 ? f : -1;
}

GroupRef ReadGroupRef(std::string_view designation, char letter, size_t minLength) {
  // The test for two characters is needed even when minLength is 0, since both letters are indexed
  // next.
  if (designation.size() < minLength || designation.size() < 2 || Upper(designation[0]) != letter ||
      Upper(designation[1]) != 'G') {
    return {};
  }
  const std::optional<int16_t> n = Whole16(designation.substr(2, 2));
  if (!n) return {GroupRefKind::Faulty, 0};
  // "sg07" gives group 7, "SG0" gives -1. The upper limit is not tested here, so "SG99" comes back
  // as group 99.
  return {GroupRefKind::Group, *n > 0 ? *n : int16_t{-1}};
}

std::optional<int16_t> GroupNumberOf(std::string_view text) {
  const std::optional<int16_t> n = Whole16(text);
  if (!n || *n < 1 || *n > static_cast<int16_t>(kGroupDefCount)) return std::nullopt;
  return n;
}

bool FacilityGroupDefined(const Model& m, int group) { return Defined(m.FacilityGroupDefs, group); }
bool SectorGroupDefined(const Model& m, int group) { return Defined(m.SectorGroupDefs, group); }

DesignationPair SplitDesignationPair(std::string_view row, int16_t vocabularySet) {
  const std::string text = Trim(RowMid(row, 4));
  // Only the first separator cuts: "B4 SG1,FG2" gives "SG1" and "FG2", and a later comma stays in
  // the facility part. With no separator the whole text is the sector and the facility is empty.
  const size_t cut = text.find(vocabularySet == 2 ? ' ' : ',');
  if (cut == std::string::npos) return {text, {}};
  return {text.substr(0, cut), text.substr(cut + 1)};
}

// "B14 1 3,12" gives option '1', sector group 3 and facility group 12. Without a comma only the
// option is filled in and both groups stay -1.
NbhdRowParams ReadNbhdRow(std::string_view row) {
  NbhdRowParams p;
  const std::string_view option = RowMid(row, 5, 1);
  if (!option.empty()) p.option = option[0];
  const std::string_view groups = RowMid(row, 7);
  const size_t comma = groups.find(',');
  if (comma == std::string_view::npos) return p;
  p.comma = true;
  p.sectorText = std::string(groups.substr(0, comma));
  const size_t trimmedLength = Trim(groups).size();
  // The comparison keeps the unsigned subtraction from wrapping when nothing follows the comma;
  // the facility text then stays empty.
  if (trimmedLength > comma + 1) p.facilityText = std::string(groups.substr(comma + 1, trimmedLength - comma - 1));
  p.sectorGroup = Whole16(p.sectorText).value_or(-1);
  p.facilityGroup = Whole16(p.facilityText).value_or(-1);
  return p;
}

size_t SectorEndBlank(std::string_view row) {
  if (row.size() < 5) return 0;
  const size_t blank = row.find(' ', 4);
  if (blank == std::string_view::npos) return 0;
  const size_t col = blank + 1;
  // In "B18 S1 C2" the blank is in column 7 and 7 is returned. A blank in column 5 means no sector
  // designation, and one in the last column means nothing follows.
  if (col <= 5 || col >= row.size()) return 0;
  return col;
}

// A radius of 0 is a valid answer, so callers must test whether there is a value, not whether it
// is zero.
std::optional<float> ReadRadius(std::string_view row) {
  const std::string text = Trim(RowMid(row, 5));
  if (!IsNumber(text)) return std::nullopt;
  const NumResult<float> radius = ParseFloat32(text);
  if (!radius.ok()) return std::nullopt;
  return radius.value;
}

std::string RowMessage(int n, std::string_view text) { return "Row " + std::to_string(n) + std::string(text); }

// The number is copied as written, not parsed, so a number outside the valid range can be shown
// too: "B21" in row 5 gives "Error in row 5 in the FI  - report 21" and then the text.
std::string ReportMessage(int n, std::string_view row, std::string_view text) {
  return "Error in row " + std::to_string(n) + " in the FI  - report " + std::string(ReportNumberText(row)) +
         std::string(text);
}

}  // namespace tavri
