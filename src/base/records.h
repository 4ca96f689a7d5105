// Fixed-layout little-endian records, as the model files store them, and the byte sink files are
// written through.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/codec.h"

namespace tavri {

// The files are little-endian whatever the host is, so values are assembled byte by byte.
inline uint16_t LoadU16LE(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t LoadU32LE(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t LoadU64LE(const uint8_t* p) {
  return static_cast<uint64_t>(LoadU32LE(p)) | (static_cast<uint64_t>(LoadU32LE(p + 4)) << 32);
}
inline void StoreU16LE(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreU32LE(uint8_t* p, uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
}
inline void StoreU64LE(uint8_t* p, uint64_t v) {
  for (int k = 0; k < 8; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
}

// Reads fields of a record at offsets relative to `base` within the bytes. Any field reaching
// past the end raises kErrPastEnd: a short file is reported, never read beyond.
// Floats travel as their bit patterns, so NaN payloads and negative zero come back exactly.
class RecordReader {
 public:
  explicit RecordReader(std::span<const uint8_t> bytes, size_t base = 0) : bytes_(bytes), base_(base) {}

  // Whether n bytes at off lie inside the bytes (for callers that would rather ask than catch).
  bool Fits(size_t off, size_t n) const noexcept;

  uint8_t U8(size_t off) const { return *At(off, 1); }
  uint16_t U16(size_t off) const { return LoadU16LE(At(off, 2)); }
  int16_t I16(size_t off) const { return static_cast<int16_t>(U16(off)); }
  uint32_t U32(size_t off) const { return LoadU32LE(At(off, 4)); }
  int32_t I32(size_t off) const { return static_cast<int32_t>(U32(off)); }
  float F32(size_t off) const { return std::bit_cast<float>(U32(off)); }
  double F64(size_t off) const { return std::bit_cast<double>(LoadU64LE(At(off, 8))); }
  void Bytes(size_t off, uint8_t* dst, size_t n) const;
  template <size_t N>
  FixedText<N> Text(size_t off) const {
    FixedText<N> t;
    Bytes(off, t.bytes().data(), N);
    return t;
  }

  size_t base() const { return base_; }
  std::span<const uint8_t> bytes() const { return bytes_; }

 private:
  const uint8_t* At(size_t off, size_t n) const;

  std::span<const uint8_t> bytes_;
  size_t base_;
};

// Writes fields of a record in place. A field that would reach past the end raises kErrPastEnd
// before any of its bytes is written.
class RecordWriter {
 public:
  explicit RecordWriter(std::span<uint8_t> bytes, size_t base = 0) : bytes_(bytes), base_(base) {}

  bool Fits(size_t off, size_t n) const noexcept;

  void SetU8(size_t off, uint8_t v) { *At(off, 1) = v; }
  void SetU16(size_t off, uint16_t v) { StoreU16LE(At(off, 2), v); }
  void SetI16(size_t off, int16_t v) { SetU16(off, static_cast<uint16_t>(v)); }
  void SetU32(size_t off, uint32_t v) { StoreU32LE(At(off, 4), v); }
  void SetI32(size_t off, int32_t v) { SetU32(off, static_cast<uint32_t>(v)); }
  void SetF32(size_t off, float v) { SetU32(off, std::bit_cast<uint32_t>(v)); }
  void SetF64(size_t off, double v) { StoreU64LE(At(off, 8), std::bit_cast<uint64_t>(v)); }
  void SetBytes(size_t off, const uint8_t* src, size_t n);
  template <size_t N>
  void SetText(size_t off, const FixedText<N>& t) {
    SetBytes(off, t.bytes().data(), N);
  }
  // A field of `width` bytes from a text: encoded, cut and blank-padded.
  void SetText(size_t off, size_t width, std::string_view utf8);

  size_t base() const { return base_; }
  std::span<uint8_t> bytes() const { return bytes_; }

 private:
  uint8_t* At(size_t off, size_t n) const;

  std::span<uint8_t> bytes_;
  size_t base_;
};

// Where files are written: the save code writes through this port so that it neither knows nor
// cares whether the bytes go to a file or to memory. Failures are raised as RuntimeError.
class ByteSink {
 public:
  virtual ~ByteSink();
  virtual void Write(const void* data, size_t n) = 0;
};

// A sink that keeps everything written to it.
class VectorSink : public ByteSink {
 public:
  void Write(const void* data, size_t n) override;
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// Builds a file (or a run of records) in memory, appending little-endian fields in order;
// Writer() patches fields already appended, such as counts known only at the end.
class ByteBuffer {
 public:
  void AppendU8(uint8_t v);
  void AppendU16(uint16_t v);
  void AppendI16(int16_t v) { AppendU16(static_cast<uint16_t>(v)); }
  void AppendU32(uint32_t v);
  void AppendI32(int32_t v) { AppendU32(static_cast<uint32_t>(v)); }
  void AppendF32(float v) { AppendU32(std::bit_cast<uint32_t>(v)); }
  void AppendF64(double v);
  // data must not point into the buffer itself: growing it may move the bytes.
  void AppendBytes(const void* data, size_t n);
  void AppendZeros(size_t n);
  template <size_t N>
  void AppendText(const FixedText<N>& t) {
    AppendBytes(t.bytes().data(), N);
  }
  void AppendText(size_t width, std::string_view utf8);

  RecordWriter Writer(size_t base = 0) { return RecordWriter(bytes_, base); }
  void WriteTo(ByteSink& sink) const { sink.Write(bytes_.data(), bytes_.size()); }

  size_t size() const { return bytes_.size(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> take() { return std::move(bytes_); }
  void clear() { bytes_.clear(); }

 private:
  // Grows by n bytes and returns where they start; out of memory raises kErrOutOfMemory.
  uint8_t* Grow(size_t n);

  std::vector<uint8_t> bytes_;
};

}  // namespace tavri
