// The rows of every array in the facility (sector) group of a session, for tests that check that a
// command which sizes the group leaves no array of it at another size.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "model/row_arrays.h"

namespace tavri {

template <class T>
size_t RowsOf(const Vec1<T>& a) {
  return a.size();
}
inline size_t RowsOf(const LifestyleWeightArray& w) { return w.facilities(); }

inline std::vector<size_t> FacilityArrayRows(Session& s) {
  std::vector<size_t> rows;
  ForEachFacilityArray([&](const auto& a) { rows.push_back(RowsOf(a)); }, s);
  return rows;
}

inline std::vector<size_t> SectorArrayRows(Session& s) {
  std::vector<size_t> rows;
  ForEachSectorArray([&](const auto& a) { rows.push_back(RowsOf(a)); }, s);
  return rows;
}

// Passes when every array of the rows has n of them.
inline ::testing::AssertionResult AllRows(const std::vector<size_t>& rows, size_t n) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] != n) return ::testing::AssertionFailure() << "array " << i << " of the group has " << rows[i];
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tavri
