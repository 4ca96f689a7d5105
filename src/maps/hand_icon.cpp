#include "maps/hand_icon.h"

#include <array>
#include <string_view>

#include "base/paths.h"
#include "base/records.h"

namespace tavri {

namespace {

constexpr int kSide = 32;

// The hand, top row first: '#' outline, '.' the palm, anything else transparent. Kept a row a line
// (clang-format would pack the rows into columns and lose the picture).
// clang-format off
constexpr std::array<std::string_view, kSide> kHand{
    "                                ",
    "                                ",
    "                                ",
    "             ##                 ",
    "         ## #..###              ",
    "        #..##..#..#             ",
    "        #..##..#..#             ",
    "         #..#..#..# #           ",
    "         #..#..#..##.#          ",
    "       ## #.......#..#          ",
    "      #..##.........#           ",
    "      #...#........#            ",
    "       #...........#            ",
    "        #..........#            ",
    "        #.........#             ",
    "         #........#             ",
    "          #.......#             ",
    "           #......#             ",
    "           #......#             ",
    "            ######              ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
};
// clang-format on

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>((v >> (8 * k)) & 0xFF));
}

}  // namespace

std::vector<uint8_t> HandIconBytes() {
  constexpr uint32_t kHeader = 40;
  constexpr uint32_t kPixels = kSide * kSide * 4;
  constexpr uint32_t kMask = kSide * 4;  // one bit per pixel, rows of 4 bytes
  std::vector<uint8_t> out;
  // The directory of one image.
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 1);
  out.push_back(kSide);
  out.push_back(kSide);
  out.push_back(0);
  out.push_back(0);
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, kHeader + kPixels + kMask);
  Put32(out, 22);
  // The bitmap: its header (height doubled for the mask), the pixels bottom row first, the mask.
  Put32(out, kHeader);
  Put32(out, kSide);
  Put32(out, 2 * kSide);
  Put16(out, 1);
  Put16(out, 32);
  for (int k = 0; k < 6; ++k) Put32(out, 0);
  for (int row = kSide - 1; row >= 0; --row) {
    for (char c : kHand[static_cast<size_t>(row)]) {
      const uint8_t shade = c == '#' ? 0 : 255;
      const uint8_t alpha = c == '#' || c == '.' ? 255 : 0;
      out.insert(out.end(), {shade, shade, shade, alpha});
    }
  }
  out.insert(out.end(), kMask, 0);
  return out;
}

void WriteHandIcon(const std::string& path) {
  const std::vector<uint8_t> bytes = HandIconBytes();
  SaveFileAtomic(path, [&](ByteSink& sink) { sink.Write(bytes.data(), bytes.size()); });
}

}  // namespace tavri
