// The instruction sets the engine's vector loops are built for, and how a loop runs on one.
//
// Each hot loop is written once, as an always-inline function, and built into one function per
// path by OnPath; the caller names the path, which the WorkerPool carrying the work holds (the
// widest this CPU has unless a test or benchmark chose another). Every path does the same IEEE
// operations in the same order (no contraction, no fast-math), so the results are the same bits
// on every path; only the width of the registers differs.
#pragma once

#include <optional>
#include <string_view>

namespace tavri {

enum class VectorPath { Baseline, Avx2, Avx512 };

inline constexpr VectorPath kVectorPaths[] = {VectorPath::Baseline, VectorPath::Avx2, VectorPath::Avx512};

// "baseline", "avx2", "avx512".
std::string_view VectorPathName(VectorPath path);
std::optional<VectorPath> ParseVectorPath(std::string_view name);
// Whether this build has the path and this CPU can run it.
bool VectorPathSupported(VectorPath path);
// The widest supported path.
VectorPath WidestVectorPath();

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TAVRI_HAVE_VECTOR_PATHS 1
#define TAVRI_TARGET_AVX2 __attribute__((target("avx2")))
#define TAVRI_TARGET_AVX512 __attribute__((target("avx512f,avx512vl,avx512bw,avx512dq,prefer-vector-width=512")))
#else
#define TAVRI_HAVE_VECTOR_PATHS 0
#endif

// Tells g++ that a loop's iterations are independent, so it vectorises loops whose stores it
// cannot prove apart. Other compilers (clang, in the fuzz build) get no hint and stay correct.
#if defined(__GNUC__) && !defined(__clang__)
#define TAVRI_IVDEP _Pragma("GCC ivdep")
#else
#define TAVRI_IVDEP
#endif

namespace vector_path_detail {

template <auto F, class... A>
void Baseline(A... a) {
  F(a...);
}
#if TAVRI_HAVE_VECTOR_PATHS
template <auto F, class... A>
TAVRI_TARGET_AVX2 void Avx2(A... a) {
  F(a...);
}
template <auto F, class... A>
TAVRI_TARGET_AVX512 void Avx512(A... a) {
  F(a...);
}
#endif

}  // namespace vector_path_detail

// Runs F(a...) built for path. F must be always-inline, so that it is compiled into each path's
// function with that path's instructions.
template <auto F, class... A>
inline void OnPath(VectorPath path, A... a) {
#if TAVRI_HAVE_VECTOR_PATHS
  if (path == VectorPath::Avx512) return vector_path_detail::Avx512<F>(a...);
  if (path == VectorPath::Avx2) return vector_path_detail::Avx2<F>(a...);
#else
  (void)path;
#endif
  vector_path_detail::Baseline<F>(a...);
}

}  // namespace tavri
