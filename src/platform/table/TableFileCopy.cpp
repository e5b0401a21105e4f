#include "platform/table/TableFileCopy.h"

#include <filesystem>
#include <system_error>

#include "platform/files/Files.h"

namespace quorlin::table {

bool installTableFile(const QString& source, const QString& target,
                      const std::function<bool(const std::vector<FieldDef>&)>& acceptFields) {
  // The engine adds ".edb" to a path without it; a file named otherwise
  // could not be checked, only the wrong one beside it.
  if (!source.endsWith(QStringLiteral(".edb"), Qt::CaseInsensitive) || !files::isFile(source)) return false;
  {
    // A private engine: the program's open tables stay as they are. Closing
    // the source again also folds its own journal into the file we copy.
    TableEngine probe;
    if (!probe.openTable(source, QStringLiteral("source"))) return false;
    if (!acceptFields(probe.fields())) return false;
    probe.closeAllTables();
  }
  const QString partial = target + QStringLiteral(".part");
  if (!files::copyFile(source, partial)) {
    files::deleteFile(partial);
    return false;
  }
  for (const char* side : {"-wal", "-shm"}) {
    const QString leftover = target + QLatin1String(side);
    if (files::exists(leftover) && !files::deleteFile(leftover)) {
      files::deleteFile(partial);
      return false;
    }
  }
  // rename(2) replaces the target in one step.
  std::error_code ec;
  std::filesystem::rename(partial.toStdString(), target.toStdString(), ec);
  if (ec) {
    files::deleteFile(partial);
    return false;
  }
  return true;
}

}  // namespace quorlin::table
