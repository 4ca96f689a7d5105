// Census tracts: the groups of sectors whose census-tract numbers are exactly equal, as single
// precision values (101.5 and 101.50 are one tract, 101.51 another; 0 and -0 are one). A tract is
// no record of its own; the reports that list by tract build the groups afresh on each run.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace tavri {

struct Model;

struct CensusTracts {
  // Tract k (from 0) is numbers[k], with the sectors sectors[first[k]] .. sectors[first[k + 1] - 1]
  // (1-based indexes, model order). Tracts run in ascending number; a NaN tract number (a damaged
  // file) equals nothing, so each such sector is a tract of its own, after all numbers.
  std::vector<float> numbers;
  std::vector<size_t> first;
  std::vector<int> sectors;

  size_t Count() const { return numbers.size(); }
  std::span<const int> SectorsOf(size_t k) const {
    return std::span<const int>(sectors).subspan(first[k], first[k + 1] - first[k]);
  }
};

// The tracts of the sectors in use.
CensusTracts GroupCensusTracts(const Model& m);

}  // namespace tavri
