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

QString findFolder() {
  QString home = qEnvironmentVariable("QUORLIN_HOME");
  if (!home.isEmpty()) return QDir::cleanPath(home);

  QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
  if (!exeDir.isEmpty() && QFile::exists(exeDir + QLatin1Char('/') + kAppConfigName)) return exeDir;

  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
  QString folder = data + QStringLiteral("/quorlin");
  QDir().mkpath(folder);
  copyShippedFiles(QStringLiteral(QUORLIN_DEFAULTS_DIR), folder);
  return folder;
}

}  // namespace

void copyShippedFiles(const QString& from, const QString& to) {
  const QDir source(from);
  if (!source.exists()) return;
  const QStringList shipped = {QStringLiteral("*.edb"), QStringLiteral("*.ini"), QStringLiteral("*.dot"),
                               QStringLiteral("*.doc")};
  for (const QString& name : source.entryList(shipped, QDir::Files)) {
    const QString target = to + QLatin1Char('/') + name;
    if (!files::exists(target)) files::copyFile(source.filePath(name), target);
  }
}

QString programFolder() {
  QString& folder = cachedFolder();
  if (folder.isEmpty()) folder = findFolder();
  return folder;
}

QString programFile(const QString& name) { return programFolder() + QLatin1Char('/') + name; }

void resetProgramFolder() { cachedFolder().clear(); }

}  // namespace quorlin
