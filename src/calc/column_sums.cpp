/*
 * Adds columns of floats into running totals, plainly or while scaling them, with the same
 * rounding whatever the vector width. The two entry points at the end pass the columns down a
 * cascade: groups of 16, then 8, then 4, then single columns, as far as the path and the platform
 * allow. Within a group a block function takes whole square blocks of facilities, transposes them
 * and adds one facility at a time to all its columns; the scalar code then finishes the facilities
 * left over. The totals are read and written back at each handover, so every chain goes on where
 * the last stage stopped.
 */
#include "calc/column_sums.h"

#include <bit>

#if defined(__x86_64__) && defined(__SSE2__)
// GCC 12 takes the deliberately undefined first operand of some AVX-512 intrinsics for an
// uninitialised variable.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
// SSE2 belongs to every x86-64 processor, so this stage runs without looking at the path.
#define TAVRI_SSE_COLUMN_SUMS 1
#else
#define TAVRI_SSE_COLUMN_SUMS 0
#endif

namespace tavri {

namespace {

// The mask works on the bits of the float, not on its value; without a mask the value passes
// unchanged.
inline float Masked(float v, const uint32_t* mask, size_t k) {
  return mask ? std::bit_cast<float>(std::bit_cast<uint32_t>(v) & mask[k]) : v;
}

// The running sums one column at a time: what every path's blocks must equal.
void AddScalar(const float* const* columns, size_t count, const uint32_t* mask, size_t from, size_t to, float* totals) {
  for (size_t j = 0; j < count; ++j) {
    // The sum starts from the total as it stands, not from zero: this is what lets the scalar code
    // continue a chain that a vector block began.
    float t = totals[j];
    const float* col = columns[j];
    for (size_t k = from; k < to; ++k) t += Masked(col[k], mask, k);
    totals[j] = t;
  }
}

// One column at a time from facility from: each pull's change (-0 for a closed facility) added to
// its column's total, then the pull scaled.
void ScaleScalar(float* const* columns, const float* const* ratios, const float* const* lesses, const float* isOpen,
                 size_t count, size_t from, size_t n, float* totals) {
  for (size_t j = 0; j < count; ++j) {
    float t = totals[j];
    float* col = columns[j];
    const float* ratio = ratios[j];
    const float* less = lesses[j];
    for (size_t k = from; k < n; ++k) {
      // The pull is read once before it is overwritten, so the change and the scaled pull both
      // come from the old value.
      const float p = col[k];
      const float d = less[k] * p;
      // Adding -0 leaves every sum as it is, a sum of -0 included, while +0 would turn -0 into +0.
      // A closed facility can therefore take part in the addition without changing a bit, and the
      // vector code needs no branch.
      t += isOpen[k] != 0.0f ? d : -0.0f;
      col[k] = ratio[k] * p;
    }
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
    // Before this r0 holds facilities k to k+3 of column 0; after it r0 holds facility k of
    // columns 0 to 3. The four additions must stay in this order and go into t one by one: adding
    // the rows to each other first would round differently.
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    t = _mm_add_ps(t, r0);
    t = _mm_add_ps(t, r1);
    t = _mm_add_ps(t, r2);
    t = _mm_add_ps(t, r3);
  }
  _mm_storeu_ps(totals, t);
  // The first facility not yet added: from 2 to 9 one block takes facilities 2 to 5 and 6 is
  // returned, since a second block would end past 9.
  return k;
}

// The work of ScaleScalar for four columns, four facilities a block, from facility 0. Returns the
// first facility left over, whose pulls are still unscaled.
size_t ScaleSse(float* const* columns, const float* const* ratios, const float* const* lesses, const float* isOpen,
                size_t n, float* totals) {
  __m128 t = _mm_loadu_ps(totals);
  const __m128 negZero = _mm_set1_ps(-0.0f);
  size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    // All ones where the facility is open, as isOpen[k] != 0 reads it.
    const __m128 open = _mm_cmpneq_ps(_mm_loadu_ps(isOpen + k), _mm_setzero_ps());
    __m128 r[4];
    for (int j = 0; j < 4; ++j) {
      const __m128 p = _mm_loadu_ps(columns[j] + k);
      const __m128 d = _mm_mul_ps(_mm_loadu_ps(lesses[j] + k), p);
      // Selects by bits: d where the facility is open, -0 where it is closed.
      r[j] = _mm_or_ps(_mm_and_ps(open, d), _mm_andnot_ps(open, negZero));
      // A closed facility's pull is scaled as well; only its share in the total is left out.
      _mm_storeu_ps(columns[j] + k, _mm_mul_ps(_mm_loadu_ps(ratios[j] + k), p));
    }
    _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
    for (int f = 0; f < 4; ++f) t = _mm_add_ps(t, r[f]);
  }
  _mm_storeu_ps(totals, t);
  return k;
}

#endif

#if TAVRI_HAVE_VECTOR_PATHS

// c[f] = facility f of rows r[0..7]: an 8 x 8 transpose.
TAVRI_TARGET_AVX2 __attribute__((always_inline)) inline void Transpose8(const __m256* r, __m256* c) {
  __m256 a[8], b[8];
  // Within each 128-bit half: rows interleaved by pairs, then by fours.
  for (int i = 0; i < 4; ++i) {
    // In the low half a[0] becomes row 0 and row 1 at facility 0, then both at facility 1;
    // unpackhi gives facilities 2 and 3. The high half does the same for facilities 4 to 7.
    a[2 * i] = _mm256_unpacklo_ps(r[2 * i], r[2 * i + 1]);
    a[2 * i + 1] = _mm256_unpackhi_ps(r[2 * i], r[2 * i + 1]);
  }
  for (int i = 0; i < 2; ++i) {
    // The first two values of a[0] and of a[2] give facility 0 of rows 0 to 3, the last two give
    // facility 1; the odd a's give facilities 2 and 3.
    b[4 * i + 0] = _mm256_shuffle_ps(a[4 * i], a[4 * i + 2], _MM_SHUFFLE(1, 0, 1, 0));
    b[4 * i + 1] = _mm256_shuffle_ps(a[4 * i], a[4 * i + 2], _MM_SHUFFLE(3, 2, 3, 2));
    b[4 * i + 2] = _mm256_shuffle_ps(a[4 * i + 1], a[4 * i + 3], _MM_SHUFFLE(1, 0, 1, 0));
    b[4 * i + 3] = _mm256_shuffle_ps(a[4 * i + 1], a[4 * i + 3], _MM_SHUFFLE(3, 2, 3, 2));
  }
  // b[m] half h holds rows 0-3 at facility 4h + m, b[4 + m] rows 4-7.
  for (int m = 0; m < 4; ++m) {
    // 0x20 joins the two low halves, which is facility m of all eight rows; 0x31 joins the high
    // halves, facility 4 + m.
    c[m] = _mm256_permute2f128_ps(b[m], b[4 + m], 0x20);
    c[4 + m] = _mm256_permute2f128_ps(b[m], b[4 + m], 0x31);
  }
}

// c[f] = facility f of rows r[0..15]: a 16 x 16 transpose.
TAVRI_TARGET_AVX512 __attribute__((always_inline)) inline void Transpose16(const __m512* r, __m512* c) {
  __m512 a[16], b[16];
  // Within each 128-bit lane: rows interleaved by pairs, then by fours.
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
  for (int m = 0; m < 4; ++m) {
    // v0 gathers lanes 0 and 2 of rows 0 to 7 and v1 lanes 1 and 3; w0 and w1 do the same for rows
    // 8 to 15.
    const __m512 v0 = _mm512_shuffle_f32x4(b[m], b[4 + m], _MM_SHUFFLE(2, 0, 2, 0));
    const __m512 v1 = _mm512_shuffle_f32x4(b[m], b[4 + m], _MM_SHUFFLE(3, 1, 3, 1));
    const __m512 w0 = _mm512_shuffle_f32x4(b[8 + m], b[12 + m], _MM_SHUFFLE(2, 0, 2, 0));
    const __m512 w1 = _mm512_shuffle_f32x4(b[8 + m], b[12 + m], _MM_SHUFFLE(3, 1, 3, 1));
    // The even lanes of v0 and w0 were lane 0, so they give facility m; their odd lanes were lane
    // 2 and give facility 8 + m. In the same way v1 and w1 give 4 + m and 12 + m, which is why the
    // targets are not in rising order.
    c[m] = _mm512_shuffle_f32x4(v0, w0, _MM_SHUFFLE(2, 0, 2, 0));
    c[8 + m] = _mm512_shuffle_f32x4(v0, w0, _MM_SHUFFLE(3, 1, 3, 1));
    c[4 + m] = _mm512_shuffle_f32x4(v1, w1, _MM_SHUFFLE(2, 0, 2, 0));
    c[12 + m] = _mm512_shuffle_f32x4(v1, w1, _MM_SHUFFLE(3, 1, 3, 1));
  }
}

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
    __m256 c[8];
    Transpose8(r, c);
    // The facilities are added in rising order, each addition moving all eight chains on by one.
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
    __m512 c[16];
    Transpose16(r, c);
    for (int f = 0; f < 16; ++f) t = _mm512_add_ps(t, c[f]);
  }
  _mm512_storeu_ps(totals, t);
  return k;
}

