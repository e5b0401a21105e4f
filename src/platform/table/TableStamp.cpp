/*
 * Builds the stamps that tell whether a table file is still the one read. fileState takes
 * identity, size and times from stat for one path. stampOf takes that for the table and its "-wal"
 * log, then adds the header's change counter. A path stat cannot read keeps the all-false, zero
 * state.
 */
#include "platform/table/TableStamp.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorlin::table {

FileState fileState(const QString& path) {
  struct stat st {};
  FileState s;
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
  s.exists = true;
  s.device = static_cast<std::uint64_t>(st.st_dev);
  s.inode = static_cast<std::uint64_t>(st.st_ino);
  s.size = static_cast<std::uint64_t>(st.st_size);
  // Times are nanoseconds: 5 s and 7 ns give 5000000007.
  s.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return s;
}

TableStamp stampOf(const QString& tablePath) {
  TableStamp stamp;
  stamp.table = fileState(tablePath);
  // Without the table file, log and counter stay zero.
  if (!stamp.table.exists) return stamp;
  stamp.log = fileState(tablePath + QStringLiteral("-wal"));
  // The SQLite header's file change counter, bytes 24–27.
  const int fd = ::open(QFile::encodeName(tablePath).constData(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    unsigned char b[4] = {};
    // A short read leaves the counter 0; the bytes are big-endian, so 00 00 01 02 gives 258.
    if (::pread(fd, b, 4, 24) == 4)
      stamp.changeCounter = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (b[2] << 8) | b[3];
    ::close(fd);
  }
  return stamp;
}

}  // namespace quorlin::table
