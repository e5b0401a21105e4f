/*
 * Finds the program folder once per run and caches it; the first call to programFolder() decides
 * it. The search is done by findProgramFolder, which also fills the folder through
 * copyShippedFiles. resetProgramFolder empties the cache, so the next call searches again.
 */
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

// An empty text means the folder has not been found yet.
QString& cachedFolder() {
  static QString folder;
  return folder;
}

const QStringList& shippedNames() {
  static const QStringList names = {kAppConfigName, kUserTableName, kDrawTableName, kTemplateName, kHelpName};
  return names;
}

}  // namespace

QString findProgramFolder(const QString& executableFolder) {
  QString home = qEnvironmentVariable("QUORLIN_HOME");
  // With QUORLIN_HOME set, nothing is created or copied: the folder is used as it is.
  if (!home.isEmpty()) return QDir::cleanPath(home);

  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
  const QString folder = data + QStringLiteral("/quorlin");
  // Made before copying, because copyShippedFiles only creates files, not folders.
  QDir().mkpath(folder);
  // Only the config file is checked: when the executable's folder holds it, every shipped file is
  // taken from there.
  const bool builtBeside =
      !executableFolder.isEmpty() && QFile::exists(executableFolder + QLatin1Char('/') + kAppConfigName);
  copyShippedFiles(builtBeside ? executableFolder : QStringLiteral(QUORLIN_DEFAULTS_DIR), folder);
  return folder;
}

void copyShippedFiles(const QString& from, const QString& to) {
  for (const QString& name : shippedNames()) {
    const QString source = from + QLatin1Char('/') + name;
    const QString target = to + QLatin1Char('/') + name;
    // isTaken also counts a dangling link, so a link standing at the target is left alone.
    // copyToNewFile refuses to write through it anyway.
    if (files::isFile(source) && !files::isTaken(target)) files::copyToNewFile(source, target);
  }
}

QString programFolder() {
  QString& folder = cachedFolder();
  // Without an application object the executable folder is empty, so the installed defaults are
  // used.
  if (folder.isEmpty())
    folder = findProgramFolder(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
  return folder;
}

QString programFile(const QString& name) { return programFolder() + QLatin1Char('/') + name; }

void resetProgramFolder() { cachedFolder().clear(); }

}  // namespace quorlin
