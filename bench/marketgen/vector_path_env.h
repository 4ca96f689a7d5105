// The vector path a benchmark or test run is told to use: TAVRI_VECTOR_PATH names it ("baseline",
// "avx2", "avx512"). Only benchmarks and tests read the variable; the program always runs on the
// widest path its CPU has.
#pragma once

#include <optional>
#include <string>

#include "base/vector_path.h"

namespace tavri {

class WorkerPool;

// The path the variable names, nothing when it is unset or empty. An unknown name or a path this
// CPU cannot run throws std::runtime_error with the reason.
std::optional<VectorPath> ForcedVectorPath();
// A value of the variable as ForcedVectorPath reads it.
std::optional<VectorPath> ParseForcedVectorPath(const std::string& value);

// Sets pool to the forced path, if any.
void UseForcedVectorPath(WorkerPool& pool);

}  // namespace tavri
