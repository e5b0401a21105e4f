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

}  // namespace quorlin::testsupport
