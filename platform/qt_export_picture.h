// A plot's picture for a file: a PNG image, an SVG drawing (Qt's SVG generator) or a one-page
// PDF (Qt's PDF writer) of the client size, drawn through a QtPainterTarget. The PNG is drawn
// pixel for pixel as the screen is; SVG and PDF in vector output, one device pixel to one unit
// at the given resolution, so that a 640 x 480 plot at 96 dpi is 6.67 x 5 inches. The SVG names
// each face with its generic family after it (svg_font_families.h).
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>
#include <memory>

#include "platform/export_format.h"
#include "platform/qt_image_target.h"

class QSvgGenerator;
class QPdfWriter;

namespace curvix {

class QtExportPicture {
 public:
  QtExportPicture(ExportFormat format, int width, int height, int dpi);
  ~QtExportPicture();
  QtExportPicture(const QtExportPicture&) = delete;
  QtExportPicture& operator=(const QtExportPicture&) = delete;

  // False when the picture could not be made (an image too large for the memory).
  bool usable() const;
  DrawTarget& target() { return *target_; }
  // Draws without the target's fast paths (QtPainterTarget::setPlainDrawing), the reference
  // that the picture drawn with them must match once rasterised.
  void setPlainDrawing(bool plain) { target_->setPlainDrawing(plain); }
  // Ends the drawing and gives the file's bytes; false with a reason when they cannot be made.
  // Nothing can be drawn afterwards.
  bool finish(QByteArray& bytes, QString& error);

 private:
  ExportFormat format_;
  std::unique_ptr<QtImageTarget> image_;
  QBuffer buffer_;
  std::unique_ptr<QSvgGenerator> svg_;
  std::unique_ptr<QPdfWriter> pdf_;
  QPainter painter_;
  std::unique_ptr<QtPainterTarget> vector_;
  QtPainterTarget* target_ = nullptr;
};

// Writes the bytes to the path as writeFileAtomically of atomic_file.h does (links followed,
// permission bits kept, an earlier file intact until the new one is whole). False with the
// reason alone, without the path.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString& error);
// Whether that write could be made now, as checkFileWritable of atomic_file.h finds it, with the
// reason alone when not.
bool checkFileWritable(const QString& path, QString& error);

}  // namespace curvix
