#include "ui/qt_picture_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace tavri {

std::optional<PictureSize> QtPictureDecoder::Measure(std::string_view bytes) const {
  if (bytes.empty()) return std::nullopt;
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // A header can claim any size: only a picture that decodes whole counts.
  const QImage image = reader.read();
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return std::nullopt;
  return PictureSize{image.width(), image.height()};
}

}  // namespace tavri
