// A Qt image as the bytes of a PNG file, through our encoder (png_encoder.h): the file decodes to
// exactly the image's pixels.
#pragma once

#include <QByteArray>
#include <QImage>

namespace curvix {

// Empty when the image is null or cannot be converted to RGB32.
QByteArray pngFile(const QImage& image);

}  // namespace curvix
