// Tests that draw text need a QGuiApplication, since fonts come from the platform: one for the
// whole test program, made by the first fixture that asks for it.
#pragma once

#include <QGuiApplication>

namespace curvix {

inline void ensureGuiApplication() {
  static int argc = 1;
  static char name[] = "curvix_tests";
  static char* argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) static QGuiApplication app(argc, argv);
}

}  // namespace curvix
