// Writing an image to a PNG file, all or nothing: the file is written beside its final name and
// renamed over it only when every byte is out, so a failure leaves neither a partial image nor a
// damaged earlier file.
#pragma once

#include <QImage>
#include <string>

// False with a one-line reason in `error` when the image cannot be encoded or the file written.
bool savePng(const QImage& image, const std::string& path, std::string& error);
