/*
 * Names the vector paths and asks the CPU at run time which of them it can execute. Parsing goes
 * back through the naming function, so each spelling is written once.
 */
#include "base/vector_path.h"

namespace tavri {

std::string_view VectorPathName(VectorPath path) {
  switch (path) {
    case VectorPath::Avx2: return "avx2";
    case VectorPath::Avx512: return "avx512";
    case VectorPath::Baseline: break;
  }
  return "baseline";
}

std::optional<VectorPath> ParseVectorPath(std::string_view name) {
  for (VectorPath p : kVectorPaths) {
    if (VectorPathName(p) == name) return p;
  }
  return std::nullopt;
}

bool VectorPathSupported(VectorPath path) {
#if TAVRI_HAVE_VECTOR_PATHS
  switch (path) {
    case VectorPath::Avx2: return __builtin_cpu_supports("avx2");
    case VectorPath::Avx512:
      // All four features must be present, as the AVX-512 functions are compiled with all of them
      // enabled and may use any.
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
             __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
    case VectorPath::Baseline: break;
  }
  return true;
#else
  return path == VectorPath::Baseline;
#endif
}

VectorPath WidestVectorPath() {
  if (VectorPathSupported(VectorPath::Avx512)) return VectorPath::Avx512;
  if (VectorPathSupported(VectorPath::Avx2)) return VectorPath::Avx2;
  return VectorPath::Baseline;
}

}  // namespace tavri
