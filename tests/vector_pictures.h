// SVG and PDF pictures as their viewers show them: rasterised by librsvg (rsvg-convert) and by
// poppler (pdftoppm) at 96 dpi, one unit to one pixel; and an SVG's polylines as their points.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPointF>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <vector>

#include "platform/export_format.h"

namespace curvix {

// The picture as rsvg-convert (an SVG) or pdftoppm (a PDF) draws it; a null image when the tool
// is missing or refuses the file.
inline QImage rasterised(const QByteArray& bytes, ExportFormat format) {
  QTemporaryDir folder;
  if (!folder.isValid()) return QImage();
  const bool svg = format == ExportFormat::Svg;
  const QString input = folder.filePath(svg ? "in.svg" : "in.pdf");
  const QString output = folder.filePath("out.png");
  QFile file(input);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QImage();
  file.close();
  QProcess tool;
  tool.setStandardErrorFile(QProcess::nullDevice());
  if (svg) {
    tool.start("rsvg-convert", {"--dpi-x", "96", "--dpi-y", "96", "-o", output, input});
  } else {
    tool.start("pdftoppm", {"-r", "96", "-png", "-singlefile", input, folder.filePath("out")});
  }
  if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit ||
      tool.exitCode() != 0) {
    return QImage();
  }
  QImage image(output);
  return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// The points of every polyline of the SVG, in order.
inline std::vector<std::vector<QPointF>> polylines(const QByteArray& svg) {
  std::vector<std::vector<QPointF>> lines;
  QXmlStreamReader reader(svg);
  while (!reader.atEnd()) {
    reader.readNext();
    if (!reader.isStartElement() || reader.name() != QStringLiteral("polyline")) continue;
    std::vector<QPointF>& points = lines.emplace_back();
    const QString text = reader.attributes().value("points").toString();
    for (const QString& pair : text.split(' ', Qt::SkipEmptyParts)) {
      const QStringList xy = pair.split(',');
      points.emplace_back(xy.value(0).toDouble(), xy.value(1).toDouble());
    }
  }
  return lines;
}

inline bool samePoint(const QPointF& a, const QPointF& b) {
  return a.x() == b.x() && a.y() == b.y();
}

// How many points of the polylines repeat the point before them exactly; a dot, a polyline of
// two equal points, has none.
inline int repeatedPoints(const std::vector<std::vector<QPointF>>& lines) {
  int repeats = 0;
  for (const std::vector<QPointF>& points : lines) {
    if (points.size() == 2) continue;
    for (std::size_t i = 1; i < points.size(); ++i) repeats += samePoint(points[i], points[i - 1]);
  }
  return repeats;
}

// The polyline without the points that repeat the one before them; one that is a single point
// over and over stays a dot of two.
inline std::vector<QPointF> withoutRepeats(const std::vector<QPointF>& points) {
  std::vector<QPointF> kept;
  for (const QPointF& p : points) {
    if (kept.empty() || !samePoint(kept.back(), p)) kept.push_back(p);
  }
  if (kept.size() == 1 && points.size() > 1) kept.push_back(kept.front());
  return kept;
}

}  // namespace curvix
