// A sink that fails after a given number of bytes, as a full disk would: a failed save must
// leave the old file whole.
#pragma once

#include <cstddef>

#include "base/records.h"

namespace tavri {

class FailingSink : public ByteSink {
 public:
  FailingSink(ByteSink& inner, size_t failAfter) : inner_(inner), left_(failAfter) {}
  void Write(const void* data, size_t n) override;
  size_t written() const { return written_; }

 private:
  ByteSink& inner_;
  size_t left_;
  size_t written_ = 0;
};

}  // namespace tavri
