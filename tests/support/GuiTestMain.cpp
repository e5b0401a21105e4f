// One main for every test: a QApplication (offscreen in ctest), the boxes
// scripted so that no test ever waits on a dialog.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ui/Boxes.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  quorlin::ui::boxscript::start();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
