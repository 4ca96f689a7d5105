// Each facility's weight for each lifestyle segment: LifestyleWeights(first, second, facility).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "base/arrays.h"

namespace tavri {

// A three-dimensional int16 array numbered from 1 in every dimension. The weights of one facility
// lie together, first index outer and second inner, which is the order of the model file and of
// the facility grid's weight columns, so a facility's block can be written or shown in one run.
class LifestyleWeightArray {
 public:
  LifestyleWeightArray() = default;
  LifestyleWeightArray(size_t firstCount, size_t secondCount, size_t facilities)
      : data_(firstCount * secondCount, facilities), first_(firstCount), second_(secondCount) {}

  size_t firstCount() const { return first_; }
  size_t secondCount() const { return second_; }
  size_t facilities() const { return data_.cols(); }
  size_t size() const { return data_.size(); }

  // Checked: any index outside its dimension raises kErrSubscript.
  int16_t& operator()(size_t first, size_t second, size_t facility) { return data_(Segment(first, second), facility); }
  int16_t operator()(size_t first, size_t second, size_t facility) const {
    return data_(Segment(first, second), facility);
  }
  // The firstCount x secondCount weights of one facility, in file order.
  int16_t* facility(size_t f) { return data_.column(f); }
  const int16_t* facility(size_t f) const { return data_.column(f); }

  // Another facility count, keeping the weights of the facilities that remain (new ones 0), in a
  // new array, this one left whole.
  LifestyleWeightArray WithFacilities(size_t facilities) const {
    LifestyleWeightArray out(first_, second_, facilities);
    size_t keep = std::min(facilities, this->facilities()) * first_ * second_;
    std::copy_n(data_.raw(), keep, out.data_.raw());
    return out;
  }
  void fill(int16_t value) { data_.fill(value); }

 private:
  size_t Segment(size_t first, size_t second) const {
    if (first < 1 || first > first_ || second < 1 || second > second_) throw RuntimeError(kErrSubscript);
    return (first - 1) * second_ + second;
  }

  Matrix1<int16_t> data_;
  size_t first_ = 0;
  size_t second_ = 0;
};

}  // namespace tavri
