// The picture decoder port: whether a file's bytes are a picture the program can show, and its
// size. The core keeps picture bytes as read and never decodes them itself; the program's
// decoder is ui/'s QtPictureDecoder.
#pragma once

#include <optional>
#include <string_view>

namespace tavri {

struct PictureSize {
  int width = 0;  // pixels
  int height = 0;
};

class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;
  // The picture's size, or nothing when the bytes are no picture.
  virtual std::optional<PictureSize> Measure(std::string_view bytes) const = 0;
};

}  // namespace tavri
