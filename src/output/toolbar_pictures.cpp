/*
 * Draws small toolbar pictures from character grids and hands each out as a complete 24-bit BMP,
 * in memory or saved to a folder. A file name selects a grid and two switches, mirrored and
 * disabled; Bitmap then writes the headers and asks Colour for each pixel. The left arrow is the
 * right one mirrored, and the disabled arrows reuse the same grid, so a change to kRight alters
 * four pictures.
 */
#include "output/toolbar_pictures.h"

#include <array>

#include "base/paths.h"
#include "base/records.h"

namespace tavri {

namespace {

// Width and height alike. Every row of a glyph must have 16 characters, trailing spaces included,
// because Bitmap indexes 0 to 15 in each.
constexpr int kSide = 16;
using Glyph = std::array<std::string_view, kSide>;

// Four rows a line, as laid out by hand (clang-format would repack them).
// clang-format off
// Top row first: '#' black, '.' white, 'r' red, 'b' blue, 'g' dark grey, anything else the
// toolbar's grey.
constexpr Glyph kRight{
    "                ", "                ", "       #        ", "       ##       ",
    "       #.#      ", "  ######..#     ", "  #.......#     ", "  #........#    ",
    "  #........#    ", "  #.......#     ", "  ######..#     ", "       #.#      ",
    "       ##       ", "       #        ", "                ", "                "};
constexpr Glyph kZoom{
    "                ", "     ####       ", "   ##....##     ", "  #........#    ",
    "  #...##...#    ", " #...#..#...#   ", " #..#....#..#   ", " #..#....#..#   ",
    " #...#..#...#   ", "  #...##...#    ", "  #........#    ", "   ##....####   ",
    "     ####  ###  ", "            ### ", "             ## ", "                "};
constexpr Glyph kPrint{
    "                ", "    ########    ", "    #......#    ", "    #.####.#    ",
    "    #......#    ", "    #.####.#    ", "  ############  ", " #gggggggggggg# ",
    " #gggggggggbbg# ", " #gggggggggggg# ", " ############## ", "  #..........#  ",
    "  #.########.#  ", "  #..........#  ", "  ############  ", "                "};
constexpr Glyph kSetup{
    "                ", "  #########     ", "  #.......##    ", "  #.......#.#   ",
    "  #.#####.####  ", "  #..........#  ", "  #.#######..#  ", "  #..........#  ",
    "  #.#######..#  ", "  #..........#  ", "  #.#######..#  ", "  #..........#  ",
    "  #.#####....#  ", "  #..........#  ", "  ############  ", "                "};
// Has no # in it, so the disabled colours would turn it into a plain grey square; it is only asked
// for in its normal form.
constexpr Glyph kClose{
    "                ", "                ", "  rr        rr  ", "  rrr      rrr  ",
    "   rrr    rrr   ", "    rrr  rrr    ", "     rrrrrr     ", "      rrrr      ",
    "      rrrr      ", "     rrrrrr     ", "    rrr  rrr    ", "   rrr    rrr   ",
    "  rrr      rrr  ", "  rr        rr  ", "                ", "                "};
// clang-format on

struct Bgr {
  // Blue first, the byte order of a 24-bit BMP pixel. The braces in Colour follow it: {0, 0, 192}
  // is a red and {128, 0, 0} a blue.
  uint8_t b, g, r;
};

Bgr Colour(char c, bool disabled) {
  constexpr Bgr grey{192, 192, 192};
  if (disabled) {
    // The glyph's outline etched in dark grey; its inside left in the toolbar's grey.
    return c == '#' ? Bgr{128, 128, 128} : grey;
  }
  switch (c) {
    case '#': return {0, 0, 0};
    case '.': return {255, 255, 255};
    case 'r': return {0, 0, 192};
    case 'b': return {128, 0, 0};
    case 'g': return {128, 128, 128};
    default: return grey;
  }
}

// BMP numbers are little-endian; splitting by shifts gives that order on any machine.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low byte first: 2835, or 0x0B13, goes out as 13 0B 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>((v >> (8 * k)) & 0xFF));
}

std::vector<uint8_t> Bitmap(const Glyph& glyph, bool mirror, bool disabled) {
  // BMP rows are padded to a multiple of 4 bytes. At 16 pixels none is needed, but a side of 15
  // would give 45 bytes and call for padding in the loop below.
  constexpr uint32_t kRowBytes = kSide * 3;  // 48: already a multiple of 4
  constexpr uint32_t kPixels = kRowBytes * kSide;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  // File size: a 14-byte file header, a 40-byte info header and 768 bytes of pixels make 822.
  Put32(out, 14 + 40 + kPixels);
  Put32(out, 0);
  // Offset of the pixels, directly after both headers.
  Put32(out, 14 + 40);
  Put32(out, 40);
  Put32(out, kSide);
  // A positive height means the rows are stored from the bottom up, which is why the pixel loop
  // starts at the last row.
  Put32(out, kSide);
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // no compression
  Put32(out, kPixels);
  // The field is in pixels per metre: 72 / 0.0254 is about 2835.
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  // No palette: at 24 bits each pixel carries its own colour.
  Put32(out, 0);
  Put32(out, 0);
  for (int row = kSide - 1; row >= 0; --row) {
    const std::string_view line = glyph[static_cast<size_t>(row)];
    for (int x = 0; x < kSide; ++x) {
      // Mirrored, column 0 of the picture reads character 15 of the row.
      const char c = line[static_cast<size_t>(mirror ? kSide - 1 - x : x)];
      const Bgr p = Colour(c, disabled);
      out.insert(out.end(), {p.b, p.g, p.r});
    }
  }
  return out;
}

}  // namespace

// Names match exactly, upper case included; an unknown one gives an empty vector.
std::vector<uint8_t> ToolbarPictureBytes(std::string_view name) {
  if (name == "RIGHT.BMP") return Bitmap(kRight, false, false);
  if (name == "LEFT.BMP") return Bitmap(kRight, true, false);
  if (name == "ZOOM.BMP") return Bitmap(kZoom, false, false);
  if (name == "PRINT.BMP") return Bitmap(kPrint, false, false);
  if (name == "SETUP.BMP") return Bitmap(kSetup, false, false);
  if (name == "CLOSE.BMP") return Bitmap(kClose, false, false);
  if (name == "RIGHTDIS.BMP") return Bitmap(kRight, false, true);
  if (name == "LEFTDIS.BMP") return Bitmap(kRight, true, true);
  return {};
}

void WriteToolbarPictures(const std::string& folder) {
  std::string base = folder;
  // An empty folder stays empty, so the files get relative names; adding the slash would send them
  // to the root.
  if (!base.empty() && base.back() != '/') base += '/';
  for (std::string_view name : kToolbarPictureNames) {
    const std::vector<uint8_t> bytes = ToolbarPictureBytes(name);
    SaveFileAtomic(base + std::string(name), [&](ByteSink& sink) { sink.Write(bytes.data(), bytes.size()); });
  }
}

}  // namespace tavri
