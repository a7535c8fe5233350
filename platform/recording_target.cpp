/*
 * Turns each drawing call into a DrawRecord, its text held in a shared pool, and then passes the
 * call on to the forwarded target if there is one. Every operation goes the same way: add()
 * appends a record, the remaining fields are filled in, commit() ends it, and only then is the
 * call forwarded. Without a stream the records pile up for trace(); with one, commit() writes the
 * line and empties both the records and the pool. Measurements skip all this and are answered by
 * the forwarded target or from the fixed metrics.
 */
#include "platform/recording_target.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace curvix {

// The forwarded target is not owned and has to outlive its use here; null means record only.
RecordingTarget::RecordingTarget(DrawTarget* forward) : forward_(forward) {}

// These values are reported only while nothing is forwarded; otherwise the forwarded target's own
// resolution is.
void RecordingTarget::setDotsPerInch(int x, int y) {
  dpiX_ = x;
  dpiY_ = y;
}

int RecordingTarget::dotsPerInchX() const {
  return forward_ ? forward_->dotsPerInchX() : dpiX_;
}
int RecordingTarget::dotsPerInchY() const {
  return forward_ ? forward_->dotsPerInchY() : dpiY_;
}

// The reference points into records_, so it holds only until the next add() or a commit() that
// streams; fill in the record before either.
DrawRecord& RecordingTarget::add(DrawOp op, int a, int b, int c, int d) {
  records_.push_back(DrawRecord{op, a, b, c, d, 0, Rgb{0, 0, 0}, 0, 0});
  return records_.back();
}

// The start is the pool's size before appending: with 5 bytes in the pool, "abc" gets start 5 and
// length 3. A zero or negative length is stored as 0 and the text is not read.
void RecordingTarget::addText(DrawRecord& record, const char* text, int length) {
  record.textStart = static_cast<int>(textPool_.size());
  record.textLength = length > 0 ? length : 0;
  if (record.textLength > 0) textPool_.append(text, record.textLength);
}

void RecordingTarget::selectPen(const Pen& pen) {
  // Width and colour are kept in the record only; the trace line shows just the index.
  add(DrawOp::Pen, pen.index, pen.width).colour = pen.colour;
  commit();
  if (forward_) forward_->selectPen(pen);
}

void RecordingTarget::selectBrush(const Brush& brush) {
  add(DrawOp::Brush, brush.index).colour = brush.colour;
  commit();
  if (forward_) forward_->selectBrush(brush);
}

void RecordingTarget::selectFont(const FontRequest& font) {
  DrawRecord& record = add(DrawOp::Font, font.height, font.width);
  // The bound keeps the read inside the face field even if a name fills it with no terminating
  // zero.
  addText(record, font.face, static_cast<int>(strnlen(font.face, sizeof font.face)));
  commit();
  if (forward_) forward_->selectFont(font);
}

void RecordingTarget::selectFixedFont() {
  add(DrawOp::FixedFont);
  commit();
  if (forward_) forward_->selectFixedFont();
}

TextMetrics RecordingTarget::textMetrics() {
  if (forward_) return forward_->textMetrics();
  return TextMetrics{kRecordedCharWidth, kRecordedLineHeight};
}

TextMetrics RecordingTarget::metricsOf(const FontRequest& font) {
  if (forward_) return forward_->metricsOf(font);
  return TextMetrics{kRecordedCharWidth, kRecordedLineHeight};
}

void RecordingTarget::setBkColour(Rgb colour) {
  add(DrawOp::BkColour).colour = colour;
  commit();
  if (forward_) forward_->setBkColour(colour);
}

void RecordingTarget::setTextColour(Rgb colour) {
  add(DrawOp::TextColour).colour = colour;
  commit();
  if (forward_) forward_->setTextColour(colour);
}

void RecordingTarget::setClip(const Rect* rect) {
  if (rect) {
    add(DrawOp::Clip, rect->left, rect->top, rect->right, rect->bottom);
  } else {
    add(DrawOp::ClipOff);
  }
  commit();
  if (forward_) forward_->setClip(rect);
}

void RecordingTarget::fillRect(const Rect& rect, const Brush& brush) {
  DrawRecord& record = add(DrawOp::FillRgn, rect.left, rect.top, rect.right, rect.bottom);
  record.e = brush.index;
  record.colour = brush.colour;
  commit();
  if (forward_) forward_->fillRect(rect, brush);
}

void RecordingTarget::rectangle(int left, int top, int right, int bottom) {
  add(DrawOp::Rectangle, left, top, right, bottom);
  commit();
  if (forward_) forward_->rectangle(left, top, right, bottom);
}