// As ScaleSse, with eight columns and eight facilities a block.
TAVRI_TARGET_AVX2 size_t ScaleAvx2(float* const* columns, const float* const* ratios, const float* const* lesses,
                                   const float* isOpen, size_t n, float* totals) {
  __m256 t = _mm256_loadu_ps(totals);
  const __m256 negZero = _mm256_set1_ps(-0.0f);
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    // The unordered comparison counts a NaN as different from 0, as != does in the scalar code.
    const __m256 open = _mm256_cmp_ps(_mm256_loadu_ps(isOpen + k), _mm256_setzero_ps(), _CMP_NEQ_UQ);
    __m256 r[8];
    for (int j = 0; j < 8; ++j) {
      const __m256 p = _mm256_loadu_ps(columns[j] + k);
      const __m256 d = _mm256_mul_ps(_mm256_loadu_ps(lesses[j] + k), p);
      r[j] = _mm256_blendv_ps(negZero, d, open);
      _mm256_storeu_ps(columns[j] + k, _mm256_mul_ps(_mm256_loadu_ps(ratios[j] + k), p));
    }
    __m256 c[8];
    Transpose8(r, c);
    for (int f = 0; f < 8; ++f) t = _mm256_add_ps(t, c[f]);
  }
  _mm256_storeu_ps(totals, t);
  return k;
}

