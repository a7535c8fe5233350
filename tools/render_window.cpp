#include "tools/render_window.h"

namespace curvix {

HeadlessWindow::HeadlessWindow(ExportFormat format, int width, int height, bool record)
    : picture_(format, width, height, kScreenDotsPerInch),
      recorder_(record ? std::make_unique<RecordingTarget>(&picture_.target()) : nullptr),
      window_(recorder_ ? recorder_.get() : &picture_.target(), width, height) {}

}  // namespace curvix
