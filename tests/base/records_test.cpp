/*
 * Checks the reading and writing of fixed-layout binary records: little-endian numbers and
 * fixed-width text at byte offsets from a base. RecordWriter and RecordReader work on a buffer of
 * given size and raise kErrPastEnd for a field that does not fit, while ByteBuffer grows by
 * appending and can be patched through its Writer. The tests compare whole buffers where they can,
 * so a stray write beside a field is noticed too. ByteBuffer's contents leave through a ByteSink,
 * here a VectorSink.
 */
#include "base/records.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/runtime_error.h"

namespace tavri {
namespace {

using Bytes = std::vector<uint8_t>;

// The largest size_t, for sums of base, offset and width that wrap round to small numbers.
constexpr size_t kHuge = std::numeric_limits<size_t>::max();

// Turns an expected error into a value to compare: the number of the RuntimeError, or 0 if none
// came. Other exceptions pass through and fail the test.
template <class F>
int ErrorNumberOf(F&& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

TEST(RecordWriterTest, StoresLittleEndianWhateverTheHost) {
  // The filler shows which bytes were not written: the last three must still be 0xAA.
  Bytes buf(24, 0xAA);
  RecordWriter w(buf);
  w.SetI16(0, -2);
  w.SetI32(2, -123456789);
  w.SetF32(6, 1.5f);
  w.SetF64(10, 1.5);
  w.SetU8(18, 0x7F);
  // An odd offset: fields follow each other without padding and need no alignment.
  w.SetU16(19, 0xBEEF);
  EXPECT_EQ(buf, (Bytes{0xFE, 0xFF,                                      // -2
                        0xEB, 0x32, 0xA4, 0xF8,                          // -123456789
                        0x00, 0x00, 0xC0, 0x3F,                          // 1.5f
                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,  // 1.5
                        0x7F, 0xEF, 0xBE, 0xAA, 0xAA, 0xAA}));

  RecordReader r(buf);
  EXPECT_EQ(r.I16(0), -2);
  EXPECT_EQ(r.U16(0), 0xFFFE);
  EXPECT_EQ(r.I32(2), -123456789);
  EXPECT_EQ(r.F32(6), 1.5f);
  EXPECT_EQ(r.F64(10), 1.5);
  EXPECT_EQ(r.U8(18), 0x7F);
  EXPECT_EQ(r.U16(19), 0xBEEF);
  // Reads over the end of the last field: 0xBE from offset 20 is the lowest byte, with three
  // filler bytes above it.
  EXPECT_EQ(r.U32(20), 0xAAAAAABEu);
}

TEST(RecordReaderTest, FloatBitPatternsComeBackExactly) {
  // Values whose bits are easily lost. A NaN is unequal even to itself and negative zero equals
  // zero, so the checks compare bits and not floats.
  const uint32_t patterns[] = {
      0x7FC12345,  // quiet NaN with a payload
      0xFFC00001,  // negative NaN
      0x80000000,  // negative zero
      0x00000001,  // smallest subnormal
      0x7F800000,  // infinity
  };
  for (uint32_t bits : patterns) {
    Bytes buf(4);
    RecordWriter(buf).SetF32(0, std::bit_cast<float>(bits));
    EXPECT_EQ(buf, (Bytes{static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
                          static_cast<uint8_t>(bits >> 24)}))
        << std::hex << bits;
    EXPECT_EQ(std::bit_cast<uint32_t>(RecordReader(buf).F32(0)), bits) << std::hex << bits;
  }

  // The same for a double, this time appended through ByteBuffer instead of set in place.
  const uint64_t nan64 = 0x7FF8000000ABCDEF;
  ByteBuffer b;
  b.AppendF64(std::bit_cast<double>(nan64));
  EXPECT_EQ(std::bit_cast<uint64_t>(RecordReader(b.bytes()).F64(0)), nan64);
}

// Eight bytes, read and written at offsets relative to a base.
TEST(RecordReaderTest, BoundsAreCheckedWithoutWrapping) {
  struct Case {
    const char* name;
    size_t base, off, n;
    bool fits;
  };
  // A field fits when base + off + n is at most 8, even with a width of 0: offset 8 passes and 9
  // does not. In the wrapping cases a plain sum would mislead: (kHuge - 1) + 4 comes to 2, which
  // looks well inside the buffer.
  const std::vector<Case> cases = {
      {"whole span", 0, 0, 8, true},
      {"last byte", 0, 7, 1, true},
      {"empty field at the very end", 0, 8, 0, true},
      {"one past the end", 0, 8, 1, false},
      {"straddling the end", 0, 5, 4, false},
      {"empty field beyond the end", 0, 9, 0, false},
      {"last field after a base", 4, 0, 4, true},
      {"one past after a base", 4, 1, 4, false},
      {"base at the end", 8, 0, 1, false},
      {"base beyond the end", 9, 0, 0, false},
      {"offset that wraps with the width", 0, kHuge - 1, 4, false},
      {"width that wraps with the offset", 0, 1, kHuge, false},
      {"base that wraps with the offset", kHuge, 2, 1, false},
  };
  Bytes buf = {1, 2, 3, 4, 5, 6, 7, 8};
  for (const auto& c : cases) {
    RecordReader r(buf, c.base);
    RecordWriter w(buf, c.base);
    EXPECT_EQ(r.Fits(c.off, c.n), c.fits) << c.name;
    EXPECT_EQ(w.Fits(c.off, c.n), c.fits) << c.name;
    if (!c.fits) {
      uint8_t dst[8] = {};
      // The width can be kHuge while dst holds 8 bytes, so the check has to come before the first
      // byte is copied, in reading as in writing.
      EXPECT_EQ(ErrorNumberOf([&] { r.Bytes(c.off, dst, c.n); }), kErrPastEnd) << c.name;
      EXPECT_EQ(ErrorNumberOf([&] { w.SetBytes(c.off, dst, c.n); }), kErrPastEnd) << c.name;
    }
  }
  EXPECT_EQ(buf, (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(RecordReaderTest, EachFieldReadsUpToTheLastValidOffset) {
  Bytes buf(8, 0);
  RecordReader r(buf);
  struct Case {
    const char* name;
    size_t width;
    void (*read)(const RecordReader&, size_t);
  };
  const std::vector<Case> cases = {
      {"U8", 1, [](const RecordReader& r, size_t off) { r.U8(off); }},
      {"I16", 2, [](const RecordReader& r, size_t off) { r.I16(off); }},
      {"I32", 4, [](const RecordReader& r, size_t off) { r.I32(off); }},
      {"F32", 4, [](const RecordReader& r, size_t off) { r.F32(off); }},
      {"F64", 8, [](const RecordReader& r, size_t off) { r.F64(off); }},
      {"Text<3>", 3, [](const RecordReader& r, size_t off) { r.Text<3>(off); }},
  };
  for (const auto& c : cases) {
    // The last offset at which the field still fits: 4 for an I32 in 8 bytes. At 5 it would need a
    // ninth byte.
    size_t last = buf.size() - c.width;
    EXPECT_EQ(ErrorNumberOf([&] { c.read(r, last); }), 0) << c.name;
    EXPECT_EQ(ErrorNumberOf([&] { c.read(r, last + 1); }), kErrPastEnd) << c.name;
    EXPECT_EQ(ErrorNumberOf([&] { c.read(r, kHuge); }), kErrPastEnd) << c.name;
  }
}

TEST(RecordWriterTest, AFieldPastTheEndWritesNothing) {
  Bytes buf(6, 0xAA);
  RecordWriter w(buf);
  // Bytes 3 to 6 of a buffer that ends at 5. Three of the four would fit, but none may be written;
  // the text at 4 is the same case with two of three.
  EXPECT_EQ(ErrorNumberOf([&] { w.SetI32(3, 0); }), kErrPastEnd);
  EXPECT_EQ(ErrorNumberOf([&] { w.SetF64(0, 0); }), kErrPastEnd);
  EXPECT_EQ(ErrorNumberOf([&] { w.SetText(4, 3, "abc"); }), kErrPastEnd);
  EXPECT_EQ(ErrorNumberOf([&] { w.SetText(4, FixedText<3>("abc")); }), kErrPastEnd);
  EXPECT_EQ(buf, Bytes(6, 0xAA));
}

TEST(RecordReaderTest, ReadsRelativeToItsBase) {
  // With base 3 the leading nines are out of the way: offset 0 reads 0x34, 0x12 as 0x1234, and
  // offset 5 is the last byte of the file.
  Bytes file = {9, 9, 9, 0x34, 0x12, 'a', 'b', 'c', 0x01};
  RecordReader r(file, 3);
  EXPECT_EQ(r.I16(0), 0x1234);
  EXPECT_EQ(r.Text<3>(2).str(), "abc");
  EXPECT_EQ(r.U8(5), 1);
  EXPECT_EQ(ErrorNumberOf([&] { r.U8(6); }), kErrPastEnd);
}

// Whatever a text field holds on disk is what gets saved back, bytes that mean nothing included.
TEST(RecordReaderTest, TextFieldBytesRoundTripExactly) {
  // Two bytes stand before the field so that it does not begin at offset 0, and the field then
  // holds each byte value from 0 to 255 once.
  Bytes in(2 + 256, 0xAA);
  for (int b = 0; b < 256; ++b) in[2 + b] = static_cast<uint8_t>(b);
  FixedText<256> t = RecordReader(in).Text<256>(2);

  Bytes out(2 + 256, 0xAA);
  RecordWriter(out).SetText(2, t);
  EXPECT_EQ(out, in);
}

TEST(RecordWriterTest, TextFromUtf8IsCutAndPadded) {
  Bytes buf(8, 0);
  RecordWriter w(buf);
  w.SetText(0, 4, "abcdef");
  // The euro sign takes three bytes in UTF-8 but is stored as the single byte 0x80, as in
  // Windows-1252. The width counts stored bytes, so the sign and the b leave two to fill with
  // blanks.
  w.SetText(4, 4, "\u20ACb");
  EXPECT_EQ(buf, (Bytes{'a', 'b', 'c', 'd', 0x80, 'b', ' ', ' '}));
}

TEST(RecordBufferTest, AppendsFieldsAndPatchesThemLater) {
  ByteBuffer b;
  b.AppendI32(0);  // a count known only at the end
  b.AppendI16(-2);
  b.AppendF32(1.5f);
  // A default FixedText is written as zero bytes, whereas the short text after it is padded with a
  // blank.
  b.AppendText(FixedText<3>());
  b.AppendText(3, "xy");
  b.AppendU8(7);
  b.AppendZeros(2);
  // Overwrites the four bytes reserved at the start; the size and the fields after them stay as
  // they are.
  b.Writer().SetI32(0, 3);
  EXPECT_EQ(b.bytes(), (Bytes{3, 0, 0, 0, 0xFE, 0xFF, 0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 'x', 'y', ' ', 7, 0, 0}));
  // A writer based at the end has no bytes left to set: it raises an error and does not grow the
  // buffer.
  EXPECT_EQ(ErrorNumberOf([&] { b.Writer(b.size()).SetU8(0, 1); }), kErrPastEnd);
}

TEST(RecordSinkTest, VectorSinkKeepsEverythingWrittenInOrder) {
  ByteBuffer b;
  b.AppendI16(0x0102);
  VectorSink sink;
  ByteSink& port = sink;
  b.WriteTo(port);
  port.Write("xyz", 3);
  // An empty write with a null pointer must be accepted and add nothing.
  port.Write(nullptr, 0);
  EXPECT_EQ(sink.bytes(), (Bytes{0x02, 0x01, 'x', 'y', 'z'}));
  EXPECT_EQ(sink.take(), (Bytes{0x02, 0x01, 'x', 'y', 'z'}));
}

}  // namespace
}  // namespace tavri
