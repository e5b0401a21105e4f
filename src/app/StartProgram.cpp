#include "app/StartProgram.h"

#include <QApplication>

#include <cstdlib>

#include "app/MainWindow.h"
#include "app/ProgramEnd.h"
#include "app/QtTranslations.h"
#include "app/TableWriteFailures.h"
#include "app/TerminationSignals.h"
#include "platform/LargeBlocks.h"
#include "platform/RunState.h"
#include "platform/files/PrivateFiles.h"
#include "platform/office/OfficeLeftovers.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/DesktopBehaviour.h"

namespace quorlin {

int startProgram(int argc, char** argv) {
  // Before anything is written, and before any office is started.
  files::makeNewFilesPrivate();
  keepLargeBlocksInHeap();
  QApplication app(argc, argv);

  app::useChineseLocale();
  app::installQtTranslations();
  ui::installDesktopBehaviour(app);
  app::showTableWriteFailures();
  app::endProgramOnTerminationSignals();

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
  // A signal taken while the login was up has asked for the end already.
  if (!app::requestedExitCode()) app.exec();
  // The last changes go into their files before the program ends, and the
  // connections kept with closed tables end, leaving each table whole in
  // its own file.
  table::tables().settle();
  table::tables().closeAllTables();
  table::TableEngine::forgetAllKeptRecords();
  return 0;
}

}  // namespace quorlin
