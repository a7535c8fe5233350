// Plots drawn into SVG and PDF pictures with the target's fast paths and without them: the dense
// curves of many samples lose their repeated points, and the pictures rasterise the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt_export_picture.h"
#include "platform/target_window.h"
#include "plotdata/param_sheet.h"
#include "render/plot_surface.h"
#include "tests/gui_application.h"
#include "tests/render/plotter.h"
#include "tests/vector_pictures.h"

namespace curvix {

namespace {

constexpr int kWidth = 640, kHeight = 480;

// The file of a click on a plot window of the picture's size.
QByteArray plotted(Plotter& plotter, ExportFormat format, bool plain) {
  QtExportPicture picture(format, kWidth, kHeight, 96);
  EXPECT_TRUE(picture.usable());
  picture.setPlainDrawing(plain);
  TargetWindow window(&picture.target(), kWidth, kHeight);
  PlotSurface surface(&window);
  plotter.full(surface);
  QByteArray bytes;
  QString error;
  EXPECT_TRUE(picture.finish(bytes, error)) << error.toStdString();
  return bytes;
}

TEST(VectorExport, DenseCurvesKeepTheirPicture) {
  ensureGuiApplication();
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> fdata, gdata;
  };
  // The default graph, and three that leave the panel at its top and bottom.
  const Case cases[] = {
      {"default", {}, {{kGdataN, "100000"}}},
      {"three, cut",
       {{kFdataNf, "3"}, {kFdataY2, "3*sin(2*x)"}, {kFdataY3, "x*x/10 - 3"}},
       {{kGdataN, "100000"}, {kGdataX0, "-5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plotter plotter;
    for (const auto& [row, value] : c.fdata) setRowValue(plotter.sheets.fdata.rows[row], value);
    for (const auto& [row, value] : c.gdata) setRowValue(plotter.sheets.gdata.rows[row], value);
    for (const ExportFormat format : {ExportFormat::Svg, ExportFormat::Pdf}) {
      SCOPED_TRACE(exportFormatName(format));
      const QByteArray fast = plotted(plotter, format, false);
      const QByteArray plain = plotted(plotter, format, true);
      const QImage fastImage = rasterised(fast, format);
      ASSERT_FALSE(fastImage.isNull()) << "rsvg-convert (librsvg2-bin) and pdftoppm "
                                          "(poppler-utils) are needed";
      EXPECT_TRUE(fastImage == rasterised(plain, format));
      if (format != ExportFormat::Svg) continue;
      // 100,000 samples a graph on some hundred pixels across: far fewer points are kept.
      int fastPoints = 0, plainPoints = 0;
      for (const auto& line : polylines(fast)) fastPoints += int(line.size());
      for (const auto& line : polylines(plain)) plainPoints += int(line.size());
      EXPECT_EQ(repeatedPoints(polylines(fast)), 0);
      EXPECT_GT(plainPoints, 99000);
      EXPECT_LT(fastPoints * 20, plainPoints);
    }
  }
}

}  // namespace

}  // namespace curvix
