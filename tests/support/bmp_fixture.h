// Pictures for tests: real 24-bit BMP files of a size and colour, and a decoder that reads their
// header the way the program's decoder reads them, so core tests need no Qt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/picture_decoder.h"
#include "base/sheet_types.h"

namespace tavri {

// A whole 24-bit, bottom-up BMP file of one colour.
std::string MakeBmp(int width, int height, Rgb colour = {200, 40, 40});

// Reads the size of an uncompressed BMP from its header; anything else is no picture.
class BmpHeaderDecoder : public PictureDecoder {
 public:
  std::optional<PictureSize> Measure(std::string_view bytes) const override;
};

}  // namespace tavri
