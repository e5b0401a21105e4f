/*
 * Stamps a file for keeping once its log is folded, and later checks both the stamp and the
 * connection's own view.
 */
#include "platform/table/KeptRecords.h"

namespace quorlin::table {

TableStamp stampForKeeping(const QString& path, TableFile& file) {
  file.foldLog();
  return stampOf(path);
}

bool unchangedSinceKept(const QString& path, const TableStamp& stamp, TableFile& file) {
  return stampOf(path) == stamp && file.unchangedByOthers();
}

}  // namespace quorlin::table
