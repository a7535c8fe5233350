#include "platform/qt_export_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "platform/qt_dialogs.h"

namespace curvix {

namespace {

ExportDialogHook& hook() {
  static ExportDialogHook installed;
  return installed;
}

// The filters in the order of kExportFormats.
const char* const kFilters[] = {"PNG image (*.png)", "SVG drawing (*.svg)", "PDF document (*.pdf)"};

// Qt's own dialog. It neither adds an extension nor asks about replacing, since the name it
// returns may still get one.
bool askWithDialog(QWidget* owner, QString& typed, ExportFormat& filter) {
  QStringList filters;
  for (const char* f : kFilters) filters << QString::fromLatin1(f);
  QFileDialog dialog(owner, QStringLiteral("Export plot"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters(filters);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  typed = dialog.selectedFiles().first();
  const int index = int(filters.indexOf(dialog.selectedNameFilter()));
  filter = kExportFormats[index < 0 ? 0 : index].format;
  return true;
}

}  // namespace

void setExportDialogHook(ExportDialogHook h) {
  hook() = std::move(h);
}

bool askExportFile(QWidget* owner, QString& path, ExportFormat& format) {
  QString typed;
  ExportFormat filter = ExportFormat::Png;
  if (!(hook() ? hook()(typed, filter) : askWithDialog(owner, typed, filter))) return false;
  path = QString::fromStdString(exportPathFor(typed.toStdString(), filter, format));
  if (!QFileInfo::exists(path)) return true;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Export"),
                  QStringLiteral("\"%1\" already exists. Replace it?").arg(path),
                  QMessageBox::Yes | QMessageBox::No, owner);
  box.setDefaultButton(QMessageBox::No);
  return runMessageBox(box) == QMessageBox::Yes;
}

}  // namespace curvix
