// Arrays numbered from 1, as record arrays and grid rows and columns are throughout the program.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "base/large_pages.h"
#include "base/runtime_error.h"

namespace tavri {

namespace arrays_detail {

// The largest block whose byte size still fits a pointer difference, as std::allocator allows.
template <class T>
inline constexpr size_t kMaxElements = static_cast<size_t>(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(T);

// Runs f, reporting a failed allocation as the program's out-of-memory error.
template <class F>
decltype(auto) GuardAlloc(F&& f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    throw RuntimeError(kErrOutOfMemory);
  } catch (const std::length_error&) {
    throw RuntimeError(kErrOutOfMemory);
  }
}

// Numbers are zero when every byte is, so their blocks come from calloc: the system hands out
// fresh pages already zeroed instead of the program writing zeros over a large matrix.
template <class T>
inline constexpr bool kCallocated = std::is_arithmetic_v<T>;

template <class T>
struct BlockDeleter {
  void operator()(T* p) const noexcept {
    if constexpr (kCallocated<T>) {
      std::free(p);
    } else {
      delete[] p;
    }
  }
};

template <class T>
using Block = std::unique_ptr<T[], BlockDeleter<T>>;

// n value-initialised elements in one block (none for n == 0).
template <class T>
Block<T> Allocate(size_t n) {
  if (n == 0) return nullptr;
  if (n > kMaxElements<T>) throw RuntimeError(kErrOutOfMemory);
  if constexpr (kCallocated<T>) {
    void* p = std::calloc(n, sizeof(T));
    if (p == nullptr) throw RuntimeError(kErrOutOfMemory);
    return Block<T>(static_cast<T*>(p));
  } else {
    return GuardAlloc([n] { return Block<T>(new T[n]()); });
  }
}

// f * s elements, an overflowing product being just another size that cannot be had.
template <class T>
Block<T> Allocate(size_t f, size_t s) {
  if (s != 0 && f > kMaxElements<T> / s) throw RuntimeError(kErrOutOfMemory);
  return Allocate<T>(f * s);
}

// Moves the elements when that cannot throw and copies them otherwise, so that a failure half
// way leaves the source whole and the caller can drop the new block.
template <class T>
void Transfer(T* dst, T* src, size_t n) {
  for (size_t k = 0; k < n; ++k) {
    if constexpr (std::is_nothrow_move_assignable_v<T>) {
      dst[k] = std::move(src[k]);
    } else {
      dst[k] = src[k];
    }
  }
}

}  // namespace arrays_detail

// A one-dimensional array of n elements numbered 1..n. Indexed access is checked and raises
// kErrSubscript outside 1..n; raw() and unchecked() are for loops that have checked already.
// Every change of size either succeeds or raises kErrOutOfMemory with the array as it was.
template <class T>
class Vec1 {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  Vec1() = default;
  explicit Vec1(size_t n) : data_(arrays_detail::Allocate<T>(n)), n_(n) {}
  Vec1(const Vec1& o) : data_(CopyOf(o)), n_(o.n_) {}
  Vec1(Vec1&& o) noexcept : data_(std::move(o.data_)), n_(std::exchange(o.n_, 0)) {}
  Vec1& operator=(const Vec1& o) {
    if (this != &o) Commit(CopyOf(o), o.n_);
    return *this;
  }
  Vec1& operator=(Vec1&& o) noexcept {
    data_ = std::move(o.data_);
    n_ = std::exchange(o.n_, 0);
    return *this;
  }

  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }

  T& operator[](size_t i) { return data_[Checked(i) - 1]; }
  const T& operator[](size_t i) const { return data_[Checked(i) - 1]; }
  T& at(size_t i) { return (*this)[i]; }
  const T& at(size_t i) const { return (*this)[i]; }
  T& unchecked(size_t i) { return data_[i - 1]; }
  const T& unchecked(size_t i) const { return data_[i - 1]; }
  // Element 1; raw()[k] is element k + 1. Null while the array is empty.
  T* raw() { return data_.get(); }
  const T* raw() const { return data_.get(); }

  T* begin() { return data_.get(); }
  T* end() { return data_.get() + n_; }
  const T* begin() const { return data_.get(); }
  const T* end() const { return data_.get() + n_; }

