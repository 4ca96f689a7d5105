// The district summary dialog's four fields and its hidden index field, as typed.
#pragma once

#include <string>

namespace tavri {

struct DistrictSumInput {
  std::string facNum;
  std::string secGrp;
  std::string facGrp;
  std::string yrDif;
  std::string facIndex;  // the hidden field: the facility's index, written by a successful check
};

}  // namespace tavri
