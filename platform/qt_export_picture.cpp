/*
 * Draws a plot into memory and turns it into the bytes of a PNG, SVG or PDF file. The constructor
 * sets up either an image target or a painter on a generator that writes to buffer_, and target_
 * points at whichever was made. Drawing goes through target_, then finish ends it and hands over
 * the bytes. The functions at the end adapt the byte-string file routines to Qt strings.
 */
#include "platform/qt_export_picture.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <string>

#include "platform/atomic_file.h"
#include "platform/qt_png_file.h"
#include "platform/svg_font_families.h"

namespace curvix {

QtExportPicture::QtExportPicture(ExportFormat format, int width, int height, int dpi)
    : format_(format) {
  if (format == ExportFormat::Png) {
    image_ = std::make_unique<QtImageTarget>(width, height, dpi);
    target_ = image_.get();
    return;
  }
  // The buffer has to be open before a painter begins on a device that writes to it.
  buffer_.open(QIODevice::WriteOnly);
  if (format == ExportFormat::Svg) {
    svg_ = std::make_unique<QSvgGenerator>();
    svg_->setOutputDevice(&buffer_);
    svg_->setSize(QSize(width, height));
    svg_->setViewBox(QRect(0, 0, width, height));
    svg_->setResolution(dpi);
    svg_->setTitle(QStringLiteral("curvix plot"));
    svg_->setDescription(QStringLiteral("Drawn by curvix"));
    painter_.begin(svg_.get());
  } else {
    pdf_ = std::make_unique<QPdfWriter>(&buffer_);
    pdf_->setCreator(QStringLiteral("curvix"));
    pdf_->setTitle(QStringLiteral("curvix plot"));
    pdf_->setResolution(dpi);
    // The page is the client area: its size in points from the pixels at this resolution.
    const QPageSize page(QSizeF(width * 72.0 / dpi, height * 72.0 / dpi), QPageSize::Point,
                         QString(), QPageSize::ExactMatch);
    // The layout is set before begin, which starts the first page with it. A 640 x 480 plot at 96
    // dpi gives 480 x 360 points.
    pdf_->setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    painter_.begin(pdf_.get());
  }
  vector_ = std::make_unique<QtPainterTarget>(&painter_, dpi, dpi);
  vector_->setVectorOutput(true);
  target_ = vector_.get();
}

// A picture dropped without finish still has an open painter, which must end while its device
// exists.
QtExportPicture::~QtExportPicture() {
  if (painter_.isActive()) painter_.end();
}

bool QtExportPicture::usable() const {
  if (format_ == ExportFormat::Png) return !image_->image().isNull();
  return painter_.isActive();
}

bool QtExportPicture::finish(QByteArray& bytes, QString& error) {
  if (format_ == ExportFormat::Png) {
    bytes = pngFile(image_->image());
    if (bytes.isEmpty()) {
      error = QStringLiteral("the image could not be encoded");
      return false;
    }
    return true;
  }
  // Vector lines wait in the target as one polyline, so the last curve would be missing without
  // this. It must precede end, since flushing draws only on an active painter.
  vector_->flushLines();
  if (!painter_.isActive() || !painter_.end()) {
    error = QStringLiteral("the drawing could not be completed");
    return false;
  }
  // The SVG generator writes its document when the painter ends, so the buffer is read only from
  // here on.
  buffer_.close();
  if (format_ == ExportFormat::Svg) {
    const QByteArray& svg = buffer_.data();
    const std::string named =
        withGenericFamilies(std::string_view(svg.constData(), std::size_t(svg.size())),
                            vector_->fixedFamily().toStdString());
    bytes = QByteArray(named.data(), qsizetype(named.size()));
  } else {
    bytes = buffer_.data();
  }
  return true;
}

namespace {

// The callers' messages name the file themselves; they take only what went wrong.
QString reasonAlone(const QByteArray& name, std::string reason) {
  // With the name a.svg, "a.svg: disk full" becomes "disk full"; a reason that does not start with
  // the name is kept entire.
  const std::string prefix = name.toStdString() + ": ";
  if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
  return QString::fromLocal8Bit(reason.c_str());
}

}  // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString& error) {
  const QByteArray name = path.toLocal8Bit();
  std::string reason;
  // The const char* and std::string arguments select the overload from atomic_file.h, so this is
  // no recursion.
  if (writeFileAtomically(
          name.constData(),
          std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), reason)) {
    return true;
  }
  error = reasonAlone(name, reason);
  return false;
}

bool checkFileWritable(const QString& path, QString& error) {
  const QByteArray name = path.toLocal8Bit();
  std::string reason;
  if (checkFileWritable(name.constData(), reason)) return true;
  error = reasonAlone(name, reason);
  return false;
}

}  // namespace curvix
