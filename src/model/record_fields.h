// Reading and writing one record field by its type, for the record codecs of the model file.
//
// Each record's layout is written once, as a function that visits its fields with their offsets;
// the decoder, the encoder and a compile-time check that the fields tile the record all walk that
// one list, so the reader and the writer cannot disagree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "base/array1.h"
#include "base/codec.h"
#include "base/records.h"
#include "base/runtime_error.h"

namespace tavri::record_fields {

// Bytes a field takes on disk.
template <class T>
struct Width;
template <>
struct Width<int16_t> {
  static constexpr size_t value = 2;
};
template <>
struct Width<int32_t> {
  static constexpr size_t value = 4;
};
template <>
struct Width<float> {
  static constexpr size_t value = 4;
};
template <size_t N>
struct Width<FixedText<N>> {
  static constexpr size_t value = N;
};
template <size_t N>
struct Width<std::array<uint8_t, N>> {
  static constexpr size_t value = N;
};
template <class T, size_t N>
struct Width<Array1<T, N>> {
  static constexpr size_t value = N * Width<T>::value;
};
// A record nested in another (the survey rows) takes its own size.
template <class T>
requires requires { T::kSize; }
struct Width<T> {
  static constexpr size_t value = T::kSize;
};

inline void Get(const RecordReader& r, size_t off, int16_t& v) { v = r.I16(off); }
inline void Get(const RecordReader& r, size_t off, int32_t& v) { v = r.I32(off); }
inline void Get(const RecordReader& r, size_t off, float& v) { v = r.F32(off); }
template <size_t N>
void Get(const RecordReader& r, size_t off, FixedText<N>& v) {
  r.Bytes(off, v.bytes().data(), N);
}
template <size_t N>
void Get(const RecordReader& r, size_t off, std::array<uint8_t, N>& v) {
  r.Bytes(off, v.data(), N);
}
template <class T>
requires requires { T::kSize; }
void Get(const RecordReader& r, size_t off, T& rec) { Decode(RecordReader(r.bytes(), r.base() + off), rec); }
template <class T, size_t N>
void Get(const RecordReader& r, size_t off, Array1<T, N>& a) {
  for (size_t k = 0; k < N; ++k) Get(r, off + k * Width<T>::value, a.raw()[k]);
}

inline void Put(RecordWriter& w, size_t off, int16_t v) { w.SetI16(off, v); }
inline void Put(RecordWriter& w, size_t off, int32_t v) { w.SetI32(off, v); }
inline void Put(RecordWriter& w, size_t off, float v) { w.SetF32(off, v); }
template <size_t N>
void Put(RecordWriter& w, size_t off, const FixedText<N>& v) {
  w.SetBytes(off, v.bytes().data(), N);
}
template <size_t N>
void Put(RecordWriter& w, size_t off, const std::array<uint8_t, N>& v) {
  w.SetBytes(off, v.data(), N);
}
template <class T>
requires requires { T::kSize; }
void Put(RecordWriter& w, size_t off, const T& rec) {
  RecordWriter sub(w.bytes(), w.base() + off);
  Encode(sub, rec);
}
template <class T, size_t N>
void Put(RecordWriter& w, size_t off, const Array1<T, N>& a) {
  for (size_t k = 0; k < N; ++k) Put(w, off + k * Width<T>::value, a.raw()[k]);
}

// A record is read or written whole or not at all: a short buffer raises kErrPastEnd before
// any field is touched.
template <class ReaderOrWriter>
void RequireRecord(const ReaderOrWriter& rw, size_t size) {
  if (!rw.Fits(0, size)) throw RuntimeError(kErrPastEnd);
}

// True when the visited fields follow one another from offset 0 with no gap or overlap and end
// exactly at the record's size.
template <class Rec, class Visit>
constexpr bool FieldsTile(Visit visit) {
  Rec rec{};
  size_t next = 0;
  bool ok = true;
  visit(rec, [&](size_t off, auto& field) {
    ok = ok && off == next;
    next = off + Width<std::remove_cvref_t<decltype(field)>>::value;
  });
  return ok && next == Rec::kSize;
}

}  // namespace tavri::record_fields
