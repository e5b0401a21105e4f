/*
 * Handles staged writes of the scratch files. Each part gets a name carrying this process's pid
 * and a serial, is renamed over the final file, and a sweep removes parts and locks left by
 * interrupted saves. The sweep depends on the naming from scratchPartPath, since it reads the
 * writer's pid back out of a part's name to decide whether that writer still runs.
 */
#include "platform/office/ScratchFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <signal.h>
#include <unistd.h>

#include "platform/office/DocumentLocks.h"
#include "platform/text/Gbk.h"
#include "platform/files/ProcessRuns.h"

namespace quorlin::office {

namespace {

constexpr const char* kPartSuffix = ".part";

// A part's name says which process of ours asked for it.
QRegularExpression partPattern(const QString& finalName) {
  // Matches "<final>.<pid>-<serial>.part" and captures the pid: for temp.doc,
  // "temp.doc.4242-3.part" gives 4242.
  return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(finalName) +
                            QStringLiteral("\\.(\\d+)-\\d+\\") + QLatin1String(kPartSuffix) + QStringLiteral("$"));
}

}  // namespace

QString scratchPartPath(const QString& finalPath) {
  static std::atomic<int> serial{0};
  // The atomic serial keeps names unique between threads of one process; the pid keeps them apart
  // between processes.
  return finalPath + QStringLiteral(".%1-%2").arg(::getpid()).arg(++serial) + QLatin1String(kPartSuffix);
}

bool replaceWithPart(const QString& partPath, const QString& finalPath) {
  if (!QFileInfo(partPath).isFile()) return false;
  // rename replaces finalPath in one step, so a reader sees the old file or the new one; on
  // failure the part is removed, so no part is left either way.
  if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(finalPath).constData()) == 0) return true;
  QFile::remove(partPath);
  return false;
}

void dropScratchLeftovers(const QString& finalPath) {
  const QFileInfo info(finalPath);
  dropStaleLock(finalPath);
  const QDir dir = info.absoluteDir();
  const QRegularExpression parts = partPattern(info.fileName());
  const QString lockPrefix = QStringLiteral(".~lock.");
  // Parts and their locks; both are hidden from nobody but named as ours.
  const QStringList entries =
      dir.entryList({info.fileName() + QStringLiteral(".*"), lockPrefix + info.fileName() + QStringLiteral(".*")},
                    QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& entry : entries) {
    QString partName = entry;
    // A lock named ".~lock.<name>#" is mapped back to the part it guards, so a part is still found
    // through its lock.
    if (partName.startsWith(lockPrefix) && partName.endsWith(QLatin1Char('#')))
      partName = partName.mid(lockPrefix.size(), partName.size() - lockPrefix.size() - 1);
    const auto m = parts.match(partName);
    if (!m.hasMatch()) continue;
    const QString part = dir.filePath(partName);
    dropStaleLock(part);
    if (QFileInfo::exists(lockFilePath(part))) continue;  // an office still writes it
    const long writer = m.captured(1).toLong();
    // A part named with this process's pid is removed, and so is one whose writer pid no longer
    // runs; a part of another running process stays.
    if (writer == static_cast<long>(::getpid()) || !files::processRuns(writer)) QFile::remove(part);
  }
}

bool writeScratchText(const QString& path, const QString& text) {
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return false;
  // The text goes out as GBK through QSaveFile, so the file at path is replaced only when commit
  // succeeds.
  out.write(text::toGbk(text));
  return out.commit();
}

}  // namespace quorlin::office
