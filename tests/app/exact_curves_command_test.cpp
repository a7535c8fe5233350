// Plot > Exact curves: a checked entry that switches the mode of the next plots, kept in the
// user's Qt settings from one run to the next (here in the test's own settings folder).
#include <QAction>
#include <QSettings>
#include <memory>

#include "app/curve_setting.h"
#include "plotdata/param_sheet.h"
#include "render/plot_driver.h"
#include "tests/app/gui_fixture.h"

namespace curvix {

namespace {

constexpr Rgb kGraph1{255, 0, 255};  // pen 13

class ExactCurvesCommand : public GuiTest {
 protected:
  QAction* entry() const { return main->commandAction(MenuCommand::ExactCurves); }
  static QVariant kept() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kSettingsOrganisation,
                     kSettingsApplication)
        .value(kExactCurvesKey);
  }
  // A new main window on the same shell, as the next run of the program would make.
  void restart() {
    main.reset();
    QApplication::processEvents();
    shell = std::make_unique<ShellState>(*workspace);
    main = std::make_unique<MainWindow>(*shell);
    main->show();
    QApplication::processEvents();
  }
};

TEST_F(ExactCurvesCommand, ChecksSwitchesAndKeepsTheChoice) {
  ASSERT_NE(entry(), nullptr);
  EXPECT_TRUE(entry()->isCheckable());
  EXPECT_FALSE(entry()->isChecked()) << "off until chosen";
  EXPECT_EQ(shell->curves, CurveMode::Sampled);
  EXPECT_FALSE(kept().isValid()) << "nothing written before a choice";

  choose(MenuCommand::ExactCurves);
  EXPECT_TRUE(entry()->isChecked());
  EXPECT_EQ(shell->curves, CurveMode::Exact);
  EXPECT_EQ(kept(), QVariant(true));

  restart();
  EXPECT_TRUE(entry()->isChecked()) << "the next run starts with the choice";
  EXPECT_EQ(shell->curves, CurveMode::Exact);

  choose(MenuCommand::ExactCurves);
  EXPECT_FALSE(entry()->isChecked());
  EXPECT_EQ(shell->curves, CurveMode::Sampled);
  EXPECT_EQ(kept(), QVariant(false));
  restart();
  EXPECT_FALSE(entry()->isChecked());
  EXPECT_EQ(shell->curves, CurveMode::Sampled);
}

// The step x > 5 ? 1 : 0: the sampled curve's line from the last 0 to the first 1 is a wall
// across the band between them; the exact curve has none. The entry takes effect at the next
// click.
TEST_F(ExactCurvesCommand, NextPlotUsesTheMode) {
  setRowValue(shell->fdata.rows[kFdataY1], "x > 5 ? 1 : 0");
  PopupWindow* plot = openPlotOf(400, 300);
  ASSERT_NE(plot, nullptr);
  // Graph 1's pixels in the band between y = 1 (a quarter down the graph panel, y -2..2) and
  // y = 0 (halfway), clear of the two levels' own rows.
  auto wallPixels = [&] {
    click(plot, plot->rect().center());
    const QImage image = grabbed(plot);
    const QRect graph = percentArea(image, 10, 75, 20, 81);
    const int zero = graph.top() + graph.height() / 2, one = graph.top() + graph.height() / 4;
    return countColour(image, QRect(QPoint(graph.left(), one + 3), QPoint(graph.right(), zero - 3)),
                       kGraph1);
  };
  EXPECT_GT(wallPixels(), 0);
  choose(MenuCommand::ExactCurves);
  EXPECT_EQ(wallPixels(), 0);
  choose(MenuCommand::ExactCurves);
  EXPECT_GT(wallPixels(), 0);
}

}  // namespace

}  // namespace curvix
