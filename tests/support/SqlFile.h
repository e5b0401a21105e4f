#pragma once
// Runs SQL straight on a table file, behind the engine's back: how a test
// makes a file that another program wrote or changed.
#include <QString>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace quorlin::testsupport {

inline void runSql(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// One number read straight from the file (a path, or a file: URI), behind
// the engine; -1 when it cannot be read.
inline long long sqlNumber(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  long long out = -1;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      out = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

}  // namespace quorlin::testsupport
