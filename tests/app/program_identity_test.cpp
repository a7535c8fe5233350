// The program's identity on a desktop: every window shows the project's icon, read from the
// program's own resources (so that it shows when the program is not installed), and the
// application names its desktop entry, by which a desktop matches the windows to it.
#include "app/program_identity.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QWindow>

#include "tests/app/gui_fixture.h"

namespace curvix {

namespace {

class ProgramIdentityTest : public GuiTest {
 protected:
  void TearDown() override {
    QGuiApplication::setWindowIcon(QIcon());
    QGuiApplication::setDesktopFileName(QString());
    GuiTest::TearDown();
  }
  static QImage drawn(const QIcon& icon, int size) {
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
  }
};

TEST_F(ProgramIdentityTest, EveryWindowShowsTheProjectsIcon) {
  setProgramIdentity();
  EXPECT_EQ(QGuiApplication::desktopFileName(), "org.curvix.Curvix");
  // The desktop entry of that name is the one installed.
  EXPECT_TRUE(
      QFile::exists(CURVIX_SOURCE_DIR "/data/" + QGuiApplication::desktopFileName() + ".desktop"));

  choose(MenuCommand::Screen);
  choose(MenuCommand::Fdata);
  choose(MenuCommand::Gdata);
  const QIcon source(CURVIX_SOURCE_DIR "/data/icons/org.curvix.Curvix.svg");
  for (QWidget* window : {static_cast<QWidget*>(main.get()), static_cast<QWidget*>(plotWindow()),
                          static_cast<QWidget*>(dataWindow(MenuCommand::Fdata)),
                          static_cast<QWidget*>(dataWindow(MenuCommand::Gdata))}) {
    ASSERT_NE(window, nullptr);
    SCOPED_TRACE(window->windowTitle().toStdString());
    ASSERT_FALSE(window->windowIcon().isNull());
    for (const int size : {16, 48, 256}) {
      SCOPED_TRACE(size);
      const QImage shown = drawn(window->windowIcon(), size);
      ASSERT_EQ(shown.size(), QSize(size, size));
      EXPECT_TRUE(shown == drawn(source, size));
    }
    // What the window system is given for the window.
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_FALSE(window->windowHandle()->icon().isNull());
  }
}

}  // namespace

}  // namespace curvix
