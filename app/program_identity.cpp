/*
 * Hands two constants to QGuiApplication's static setters, so they apply to the whole application.
 */
#include "app/program_identity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QString>

namespace curvix {

void setProgramIdentity() {
  // Both constants are plain ASCII, so fromLatin1 converts them exactly.
  QGuiApplication::setWindowIcon(QIcon(QString::fromLatin1(kIconResource)));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
}

}  // namespace curvix
