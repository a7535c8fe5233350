// The export dialog: Qt's save dialog with a PNG, an SVG and a PDF filter. Tests install a hook
// that answers it instead of the user.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "platform/export_format.h"

// Receives the dialog's question and fills in the typed name and the chosen filter; false is
// Cancel.
using ExportDialogHook = std::function<bool(QString& path, ExportFormat& filter)>;
// An empty hook shows the dialog again.
void setExportDialogHook(ExportDialogHook hook);

// The name as typed (Qt adds the filter's extension to a name without one) and the filter
// chosen; false when the user cancelled.
bool askExportFile(QWidget* owner, QString& path, ExportFormat& filter);
