// The least a program that draws text through Qt does here: it makes the application object on
// the offscreen platform with curvix-render's font set-up, measures one text in the plot's font
// (which loads the font database) and exits. bench/render_vs_gnuplot --render build/qt_start
// times it like curvix-render, as the floor under curvix-render's own time.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <cstdlib>

#include "plotdata/param_sheet.h"
#include "tools/render_fonts.h"


using namespace curvix;

int main(int, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const Sheets sheets;
  useSmallFontSetup(sheets.fdata, sheets.gdata);
  // As curvix-render, without Qt's remarks on running without a desktop.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(13);
  return QFontMetrics(font).horizontalAdvance(QStringLiteral("x = 0")) > 0 ? 0 : 1;
}
