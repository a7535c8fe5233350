// A drawing target that writes down every drawing operation instead of (or as well as) painting,
// with fixed text metrics, so that the arithmetic of a plot can be checked without a toolkit and a
// whole plot can be compared as a trace.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/draw_target.h"

namespace curvix {

// One recorded operation. The meaning of the four integers depends on `op`:
//   Pen         a index, b width, colour
//   Brush       a index, colour
//   Font        a height, b width, text the face
//   FixedFont   nothing
//   BkColour    colour
//   TextColour  colour
//   Clip        a b c d = left top right bottom
//   ClipOff     nothing
//   FillRgn     a b c d = left top right bottom, e the brush's index, colour the brush's colour
//   Rectangle   a b c d = left top right bottom
//   TextOut     a b = x y, text the text
//   MoveTo      a b = x y
//   LineTo      a b = x y
enum class DrawOp : std::uint8_t {
  Pen,
  Brush,
  Font,
  FixedFont,
  BkColour,
  TextColour,
  Clip,
  ClipOff,
  FillRgn,
  Rectangle,
  TextOut,
  MoveTo,
  LineTo,
};

struct DrawRecord {
  DrawOp op;
  int a, b, c, d, e;
  Rgb colour;
  // Texts live in the target's text pool: [textStart, textStart + textLength).
  int textStart, textLength;
};

// Fixed metrics used when nothing is forwarded: every character is this wide, every line this
// high, whatever the font; they are round numbers so that expected layouts are easy to work out.
constexpr int kRecordedCharWidth = 8;
constexpr int kRecordedLineHeight = 16;

// The trace, one operation per line, integers in device units, written by trace():
//   Pen I                  pen of table index I selected
//   Brush I                brush of table index I selected
//   Font "face" H W        font request: height H (negative: without internal leading), width W
//   Font fixed             the stock fixed-pitch font
//   BkColour R G B         text background colour
//   TextColour R G B       text colour
//   Clip L T R B           clip to the rectangle (right and bottom edges excluded)
//   Clip off               clipping switched off
//   FillRgn L T R B I      the rectangle filled with brush I (right and bottom edges excluded)
//   Rectangle L T R B      outlined with the pen, filled with the brush
//   TextOut X Y "text"     text with its cell's top-left corner at (X, Y); the text is escaped as
//                          a JSON string (\" \\ \n \t ..., other bytes below 32 and bytes from 127
//                          up as \u00XX)
//   MoveTo X Y
//   LineTo X Y
// Measurements (textExtent, textMetrics, metricsOf, dotsPerInch) change nothing and are not
// recorded.
class RecordingTarget : public DrawTarget {
 public:
  // With `forward`, every operation is recorded and then passed on, and measurements come from
  // the forwarded target, so that the trace describes exactly what it painted.
  explicit RecordingTarget(DrawTarget* forward = nullptr);

  void setDotsPerInch(int x, int y);

  int dotsPerInchX() const override;
  int dotsPerInchY() const override;

  void selectPen(const Pen& pen) override;
  void selectBrush(const Brush& brush) override;
  void selectFont(const FontRequest& font) override;
  void selectFixedFont() override;
  TextMetrics textMetrics() override;
  TextMetrics metricsOf(const FontRequest& font) override;

  void setBkColour(Rgb colour) override;
  void setTextColour(Rgb colour) override;

  void setClip(const Rect* rect) override;
  void fillRect(const Rect& rect, const Brush& brush) override;
  void rectangle(int left, int top, int right, int bottom) override;

  Size textExtent(const char* text, int length) override;
  void textOut(int x, int y, const char* text, int length) override;

  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;

  const std::vector<DrawRecord>& records() const { return records_; }
  // The text of a TextOut or Font record.
  std::string textOf(const DrawRecord& record) const;
  // Forgets what was recorded; the forwarded target and the dpi stay.
  void clear();

  // From now on every operation is written to `file` as its trace line when it happens, and
  // nothing is kept (records() stays empty); null keeps the records again.
  void streamTo(std::FILE* file);
  // The errno of the first line that could not be written to the stream, 0 while all went out.
  // Lines after a failure are not written. The stream's own buffer is the caller's to flush.
  int streamError() const { return streamError_; }

  // One record as a trace line, without the line end.
  std::string traceLine(const DrawRecord& record) const;
  // The whole record, each line ended by "\n".
  std::string trace() const;

 private:
  DrawRecord& add(DrawOp op, int a = 0, int b = 0, int c = 0, int d = 0);
  void addText(DrawRecord& record, const char* text, int length);
  void commit();

  DrawTarget* forward_;
  int dpiX_ = 96;
  int dpiY_ = 96;
  std::vector<DrawRecord> records_;
  std::string textPool_;
  std::FILE* stream_ = nullptr;
  int streamError_ = 0;
};

}  // namespace curvix
