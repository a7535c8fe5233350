#include "render/axes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "render/world_mapping.h"

namespace curvix {

namespace {

// Integer products of sheet values may leave int; they saturate instead of wrapping.
int saturatedProduct(int a, int b) {
  const std::int64_t p = std::int64_t{a} * b;
  if (p > INT32_MAX) return INT32_MAX;
  if (p < INT32_MIN) return INT32_MIN;
  return static_cast<int>(p);
}

// Visits first..last in runs of indices that land on the same device position, calling
// visit(lastIndexOfRun) once per run. Positions are monotone in the index (the mapping is
// affine), so a run is found by doubling and halving. Marks on the same position are the same
// line, so a tick count far beyond the panel's size costs only one mark per device unit, never a
// loop over billions of indices.
template <class Position, class Visit>
void forEachPosition(std::int64_t first, std::int64_t last, Position position, Visit visit) {
  std::int64_t i = first;
  while (i <= last) {
    const int p = position(i);
    std::int64_t same = i;
    std::int64_t step = 1;
    while (same + step <= last && position(same + step) == p) {
      same += step;
      step *= 2;
    }
    std::int64_t differs = same + step <= last ? same + step : last + 1;
    while (differs - same > 1) {
      const std::int64_t middle = same + (differs - same) / 2;
      if (position(middle) == p) {
        same = middle;
      } else {
        differs = middle;
      }
    }
    visit(same);
    i = same + 1;
  }
}

// A label holds at most 19 characters.
constexpr int kLabelSize = 20;

void formatLabel(const PlotSurface& s, double value, char (&label)[kLabelSize]) {
  if (std::fabs(value) < 1e-10) value = 0;
  std::snprintf(label, sizeof label, s.labels.numberFormat, value);
}

void copyTitle(char (&out)[kTitleSize], const char* text) {
  const std::size_t length = strnlen(text, kTitleSize - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

}  // namespace

void drawAxes(PlotSurface& s, const ParamSheet& gdata) {
  const SheetRow* row = gdata.rows;
  const double x0 = readReal(row[kGdataX0].value);
  const double x1 = readReal(row[kGdataX1].value);
  const double y0 = readReal(row[kGdataY0].value);
  const double y1 = readReal(row[kGdataY1].value);
  const int n = readInteger(row[kGdataN].value);
  const int t1 = readInteger(row[kGdataT1].value);
  const int tt1 = readInteger(row[kGdataTt1].value);
  const int t2 = readInteger(row[kGdataT2].value);
  const int tt2 = readInteger(row[kGdataTt2].value);
  const int tsize = readInteger(row[kGdataTsize].value);
  char xlab[kTitleSize], ylab[kTitleSize];
  copyTitle(xlab, row[kGdataXlab].value);
  copyTitle(ylab, row[kGdataYlab].value);

  setWorld(s, x0, x1, y0, y1, n);
  const Ink kept = s.colours.pen;
  selectPen(s, s.colours.framePen);
  if (s.world.yMin * s.world.yMax < 0) {
    moveToWorld(s, s.world.xMin, 0);
    lineToWorld(s, s.world.xMax, 0);
  }
  if (s.world.xMin * s.world.xMax < 0) {
    moveToWorld(s, 0, s.world.yMin);
    lineToWorld(s, 0, s.world.yMax);
  }
  selectPen(s, kept);
  drawTicks(s, t1, t2, tsize);
  drawTicks(s, saturatedProduct(t1, tt1), saturatedProduct(t2, tt2), tsize / 2);
  // The panels drawn after the axes would cover the plot title at its place among the labels;
  // it is drawn above them instead (drawTitle), and left empty here.
  drawTickLabels(s, x0, x1, y0, y1, t1, t2, xlab, ylab, "");
}

void drawTicks(PlotSurface& s, int xCount, int yCount, int length) {
  const Ink kept = s.colours.pen;
  selectPen(s, s.colours.framePen);
  // The product of the three is 0 exactly when one of them is; testing each cannot overflow.
  if (xCount != 0 && yCount != 0 && length != 0) {
    s.world.saved[0] = s.world.xMin;
    s.world.saved[1] = s.world.xMax;
    s.world.saved[2] = s.world.yMin;
    s.world.saved[3] = s.world.yMax;
    setWorld(s, 0, xCount, 0, yCount, s.world.pointCount);
    const double lx = length * s.world.xSpan * 0.003;
    const double ly = lx / s.world.aspect;
    forEachPosition(
        1, std::int64_t{xCount} - 1, [&](std::int64_t i) { return worldToDeviceX(s, double(i)); },
        [&](std::int64_t i) {
          moveToWorld(s, double(i), 0);
          lineToWorld(s, double(i), ly);
        });
    forEachPosition(
        1, std::int64_t{yCount} - 1, [&](std::int64_t j) { return worldToDeviceY(s, double(j)); },
        [&](std::int64_t j) {
          moveToWorld(s, 0, double(j));
          lineToWorld(s, lx, double(j));
        });
    setWorld(s, s.world.saved[0], s.world.saved[1], s.world.saved[2], s.world.saved[3],
             s.world.pointCount);
  }
  selectPen(s, kept);
}

void drawTickLabels(PlotSurface& s, double x0, double x1, double y0, double y1, int t1, int t2,
                    const char* xlab, const char* ylab, const char* title) {
  double dx = 1.0, xTicks = 1.0, dy = 1.0, yTicks = 1.0;
  if (t1 > 0) {
    dx = (x1 - x0) / t1;
    xTicks = t1;
  }
  if (t2 > 0) {
    dy = (y1 - y0) / t2;
    yTicks = t2;
  }
  const Ink keptPen = s.colours.pen;
  selectPen(s, s.colours.framePen);
  const Paper keptBrush = s.colours.brush;
  selectBrush(s, Paper::White);  // labels on white
  // Labels and titles lie outside the graph panel.
  target(s).setClip(nullptr);
  s.panel.clip = Clip::Off;
  s.world.saved[0] = s.world.xMin;
  s.world.saved[1] = s.world.xMax;
  s.world.saved[2] = s.world.yMin;
  s.world.saved[3] = s.world.yMax;
  setWorld(s, 0, xTicks, 0, yTicks, s.world.pointCount);
  const double gapX = 2.5 * s.world.charWidth;
  const double gapY = 2 * s.world.lineHeight;
  char label[kLabelSize];

  // More labels than device units overprint one another; the last of each run sharing a
  // position is the one left visible, so it is the one drawn.
  if (t1 > 0) {
    forEachPosition(
        0, t1, [&](std::int64_t i) { return worldToDeviceX(s, double(i)); },
        [&](std::int64_t i) {
          formatLabel(s, x0 + double(i) * dx, label);
          drawTextAtWorld(s, double(i), -gapY, Align::Centre, label);
        });
  }
  drawTextAtWorld(s, t1 / 2 + 0.5, -2 * gapY, Align::Centre, xlab);
  if (t2 > 0) {
    forEachPosition(
        0, t2, [&](std::int64_t j) { return worldToDeviceY(s, double(j)); },
        [&](std::int64_t j) {
          formatLabel(s, y0 + double(j) * dy, label);
          drawTextAtWorld(s, -gapX, double(j), Align::Right, label);
        });
  }
  drawTextAtWorld(s, -2 * gapX, t2 / 2 + 0.5, Align::Right, ylab);
  drawTextAtWorld(s, double(std::int64_t{t1} * s.labels.titlePercent) * 0.01, t2 + gapY,
                  Align::Centre, title);

  selectPen(s, keptPen);
  selectBrush(s, keptBrush);
  s.panel.clip = Clip::On;
  if (s.panel.clipRegion) target(s).setClip(&*s.panel.clipRegion);
  setWorld(s, s.world.saved[0], s.world.saved[1], s.world.saved[2], s.world.saved[3],
           s.world.pointCount);
}

PlotTitle placeTitle(PlotSurface& s, const ParamSheet& gdata) {
  PlotTitle title{};
  copyTitle(title.text, gdata.rows[kGdataTitle].value);
  const int t1 = readInteger(gdata.rows[kGdataT1].value);
  // The x the tick labels' world gives it: half the x tick range (titlePercent 50).
  const double world[4] = {s.world.xMin, s.world.xMax, s.world.yMin, s.world.yMax};
  setWorld(s, 0, t1 > 0 ? t1 : 1.0, world[2], world[3], s.world.pointCount);
  title.centreX = worldToDeviceX(s, double(std::int64_t{t1} * s.labels.titlePercent) * 0.01);
  setWorld(s, world[0], world[1], world[2], world[3], s.world.pointCount);
  // The tick labels' colours: on white when colours may change.
  title.textColour = s.colours.text;
  title.brush = selectionAllowed(s) ? Paper::White : s.colours.brush;
  return title;
}

void drawTitle(PlotSurface& s, const PlotTitle& title, int bandBottom) {
  const int length = static_cast<int>(strnlen(title.text, kTitleSize));
  if (length == 0) return;
  DrawTarget& t = target(s);
  const Rect band{0, 0, s.device.width, bandBottom};
  t.setClip(&band);
  t.setBkColour(colourOf(title.brush));
  t.setTextColour(colourOf(title.textColour));
  s.text.extent = t.textExtent(title.text, length);
  // Centred in the band; a band lower than a line shows the line's top part.
  const int top = std::max(0, (bandBottom - s.text.lineHeight) / 2);
  t.textOut(title.centreX - s.text.extent.width / 2, top, title.text, length);
  setTextColours(s);
  if (s.panel.clip == Clip::On && s.panel.clipRegion) {
    t.setClip(&*s.panel.clipRegion);
  } else {
    t.setClip(nullptr);
  }
}

}  // namespace curvix