  // Keeps elements 1..min(old, n); the new ones are value-initialised.
  void resize(size_t n) {
    if (n == n_) return;
    auto p = arrays_detail::Allocate<T>(n);
    arrays_detail::GuardAlloc([&] { arrays_detail::Transfer(p.get(), data_.get(), std::min(n, n_)); });
    Commit(std::move(p), n);
  }
  // n value-initialised elements, whatever was there before.
  void resizeClear(size_t n) { Commit(arrays_detail::Allocate<T>(n), n); }
  void assign(size_t n, const T& value) {
    // Allocate checks this too, but when it is not inlined GCC cannot see that an impossible n
    // never reaches the fill, and warns about a fill of that size.
    if (n > arrays_detail::kMaxElements<T>) throw RuntimeError(kErrOutOfMemory);
    Vec1 fresh(n);
    arrays_detail::GuardAlloc([&] { fresh.fill(value); });
    *this = std::move(fresh);
  }
  void assign(std::initializer_list<T> values) {
    auto p = arrays_detail::Allocate<T>(values.size());
    arrays_detail::GuardAlloc([&] { std::copy(values.begin(), values.end(), p.get()); });
    Commit(std::move(p), values.size());
  }
  void fill(const T& value) { std::fill(begin(), end(), value); }

  friend bool operator==(const Vec1& a, const Vec1& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

 private:
  size_t Checked(size_t i) const {
    if (i < 1 || i > n_) throw RuntimeError(kErrSubscript);
    return i;
  }
  static arrays_detail::Block<T> CopyOf(const Vec1& o) {
    auto p = arrays_detail::Allocate<T>(o.n_);
    arrays_detail::GuardAlloc([&] { std::copy(o.begin(), o.end(), p.get()); });
    return p;
  }
  void Commit(arrays_detail::Block<T> p, size_t n) noexcept {
    data_ = std::move(p);
    n_ = n;
  }

  arrays_detail::Block<T> data_;
  size_t n_ = 0;
};

// A two-dimensional array of f x s elements, (i, j) with i in 1..f and j in 1..s, in one block
// with the FIRST index running fastest: (i, j) sits at (i - 1) + (j - 1) * f, so column(j) is a
// contiguous run of f elements. Checked access raises kErrSubscript; changes of size succeed or
// raise kErrOutOfMemory with the matrix as it was.
//
// Design note: a matrix of numbers may lend its block (Lend): the holder reads the elements as
// they were when lent, for as long as it holds them, without a copy. The matrix stays the one
// that is written: its next write through any non-const access first takes a block of its own,
// copied, unless no holder is left; a whole-block overwrite (TakeForOverwrite) takes one without
// the copy, reusing the block a holder gave back before (so a table shown from one calculation
// while the next is written costs one second block, not a fresh one each time). Lending and the
// first write after it happen on one thread, before any parallel writes.
template <class T>
class Matrix1 {
 public:
  using value_type = T;

  Matrix1() = default;
  Matrix1(size_t f, size_t s) : data_(Shared(arrays_detail::Allocate<T>(f, s))), f_(f), s_(s) {}
  Matrix1(const Matrix1& o) : data_(Shared(CopyOf(o))), f_(o.f_), s_(o.s_) {}
  Matrix1(Matrix1&& o) noexcept
      : data_(std::move(o.data_)),
        spare_(std::move(o.spare_)),
        spareSize_(std::exchange(o.spareSize_, 0)),
        lent_(std::exchange(o.lent_, false)),
        f_(std::exchange(o.f_, 0)),
        s_(std::exchange(o.s_, 0)) {}
  Matrix1& operator=(const Matrix1& o) {
    if (this != &o) Commit(Shared(CopyOf(o)), o.f_, o.s_);
    return *this;
  }
  Matrix1& operator=(Matrix1&& o) noexcept {
    data_ = std::move(o.data_);
    spare_ = std::move(o.spare_);
    spareSize_ = std::exchange(o.spareSize_, 0);
    lent_ = std::exchange(o.lent_, false);
    f_ = std::exchange(o.f_, 0);
    s_ = std::exchange(o.s_, 0);
    return *this;
  }

  size_t rows() const { return f_; }
  size_t cols() const { return s_; }
  size_t size() const { return f_ * s_; }
  bool empty() const { return size() == 0; }

  T& operator()(size_t i, size_t j) {
    Own();
    return data_[Offset(i, j)];
  }
  const T& operator()(size_t i, size_t j) const { return data_[Offset(i, j)]; }
  T& unchecked(size_t i, size_t j) {
    Own();
    return data_[(i - 1) + (j - 1) * f_];
  }
  const T& unchecked(size_t i, size_t j) const { return data_[(i - 1) + (j - 1) * f_]; }
  // Element (1, 1); null while the matrix is empty.
  T* raw() {
    Own();
    return data_.get();
  }
  const T* raw() const { return data_.get(); }
  // Element (1, j), the start of column j's rows() elements. Raises kErrSubscript outside 1..s.
  T* column(size_t j) {
    Own();
    return data_.get() + CheckedColumn(j) * f_;
  }
  const T* column(size_t j) const { return data_.get() + CheckedColumn(j) * f_; }

