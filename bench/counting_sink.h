// A sink that counts the bytes a table or a run writes and drops them: the file's own cost is not
// what these benchmarks measure.
#pragma once

#include <cstddef>

#include "base/records.h"

namespace tavri {

class CountingSink : public ByteSink {
 public:
  void Write(const void*, size_t n) override { bytes += n; }
  size_t bytes = 0;
};

}  // namespace tavri
