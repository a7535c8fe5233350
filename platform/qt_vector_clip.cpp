// Lines, fills and texts of vector output cut to the clip rectangle and the coordinate limit.
#include "platform/qt_vector_clip.h"

#include <algorithm>

#include "platform/qt_image_target.h"

namespace curvix {

bool cutToBox(double& x0, double& y0, double& x1, double& y1, double left, double top, double right,
              double bottom) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = x1 - x0, dy = y1 - y0;
  // Side i, in the order left, right, top, bottom, admits the points where t * p[i] <= q[i]. A
  // negative p[i] means the line enters across that side and raises t0, a positive one that it
  // leaves and lowers t1.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side, so it lies wholly within or wholly beyond it, and there is no t to
    // divide for. A line exactly on the edge counts as inside.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  // Both ends are measured from the uncut start, which the next lines overwrite. From (-10, 5) to
  // (10, 5) in the box [0, 5] x [0, 10], t0 = 0.5 and t1 = 0.75 give (0, 5) to (5, 5).
  const double sx = x0, sy = y0;
  x0 = sx + t0 * dx;
  y0 = sy + t0 * dy;
  x1 = sx + t1 * dx;
  y1 = sy + t1 * dy;
  return true;
}

bool cutToLimit(double& x0, double& y0, double& x1, double& y1) {
  const double limit = kCoordinateLimit;
  return cutToBox(x0, y0, x1, y1, -limit, -limit, limit, limit);
}

bool vectorSegment(int x0, int y0, int x1, int y1, const Rect* clip, QPointF& start, QPointF& end) {
  double ax = x0 + 0.5, ay = y0 + 0.5, bx = x1 + 0.5, by = y1 + 0.5;
  if (!cutToLimit(ax, ay, bx, by)) return false;
  if (clip && !cutToBox(ax, ay, bx, by, clip->left, clip->top, clip->right, clip->bottom)) {
    return false;
  }
  start = QPointF(ax, ay);
  end = QPointF(bx, by);
  return true;
}

void cutFill(long long& left, long long& top, long long& right, long long& bottom,
             const Rect* clip) {
  if (!clip) return;
  // Without overlap the edges cross, as left 20 with right 10, so the caller has to test for that.
  left = std::max<long long>(left, clip->left);
  top = std::max<long long>(top, clip->top);
  right = std::min<long long>(right, clip->right);
  bottom = std::min<long long>(bottom, clip->bottom);
}

QString wholeCharactersInside(const QFontMetrics& metrics, const QString& text, long long left,
                              long long top, int height, const Rect& clip) {
  if (top >= clip.bottom || top + height <= clip.top) return QString();
  QString shown = text;
  while (!shown.isEmpty() && left + metrics.horizontalAdvance(shown) > clip.right) shown.chop(1);
  return shown;
}

}  // namespace curvix
