/*
 * Asks the file system for the longest file name a folder takes, in bytes. A folder still missing
 * is asked through the nearest folder above it that exists.
 */
#include "platform/files/NameLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <unistd.h>

namespace quorlin::files {

int nameLimit(const QString& folder) {
  QString at = QDir::cleanPath(QDir(folder).absolutePath());
  // Climbs one level at a time until a folder exists or the root is passed.
  for (;;) {
    if (QFileInfo(at).isDir()) {
      const long limit = ::pathconf(QFile::encodeName(at).constData(), _PC_NAME_MAX);
      // When pathconf gives no usable number, NAME_MAX is used.
      return limit > 0 && limit < INT_MAX ? static_cast<int>(limit) : NAME_MAX;
    }
    const QString above = QFileInfo(at).path();
    // path() of the root returns the root itself, which ends the climb.
    if (above == at) return NAME_MAX;
    at = above;
  }
}

bool nameFits(const QString& folder, const QString& name) {
  return QFile::encodeName(name).size() <= nameLimit(folder);
}

}  // namespace quorlin::files
