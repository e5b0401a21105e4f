/*
 * Sets up and tears down a temporary program folder for one test. The constructor remembers
 * whether and how QUORLIN_HOME was set, creates the program folder inside the temporary area,
 * copies the shipped files into it, then points QUORLIN_HOME at it; the destructor closes every
 * table, restores or unsets the variable, and resets again. The path helpers all build on the
 * temporary directory's own path.
 */
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>

#include "platform/ProgramFolder.h"
#include "platform/files/Files.h"
#include "platform/table/TableEngine.h"

namespace quorlin::testsupport {

ProgramFolderFixture::ProgramFolderFixture() {
  hadHome_ = qEnvironmentVariableIsSet("QUORLIN_HOME");
  oldHome_ = qgetenv("QUORLIN_HOME");
  QDir().mkpath(path());
  copyShippedFiles(QStringLiteral(QUORLIN_SHIPPED_DIR), path());
  qputenv("QUORLIN_HOME", path().toUtf8());
  // The reset comes after the variable is set, here and in the destructor, so that it follows
  // whichever folder QUORLIN_HOME now names.
  resetProgramFolder();
}

ProgramFolderFixture::~ProgramFolderFixture() {
  // The tables of this folder must not stay open past it.
  table::tables().closeAllTables();
  if (hadHome_) qputenv("QUORLIN_HOME", oldHome_);
  else qunsetenv("QUORLIN_HOME");
  resetProgramFolder();
}

QString ProgramFolderFixture::root() const { return dir_.path(); }
QString ProgramFolderFixture::path() const { return dir_.path() + QStringLiteral("/program"); }
QString ProgramFolderFixture::file(const QString& name) const { return path() + QLatin1Char('/') + name; }

QString ProgramFolderFixture::makeFolder(const QString& name) const {
  QString p = dir_.path() + QLatin1Char('/') + name;
  QDir().mkpath(p);
  return p;
}

QString testDataFolder() { return QStringLiteral(QUORLIN_TEST_DATA_DIR); }

}  // namespace quorlin::testsupport
