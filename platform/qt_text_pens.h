// Pens for the text colours a target draws in, each made once: QPainter::setPen(QColor) makes a
// new pen, and with it two heap blocks, at every call, which a pan would pay for each new label of
// every frame.
#pragma once

#include <QPen>
#include <array>

#include "platform/draw_target.h"
#include "platform/qt_colour.h"

namespace curvix {

class TextPens {
 public:
  // A plot uses a handful of text colours; past that many, the pen made longest ago is replaced.
  static constexpr int kPens = 8;

  const QPen& pen(Rgb colour) {
    for (int i = 0; i < count_; ++i) {
      if (entries_[std::size_t(i)].colour == colour) return entries_[std::size_t(i)].pen;
    }
    Entry& made = entries_[std::size_t(next_)];
    made = Entry{colour, QPen(qColour(colour))};
    next_ = (next_ + 1) % kPens;
    if (count_ < kPens) ++count_;
    return made.pen;
  }

 private:
  struct Entry {
    Rgb colour;
    QPen pen;
  };
  std::array<Entry, kPens> entries_{};
  int count_ = 0;
  int next_ = 0;
};

}  // namespace curvix
