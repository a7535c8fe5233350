/*
 * Builds the picture, the optional recorder and the window in that order, since each draws into
 * the one before.
 */
#include "tools/render_window.h"

namespace curvix {

HeadlessWindow::HeadlessWindow(ExportFormat format, int width, int height, bool record, int dpi)
    : picture_(format, width, height, dpi),
      recorder_(record ? std::make_unique<RecordingTarget>(&picture_.target()) : nullptr),
      window_(recorder_ ? recorder_.get() : &picture_.target(), width, height) {}

}  // namespace curvix
