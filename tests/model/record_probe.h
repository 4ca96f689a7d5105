// Layout probes for the record codec tests: each field gets a value no other field has, the
// probe remembers the bytes that value must have at the field's offset, and Verify checks them
// in the encoded record together with the rule that the fields cover every byte exactly once.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "base/codec.h"

namespace tavri::record_test {

class RecordProbe {
 public:
  explicit RecordProbe(size_t size) : size_(size) {}

  void I16(size_t off, int16_t& field) {
    field = static_cast<int16_t>(0x0101 + 0x0203 * Next());
    Expect(off, LittleEndian(static_cast<uint16_t>(field), 2));
  }
  void I32(size_t off, int32_t& field) {
    field = 0x01020304 + 0x00050607 * Next();
    Expect(off, LittleEndian(static_cast<uint32_t>(field), 4));
  }
  void F32(size_t off, float& field) {
    field = 0.25f + static_cast<float>(Next());
    Expect(off, LittleEndian(std::bit_cast<uint32_t>(field), 4));
  }
  // A text filling the whole width, so that a wrong width shows as well as a wrong offset.
  template <size_t N>
  void Text(size_t off, FixedText<N>& field) {
    int n = Next();
    std::vector<uint8_t> bytes(N);
    for (size_t k = 0; k < N; ++k) bytes[k] = static_cast<uint8_t>('A' + (n + k) % 26);
    std::copy(bytes.begin(), bytes.end(), field.bytes().begin());
    Expect(off, bytes);
  }
  template <size_t N>
  void Raw(size_t off, std::array<uint8_t, N>& field) {
    int n = Next();
    std::vector<uint8_t> bytes(N);
    for (size_t k = 0; k < N; ++k) bytes[k] = static_cast<uint8_t>(0x80 + n + 3 * k);
    std::copy(bytes.begin(), bytes.end(), field.begin());
    Expect(off, bytes);
  }

  void Verify(std::span<const uint8_t> record) const {
    ASSERT_EQ(record.size(), size_);
    std::vector<int> cover(size_, 0);
    for (const auto& [off, bytes] : expected_) {
      ASSERT_LE(off + bytes.size(), size_) << "field at " << off;
      std::vector<uint8_t> actual(record.begin() + off, record.begin() + off + bytes.size());
      EXPECT_EQ(actual, bytes) << "field at offset " << off;
      for (size_t k = 0; k < bytes.size(); ++k) ++cover[off + k];
    }
    for (size_t k = 0; k < size_; ++k) EXPECT_EQ(cover[k], 1) << "byte " << k << " is not covered exactly once";
  }

 private:
  int Next() { return ++counter_; }
  static std::vector<uint8_t> LittleEndian(uint32_t v, size_t n) {
    std::vector<uint8_t> out(n);
    for (size_t k = 0; k < n; ++k) out[k] = static_cast<uint8_t>(v >> (8 * k));
    return out;
  }
  void Expect(size_t off, std::vector<uint8_t> bytes) { expected_.emplace_back(off, std::move(bytes)); }

  size_t size_;
  int counter_ = 0;
  std::vector<std::pair<size_t, std::vector<uint8_t>>> expected_;
};

inline std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<uint8_t> out(n);
  for (auto& b : out) b = static_cast<uint8_t>(byte(gen));
  return out;
}

}  // namespace tavri::record_test
