#include "platform/qt_png_file.h"

#include <QSaveFile>
#include <algorithm>

#include "platform/png_encoder.h"

bool savePng(const QImage& image, const std::string& path, std::string& error) {
  if (image.isNull()) {
    error = "the image is empty";
    return false;
  }
  // Not a copy of `image`: copying an image that a painter is active on copies its pixels.
  const bool asIs = image.format() == QImage::Format_RGB32;
  QImage converted;
  if (!asIs) {
    converted = image.convertToFormat(QImage::Format_RGB32);
    if (converted.isNull()) {
      error = "the image could not be converted";
      return false;
    }
  }
  const QImage& rgb = asIs ? image : converted;
  std::string bytes;
  const PngImage pixels{reinterpret_cast<const std::uint32_t*>(rgb.constBits()),
                        rgb.width(),
                        rgb.height(),
                        rgb.bytesPerLine() / 4,
                        std::max(rgb.dotsPerMeterX(), 0),
                        std::max(rgb.dotsPerMeterY(), 0)};
  encodePng(pixels, bytes);
  QSaveFile file(QString::fromLocal8Bit(path.c_str()));
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString().toStdString();
    return false;
  }
  if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
    error = file.errorString().toStdString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    error = file.errorString().toStdString();
    return false;
  }
  return true;
}
