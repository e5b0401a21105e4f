// One main for every test: a QApplication (offscreen in ctest) that behaves
// on the desktop as the program's does, the boxes scripted so that no test
// ever waits on a dialog.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ui/Boxes.h"
#include "platform/ui/DesktopBehaviour.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  quorlin::ui::installDesktopBehaviour(app);
  quorlin::ui::boxscript::start();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
