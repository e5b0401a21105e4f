#include "platform/table/TableFileCopy.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "platform/files/Files.h"
#include "platform/table/BackgroundWrite.h"
#include "platform/table/TableScratch.h"

namespace quorlin::table {

bool installTableFile(const QString& source, const QString& target,
                      const std::function<bool(const std::vector<FieldDef>&)>& acceptFields) {
  // The engine adds ".edb" to a path without it; a file named otherwise
  // could not be checked, only the wrong one beside it.
  if (!source.endsWith(QStringLiteral(".edb"), Qt::CaseInsensitive) || !files::isFile(source)) return false;
  // Neither file is copied or replaced while one of our writes goes into it.
  waitForBackgroundWrites();
  {
    // A private engine: the program's open tables stay as they are. Closing
    // the source again also folds its own journal into the file we copy.
    TableEngine probe;
    if (!probe.openOutsideTable(source, QStringLiteral("source"))) return false;
    if (!acceptFields(probe.fields())) return false;
    probe.closeAllTables();
  }
  // A scratch name of the engine's: a copy cut short by a kill is removed
  // at the next opening in that folder.
  const QString folder = QFileInfo(target).absolutePath();
  sweepScratchFiles(folder);
  ScratchFile scratch(folder);
  if (!scratch.made()) return false;
  const QString partial = QFile::decodeName(scratch.name());
  if (!files::copyFile(source, partial)) return false;
  // The connection kept with the target's records ends before its journal
  // files go.
  TableEngine::forgetKeptRecords(target);
  for (const char* side : {"-wal", "-shm"}) {
    const QString leftover = target + QLatin1String(side);
    if (files::exists(leftover) && !files::deleteFile(leftover)) return false;
  }
  // rename(2) replaces the target in one step.
  return ::rename(scratch.name().constData(), QFile::encodeName(target).constData()) == 0;
}

}  // namespace quorlin::table
