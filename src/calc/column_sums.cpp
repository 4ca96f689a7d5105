#include "calc/column_sums.h"

#include <bit>

#if defined(__x86_64__) && defined(__SSE2__)
// GCC 12 takes the deliberately undefined first operand of some AVX-512 intrinsics for an
// uninitialised variable.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#define TAVRI_SSE_COLUMN_SUMS 1
#else
#define TAVRI_SSE_COLUMN_SUMS 0
#endif

namespace tavri {

namespace {

inline float Masked(float v, const uint32_t* mask, size_t k) {
  return mask ? std::bit_cast<float>(std::bit_cast<uint32_t>(v) & mask[k]) : v;
}

// The running sums one column at a time: what every path's blocks must equal.
void AddScalar(const float* const* columns, size_t count, const uint32_t* mask, size_t from, size_t to,
               float* totals) {
  for (size_t j = 0; j < count; ++j) {
    float t = totals[j];
    const float* col = columns[j];
    for (size_t k = from; k < to; ++k) t += Masked(col[k], mask, k);
    totals[j] = t;
  }
}

#if TAVRI_SSE_COLUMN_SUMS

// Four columns, four facilities a block: a 4 x 4 transpose, then one addition per facility.
size_t AddSse(const float* const* columns, const uint32_t* mask, size_t from, size_t to, float* totals) {
  __m128 t = _mm_loadu_ps(totals);
  size_t k = from;
  for (; k + 4 <= to; k += 4) {
    __m128 r0 = _mm_loadu_ps(columns[0] + k), r1 = _mm_loadu_ps(columns[1] + k);
    __m128 r2 = _mm_loadu_ps(columns[2] + k), r3 = _mm_loadu_ps(columns[3] + k);
    if (mask) {
      const __m128 m = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + k)));
      r0 = _mm_and_ps(r0, m), r1 = _mm_and_ps(r1, m), r2 = _mm_and_ps(r2, m), r3 = _mm_and_ps(r3, m);
    }
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    t = _mm_add_ps(t, r0);
    t = _mm_add_ps(t, r1);
    t = _mm_add_ps(t, r2);
    t = _mm_add_ps(t, r3);
  }
  _mm_storeu_ps(totals, t);
  return k;
}

#endif

#if TAVRI_HAVE_VECTOR_PATHS

// Eight columns, eight facilities a block.
TAVRI_TARGET_AVX2 size_t AddAvx2(const float* const* columns, const uint32_t* mask, size_t from, size_t to,
                                 float* totals) {
  __m256 t = _mm256_loadu_ps(totals);
  size_t k = from;
  for (; k + 8 <= to; k += 8) {
    __m256 r[8];
    for (int j = 0; j < 8; ++j) r[j] = _mm256_loadu_ps(columns[j] + k);
    if (mask) {
      const __m256 m = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + k)));
      for (int j = 0; j < 8; ++j) r[j] = _mm256_and_ps(r[j], m);
    }
    // Within each 128-bit half: rows interleaved by pairs, then by fours.
    __m256 a[8], b[8];
    for (int i = 0; i < 4; ++i) {
      a[2 * i] = _mm256_unpacklo_ps(r[2 * i], r[2 * i + 1]);
      a[2 * i + 1] = _mm256_unpackhi_ps(r[2 * i], r[2 * i + 1]);
    }
    for (int i = 0; i < 2; ++i) {
      b[4 * i + 0] = _mm256_shuffle_ps(a[4 * i], a[4 * i + 2], _MM_SHUFFLE(1, 0, 1, 0));
      b[4 * i + 1] = _mm256_shuffle_ps(a[4 * i], a[4 * i + 2], _MM_SHUFFLE(3, 2, 3, 2));
      b[4 * i + 2] = _mm256_shuffle_ps(a[4 * i + 1], a[4 * i + 3], _MM_SHUFFLE(1, 0, 1, 0));
      b[4 * i + 3] = _mm256_shuffle_ps(a[4 * i + 1], a[4 * i + 3], _MM_SHUFFLE(3, 2, 3, 2));
    }
    // b[m] half h holds rows 0-3 at facility 4h + m, b[4 + m] rows 4-7.
    __m256 c[8];
    for (int m = 0; m < 4; ++m) {
      c[m] = _mm256_permute2f128_ps(b[m], b[4 + m], 0x20);
      c[4 + m] = _mm256_permute2f128_ps(b[m], b[4 + m], 0x31);
    }
    for (int f = 0; f < 8; ++f) t = _mm256_add_ps(t, c[f]);
  }
  _mm256_storeu_ps(totals, t);
  return k;
}

