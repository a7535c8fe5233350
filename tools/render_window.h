// The plot window of curvix-render, without a display: its client area is an image of a fixed
// size at 96 dpi, optionally seen through a recording target so that every drawing operation is
// also written down. No message box is ever shown; a question is answered no.
#pragma once

#include <memory>

#include "platform/qt_image_target.h"
#include "platform/recording_target.h"
#include "platform/window.h"

constexpr int kScreenDotsPerInch = 96;

class HeadlessWindow : public Window {
 public:
  HeadlessWindow(int width, int height, bool record)
      : image_(width, height, kScreenDotsPerInch), width_(width), height_(height) {
    if (record) recorder_ = std::make_unique<RecordingTarget>(&image_);
  }

  DrawTarget* takeScreenTarget() override {
    if (recorder_) return recorder_.get();
    return &image_;
  }
  void releaseScreenTarget(DrawTarget*) override {}
  Rect clientRect() override { return Rect{0, 0, width_, height_}; }
  void invalidate() override {}
  bool askYesNo(const char*, const char*) override { return false; }
  void showNote(const char*, const char*) override {}

  // Null when the image could not be made (not enough memory).
  bool usable() const { return !image_.image().isNull(); }
  const QImage& image() const { return image_.image(); }
  // Null unless recording.
  const RecordingTarget* recorder() const { return recorder_.get(); }

 private:
  QtImageTarget image_;
  std::unique_ptr<RecordingTarget> recorder_;
  int width_, height_;
};
