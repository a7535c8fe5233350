/*
 * Builds a file dialog for opening or saving, then lets the installed hook or the user answer it.
 * The hook is kept between calls; the dialog lives for one call.
 */
#include "platform/qt_file_dialogs.h"

#include <QStringList>

namespace curvix {

namespace {

FileDialogHook& installedHook() {
  static FileDialogHook hook;
  return hook;
}

}  // namespace

void setFileDialogHook(FileDialogHook hook) {
  installedHook() = std::move(hook);
}

QString askFileName(QWidget* owner, bool forSaving, const QString& caption, const QString& filter,
                    const QString& suffix, const QString& start) {
  QFileDialog dialog(owner, caption);
  dialog.setNameFilter(filter);
  dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (forSaving) dialog.setDefaultSuffix(suffix);
  if (!start.isEmpty()) dialog.selectFile(start);
  // Asked only after all settings are made, so a hook can inspect the same filter, mode and
  // preselected file that a user would see.
  if (installedHook()) return installedHook()(dialog);
  dialog.setWindowModality(Qt::WindowModal);
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.selectedFiles().value(0);
}

}  // namespace curvix
