/*
 * Does two steps for up to 64 routes side by side: it measures the leg to each route's next
 * crossing while sorting out which routes go on or have ended, and it guesses which piece of a
 * barrier a point lies on. Each public function passes its arrays through OnPath to an inlined
 * body for the chosen vector path. That body splits the routes at 32, runs one loop per half and
 * joins the two 32-bit masks, so bit j stands for route j. Nothing is kept between calls, and the
 * arrays written must not overlap the others.
 */
#include "calc/route_pieces.h"

#include "base/vector_path.h"
#include "calc/route_math.h"

namespace tavri::route {

namespace {

// GoingOnOf for the routes [from, to) (at most 32), their bits from bit 0.
__attribute__((always_inline)) inline void GoingOnIn(size_t from, size_t to, const int32_t* __restrict ended,
                                                     const int32_t* __restrict index, uint32_t plainLo,
                                                     uint32_t plainHi, const double* __restrict px,
                                                     const double* __restrict py, const float* __restrict atX,
                                                     const float* __restrict atY, double* __restrict leg,
                                                     uint32_t& goes, uint32_t& done) {
  // A route may end up in neither mask: it is still open, but its barrier has crosspoints or is
  // numbered 64 or above, so the caller must handle it another way.
  uint32_t on = 0, off = 0;
  TAVRI_IVDEP
  for (size_t j = from; j < to; ++j) {
    // Measured for ended routes too, which keeps the loop free of branches.
    leg[j] = Dist(px[j], py[j], atX[j], atY[j]);
    // A negative index turns into a huge unsigned number and fails the test b < 64 below, so it
    // never counts as plain.
    const auto b = static_cast<uint32_t>(index[j]);
    // Barrier 37 reads bit 5 of plainHi. The mask keeps the shift in range even for an index that
    // is rejected afterwards.
    const uint32_t bar = (b < 32 ? plainLo : plainHi) >> (b & 31);
    const uint32_t open = static_cast<uint32_t>(ended[j] == 0);
    on |= (open & static_cast<uint32_t>(b < 64) & bar) << ((j - from) & 31);
    off |= (open ^ 1) << ((j - from) & 31);
  }
  goes = on;
  done = off;
}

__attribute__((always_inline)) inline void GoingOnOf(size_t count, const int32_t* __restrict ended,
                                                     const int32_t* __restrict index, uint64_t plain,
                                                     const double* __restrict px, const double* __restrict py,
                                                     const float* __restrict atX, const float* __restrict atY,
                                                     double* __restrict leg, uint64_t* goes, uint64_t* done) {
  // In two halves of 32 bits, so that each loop runs a vector at a time.
  const auto plainLo = static_cast<uint32_t>(plain), plainHi = static_cast<uint32_t>(plain >> 32);
  // With 40 routes the halves are [0, 32) and [32, 40). With 20 the second is empty and its masks
  // come out 0.
  const size_t half = count < 32 ? count : 32;
  uint32_t goesLo, goesHi, doneLo, doneHi;
  GoingOnIn(0, half, ended, index, plainLo, plainHi, px, py, atX, atY, leg, goesLo, doneLo);
  GoingOnIn(half, count, ended, index, plainLo, plainHi, px, py, atX, atY, leg, goesHi, doneHi);
  *goes = goesLo | uint64_t{goesHi} << 32;
  *done = doneLo | uint64_t{doneHi} << 32;
}

// PieceGuessesOf for the routes [from, to) (at most 32), their bits from bit 0.
__attribute__((always_inline)) inline uint32_t PieceGuessesIn(size_t from, size_t to, const int32_t* __restrict index,
                                                              const double* __restrict px, const double* __restrict py,
                                                              const double* __restrict lines,
                                                              const double* __restrict boxes,
                                                              uint32_t* __restrict piece) {
  constexpr auto kPieces = static_cast<int32_t>(kPiecesPerBarrier);
  uint32_t bits = 0;
  TAVRI_IVDEP
  for (size_t a = from; a < to; ++a) {
    const int32_t i = index[a];
    // A route to be kept reads barrier 0's entries instead, so the loads stay inside the tables,
    // and the result is dropped. The tables must therefore hold at least one barrier.
    const bool keep = i < 0;
    const int32_t at = keep ? 0 : i;
    const int32_t l = at * 5;
    // Walker::PieceBox's guess: the projection, clamped to the pieces, a NaN to the first.
    const double v = ((px[a] - lines[l]) * lines[l + 2] + (py[a] - lines[l + 1]) * lines[l + 3]) * lines[l + 4];
    // Both comparisons are false for NaN, so it passes through to the c == c test, which turns it
    // into 0. Otherwise the value is held to 0..3 and cut to a whole number: barrier 5 with v =
    // 2.4 gives q = 22, whose box starts at entry 88.
    const double c = v < 0.0 ? 0.0 : (kPieces - 1.0 < v ? kPieces - 1.0 : v);
    const int32_t q = at * kPieces + static_cast<int32_t>(c == c ? c : 0.0);
    const int32_t b = q * 4;
    const bool in = (px[a] >= boxes[b]) & (px[a] <= boxes[b + 1]) & (py[a] >= boxes[b + 2]) & (py[a] <= boxes[b + 3]);
    // The guess is stored even when the point lies outside its box, so piece[a] may be used only
    // where the hit bit is set.
    piece[a] = keep ? piece[a] : static_cast<uint32_t>(q);
    bits |= static_cast<uint32_t>(keep | in) << ((a - from) & 31);
  }
  return bits;
}

__attribute__((always_inline)) inline void PieceGuessesOf(size_t count, const int32_t* __restrict index,
                                                          const double* __restrict px, const double* __restrict py,
                                                          const double* __restrict lines,
                                                          const double* __restrict boxes, uint32_t* __restrict piece,
                                                          uint64_t* hits) {
  // The same split at 32 as in GoingOnOf, so each half's bits fit one 32-bit word.
  const size_t half = count < 32 ? count : 32;
  const uint32_t lo = PieceGuessesIn(0, half, index, px, py, lines, boxes, piece);
  const uint32_t hi = PieceGuessesIn(half, count, index, px, py, lines, boxes, piece);
  *hits = lo | uint64_t{hi} << 32;
}

}  // namespace

void GoingOn(VectorPath path, size_t count, const int32_t* ended, const int32_t* index, uint64_t plain,
             const double* px, const double* py, const float* atX, const float* atY, double* leg, uint64_t* goes,
             uint64_t* done) {
  OnPath<GoingOnOf>(path, count, ended, index, plain, px, py, atX, atY, leg, goes, done);
}

void PieceGuesses(VectorPath path, size_t count, const int32_t* index, const double* px, const double* py,
                  const double* lines, const double* boxes, uint32_t* piece, uint64_t* hits) {
  OnPath<PieceGuessesOf>(path, count, index, px, py, lines, boxes, piece, hits);
}

}  // namespace tavri::route