// Sixteen columns, sixteen facilities a block.
TAVRI_TARGET_AVX512 size_t AddAvx512(const float* const* columns, const uint32_t* mask, size_t from, size_t to,
                                     float* totals) {
  __m512 t = _mm512_loadu_ps(totals);
  size_t k = from;
  for (; k + 16 <= to; k += 16) {
    __m512 r[16];
    for (int j = 0; j < 16; ++j) r[j] = _mm512_loadu_ps(columns[j] + k);
    if (mask) {
      const __m512 m = _mm512_castsi512_ps(_mm512_loadu_si512(mask + k));
      for (int j = 0; j < 16; ++j) r[j] = _mm512_and_ps(r[j], m);
    }
    // Within each 128-bit lane: rows interleaved by pairs, then by fours.
    __m512 a[16], b[16];
    for (int i = 0; i < 8; ++i) {
      a[2 * i] = _mm512_unpacklo_ps(r[2 * i], r[2 * i + 1]);
      a[2 * i + 1] = _mm512_unpackhi_ps(r[2 * i], r[2 * i + 1]);
    }
    for (int i = 0; i < 4; ++i) {
      b[4 * i + 0] = _mm512_shuffle_ps(a[4 * i], a[4 * i + 2], _MM_SHUFFLE(1, 0, 1, 0));
      b[4 * i + 1] = _mm512_shuffle_ps(a[4 * i], a[4 * i + 2], _MM_SHUFFLE(3, 2, 3, 2));
      b[4 * i + 2] = _mm512_shuffle_ps(a[4 * i + 1], a[4 * i + 3], _MM_SHUFFLE(1, 0, 1, 0));
      b[4 * i + 3] = _mm512_shuffle_ps(a[4 * i + 1], a[4 * i + 3], _MM_SHUFFLE(3, 2, 3, 2));
    }
    // b[4i + m] lane L holds rows 4i..4i+3 at facility 4L + m; the lanes are gathered across.
    __m512 c[16];
    for (int m = 0; m < 4; ++m) {
      const __m512 v0 = _mm512_shuffle_f32x4(b[m], b[4 + m], _MM_SHUFFLE(2, 0, 2, 0));
      const __m512 v1 = _mm512_shuffle_f32x4(b[m], b[4 + m], _MM_SHUFFLE(3, 1, 3, 1));
      const __m512 w0 = _mm512_shuffle_f32x4(b[8 + m], b[12 + m], _MM_SHUFFLE(2, 0, 2, 0));
      const __m512 w1 = _mm512_shuffle_f32x4(b[8 + m], b[12 + m], _MM_SHUFFLE(3, 1, 3, 1));
      c[m] = _mm512_shuffle_f32x4(v0, w0, _MM_SHUFFLE(2, 0, 2, 0));
      c[8 + m] = _mm512_shuffle_f32x4(v0, w0, _MM_SHUFFLE(3, 1, 3, 1));
      c[4 + m] = _mm512_shuffle_f32x4(v1, w1, _MM_SHUFFLE(2, 0, 2, 0));
      c[12 + m] = _mm512_shuffle_f32x4(v1, w1, _MM_SHUFFLE(3, 1, 3, 1));
    }
    for (int f = 0; f < 16; ++f) t = _mm512_add_ps(t, c[f]);
  }
  _mm512_storeu_ps(totals, t);
  return k;
}

#endif

// Groups of width columns through block(columns, mask, from, to, totals), which returns the first
// facility it left; the rest of those facilities and any columns short of a group one by one.
template <class Block>
size_t InGroups(size_t width, const Block& block, const float* const* columns, size_t count, const uint32_t* mask,
                size_t from, size_t to, float* totals) {
  size_t j = 0;
  for (; j + width <= count; j += width) {
    const size_t left = block(columns + j, mask, from, to, totals + j);
    AddScalar(columns + j, width, mask, left, to, totals + j);
  }
  return j;
}

}  // namespace

void AddColumnsInOrder(VectorPath path, const float* const* columns, size_t count, const uint32_t* mask, size_t from,
                       size_t to, float* totals) {
  if (from >= to || count == 0) return;
  size_t done = 0;
#if TAVRI_HAVE_VECTOR_PATHS
  if (path == VectorPath::Avx512) done = InGroups(16, AddAvx512, columns, count, mask, from, to, totals);
  if (path != VectorPath::Baseline) done += InGroups(8, AddAvx2, columns + done, count - done, mask, from, to, totals + done);
#else
  (void)path;
#endif
#if TAVRI_SSE_COLUMN_SUMS
  done += InGroups(4, AddSse, columns + done, count - done, mask, from, to, totals + done);
#endif
  AddScalar(columns + done, count - done, mask, from, to, totals + done);
}

}  // namespace tavri
