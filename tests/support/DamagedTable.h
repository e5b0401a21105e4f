#pragma once
// A table file damaged the way a bad disk damages one: its first page of
// records is overwritten with garbage, so SQLite still opens the file and
// counts its records, but reading them fails ("database disk image is
// malformed"). The table must be closed everywhere first.
#include <QFile>
#include <QString>

#include <sqlite3.h>

namespace quorlin::testsupport {

inline bool damageRecords(const QString& path) {
  sqlite3* db = nullptr;
  int root = 0;
  int pageSize = 0;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                           "WHERE name = 'edb_records'", -1, &st, nullptr);
    if (st && sqlite3_step(st) == SQLITE_ROW) {
      root = sqlite3_column_int(st, 0);
      pageSize = sqlite3_column_int(st, 1);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  QFile f(path);
  if (root < 2 || pageSize < 512 || !f.open(QIODevice::ReadWrite)) return false;
  // The root is an interior page when the records fill more than one page;
  // its first cell names the first leaf.
  f.seek(static_cast<qint64>(root - 1) * pageSize);
  const QByteArray page = f.read(pageSize);
  if (page.size() != pageSize || static_cast<unsigned char>(page[0]) != 0x05) return false;
  auto get = [&](int at, int bytes) {
    unsigned v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(page[at + i]);
    return v;
  };
  const unsigned leaf = get(static_cast<int>(get(12, 2)), 4);
  if (leaf < 2) return false;
  // The leaf keeps its 8-byte header (its kind and cell count) and loses the rest.
  f.seek(static_cast<qint64>(leaf - 1) * pageSize + 8);
  return f.write(QByteArray(pageSize - 8, '\x5a')) == pageSize - 8;
}

// A table with one page more than anything in it uses, as a torn copy or a
// bad sector can leave it: every record still reads, SQLite's own check of
// the file fails. The table must be closed everywhere first.
inline bool addUnusedPage(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite)) return false;
  QByteArray header = f.read(100);
  if (header.size() != 100) return false;
  const int pageSize = (static_cast<unsigned char>(header[16]) << 8) | static_cast<unsigned char>(header[17]);
  unsigned pages = 0;
  for (int i = 28; i < 32; ++i) pages = (pages << 8) | static_cast<unsigned char>(header[i]);
  if (pageSize < 512 || static_cast<qint64>(pages) * pageSize != f.size()) return false;
  ++pages;
  for (int i = 31; i >= 28; --i, pages >>= 8) header[i] = static_cast<char>(pages & 0xff);
  return f.seek(0) && f.write(header) == 100 && f.seek(f.size()) &&
         f.write(QByteArray(pageSize, '\0')) == pageSize;
}

}  // namespace quorlin::testsupport
