#include "platform/qt_export_dialog.h"

#include <QFileDialog>
#include <QStringList>

namespace {

ExportDialogHook& hook() {
  static ExportDialogHook installed;
  return installed;
}

// The filters in the order of kExportFormats.
const char* const kFilters[] = {"PNG image (*.png)", "SVG drawing (*.svg)", "PDF document (*.pdf)"};

}  // namespace

void setExportDialogHook(ExportDialogHook h) {
  hook() = std::move(h);
}

bool askExportFile(QWidget* owner, QString& path, ExportFormat& filter) {
  if (hook()) return hook()(path, filter);
  QStringList filters;
  for (const char* f : kFilters) filters << QString::fromLatin1(f);
  QFileDialog dialog(owner, QStringLiteral("Export plot"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QString::fromLatin1(kExportFormats[0].name));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
    const int index = int(filters.indexOf(chosen));
    if (index >= 0) dialog.setDefaultSuffix(QString::fromLatin1(kExportFormats[index].name));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = dialog.selectedFiles().first();
  const int index = int(filters.indexOf(dialog.selectedNameFilter()));
  filter = kExportFormats[index < 0 ? 0 : index].format;
  return true;
}
