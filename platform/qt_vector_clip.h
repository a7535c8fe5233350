// The cutting behind QtPainterTarget's vector output (SVG, PDF). Those devices keep every shape
// whole and an SVG device does not clip, so what falls outside the clip rectangle is cut off
// here: lines at its edges, fills to it, texts to the whole characters that end inside it. Also
// the cut of any line to the coordinate limit that QPainter needs.
#pragma once

#include <QFontMetrics>
#include <QPointF>
#include <QString>

#include "platform/draw_target.h"

namespace curvix {

// Cuts the segment to the box [left, right] x [top, bottom] (Liang-Barsky); false when nothing of
// it is inside.
bool cutToBox(double& x0, double& y0, double& x1, double& y1, double left, double top, double right,
              double bottom);

// Cuts the segment to the square of +-kCoordinateLimit, keeping its direction.
bool cutToLimit(double& x0, double& y0, double& x1, double& y1);

// The line from pixel (x0, y0) to pixel (x1, y1) in vector output: from the centre of one to the
// centre of the other, cut to the limit and to `clip` (null: no clipping). False when nothing of
// it is left.
bool vectorSegment(int x0, int y0, int x1, int y1, const Rect* clip, QPointF& start, QPointF& end);

// Cuts the fill [left, right) x [top, bottom) to `clip` (null: no clipping); it may come out empty.
void cutFill(long long& left, long long& top, long long& right, long long& bottom,
             const Rect* clip);

// What vector output shows of a text whose cell, `height` high, has its top-left corner at
// (left, top): the characters from the first on that end by the clip rectangle's right edge, in
// `metrics`; nothing when the cell lies above or below the rectangle.
QString wholeCharactersInside(const QFontMetrics& metrics, const QString& text, long long left,
                              long long top, int height, const Rect& clip);

}  // namespace curvix