  // Keeps every (i, j) inside both the old and the new bounds; the rest are value-initialised.
  void resize(size_t f, size_t s) {
    if (f == f_ && s == s_) return;
    auto p = arrays_detail::Allocate<T>(f, s);
    size_t keepRows = std::min(f, f_);
    size_t keepCols = std::min(s, s_);
    arrays_detail::GuardAlloc([&] {
      for (size_t j = 0; j < keepCols; ++j) arrays_detail::Transfer(p.get() + j * f, data_.get() + j * f_, keepRows);
    });
    Commit(Shared(std::move(p)), f, s);
  }
  void resizeClear(size_t f, size_t s) { Commit(Shared(arrays_detail::Allocate<T>(f, s)), f, s); }
  void fill(const T& value) {
    TakeForOverwrite(f_, s_);
    std::fill(data_.get(), data_.get() + size(), value);
  }

  // The block as it stands, to be read as it is now for as long as the holder keeps it.
  std::shared_ptr<const T[]> Lend() const requires std::is_arithmetic_v<T> {
    lent_ = true;
    return data_;
  }
  // The caller writes every (i, j) with i <= f and j <= s next, before reading any of them: a
  // block still lent is left to its holders without copying those elements.
  void TakeForOverwrite(size_t f, size_t s) {
    if (!lent_) return;
    if (data_.use_count() <= 1) {
      Unlent();
      return;
    }
    std::shared_ptr<T[]> own = SpareOrNew();
    // What the caller does not write stays as it was.
    const size_t keepRows = std::min(f, f_), keepCols = std::min(s, s_);
    arrays_detail::GuardAlloc([&] {
      for (size_t j = 0; j < keepCols; ++j)
        std::copy(data_.get() + j * f_ + keepRows, data_.get() + (j + 1) * f_, own.get() + j * f_ + keepRows);
      std::copy(data_.get() + keepCols * f_, data_.get() + size(), own.get() + keepCols * f_);
    });
    spare_ = std::exchange(data_, std::move(own));
    spareSize_ = size();
    lent_ = false;
  }

 private:
  size_t Offset(size_t i, size_t j) const {
    if (i < 1 || i > f_ || j < 1 || j > s_) throw RuntimeError(kErrSubscript);
    return (i - 1) + (j - 1) * f_;
  }
  size_t CheckedColumn(size_t j) const {
    if (j < 1 || j > s_) throw RuntimeError(kErrSubscript);
    return j - 1;
  }
  static arrays_detail::Block<T> CopyOf(const Matrix1& o) {
    auto p = arrays_detail::Allocate<T>(o.f_, o.s_);
    arrays_detail::GuardAlloc([&] { std::copy(o.data_.get(), o.data_.get() + o.size(), p.get()); });
    return p;
  }
  static std::shared_ptr<T[]> Shared(arrays_detail::Block<T> p) {
    if (!p) return nullptr;
    return arrays_detail::GuardAlloc([&] { return std::shared_ptr<T[]>(std::move(p)); });
  }
  void Commit(std::shared_ptr<T[]> p, size_t f, size_t s) noexcept {
    data_ = std::move(p);
    f_ = f;
    s_ = s;
    lent_ = false;
  }
  void Own() {
    if (lent_) [[unlikely]]
      OwnCopy();
  }
  // The first write after a lend, of anything: every element is kept as it was.
  void OwnCopy() { TakeForOverwrite(0, 0); }
  // No holder is left: the block is the matrix's own again, and a spare no one holds is let go.
  void Unlent() {
    lent_ = false;
    if (spare_ && spare_.use_count() <= 1) spare_.reset();
  }
  // A block of the matrix's size: the spare once its holders have given it back, else a new one.
  std::shared_ptr<T[]> SpareOrNew() {
    if (spare_ && spare_.use_count() <= 1 && spareSize_ == size()) return std::exchange(spare_, nullptr);
    std::shared_ptr<T[]> fresh = Shared(arrays_detail::Allocate<T>(f_, s_));
    AdviseLargePages(fresh.get(), size() * sizeof(T));
    return fresh;
  }

  std::shared_ptr<T[]> data_;
  std::shared_ptr<T[]> spare_;  // a block lent before, taken again once no holder keeps it
  size_t spareSize_ = 0;
  mutable bool lent_ = false;
  size_t f_ = 0;
  size_t s_ = 0;
};

}  // namespace tavri
