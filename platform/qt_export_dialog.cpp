#include "platform/qt_export_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QStringList>
#include <algorithm>

#include "platform/qt_dialogs.h"

namespace curvix {

namespace {

ExportDialogHook& hook() {
  static ExportDialogHook installed;
  return installed;
}

// The filters in the order of kExportFormats.
const char* const kFilters[] = {"PNG image (*.png)", "SVG drawing (*.svg)", "PDF document (*.pdf)"};

// The Scale choice goes in a row of its own below the file type, which only Qt's widget dialog
// can hold: a platform's native dialog has no room for it.
void addScaleChoice(QFileDialog& dialog, QSpinBox& scale) {
  scale.setObjectName(QStringLiteral("exportScale"));
  scale.setRange(1, kMaxExportScale);
  scale.setValue(1);
  scale.setSuffix(QStringLiteral(" x"));
  scale.setToolTip(
      QStringLiteral("Draws the picture at this many times the plot's size in pixels"));
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (grid == nullptr) return;
  auto* label = new QLabel(QStringLiteral("&Scale:"), &dialog);
  label->setBuddy(&scale);
  const int row = grid->rowCount();
  grid->addWidget(label, row, 0);
  grid->addWidget(&scale, row, 1, Qt::AlignLeft);
}

// Qt's own dialog. It neither adds an extension nor asks about replacing, since the name it
// returns may still get one.
bool askWithDialog(QWidget* owner, QString& typed, ExportFormat& filter, int& scale) {
  QStringList filters;
  for (const char* f : kFilters) filters << QString::fromLatin1(f);
  QFileDialog dialog(owner, QStringLiteral("Export plot"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters(filters);
  QSpinBox* scaleBox = new QSpinBox(&dialog);
  addScaleChoice(dialog, *scaleBox);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  typed = dialog.selectedFiles().first();
  const int index = int(filters.indexOf(dialog.selectedNameFilter()));
  filter = kExportFormats[index < 0 ? 0 : index].format;
  scale = scaleBox->value();
  return true;
}

}  // namespace

void setExportDialogHook(ExportDialogHook h) {
  hook() = std::move(h);
}

bool askExportFile(QWidget* owner, QString& path, ExportFormat& format, int& scale) {
  QString typed;
  ExportFormat filter = ExportFormat::Png;
  scale = 1;
  if (!(hook() ? hook()(typed, filter, scale) : askWithDialog(owner, typed, filter, scale))) {
    return false;
  }
  scale = std::clamp(scale, 1, kMaxExportScale);
  path = QString::fromStdString(exportPathFor(typed.toStdString(), filter, format));
  if (!QFileInfo::exists(path)) return true;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Export"),
                  QStringLiteral("\"%1\" already exists. Replace it?").arg(path),
                  QMessageBox::Yes | QMessageBox::No, owner);
  box.setDefaultButton(QMessageBox::No);
  return runMessageBox(box) == QMessageBox::Yes;
}

}  // namespace curvix
