#include "platform/qt_png_file.h"

#include <algorithm>
#include <string>

#include "platform/png_encoder.h"

namespace curvix {

QByteArray pngFile(const QImage& image) {
  if (image.isNull()) return QByteArray();
  // Not a copy of `image`: copying an image that a painter is active on copies its pixels.
  const bool asIs = image.format() == QImage::Format_RGB32;
  QImage converted;
  if (!asIs) {
    converted = image.convertToFormat(QImage::Format_RGB32);
    if (converted.isNull()) return QByteArray();
  }
  const QImage& rgb = asIs ? image : converted;
  const PngImage pixels{reinterpret_cast<const std::uint32_t*>(rgb.constBits()),
                        rgb.width(),
                        rgb.height(),
                        rgb.bytesPerLine() / 4,
                        std::max(rgb.dotsPerMeterX(), 0),
                        std::max(rgb.dotsPerMeterY(), 0)};
  std::string bytes;
  encodePng(pixels, bytes);
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace curvix
