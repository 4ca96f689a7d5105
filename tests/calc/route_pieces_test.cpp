#include "calc/route_pieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/vector_path.h"

namespace tavri::route {
namespace {

// Barrier 0 runs from (0, 0) to (8, 0), its pieces two units long in boxes 0.01 wider; barrier 1
// has no length (its projection is not a number) and no boxes.
constexpr double kMargin = 0.01;

struct Guess {
  int32_t index;
  double x, y;
  uint32_t piece;  // the guess, or the piece kept
  bool hit;
};

const Guess kGuesses[] = {
    {0, 1, 0, 0, true},       {0, 3, 0, 1, true},
    {0, 7.99, 0, 3, true},    {0, 2, 0, 1, true},  // on the pieces' boundary: the projection is exactly 1
    {0, 9, 0, 3, false},                           // past end 2: the last piece, outside its box
    {0, -5, 0, 0, false},                          // before end 1: the first piece, outside its box
    {0, 3, 1, 1, false},                           // beside the barrier
    {-1, 100, 100, 77, true},                      // keeps its piece
    {1, 0, 0, 4, false},                           // no length: the barrier's first piece, which has no box
};

TEST(PieceGuessesTest, GuessAsTheWalkDoesOnEveryPath) {
  const double scale = 4.0 / 64.0;
  const std::vector<double> lines = {0, 0, 8, 0, scale, 0, 0, 0, 0, HUGE_VAL};
  std::vector<double> boxes;
  for (int q = 0; q < 4; ++q) {
    for (double v : {2.0 * q - kMargin, 2.0 * q + 2 + kMargin, -kMargin, kMargin}) boxes.push_back(v);
  }
  for (int q = 0; q < 4; ++q) boxes.insert(boxes.end(), 4, std::nan(""));
  // More than 32 routes, so that both halves of the bits are filled.
  std::vector<int32_t> index;
  std::vector<double> px, py;
  std::vector<uint32_t> want;
  uint64_t wantHits = 0;
  for (size_t a = 0; a < 45; ++a) {
    const Guess& g = kGuesses[a % std::size(kGuesses)];
    index.push_back(g.index);
    px.push_back(g.x);
    py.push_back(g.y);
    want.push_back(g.piece);
    if (g.hit) wantHits |= uint64_t{1} << a;
  }
  for (VectorPath path : kVectorPaths) {
    if (!VectorPathSupported(path)) {
      std::printf("skipped: %s\n", std::string(VectorPathName(path)).c_str());
      continue;
    }
    SCOPED_TRACE(std::string(VectorPathName(path)));
    std::vector<uint32_t> piece(index.size(), 77);
    uint64_t hits = 0;
    PieceGuesses(path, index.size(), index.data(), px.data(), py.data(), lines.data(), boxes.data(), piece.data(),
                 &hits);
    EXPECT_EQ(piece, want);
    EXPECT_EQ(hits, wantHits);
  }
}

}  // namespace
}  // namespace tavri::route
