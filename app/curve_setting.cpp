/*
 * Keeps one yes-or-no choice in the user's settings, read and written through the same store.
 */
#include "app/curve_setting.h"

#include <QSettings>

namespace curvix {

namespace {

QSettings userSettings() {
  // QSettings cannot be copied, so the object is returned unnamed; a named local would not
  // compile.
  return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                   QString::fromLatin1(kSettingsOrganisation),
                   QString::fromLatin1(kSettingsApplication));
}

}  // namespace

CurveMode savedCurveMode() {
  return userSettings().value(QString::fromLatin1(kExactCurvesKey), false).toBool()
             ? CurveMode::Exact
             : CurveMode::Sampled;
}

void saveCurveMode(CurveMode curves) {
  QSettings settings = userSettings();
  settings.setValue(QString::fromLatin1(kExactCurvesKey), curves == CurveMode::Exact);
  // Writes the change out now.
  settings.sync();
}

}  // namespace curvix
