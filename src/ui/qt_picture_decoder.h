// The picture decoder port on QImage: every format Qt's image plugins read (bmp, png, jpeg, gif,
// ...).
#pragma once

#include "base/picture_decoder.h"

namespace tavri {

class QtPictureDecoder : public PictureDecoder {
 public:
  std::optional<PictureSize> Measure(std::string_view bytes) const override;
};

}  // namespace tavri
