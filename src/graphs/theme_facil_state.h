// The single-facility lifestyle graph's settings: the facility, the radius and the three weight
// limits chosen last in its dialog. They live for the whole run, also across models (not saved in
// any file), so the dialog offers them again the next time it opens.
#pragma once

#include <cstdint>

#include "base/array1.h"

namespace tavri {

struct ThemeFacilState {
  int32_t ThemeFacIndex = 0;  // the facility's number, its place in the dialog's list; 0 none yet
  float ThemeRadius = 0;      // in the model's distance unit
  // Limits of bands 1 to 3; element 4 stays 0, the limit of the last band.
  Array1<float, 4> ThemeLimits{};
};

}  // namespace tavri