// As ScaleAvx2, sixteen by sixteen, with the open facilities held as one bit each in a mask
// register.
TAVRI_TARGET_AVX512 size_t ScaleAvx512(float* const* columns, const float* const* ratios, const float* const* lesses,
                                       const float* isOpen, size_t n, float* totals) {
  __m512 t = _mm512_loadu_ps(totals);
  const __m512 negZero = _mm512_set1_ps(-0.0f);
  size_t k = 0;
  for (; k + 16 <= n; k += 16) {
    const __mmask16 open = _mm512_cmp_ps_mask(_mm512_loadu_ps(isOpen + k), _mm512_setzero_ps(), _CMP_NEQ_UQ);
    __m512 r[16];
    for (int j = 0; j < 16; ++j) {
      const __m512 p = _mm512_loadu_ps(columns[j] + k);
      const __m512 d = _mm512_mul_ps(_mm512_loadu_ps(lesses[j] + k), p);
      r[j] = _mm512_mask_mov_ps(negZero, open, d);
      _mm512_storeu_ps(columns[j] + k, _mm512_mul_ps(_mm512_loadu_ps(ratios[j] + k), p));
    }
    __m512 c[16];
    Transpose16(r, c);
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
    // The block has stored its totals by the time it returns, so the scalar tail picks up each sum
    // at facility left.
    const size_t left = block(columns + j, mask, from, to, totals + j);
    AddScalar(columns + j, width, mask, left, to, totals + j);
  }
  // The number of columns finished, a multiple of width; the caller passes the others to a
  // narrower stage. With 14 columns and a width of 8 this is 8, and 6 remain.
  return j;
}

// Each facility must be handled exactly once, since a second pass would scale its pull again; the
// tail therefore starts at the facility the block returned.
template <class Block>
size_t ScaleInGroups(size_t width, const Block& block, float* const* columns, const float* const* ratios,
                     const float* const* lesses, const float* isOpen, size_t count, size_t n, float* totals) {
  size_t j = 0;
  for (; j + width <= count; j += width) {
    const size_t left = block(columns + j, ratios + j, lesses + j, isOpen, n, totals + j);
    ScaleScalar(columns + j, ratios + j, lesses + j, isOpen, width, left, n, totals + j);
  }
  return j;
}

}  // namespace

void ScaleColumnsInOrder(VectorPath path, float* const* columns, const float* const* ratios, const float* const* lesses,
                         const float* isOpen, size_t count, size_t n, float* totals) {
  if (count == 0 || n == 0) return;
  size_t done = 0;
#if TAVRI_HAVE_VECTOR_PATHS
  if (path == VectorPath::Avx512)
    done = ScaleInGroups(16, ScaleAvx512, columns, ratios, lesses, isOpen, count, n, totals);
  // The Avx512 path comes through here too, for the columns its groups of 16 left. With 15 columns
  // it does none there, 8 here, 4 with SSE and 3 one by one.
  if (path != VectorPath::Baseline)
    done += ScaleInGroups(8, ScaleAvx2, columns + done, ratios + done, lesses + done, isOpen, count - done, n,
                          totals + done);
#else
  (void)path;
#endif
#if TAVRI_SSE_COLUMN_SUMS
  done +=
      ScaleInGroups(4, ScaleSse, columns + done, ratios + done, lesses + done, isOpen, count - done, n, totals + done);
#endif
  // Takes the columns no group could hold, which is all of them where no vector code is built in.
  ScaleScalar(columns + done, ratios + done, lesses + done, isOpen, count - done, 0, n, totals + done);
}

void AddColumnsInOrder(VectorPath path, const float* const* columns, size_t count, const uint32_t* mask, size_t from,
                       size_t to, float* totals) {
  if (from >= to || count == 0) return;
  size_t done = 0;
#if TAVRI_HAVE_VECTOR_PATHS
  if (path == VectorPath::Avx512) done = InGroups(16, AddAvx512, columns, count, mask, from, to, totals);
  if (path != VectorPath::Baseline)
    done += InGroups(8, AddAvx2, columns + done, count - done, mask, from, to, totals + done);
#else
  (void)path;
#endif
#if TAVRI_SSE_COLUMN_SUMS
  // The column pointers and totals move on by done, but the mask does not: it is indexed by
  // facility and shared by all columns.
  done += InGroups(4, AddSse, columns + done, count - done, mask, from, to, totals + done);
#endif
  AddScalar(columns + done, count - done, mask, from, to, totals + done);
}

}  // namespace tavri
