#pragma once
// What tells that a table file is still the one whose records were read: the
// file's identity, size and times, its change counter, and the same of its
// write-ahead log. A file replaced, restored, or written by anyone else since
// has another stamp.
#include <QString>

#include <cstdint>

namespace quorlin::table {

struct FileState {
  bool exists = false;
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modified = 0, changed = 0;  // nanoseconds
  bool operator==(const FileState& o) const {
    return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
           modified == o.modified && changed == o.changed;
  }
};

struct TableStamp {
  FileState table, log;
  std::uint32_t changeCounter = 0;
  bool operator==(const TableStamp& o) const {
    return table == o.table && log == o.log && changeCounter == o.changeCounter;
  }
  bool operator!=(const TableStamp& o) const { return !(*this == o); }
};

FileState fileState(const QString& path);
// Null state when the table file is missing.
TableStamp stampOf(const QString& tablePath);

}  // namespace quorlin::table
