/*
 * Passes bytes on to another sink until its allowance is spent, then throws the disk-full error.
 */
#include "support/failing_sink.h"

#include "base/runtime_error.h"

namespace tavri {

void FailingSink::Write(const void* data, size_t n) {
  size_t take = n < left_ ? n : left_;
  if (take > 0) inner_.Write(data, take);
  left_ -= take;
  written_ += take;
  // Thrown after the part that fits: with 3 left, a write of 5 passes on 3.
  if (take < n) throw RuntimeError(kErrDiskFull);
}

}  // namespace tavri
