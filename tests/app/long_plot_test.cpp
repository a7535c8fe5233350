// Long plots in the windowed program: the progress dialog with its Cancel button, and every
// window message or command that arrives while the plot draws (the windows stay responsive):
// none of them may touch the surface being drawn, and those that would end or reuse it wait
// for the driver to return.
#include <QProgressDialog>
#include <QTemporaryDir>
#include <functional>

#include "platform/qt_export_dialog.h"
#include "plotdata/param_sheet.h"
#include "render/plot_driver.h"
#include "render/plot_progress.h"
#include "tests/app/gui_fixture.h"

namespace curvix {

namespace {

constexpr Rgb kLegendPanel{255, 230, 200};  // brush 3
constexpr Rgb kGraph1{255, 0, 255};         // pen 13
constexpr int kPlotWidth = 400, kPlotHeight = 300;
constexpr int kNRow = 5;  // gdata
// 200001 samples: 48 reports of 4096 samples.
constexpr const char* kLongN = "200000";
constexpr int kReports = 48;

// The program's progress dialog, with an action run once at one report, as if the user did it
// while the events were processed there.
class ScriptedProgress : public PlotProgress {
 public:
  explicit ScriptedProgress(PlotProgress& real) : real_(real) {}
  void begin(std::int64_t total) override {
    ++begins;
    real_.begin(total);
  }
  bool proceed(std::int64_t done, std::int64_t total) override {
    ++reports;
    if (reports == at && action) {
      auto run = std::move(action);
      action = nullptr;
      run();
    }
    return real_.proceed(done, total);
  }
  void end() override { real_.end(); }

  int begins = 0, reports = 0, at = 2;
  std::function<void()> action;

 private:
  PlotProgress& real_;
};

class LongPlotTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    setRowValue(shell->gdata.rows[kNRow], kLongN);
    main->progress().setDelay(0);
    scripted = std::make_unique<ScriptedProgress>(main->progress());
    main->useProgress(scripted.get());
  }
  void TearDown() override {
    main->useProgress(&main->progress());
    setExportDialogHook({});
    GuiTest::TearDown();
  }
  PopupWindow* openPlot() { return openPlotOf(kPlotWidth, kPlotHeight); }
  // Clicks into the plot window with `action` done at the second report.
  void plotWhile(PopupWindow* plot, std::function<void()> action) {
    scripted->action = std::move(action);
    click(plot, plot->rect().center());
  }
  static bool legendDrawn(const QImage& image) {
    return countColour(image, percentArea(image, 10, 75, 83, 90), kLegendPanel) > 500;
  }

  std::unique_ptr<ScriptedProgress> scripted;
};

