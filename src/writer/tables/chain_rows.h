// The chains of the report writer's chain tables: reading a row's chain list, the rows of chains
// found among the facilities, and the sort of rows by a key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace tavri {

struct Model;

// The chain list of a report writer row, names as written (not trimmed). The result is the number
// of names read: 0 for no list or "*" (every chain), -1 for a name longer than 16 characters, a
// B18/T22 row without a list after its sector designation, or more names than `capacity`.
int16_t ParseChainNames(std::string_view row, std::vector<std::string>& names, size_t capacity);

// A sort key: empty, a number or a text.
using RowSortKey = std::variant<std::monostate, double, std::string>;

// Orders rows (the 1-based row numbers in idx) by their keys (keys[row - 1]): numbers largest
// first when the first row's key is numeric (a number, a text that reads as one, or empty), texts
// by their character codes otherwise. Equal keys keep their order.
void SortIdxByValue(std::vector<int16_t>& idx, const std::vector<RowSortKey>& keys);

// Rows of chains matched by the trimmed chain name, exactly (letter case counts); the first row of
// a name collects its facilities, so a name listed twice leaves its second row empty.
class ChainRows {
 public:
  // Adds a row and returns its 0-based index.
  int Add(std::string trimmedName);
  // The first row of the name, or -1.
  int Find(const std::string& trimmedName) const;
  const std::string& Name(int row) const { return names_[static_cast<size_t>(row)]; }
  int size() const { return static_cast<int>(names_.size()); }

 private:
  std::vector<std::string> names_;
  std::unordered_map<std::string, int> first_;
};

// A facility's chain name without the blanks around it.
std::string ChainOf(const Model& m, int f);

}  // namespace tavri
