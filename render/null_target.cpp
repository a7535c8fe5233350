/*
 * Supplies one shared DrawTarget whose drawing calls do nothing and whose text measurements are
 * zero.
 */
#include "render/null_target.h"

namespace curvix {

namespace {

class NullTarget final : public DrawTarget {
 public:
  // 96 dpi rather than 0 keeps font sizes made for it finite.
  int dotsPerInchX() const override { return 96; }
  // In makeFont a height of 100 gives y = 133 here, and so a font height of -13.
  int dotsPerInchY() const override { return 96; }
  void selectPen(const Pen&) override {}
  void selectBrush(const Brush&) override {}
  void selectFont(const FontRequest&) override {}
  void selectFixedFont() override {}
  TextMetrics textMetrics() override { return TextMetrics{0, 0}; }
  // With an average width of 0, makeFont's scaled width is 0.5, cut to 0.
  TextMetrics metricsOf(const FontRequest&) override { return TextMetrics{0, 0}; }
  void setBkColour(Rgb) override {}
  void setTextColour(Rgb) override {}
  void setClip(const Rect*) override {}
  void fillRect(const Rect&, const Brush&) override {}
  void rectangle(int, int, int, int) override {}
  Size textExtent(const char*, int) override { return Size{0, 0}; }
  void textOut(int, int, const char*, int) override {}
  void moveTo(int, int) override {}
  void lineTo(int, int) override {}
};

}  // namespace

DrawTarget& nullTarget() {
  // Built on the first call and kept until the program ends; it has no fields, so callers can
  // share it.
  static NullTarget instance;
  return instance;
}

}  // namespace curvix
