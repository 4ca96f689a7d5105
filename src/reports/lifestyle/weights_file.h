// The lifestyle weights text file as the weights editor and the multi-location dialog read it:
// whole numbers from 1 to 300, one per segment in segment order ("A1".."O8" or "00".."89"),
// separated by line ends, commas or blanks; values past the last segment are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

struct LifestyleState;

struct WeightsFileRead {
  // first x second values, first code character outer, when error is 0; empty otherwise.
  std::vector<int16_t> values;
  int error = 0;  // 53 missing file, 62 too few values, 13 a value that is no whole number 1-300
  std::string description;
};

// The file's bytes read under the active scheme's dimensions. Nothing is returned in part: a
// caller changes its weights only from a whole good read.
WeightsFileRead ParseLifestyleWeights(std::string_view bytes, const LifestyleState& ls);
// The same from a file; a file that cannot be read gives its run-time error number.
WeightsFileRead ReadLifestyleWeights(const std::string& path, const LifestyleState& ls);

}  // namespace tavri
