/*
 * Reads the switch from the environment; only the exact value 1 turns it on.
 */
#include "support/full_arrays.h"

#include <cstdlib>
#include <string_view>

namespace tavri {

bool FullArraysRun() {
  const char* v = std::getenv("TAVRI_FULL_ARRAYS");
  return v != nullptr && std::string_view(v) == "1";
}

}  // namespace tavri
