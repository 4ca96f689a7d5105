// What the survey grid keeps beside the survey records: the survey it shows and the optional
// total purchases of its fourth column, which belong to no record and are never saved.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/array1.h"
#include "model/model_records.h"

namespace tavri {

struct SurveyGridState {
  int16_t CurrentSurvey = 0;
  // [r]: column 4 of grid row r at the last store; every showing of a survey sets it to 0.
  Array1<float, static_cast<size_t>(kMaxSurveyRows)> TotalPurchases;
};

}  // namespace tavri
