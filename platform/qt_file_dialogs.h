// The program's file dialogs over Qt, modal to their owner. Tests install a hook that answers
// each dialog instead of the user.
#pragma once

#include <QFileDialog>
#include <QString>
#include <functional>

namespace curvix {

// The hook receives every dialog fully built, instead of its being shown, and returns the file
// name that was "chosen" (empty for Cancel).
using FileDialogHook = std::function<QString(QFileDialog& dialog)>;
// An empty hook shows the dialogs again.
void setFileDialogHook(FileDialogHook hook);

// A file to open (it must exist) or to save to (a name without a suffix gets `suffix`), under
// the one name filter given; `start` preselects a file. Empty when the user cancelled.
QString askFileName(QWidget* owner, bool forSaving, const QString& caption, const QString& filter,
                    const QString& suffix, const QString& start);

}  // namespace curvix
