/*
 * Reads the chain list out of a report row, matches chain names to table rows and orders rows by a
 * key. ChainRows hands out 0-based rows, while SortIdxByValue works on 1-based row numbers, so a
 * caller mixing them shifts by one. A failed parse is told only by its -1; the names read before
 * it stay in the vector.
 */
#include "writer/tables/chain_rows.h"

#include <algorithm>

#include "base/codec.h"
#include "base/numeric_text.h"
#include "model/model.h"
#include "writer/text/report_text.h"

namespace tavri {

int16_t ParseChainNames(std::string_view row, std::vector<std::string>& names, size_t capacity) {
  names.clear();
  const size_t L = row.size();
  // s is a 1-based column of the row.
  size_t s = 4;
  if (row.starts_with("T3") || row.starts_with("B6")) {
    // One more field stands before the list here: in "B6 4 A,B" the list starts at column 6, in
    // "B9 A,B" at 4.
    s = 6;
  } else if (row.starts_with("T16")) {
    s = row.substr(4, 2) == "10" ? 8 : 7;
  } else if (row.starts_with("T22") || row.starts_with("B18")) {
    // The blank ending the designation: in "B18 SE A,B" it is at index 6, so the list starts at
    // column 8.
    const size_t blank = L >= 6 ? row.find(' ', 5) : std::string_view::npos;
    if (blank == std::string_view::npos || blank + 2 > L) return -1;
    s = blank + 2;
  }
  if (L < s) return 0;
  if (L == s && row[s - 1] == '*') return 0;
  while (s <= L) {
    const size_t comma = s < L ? row.find(',', s) : std::string_view::npos;  // from column s + 1
    const size_t end = comma == std::string_view::npos ? L : comma;          // 0-based end
    const std::string_view name = row.substr(s - 1, end - (s - 1));
    if (TextWidth(name) > 16 || names.size() >= capacity) {
      return -1;
    }
    names.emplace_back(name);
    // Steps over the comma; after a trailing comma s is past L, so no empty name is added.
    s = comma == std::string_view::npos ? L + 1 : comma + 2;
  }
  return static_cast<int16_t>(names.size());
}

namespace {

bool IsNumeric(const RowSortKey& k) {
  if (std::holds_alternative<std::string>(k)) return IsNumber(std::get<std::string>(k));
  return true;
}

// Variant comparison as the keys are held: numbers (empty as 0) by value, texts by character
// codes, and a number before any text.
int Compare(const RowSortKey& a, const RowSortKey& b) {
  const bool aText = std::holds_alternative<std::string>(a), bText = std::holds_alternative<std::string>(b);
  if (aText && bText) {
    const int c = std::get<std::string>(a).compare(std::get<std::string>(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (aText != bText) return aText ? 1 : -1;
  const double x = std::holds_alternative<double>(a) ? std::get<double>(a) : 0.0;
  const double y = std::holds_alternative<double>(b) ? std::get<double>(b) : 0.0;
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

void SortIdxByValue(std::vector<int16_t>& idx, const std::vector<RowSortKey>& keys) {
  if (idx.size() < 2 || keys.empty()) return;
  // Row 1's key sets the direction for all rows, whatever idx lists first.
  const bool descending = IsNumeric(keys.front());
  auto key = [&](int16_t row) -> const RowSortKey& { return keys[static_cast<size_t>(row - 1)]; };
  std::stable_sort(idx.begin(), idx.end(), [&](int16_t a, int16_t b) {
    const int c = Compare(key(a), key(b));
    return descending ? c > 0 : c < 0;
  });
}

int ChainRows::Add(std::string trimmedName) {
  const int row = size();
  // Copies the name before the move below; emplace leaves an existing entry alone, so Find keeps
  // giving the first row.
  first_.emplace(trimmedName, row);
  names_.push_back(std::move(trimmedName));
  return row;
}

int ChainRows::Find(const std::string& trimmedName) const {
  const auto it = first_.find(trimmedName);
  return it == first_.end() ? -1 : it->second;
}

std::string ChainOf(const Model& m, int f) {
  return Trim(CutAtNul(m.FacilityTexts[static_cast<size_t>(f)].Chain.str()));
}

}  // namespace tavri
