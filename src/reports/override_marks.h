// The override marks of the facility lists: whether an override list (image, curve or radius)
// has a row for a facility. Looked up by key, so a facility keeps its mark whatever order the
// facilities or the rows stand in.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/arrays.h"
#include "model/model_records.h"

namespace tavri {

struct Model;

class OverrideMarks {
 public:
  // The first `count` rows of the list (fewer when the list is shorter).
  OverrideMarks(const Vec1<OverrideRec>& rows, int16_t count);
  bool Names(int32_t facilityKey) const;
  // "*" for a facility the list names, else "".
  std::string_view Mark(int32_t facilityKey) const { return Names(facilityKey) ? "*" : ""; }

 private:
  std::vector<int32_t> keys_;  // sorted
};

// The model's three lists.
struct FacilityOverrideMarks {
  explicit FacilityOverrideMarks(const Model& m);
  OverrideMarks image;
  OverrideMarks curve;
  OverrideMarks radius;
};

}  // namespace tavri