TEST_F(LongPlotTest, ShowsTheDialogAndCancelKeepsWhatWasDrawn) {
  PopupWindow* plot = openPlot();
  bool shown = false;
  plotWhile(plot, [&] {
    // The dialog came up at the first report; the plot goes on until Cancel.
    QProgressDialog* dialog = main->progress().dialog();
    ASSERT_NE(dialog, nullptr);
    shown = dialog->isVisible();
    EXPECT_EQ(dialog->labelText(), "Plotting...");
    dialog->cancel();
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(scripted->reports, 2);
  EXPECT_EQ(main->progress().dialog(), nullptr) << "the dialog goes with the plot";
  const QImage image = plot->image();
  EXPECT_GT(countColour(image, percentArea(image, 10, 75, 20, 81), kGraph1), 10);
  EXPECT_FALSE(legendDrawn(image)) << "the plot stopped where it was";
  EXPECT_EQ(shell->plot.plotted, 0);

  // The next click plots the whole again, and the read-out works on it.
  scripted->reports = 0;
  plotWhile(plot, nullptr);
  EXPECT_EQ(scripted->reports, kReports);
  EXPECT_TRUE(legendDrawn(plot->image()));
  EXPECT_EQ(shell->plot.plotted, 1);
}

TEST_F(LongPlotTest, AShortPlotShowsNoDialog) {
  setRowValue(shell->gdata.rows[kNRow], "500");
  PopupWindow* plot = openPlot();
  plotWhile(plot, nullptr);
  EXPECT_EQ(scripted->begins, 1);
  EXPECT_EQ(scripted->reports, 0);
  EXPECT_EQ(main->progress().dialog(), nullptr);
  EXPECT_EQ(shell->plot.plotted, 1);
}

TEST_F(LongPlotTest, ClicksAndMovesInThePlotWindowAreIgnoredMeanwhile) {
  PopupWindow* plot = openPlot();
  plotWhile(plot, [&] {
    click(plot, QPoint(10, 10));
    moveMouse(plot, QPoint(150, 150));
  });
  EXPECT_EQ(scripted->begins, 1) << "no second plot started inside the first";
  EXPECT_EQ(scripted->reports, kReports);
  EXPECT_TRUE(legendDrawn(plot->image()));
  EXPECT_EQ(shell->plot.plotted, 1);
  EXPECT_EQ(shell->mouse.x, 150) << "the position is still kept";
}

TEST_F(LongPlotTest, ClosingThePlotWindowStopsThePlotThenCloses) {
  PopupWindow* plot = openPlot();
  const WindowHandle handle = shell->plotWindow;
  plotWhile(plot, [&] {
    plot->close();
    EXPECT_NE(main->popup(handle), nullptr) << "still open while the driver draws on it";
  });
  QApplication::processEvents();
  EXPECT_EQ(scripted->reports, 2);
  EXPECT_EQ(main->popup(handle), nullptr);
  EXPECT_FALSE(shell->currentSurface);
  EXPECT_EQ(shell->plot.plotted, 0);
}

TEST_F(LongPlotTest, ResizingThePlotWindowStopsThePlot) {
  PopupWindow* plot = openPlot();
  plotWhile(plot, [&] {
    plot->resize(kPlotWidth + 30, kPlotHeight);
    QApplication::processEvents();
  });
  EXPECT_EQ(scripted->reports, 2);
  EXPECT_EQ(shell->plot.plotted, 0);
  // The next click draws at the new size.
  setRowValue(shell->gdata.rows[kNRow], "500");
  plotWhile(plot, nullptr);
  EXPECT_EQ(plot->image().size(), QSize(kPlotWidth + 30, kPlotHeight));
  EXPECT_TRUE(legendDrawn(plot->image()));
}

TEST_F(LongPlotTest, ScreenPrintExportAndExitWaitForThePlot) {
  struct Case {
    const char* name;
    MenuCommand command;
  };
  const Case cases[] = {{"Screen", MenuCommand::Screen},
                        {"Print", MenuCommand::Print},
                        {"Export", MenuCommand::Export}};
  QTemporaryDir dir;
  setExportDialogHook([&](QString& path, ExportFormat& filter, int&) {
    path = dir.filePath("plot.png");
    filter = ExportFormat::Png;
    return true;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PopupWindow* plot = openPlot();
    const WindowHandle handle = shell->plotWindow;
    const PlotSurface* surface = shell->currentSurface.get();
    scripted->reports = 0;
    scripted->begins = 0;
    bool waited = false;
    plotWhile(plot, [&] {
      choose(c.command);
      waited = shell->plotWindow == handle && shell->currentSurface.get() == surface;
    });
    EXPECT_TRUE(waited) << "the command waited for the plot";
    EXPECT_FALSE(shell->plotting);
    EXPECT_EQ(shell->plot.plotted, 0);
    if (c.command == MenuCommand::Screen) {
      EXPECT_NE(shell->plotWindow, handle);
      EXPECT_TRUE(shell->currentSurface);
    } else if (c.command == MenuCommand::Print) {
      // Without a printer the print ends with its note, and the plot window keeps its surface.
      EXPECT_EQ(boxes.last(), "Note|No default printer is set up");
      EXPECT_EQ(shell->currentSurface.get(), surface);
    } else {
      // The export ran its own plot to the end after the stopped one.
      EXPECT_EQ(scripted->begins, 2);
      QImage written;
      EXPECT_TRUE(written.load(dir.filePath("plot.png")));
      EXPECT_TRUE(legendDrawn(written));
    }
  }
}

TEST_F(LongPlotTest, ExitAndTheCloseBoxWaitForThePlot) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Exit");
    if (closeBox) {
      TearDown();
      SetUp();
    }
    PopupWindow* plot = openPlot();
    plotWhile(plot, [&] {
      if (closeBox) {
        main->close();
      } else {
        choose(MenuCommand::Exit);
      }
      EXPECT_EQ(main->quitCode(), -1);
    });
    QApplication::processEvents();
    EXPECT_EQ(scripted->reports, 2);
    EXPECT_EQ(main->quitCode(), 0);
    EXPECT_FALSE(shell->currentSurface);
  }
}

// The export's progress names the file it writes; the plots after it say "Plotting..." again.
TEST_F(LongPlotTest, TheExportsProgressNamesTheFile) {
  PopupWindow* plot = openPlot();
  QTemporaryDir dir;
  setExportDialogHook([&](QString& path, ExportFormat& filter, int&) {
    path = dir.filePath("waves.png");
    filter = ExportFormat::Png;
    return true;
  });
  QString label;
  scripted->action = [&] {
    ASSERT_NE(main->progress().dialog(), nullptr);
    label = main->progress().dialog()->labelText();
  };
  choose(MenuCommand::Export);
  EXPECT_EQ(label.toStdString(), "Exporting waves.png...");
  EXPECT_TRUE(QFile::exists(dir.filePath("waves.png")));

  scripted->reports = 0;
  plotWhile(plot, [&] {
    ASSERT_NE(main->progress().dialog(), nullptr);
    label = main->progress().dialog()->labelText();
  });
  EXPECT_EQ(label.toStdString(), "Plotting...");
}

// An export that is stopped writes nothing; the window closed meanwhile closes after it.
TEST_F(LongPlotTest, AStoppedExportWritesNothing) {
  PopupWindow* plot = openPlot();
  const WindowHandle handle = shell->plotWindow;
  QTemporaryDir dir;
  setExportDialogHook([&](QString& path, ExportFormat& filter, int&) {
    path = dir.filePath("plot.svg");
    filter = ExportFormat::Svg;
    return true;
  });
  scripted->action = [&] {
    click(plot, QPoint(10, 10));  // ignored: the export is drawing
    plot->close();
  };
  choose(MenuCommand::Export);
  QApplication::processEvents();
  EXPECT_EQ(scripted->begins, 1);
  EXPECT_EQ(scripted->reports, 2);
  EXPECT_FALSE(QFile::exists(dir.filePath("plot.svg")));
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(main->popup(handle), nullptr);
}

}  // namespace

}  // namespace curvix
