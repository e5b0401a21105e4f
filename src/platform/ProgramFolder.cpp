#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "platform/files/Files.h"

#ifndef QUORLIN_DEFAULTS_DIR
#define QUORLIN_DEFAULTS_DIR "/usr/local/share/quorlin/defaults"
#endif

namespace quorlin {
namespace {

QString& cachedFolder() {
  static QString folder;
  return folder;
}

// Copies the installed defaults into a new per-user folder, keeping what is there.
void fillFromDefaults(const QString& folder) {
  QDir defaults(QStringLiteral(QUORLIN_DEFAULTS_DIR));
  if (!defaults.exists()) return;
  for (const QString& name : defaults.entryList(QDir::Files)) {
    QString target = folder + QLatin1Char('/') + name;
    if (!files::exists(target)) files::copyFile(defaults.filePath(name), target);
  }
}

QString findFolder() {
  QString home = qEnvironmentVariable("QUORLIN_HOME");
  if (!home.isEmpty()) return QDir::cleanPath(home);

  QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
  if (!exeDir.isEmpty() && QFile::exists(exeDir + QLatin1Char('/') + kAppConfigName)) return exeDir;

  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
  QString folder = data + QStringLiteral("/quorlin");
  QDir().mkpath(folder);
  fillFromDefaults(folder);
  return folder;
}

}  // namespace

QString programFolder() {
  QString& folder = cachedFolder();
  if (folder.isEmpty()) folder = findFolder();
  return folder;
}

QString programFile(const QString& name) { return programFolder() + QLatin1Char('/') + name; }

void resetProgramFolder() { cachedFolder().clear(); }

}  // namespace quorlin
