// At device pixel ratio 2 the plot window is drawn at its device pixels, as curvix-render draws
// with --scale 2, and the mouse maps to the same device pixels: the read-out and the wheel.
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <cstdlib>

#include "plotdata/view_rows.h"
#include "render/world_mapping.h"
#include "tests/app/gui_fixture.h"

namespace curvix {

namespace {

constexpr int kPlotWidth = 400, kPlotHeight = 300;

// Before the first test makes the application, which reads it.
const bool kScaled = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

class HighDensityTest : public GuiTest {
 protected:
  QImage rendered(const QStringList& extra) {
    const QString png = dir.filePath("plot.png");
    QProcess render;
    render.start(QStringLiteral(CURVIX_RENDER_PATH),
                 QStringList{"--size", QStringLiteral("%1x%2").arg(kPlotWidth).arg(kPlotHeight),
                             "--scale", "2"}
                     << extra << png);
    if (!render.waitForFinished(60000) || render.exitCode() != 0) return QImage();
    return QImage(png).convertToFormat(QImage::Format_RGB32);
  }
  QTemporaryDir dir;
};

TEST_F(HighDensityTest, ThePlotIsDrawnAtTheDevicePixels) {
  PopupWindow* plot = openPlotOf(kPlotWidth, kPlotHeight);
  ASSERT_NE(plot, nullptr);
  ASSERT_TRUE(kScaled);
  ASSERT_EQ(plot->devicePixelRatio(), 2);
  click(plot, QPoint(5, 5));
  EXPECT_EQ(plot->image().size(), QSize(2 * kPlotWidth, 2 * kPlotHeight));
  EXPECT_EQ(plot->image(), rendered({}));

  // The read-out at logical 100,80 is the one for device pixel 200,160.
  moveMouse(plot, QPoint(100, 80));
  EXPECT_EQ(plot->image(), rendered({"--mouse", "100,80"}));

  // A wheel notch keeps the world point under the device pixel of the mouse.
  const QPoint at(105, 130);
  const auto world = [&] {
    return deviceToWorldX(shell->plot.graphPanel, shell->plot.graphWorld, 2 * at.x(), Clamp::Off);
  };
  const double x = world();
  QWheelEvent wheel(QPointF(at), QPointF(plot->mapToGlobal(at)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(plot, &wheel);
  QApplication::processEvents();
  EXPECT_NEAR(readView(shell->gdata).x1 - readView(shell->gdata).x0, 8, 1e-12);
  EXPECT_NEAR(world(), x, 1e-12);
}

}  // namespace

}  // namespace curvix
