// Totals of many matrix columns at once, each column's values added one after the other in
// facility order, exactly as a single running sum adds them. Each column's sum is a chain of
// dependent additions; running up to 16 chains side by side lets them overlap, and on a vector
// path the columns are transposed a block at a time in registers, so that one vector addition
// advances every chain by one facility. The additions and their order are the same on every path,
// so the totals are the same bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/vector_path.h"

namespace tavri {

// The most columns one call adds side by side.
inline constexpr size_t kOrderedSumColumns = 16;

// For each j < count (at most kOrderedSumColumns): totals[j] += columns[j][k] for k = from .. to-1
// in that order, each value first masked by mask[k] (its bits ANDed: all ones keeps it, zero makes
// it +0) when mask is given.
void AddColumnsInOrder(VectorPath path, const float* const* columns, size_t count, const uint32_t* mask, size_t from,
                       size_t to, float* totals);

// The image refit's scaling of up to kOrderedSumColumns columns of pulls, the columns read side by
// side: for each j < count and k = 0 .. n-1 in that order, the change isOpen[k] != 0 ?
// lesses[j][k] x p : -0 (p = columns[j][k]) is added to totals[j], and columns[j][k] becomes
// ratios[j][k] x p. Each column is read and written once, with the others, so that memory serves
// many columns at once.
void ScaleColumnsInOrder(VectorPath path, float* const* columns, const float* const* ratios, const float* const* lesses,
                         const float* isOpen, size_t count, size_t n, float* totals);

}  // namespace tavri
