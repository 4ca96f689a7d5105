/*
 * Builds a one-colour BMP file in memory and reads the size back from such a header. MakeBmp
 * writes the header fields at fixed offsets with Put16 and Put32, low byte first, and Measure
 * reads width and height with Get32 from the same offsets.
 */
#include "support/bmp_fixture.h"

#include <cstdint>

namespace tavri {

namespace {

void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}
uint32_t Get32(std::string_view s, size_t at) {
  uint32_t v = 0;
  // The cast to uint8_t keeps bytes of 0x80 and above from being sign-extended over the others.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
  return v;
}

}  // namespace

std::string MakeBmp(int width, int height, Rgb colour) {
  // BMP rows are padded to a multiple of 4 bytes: width 2 needs 6 and takes 8, width 4 needs 12
  // and takes 12.
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  const size_t pixels = rowBytes * static_cast<size_t>(height);
  std::string s(54 + pixels, '\0');
  s[0] = 'B';
  s[1] = 'M';
  Put32(s, 2, static_cast<uint32_t>(s.size()));
  Put32(s, 10, 54);
  Put32(s, 14, 40);
  Put32(s, 18, static_cast<uint32_t>(width));
  Put32(s, 22, static_cast<uint32_t>(height));
  Put16(s, 26, 1);
  Put16(s, 28, 24);
  Put32(s, 34, static_cast<uint32_t>(pixels));
  Put32(s, 38, 2835);
  Put32(s, 42, 2835);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t at = 54 + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * 3;
      // BMP stores a pixel as blue, green, red.
      s[at] = static_cast<char>(colour.b);
      s[at + 1] = static_cast<char>(colour.g);
      s[at + 2] = static_cast<char>(colour.r);
    }
  }
  return s;
}

std::optional<PictureSize> BmpHeaderDecoder::Measure(std::string_view bytes) const {
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  const auto w = static_cast<int32_t>(Get32(bytes, 18));
  const auto h = static_cast<int32_t>(Get32(bytes, 22));
  // A negative height, which BMP uses for top-down rows, is refused too.
  if (w <= 0 || h <= 0) return std::nullopt;
  return PictureSize{w, h};
}

}  // namespace tavri
