// The plot window of curvix-render, without a display: its client area is the picture of the
// output file (PNG, SVG or PDF) of a fixed size at 96 dpi, optionally seen through a recording
// target so that every drawing operation is also written down. No message box is ever shown; a
// question is answered no.
#pragma once

#include <memory>

#include "platform/qt_export_picture.h"
#include "platform/recording_target.h"
#include "platform/target_window.h"

namespace curvix {

constexpr int kScreenDotsPerInch = 96;

class HeadlessWindow {
 public:
  // `record`: every drawing operation is also written down by recorder().
  // `dpi` is the resolution the text is sized for: kScreenDotsPerInch times any scale.
  HeadlessWindow(ExportFormat format, int width, int height, bool record,
                 int dpi = kScreenDotsPerInch);

  Window& window() { return window_; }
  // False when the picture could not be made (not enough memory).
  bool usable() const { return picture_.usable(); }
  // Ends the drawing and gives the output file's bytes.
  bool finish(QByteArray& bytes, QString& error) { return picture_.finish(bytes, error); }
  // Null unless recording.
  RecordingTarget* recorder() { return recorder_.get(); }

 private:
  QtExportPicture picture_;
  std::unique_ptr<RecordingTarget> recorder_;
  TargetWindow window_;
};

}  // namespace curvix