Size RecordingTarget::textExtent(const char* text, int length) {
  if (forward_) return forward_->textExtent(text, length);
  // Three characters measure 24 by 16; a negative length counts as none.
  return Size{kRecordedCharWidth * (length > 0 ? length : 0), kRecordedLineHeight};
}

void RecordingTarget::textOut(int x, int y, const char* text, int length) {
  // The record holds a negative length as 0, but the forwarded target receives the length as it
  // was given.
  addText(add(DrawOp::TextOut, x, y), text, length);
  commit();
  if (forward_) forward_->textOut(x, y, text, length);
}

void RecordingTarget::moveTo(int x, int y) {
  add(DrawOp::MoveTo, x, y);
  commit();
  if (forward_) forward_->moveTo(x, y);
}

void RecordingTarget::lineTo(int x, int y) {
  add(DrawOp::LineTo, x, y);
  commit();
  if (forward_) forward_->lineTo(x, y);
}

// The record must come from this target and from after its last clear(), since its offsets mean
// nothing in another or an emptied pool.
std::string RecordingTarget::textOf(const DrawRecord& record) const {
  return textPool_.substr(record.textStart, record.textLength);
}

void RecordingTarget::clear() {
  records_.clear();
  textPool_.clear();
}

// Records made so far are dropped without being written, and an earlier stream error is forgotten.
// The file is neither closed nor flushed here.
void RecordingTarget::streamTo(std::FILE* file) {
  stream_ = file;
  streamError_ = 0;
  clear();
}

// A streamed record goes out as its line and is forgotten, so that the memory stays the same
// however long the trace; after the first failed write nothing more is tried.
void RecordingTarget::commit() {
  if (stream_ == nullptr) return;
  if (streamError_ == 0) {
    std::string line = traceLine(records_.back());
    line += '\n';
    // A short write need not set errno, so it is zeroed first to keep a stale value from being
    // reported; EIO is used if it stays 0.
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), stream_) != line.size()) {
      streamError_ = errno != 0 ? errno : EIO;
    }
  }
  // Also done after a failed write, so a dead stream does not make the records grow while drawing
  // and forwarding go on.
  clear();
}

namespace {

void appendQuoted(std::string& out, const std::string& text) {
  out += '"';
  // Read as unsigned so that bytes from 128 up stay positive in the range test and in the hex
  // escape.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 32 || c >= 127) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

// A space goes before each value and none after the last, so numbers("MoveTo", {3, 4}) gives
// "MoveTo 3 4".
std::string numbers(const char* name, std::initializer_list<int> values) {
  std::string out = name;
  for (int v : values) {
    out += ' ';
    out += std::to_string(v);
  }
  return out;
}

}  // namespace

std::string RecordingTarget::traceLine(const DrawRecord& r) const {
  const Rgb& c = r.colour;
  switch (r.op) {
    case DrawOp::Pen:
      return numbers("Pen", {r.a});
    case DrawOp::Brush:
      return numbers("Brush", {r.a});
    case DrawOp::Font: {
      std::string out = "Font ";
      appendQuoted(out, textOf(r));
      // The empty name leaves just the values with their leading spaces, which sets them off from
      // the closing quote: "Arial" -12 0.
      return out + numbers("", {r.a, r.b});
    }
    case DrawOp::FixedFont:
      return "Font fixed";
    case DrawOp::BkColour:
      return numbers("BkColour", {c.red, c.green, c.blue});
    case DrawOp::TextColour:
      return numbers("TextColour", {c.red, c.green, c.blue});
    case DrawOp::Clip:
      return numbers("Clip", {r.a, r.b, r.c, r.d});
    case DrawOp::ClipOff:
      return "Clip off";
    case DrawOp::FillRgn:
      return numbers("FillRgn", {r.a, r.b, r.c, r.d, r.e});
    case DrawOp::Rectangle:
      return numbers("Rectangle", {r.a, r.b, r.c, r.d});
    case DrawOp::TextOut: {
      std::string out = numbers("TextOut", {r.a, r.b}) + ' ';
      appendQuoted(out, textOf(r));
      return out;
    }
    case DrawOp::MoveTo:
      return numbers("MoveTo", {r.a, r.b});
    case DrawOp::LineTo:
      return numbers("LineTo", {r.a, r.b});
  }
  // Reached only if op holds a value outside the enumeration, as each enumerator returns above.
  return "?";
}

// While streaming this yields an empty string, because commit() has already dropped each record.
std::string RecordingTarget::trace() const {
  std::string out;
  for (const DrawRecord& record : records_) {
    out += traceLine(record);
    out += '\n';
  }
  return out;
}

}  // namespace curvix
