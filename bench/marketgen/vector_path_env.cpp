/*
 * Reads an environment variable, checks its value against the known paths and this CPU, and hands
 * the result to a worker pool.
 */
#include "marketgen/vector_path_env.h"

#include <cstdlib>
#include <stdexcept>

#include "base/worker_pool.h"

namespace tavri {

std::optional<VectorPath> ParseForcedVectorPath(const std::string& value) {
  if (value.empty()) return std::nullopt;
  const std::optional<VectorPath> path = ParseVectorPath(value);
  if (!path) throw std::runtime_error("TAVRI_VECTOR_PATH: unknown path \"" + value + "\" (baseline, avx2, avx512)");
  if (!VectorPathSupported(*path)) throw std::runtime_error("TAVRI_VECTOR_PATH: this CPU cannot run " + value);
  return path;
}

std::optional<VectorPath> ForcedVectorPath() {
  const char* value = std::getenv("TAVRI_VECTOR_PATH");
  // A std::string can't be built from null, so an unset variable becomes empty text, which parses
  // to nullopt.
  return ParseForcedVectorPath(value == nullptr ? std::string() : std::string(value));
}

void UseForcedVectorPath(WorkerPool& pool) {
  // A refused value throws before SetPath, leaving the pool unchanged.
  if (const std::optional<VectorPath> path = ForcedVectorPath()) pool.SetPath(*path);
}

}  // namespace tavri
