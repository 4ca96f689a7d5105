#include "base/arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "base/runtime_error.h"

namespace tavri {
namespace {

constexpr size_t kHuge = std::numeric_limits<size_t>::max();

template <class F>
int ErrorNumberOf(F&& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

template <class T>
std::vector<T> Elements(const Vec1<T>& v) {
  return std::vector<T>(v.begin(), v.end());
}

TEST(Vec1Test, ElementsAreNumberedFromOne) {
  Vec1<int> v(3);
  EXPECT_EQ(Elements(v), (std::vector<int>{0, 0, 0}));
  v[1] = 10;
  v.at(3) = 30;
  EXPECT_EQ(v.raw()[0], 10);
  EXPECT_EQ(v.raw()[2], 30);
  EXPECT_EQ(&v.unchecked(2), v.raw() + 1);
  EXPECT_EQ(std::accumulate(v.begin(), v.end(), 0), 40);

  const Vec1<int>& c = v;
  EXPECT_EQ(c[3], 30);
}

TEST(Vec1Test, IndexOutsideOneToNRaisesSubscript) {
  Vec1<int> v(3);
  const Vec1<int>& c = v;
  Vec1<int> none;
  for (size_t i : {size_t{0}, size_t{4}, kHuge}) {
    EXPECT_EQ(ErrorNumberOf([&] { v[i] = 1; }), kErrSubscript) << i;
    EXPECT_EQ(ErrorNumberOf([&] { (void)c.at(i); }), kErrSubscript) << i;
  }
  EXPECT_EQ(ErrorNumberOf([&] { (void)none[1]; }), kErrSubscript);
  // An int index below 1 converts to a huge size and is caught the same way.
  int minusOne = -1;
  EXPECT_EQ(ErrorNumberOf([&] { (void)v[minusOne]; }), kErrSubscript);
}

TEST(Vec1Test, ResizeKeepsTheOverlapAndResizeClearDoesNot) {
  struct Case {
    size_t n;
    std::vector<std::string> kept;
  };
  const std::vector<Case> cases = {
      {5, {"a", "b", "c", "", ""}},
      {2, {"a", "b"}},
      {3, {"a", "b", "c"}},
      {0, {}},
  };
  for (const auto& c : cases) {
    Vec1<std::string> v;
    v.assign({"a", "b", "c"});
    v.resize(c.n);
    EXPECT_EQ(v.size(), c.n);
    EXPECT_EQ(Elements(v), c.kept) << c.n;

    v.resizeClear(c.n);
    EXPECT_EQ(Elements(v), std::vector<std::string>(c.n)) << c.n;
  }
}

TEST(Vec1Test, CopiesAreIndependent) {
  Vec1<int> a;
  a.assign(2, 7);
  Vec1<int> b = a;
  b[1] = 1;
  EXPECT_EQ(a[1], 7);
  a = b;
  EXPECT_EQ(a, b);
  Vec1<int> moved = std::move(a);
  EXPECT_EQ(moved.size(), 2u);
  EXPECT_TRUE(a.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is defined
}

TEST(Vec1Test, ImpossibleSizeRaisesOutOfMemoryAndKeepsTheContents) {
  Vec1<double> v;
  v.assign({1.5, 2.5});
  EXPECT_EQ(ErrorNumberOf([&] { v.resize(kHuge); }), kErrOutOfMemory);
  EXPECT_EQ(ErrorNumberOf([&] { v.resizeClear(kHuge / 2); }), kErrOutOfMemory);
  EXPECT_EQ(ErrorNumberOf([&] { v.assign(kHuge, 0.0); }), kErrOutOfMemory);
  EXPECT_EQ(Elements(v), (std::vector<double>{1.5, 2.5}));
  EXPECT_EQ(ErrorNumberOf([] { Vec1<char> tooBig(kHuge); }), kErrOutOfMemory);
}

TEST(Vec1Test, BoolElementsAreRealBools) {
  Vec1<bool> flags(2);
  flags[2] = true;
  bool* p = flags.raw();
  EXPECT_FALSE(p[0]);
  EXPECT_TRUE(p[1]);
}

// Numbers come from the system already zeroed; a block freed with values in it and taken again
// must still read as zero, small or large, and other types are still value-initialised.
TEST(Vec1Test, FreshBlocksAreZeroEvenWhereFreedValuesLay) {
  for (size_t n : {size_t{3}, size_t{1} << 22}) {
    Vec1<float> v(n);
    v.fill(7.5f);
    v.resizeClear(n);
    EXPECT_EQ(std::count(v.begin(), v.end(), 0.0f), static_cast<std::ptrdiff_t>(n)) << n;
    v.fill(7.5f);
    v.resize(n + 1);
    EXPECT_EQ(v[n], 7.5f) << n;
    EXPECT_EQ(v[n + 1], 0.0f) << n;
  }
  Vec1<std::string> names(2);
  names[1] = "kept";
  names.resize(3);
  EXPECT_EQ(Elements(names), (std::vector<std::string>{"kept", "", ""}));
}

// Fills (i, j) with 10 * i + j so that every element says where it belongs.
Matrix1<int> Numbered(size_t f, size_t s) {
  Matrix1<int> m(f, s);
  for (size_t j = 1; j <= s; ++j) {
    for (size_t i = 1; i <= f; ++i) m(i, j) = static_cast<int>(10 * i + j);
  }
  return m;
}

TEST(Matrix1Test, FirstIndexRunsFastest) {
  Matrix1<int> m = Numbered(3, 2);
  EXPECT_EQ(m.rows(), 3u);
  EXPECT_EQ(m.cols(), 2u);
  EXPECT_EQ(std::vector<int>(m.raw(), m.raw() + 6), (std::vector<int>{11, 21, 31, 12, 22, 32}));
  EXPECT_EQ(m.column(2), m.raw() + 3);
  EXPECT_EQ(&m.unchecked(3, 2), m.raw() + 5);
  const Matrix1<int>& c = m;
  EXPECT_EQ(c(2, 1), 21);
  EXPECT_EQ(c.column(1)[2], 31);
}

TEST(Matrix1Test, IndexOutsideTheBoundsRaisesSubscript) {
  Matrix1<int> m(3, 2);
  struct Case {
    size_t i, j;
  };
  const std::vector<Case> cases = {{0, 1},
                                   {4, 1},
                                   {1, 0},
                                   {1, 3},
                                   {kHuge, 1},
                                   {1, kHuge},
                                   // In range as a flat offset, but not as a pair.
                                   {4, 2},
                                   {6, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorNumberOf([&] { m(c.i, c.j) = 1; }), kErrSubscript) << c.i << "," << c.j;
  }
  EXPECT_EQ(ErrorNumberOf([&] { (void)m.column(0); }), kErrSubscript);
  EXPECT_EQ(ErrorNumberOf([&] { (void)m.column(3); }), kErrSubscript);
}

TEST(Matrix1Test, ResizeKeepsElementsInsideBothBounds) {
  struct Case {
    size_t f, s;
  };
  const std::vector<Case> cases = {{4, 3}, {2, 1}, {2, 4}, {5, 1}, {3, 2}, {0, 2}, {3, 0}};
  for (const auto& c : cases) {
    Matrix1<int> m = Numbered(3, 2);
    m.resize(c.f, c.s);
    ASSERT_EQ(m.rows(), c.f);
    ASSERT_EQ(m.cols(), c.s);
    for (size_t j = 1; j <= c.s; ++j) {
      for (size_t i = 1; i <= c.f; ++i) {
        int expected = (i <= 3 && j <= 2) ? static_cast<int>(10 * i + j) : 0;
        EXPECT_EQ(m(i, j), expected) << c.f << "x" << c.s << " at " << i << "," << j;
      }
    }
  }
}

TEST(Matrix1Test, ResizeClearAndFill) {
  Matrix1<int> m = Numbered(2, 2);
  m.resizeClear(2, 3);
  EXPECT_EQ(std::vector<int>(m.raw(), m.raw() + 6), std::vector<int>(6, 0));
  m.fill(4);
  EXPECT_EQ(std::vector<int>(m.raw(), m.raw() + 6), std::vector<int>(6, 4));
}

TEST(Matrix1Test, ImpossibleSizeRaisesOutOfMemoryAndKeepsTheContents) {
  const Matrix1<int> before = Numbered(3, 2);
  struct Case {
    const char* name;
    size_t f, s;
  };
  const std::vector<Case> cases = {
      {"product wraps to a small number", size_t{1} << 32, (size_t{1} << 32) + 1},
      {"product wraps to zero", size_t{1} << 32, size_t{1} << 32},
      {"product fits a size but not memory", size_t{1} << 31, size_t{1} << 31},
      {"huge rows", kHuge, 1},
  };
  for (const auto& c : cases) {
    Matrix1<int> m = before;
    EXPECT_EQ(ErrorNumberOf([&] { m.resize(c.f, c.s); }), kErrOutOfMemory) << c.name;
    EXPECT_EQ(ErrorNumberOf([&] { m.resizeClear(c.f, c.s); }), kErrOutOfMemory) << c.name;
    EXPECT_EQ(ErrorNumberOf([&] { Matrix1<int> fresh(c.f, c.s); }), kErrOutOfMemory) << c.name;
    ASSERT_EQ(m.rows(), 3u) << c.name;
    ASSERT_EQ(m.cols(), 2u) << c.name;
    EXPECT_EQ(std::vector<int>(m.raw(), m.raw() + 6), std::vector<int>(before.raw(), before.raw() + 6)) << c.name;
  }
}

// A lent block reads as it was lent, whatever writes the matrix afterwards and by which access.
TEST(Matrix1Lending, TheHolderKeepsWhatWasLentWhateverWritesTheMatrix) {
  struct Case {
    const char* name;
    void (*write)(Matrix1<int>&);
  };
  const std::vector<Case> cases = {
      {"checked", [](Matrix1<int>& m) { m(1, 1) = -1; }},
      {"unchecked", [](Matrix1<int>& m) { m.unchecked(3, 2) = -1; }},
      {"raw", [](Matrix1<int>& m) { m.raw()[4] = -1; }},
      {"column", [](Matrix1<int>& m) { m.column(2)[0] = -1; }},
      {"fill", [](Matrix1<int>& m) { m.fill(-1); }},
      {"resize", [](Matrix1<int>& m) { m.resize(4, 4); }},
      {"whole overwrite",
       [](Matrix1<int>& m) {
         m.TakeForOverwrite(3, 2);
         m.fill(-1);
       }},
  };
  const Matrix1<int> numbered = Numbered(3, 2);
  const std::vector<int> before(numbered.raw(), numbered.raw() + 6);
  for (const Case& c : cases) {
    Matrix1<int> m = Numbered(3, 2);
    const std::shared_ptr<const int[]> lent = m.Lend();
    c.write(m);
    EXPECT_EQ(std::vector<int>(lent.get(), lent.get() + 6), before) << c.name;
    EXPECT_NE(m.raw(), lent.get()) << c.name;
  }
  // Read through a const view, nothing is copied.
  Matrix1<int> m = Numbered(3, 2);
  const std::shared_ptr<const int[]> lent = m.Lend();
  const Matrix1<int>& view = m;
  EXPECT_EQ(view.raw(), lent.get());
  EXPECT_EQ(view(2, 1), 21);
}

// The caller of a whole overwrite writes the part it names; the rest keeps its values. Once the
// holder gives the block back, the matrix writes in place again, and the next overwrite while a
// holder keeps its block takes the one given back instead of a new one.
TEST(Matrix1Lending, AnOverwriteKeepsWhatItDoesNotWriteAndTakesTheBlockGivenBack) {
  Matrix1<int> m = Numbered(3, 2);
  std::shared_ptr<const int[]> first = m.Lend();
  const int* a = first.get();
  m.TakeForOverwrite(2, 1);
  const int* b = m.raw();
  ASSERT_NE(a, b);
  EXPECT_EQ(m(3, 1), 31);  // below the rows written
  EXPECT_EQ(m(1, 2), 12);  // beyond the columns written
  EXPECT_EQ(m(3, 2), 32);
  m(1, 1) = 1;
  m(2, 1) = 2;
  EXPECT_EQ(first[0], 11);

  // Lent again, the first block given back: the overwrite takes it.
  std::shared_ptr<const int[]> second = m.Lend();
  first.reset();
  m.TakeForOverwrite(3, 2);
  EXPECT_EQ(m.raw(), a);
  EXPECT_EQ(second.get(), b);
  EXPECT_EQ(second[0], 1);

  // No holder left: writes go in place.
  second.reset();
  const int* now = m.raw();
  m(1, 1) = 5;
  m.TakeForOverwrite(3, 2);
  EXPECT_EQ(m.raw(), now);
  EXPECT_EQ(m(1, 1), 5);

  // A copy of a lent matrix is a matrix of its own; a moved one is still lent.
  std::shared_ptr<const int[]> third = m.Lend();
  Matrix1<int> copy = m;
  copy(1, 1) = 7;
  Matrix1<int> moved = std::move(m);
  moved(1, 1) = 8;
  EXPECT_EQ(third[0], 5);
  EXPECT_EQ(copy(1, 1), 7);
}

}  // namespace
}  // namespace tavri
