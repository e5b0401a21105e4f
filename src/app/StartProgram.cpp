#include "app/StartProgram.h"

#include <QApplication>

#include <cstdlib>

#include "app/MainWindow.h"
#include "app/ProgramEnd.h"
#include "app/QtTranslations.h"
#include "app/TableWriteFailures.h"
#include "platform/RunState.h"
#include "platform/office/OfficeLeftovers.h"
#include "platform/table/TableEngine.h"
#include "platform/LargeBlocks.h"

namespace quorlin {

int startProgram(int argc, char** argv) {
  keepLargeBlocksInHeap();
  QApplication app(argc, argv);

  app::installQtTranslations();
  app::showTableWriteFailures();

  // Offices of an earlier run that was killed with them leave their
  // profiles and sockets behind.
  office::removeStaleOfficeFiles();

  // The state exists before the exit routine is registered, so that it is
  // destroyed only after the routine has run.
  runState();
  std::atexit(releaseRunState);

  // The main window's closing ends the loop, whatever modeless windows are
  // still open; the login closing before the main window shows must not.
  app.setQuitOnLastWindowClosed(false);
  app::MainWindow mainWindow;
  QObject::connect(&mainWindow, &app::MainWindow::closed, &app, &QCoreApplication::quit);
  if (!mainWindow.initMainWindow()) return app::requestedExitCode().value_or(0);
  mainWindow.show();
  app.exec();
  // The last changes go into their files before the program ends.
  table::tables().settle();
  return 0;
}

}  // namespace quorlin
