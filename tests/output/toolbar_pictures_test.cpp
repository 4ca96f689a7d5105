/*
 * Checks that each named toolbar picture is a 16 by 16 bitmap of three bytes a pixel, that the
 * file written to the folder holds the same bytes, and that an unknown name gives none.
 */
#include "output/toolbar_pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/temp_dir.h"

namespace tavri {
namespace {

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(ToolbarPictures, EachIsASixteenPixelBitmapWrittenBesideTheProgram) {
  TempDir dir;
  WriteToolbarPictures(dir.path());
  for (std::string_view name : kToolbarPictureNames) {
    const std::vector<uint8_t> bytes = ToolbarPictureBytes(name);
    // A 14-byte file header, a 40-byte info header and 768 bytes of pixels make 822.
    ASSERT_EQ(bytes.size(), 14u + 40u + 16u * 16u * 3u) << name;
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Le32(bytes, 2), bytes.size());
    EXPECT_EQ(Le32(bytes, 18), 16u);  // width
    EXPECT_EQ(Le32(bytes, 22), 16u);  // height
    std::ifstream in(dir.File(std::string(name)), std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes) << name;
  }
  EXPECT_TRUE(ToolbarPictureBytes("OTHER.BMP").empty());
  // Left is right mirrored; a disabled picture differs from its enabled one.
  const std::vector<uint8_t> right = ToolbarPictureBytes("RIGHT.BMP");
  const std::vector<uint8_t> left = ToolbarPictureBytes("LEFT.BMP");
  // Pixels start at byte 54, and a row of 16 takes 48 bytes, already a multiple of four, so no
  // padding enters the offsets.
  for (size_t row = 0; row < 16; ++row)
    for (size_t x = 0; x < 16; ++x)
      for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(right[54 + row * 48 + x * 3 + k], left[54 + row * 48 + (15 - x) * 3 + k]);
  EXPECT_NE(ToolbarPictureBytes("RIGHTDIS.BMP"), right);
}

}  // namespace
}  // namespace tavri
