/*
 * Checks and copies the bytes of fixed-layout records. Readers and writers pass each access
 * through At, which tests the range before handing out a pointer, while ByteBuffer makes its own
 * room through Grow. Running out of memory in either append path becomes a RuntimeError.
 */
#include "base/records.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "base/runtime_error.h"

namespace tavri {

namespace {

// Written as subtractions so that a huge offset or base cannot wrap round into range.
bool InRange(size_t size, size_t base, size_t off, size_t n) {
  // The order matters, as each test keeps the next subtraction from wrapping. With size 10, base 4
  // and off 3, n may be at most 3.
  return base <= size && off <= size - base && n <= size - base - off;
}

void AppendTo(std::vector<uint8_t>& v, const void* data, size_t n) {
  // Nothing to append, so data is not touched and may be null.
  if (n == 0) return;
  const auto* p = static_cast<const uint8_t*>(data);
  try {
    v.insert(v.end(), p, p + n);
  } catch (const std::bad_alloc&) {
    throw RuntimeError(kErrOutOfMemory);
  } catch (const std::length_error&) {
    throw RuntimeError(kErrOutOfMemory);
  }
}

}  // namespace

bool RecordReader::Fits(size_t off, size_t n) const noexcept { return InRange(bytes_.size(), base_, off, n); }

const uint8_t* RecordReader::At(size_t off, size_t n) const {
  if (!Fits(off, n)) throw RuntimeError(kErrPastEnd);
  return bytes_.data() + base_ + off;
}

void RecordReader::Bytes(size_t off, uint8_t* dst, size_t n) const {
  const uint8_t* p = At(off, n);
  // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (n > 0) std::memcpy(dst, p, n);
}

bool RecordWriter::Fits(size_t off, size_t n) const noexcept { return InRange(bytes_.size(), base_, off, n); }

uint8_t* RecordWriter::At(size_t off, size_t n) const {
  if (!Fits(off, n)) throw RuntimeError(kErrPastEnd);
  return bytes_.data() + base_ + off;
}

void RecordWriter::SetBytes(size_t off, const uint8_t* src, size_t n) {
  uint8_t* p = At(off, n);
  if (n > 0) std::memcpy(p, src, n);
}

void RecordWriter::SetText(size_t off, size_t width, std::string_view utf8) {
  WriteFixedText(At(off, width), width, utf8);
}

ByteSink::~ByteSink() = default;

void VectorSink::Write(const void* data, size_t n) { AppendTo(bytes_, data, n); }

uint8_t* ByteBuffer::Grow(size_t n) {
  size_t old = bytes_.size();
  // Keeps old + n from wrapping to a smaller size.
  if (n > bytes_.max_size() - old) throw RuntimeError(kErrOutOfMemory);
  try {
    bytes_.resize(old + n);
  } catch (const std::bad_alloc&) {
    throw RuntimeError(kErrOutOfMemory);
  } catch (const std::length_error&) {
    throw RuntimeError(kErrOutOfMemory);
  }
  // Valid only until the next growth, which may move the bytes, so callers fill it at once.
  return bytes_.data() + old;
}

void ByteBuffer::AppendU8(uint8_t v) { *Grow(1) = v; }
void ByteBuffer::AppendU16(uint16_t v) { StoreU16LE(Grow(2), v); }
void ByteBuffer::AppendU32(uint32_t v) { StoreU32LE(Grow(4), v); }
void ByteBuffer::AppendF64(double v) { StoreU64LE(Grow(8), std::bit_cast<uint64_t>(v)); }
void ByteBuffer::AppendBytes(const void* data, size_t n) { AppendTo(bytes_, data, n); }
// resize value-initialises the new bytes, so they are already zero.
void ByteBuffer::AppendZeros(size_t n) { Grow(n); }
void ByteBuffer::AppendText(size_t width, std::string_view utf8) { WriteFixedText(Grow(width), width, utf8); }

}  // namespace tavri
