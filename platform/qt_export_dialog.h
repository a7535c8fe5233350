// The export dialog: Qt's save dialog with a PNG, an SVG and a PDF filter and a Scale choice,
// and the question before an existing file is replaced. Tests install a hook that answers the
// dialog instead of the user.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "platform/export_format.h"

namespace curvix {

// Receives the dialog's question and fills in the name as typed, the filter chosen and the scale
// (1 unless the hook changes it); false is Cancel.
using ExportDialogHook = std::function<bool(QString& typed, ExportFormat& filter, int& scale)>;
// An empty hook shows the dialog again.
void setExportDialogHook(ExportDialogHook hook);

// The file to export to and its format: the name typed, with the chosen filter's extension when
// it has no extension of the three (exportPathFor). An existing file is replaced only when the
// user says so. `scale` is how many times the plot's size in pixels the picture is drawn at, 1 to
// kMaxExportScale. False when the user cancelled.
bool askExportFile(QWidget* owner, QString& path, ExportFormat& format, int& scale);

}  // namespace curvix
